#pragma once
#include "editor/kit/CEmbeddedDialog.h"
#include "editor/menus/EditMenu2Kinds.h"

#include <cstdint>

// The editor's six-button sub-menu (slot 107 EDIT_MENU2) of one kind: title, help line and icon buttons.
// A restricted menu offers a button only while IsItemAllowed allows it; owners that keep their own allow
// flags (the scenario list's top menu, the generals menu) set them with SetAllowed.
class CDlgEditMenu2 : public CEmbeddedDialog {
public:
    static constexpr int32_t kFirstId = 0x10000001;
    static constexpr int32_t kButtons = 6;

    // ownFlags: the allow flags replace the kind's base rule (buttons 1 and 6 always allowed).
    explicit CDlgEditMenu2(bool ownFlags = false);

    // Opens the menu as the kind; false when it could not open.
    bool Show(int32_t kind, bool restricted);
    void SetRestricted(bool restricted);
    void SetAllowed(int32_t button, bool allowed);
    // The help a disabled button gives instead of the kind's (-1 empty), as owners with their own allow
    // flags tell why a button is refused.
    void SetDisabledHelp(int32_t button, int32_t line);
    void EnableItem(int32_t button, bool enable);
    void SetHelpText(int32_t line);
    void RestoreHelpText();
    virtual bool IsItemAllowed(int32_t button) const;

    int32_t GetKind() const { return m_kind; }
    bool IsButtonEnabled(int32_t button) const;

    void OnCancel() override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;

protected:
    void ApplyEnables(bool enable) override;

private:
    int32_t m_kind = -1;
    bool m_restricted = false;
    bool m_ownFlags;
    bool m_allowed[kButtons] = {true, true, true, true, true, true};
    static constexpr int32_t kKindsHelp = -2;
    int32_t m_disabledHelp[kButtons] = {kKindsHelp, kKindsHelp, kKindsHelp, kKindsHelp, kKindsHelp, kKindsHelp};
};
