#pragma once
#include "data/CEditWorkingData.h"
#include "editor/kit/CEditorItemTip.h"
#include "editor/kit/CEmbeddedDialog.h"

#include <cstdint>
#include <string>
#include <vector>

// The country panel (slot 133 EDIT_COUNTRY_WIN, its guide line in slot 158): one country of the working
// copy with its values. The values, the name and the two toggles are edited here; the owner, governor,
// generals and battlefield buttons and Decide, Cancel, Reset and Remove owner are reported to the view.
class CDlgEditCountryEdit : public CEmbeddedDialog {
public:
    static constexpr int32_t kName = 0x10000000;
    static constexpr int32_t kOwner = 0x10000001;
    static constexpr int32_t kGovernor = 0x10000002;
    static constexpr int32_t kServing = 0x10000004;
    static constexpr int32_t kFree = 0x10000005;
    static constexpr int32_t kBattleField = 0x10000006;
    static constexpr int32_t kMerchant = 0x1000000a;
    static constexpr int32_t kEvent = 0x1000000e;
    static constexpr int32_t kFirstEdit = 0x1000000f;
    static constexpr int32_t kDecide = 0x10000016;
    static constexpr int32_t kCancel = 0x10000017;
    static constexpr int32_t kReset = 0x10000018;
    static constexpr int32_t kRemoveOwner = 0x10000019;

    // Every message line the panel shows: the items' captions and guide lines and the "none" text.
    static std::vector<int32_t> MessageLines();

    CDlgEditCountryEdit();
    void SetScreens(class CScreenManager* screens) { m_screens = screens; }
    void SetCountry(SWorkingCountry* country) { m_country = country; }
    // The name of the country's battlefield, as the view's table gives it.
    void SetBattleFieldName(const std::string& name) { m_battleFieldName = name; }

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnEditChange(int32_t id) override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;
    void OnItemMouseOver(int32_t id) override;
    // Also a right click: reported to the view as its cancel button.
    void OnCancel() override;
    void OnFrame(SMouseSnapshot* mouse) override;

    void Reset();
    void Refresh();
    // The face shown is that general's (0xFFFF: the country's governor's).
    void ShowGovernorFace(uint16_t general);
    void RefreshButtons();
    void MarkModified();
    void ClearModified();
    bool IsModified() const { return m_modified; }
    // One frame: the enables, one input step, the pressed view button's id once (else -1).
    int32_t Step();

protected:
    void ApplyEnables(bool) override {}

private:
    void ShowGuide(int32_t line);
    void ShowGuideText(const std::string& text);
    void ShowFace();

    class CScreenManager* m_screens = nullptr;
    SWorkingCountry* m_country = nullptr;
    std::string m_battleFieldName;
    int32_t m_pressed = -1;
    uint32_t m_flags = 0;
    bool m_modified = false;
    bool m_refreshing = false;
    uint16_t m_faceGeneral = 0xFFFF;
    uint32_t m_shownFace = 0xFFFFFFFF;  // general << 16 | face of the picture on the pane
    CEditorItemTip m_tip;
};
