#pragma once
#include "editor/items/CItemInformation.h"
#include "editor/kit/CEditorItemTip.h"
#include "editor/kit/CEmbeddedDialog.h"

#include <cstdint>
#include <string>

class CScreenManager;

// The change wizard's item page (slot 136 EDIT_ITEM_INFO): the picked slot's picture, name, reading, kind
// and effect number, each typed into its box or entered through its button. OK is offered only for an item that can be stored (the help line over it says why
// not) and writes the item into the scenario copy at once; leaving a changed item asks first.
class CDlgItemInfoPage : public CEmbeddedDialog {
public:
    static constexpr int32_t kSlot = 136;
    static constexpr int32_t kPictureId = 32939;
    static constexpr int32_t kNameId = 32940;
    static constexpr int32_t kReadingId = 32941;
    static constexpr int32_t kKindId = 32942;
    static constexpr int32_t kEffectId = 32943;
    static constexpr int32_t kOkId = 12324;
    static constexpr int32_t kCancelId = 12323;
    static constexpr int32_t kNameBoxId = 32937;
    static constexpr int32_t kReadingBoxId = 32938;
    static constexpr int32_t kEffectBoxId = 32969;
    enum EAction : int32_t { ACTION_NONE = 0, ACTION_BACK, ACTION_KINDS, ACTION_PICTURES };

    explicit CDlgItemInfoPage(CScreenManager* screens);

    // Loads the row's item (the page then edits it until OK or cancel sends the user back to the list).
    void Load(const SItemRow& row);
    // The kind and picture pages hand their choice back here.
    void SetKind(int32_t kind);
    void SetPicture(uint16_t picture);
    // Shows the edited values (after the page is shown again).
    void Refresh();

    bool OnInitDialog() override;
    void OnCancel() override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;
    void OnItemMouseOver(int32_t id) override;
    // A box typed into: the effect number is clamped to 0..100 and written back; then the name, reading and
    // effect are taken from the boxes and OK is offered or not.
    void OnEditChange(int32_t id) override;

    EAction Step();
    const CItemInformation& Item() const { return m_info; }
    CItemInformation& Item() { return m_info; }
    bool IsOkEnabled() const;
    // Whether the OK button is offered now; the effect number's button likewise.
    bool OkOffered();
    bool EffectOffered();

protected:
    void ApplyEnables(bool enable) override;

private:
    bool LeaveAsked();
    // A box's text, at most maxBytes (cut at a whole character).
    std::string BoxText(int32_t id, size_t maxBytes);
    void EditTexts();
    void EditEffect();
    void UpdateControls();
    std::string Message(int32_t line) { return Host().GetMessageText(line); }

    CScreenManager* m_screens;
    CItemInformation m_info;
    SItemRow m_row;
    bool m_loaded = false;
    CEditorItemTip m_tip;
    bool m_cancelled = false;
};
