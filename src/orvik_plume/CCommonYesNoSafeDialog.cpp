/*
 * Builds a question box with either Yes and No or a single OK button. The constructor settles the
 * slot and placement kind; OnInitDialog fills in the texts, hides the text panes and buttons, then
 * calls Place. Place measures the text, shows what the placement row asks for and positions
 * buttons and box. The application question follows the same path with its own slot and row.
 */
#include "orvik_plume/CCommonYesNoSafeDialog.h"

#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/MessageBoxPanes.h"
#include "orvik_plume/IMessageBoxServices.h"

namespace {
constexpr int32_t kMessageYes = 1985;
constexpr int32_t kMessageNo = 1986;
constexpr int32_t kMessageOk = 1745;
}  // namespace

CCommonYesNoSafeDialog::CCommonYesNoSafeDialog(const char* text, int32_t placement, bool topAlignedText,
                                               bool twitterLayer)
    : CCommonYesNoSafeDialog(twitterLayer ? kTwitterSlot : kSlot, text, placement, topAlignedText, false) {}

CCommonYesNoSafeDialog::CCommonYesNoSafeDialog(int32_t slot, const char* text, int32_t placement, bool topAlignedText,
                                               bool appQuestion)
    : CDialog(slot, 0),
      m_text(text),
      // An unknown placement kind uses kind 0 rather than reading past the table.
      m_placement(placement >= 0 && placement < kYesNoPlacementCount ? placement : 0),
      m_topAligned(topAlignedText),
      m_appQuestion(appQuestion) {}

// The placement 0 passed here has no effect, because the application flag makes both OnInitDialog
// and Place read kYesNoAppPlacement.
CCommonYesNoAppDialog::CCommonYesNoAppDialog(const char* text)
    : CCommonYesNoSafeDialog(kAppSlot, text, 0, false, true) {}

bool CCommonYesNoSafeDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    const SYesNoPlacement& row = m_appQuestion ? kYesNoAppPlacement : GetYesNoPlacement(m_placement);
    // Place reads this pane name, so it must be set before the call at the end.
    m_textPane.Assign(row.battleStyle != 0 ? "TEXT_BATTLE" : "TEXT_COMMON");
    SetMessageBoxBackground(*this, kQuestionBackground);
    orvik_plume::IFrameworkHost& host = orvik_plume::GetFrameworkHost();
    SetPaneText("BTN_YES_TXT", host.GetMessageText(kMessageYes).c_str());
    SetPaneText("BTN_NO_TXT", host.GetMessageText(kMessageNo).c_str());
    if (!m_appQuestion)
        SetPaneText("BTN_OK_TXT", host.GetMessageText(kMessageOk).c_str());
    ShowPane("TEXT_COMMON", false);
    ShowPane("TEXT_BATTLE", false);
    // Starts with the buttons hidden and disabled, so that Place turns on just the ones the row
    // wants. A button the dialog lacks is skipped.
    for (int32_t id : {orvik_plume::IDYES, orvik_plume::IDNO, orvik_plume::IDOK})
        if (orvik_plume::CDlgItemBase* button = GetDlgItem(id)) {
            button->ShowWindow(false, false);
            button->EnableWindow(false);
        }
    if (orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices(); services != nullptr && !m_appQuestion) {
        // The alignment goes to both text panes, whichever one is shown later.
        const uint8_t position = m_topAligned ? orvik_plume::kTextPositionTopLeft : orvik_plume::kTextPositionTopCentre;
        services->SetPaneTextPosition(GetLayoutSlot(), "TEXT_COMMON", position);
        services->SetPaneTextPosition(GetLayoutSlot(), "TEXT_BATTLE", position);
    }
    Place();
    return true;
}

// Needs the text pane name from OnInitDialog. The order inside matters too: measuring the text
// yields the line count for the buttons and the size for the box.
void CCommonYesNoSafeDialog::Place() {
    const SYesNoPlacement& row = m_appQuestion ? kYesNoAppPlacement : GetYesNoPlacement(m_placement);
    const bool battle = row.battleStyle != 0;
    const EMessageBoxKind kind =
        m_appQuestion ? EMessageBoxKind::CloseQuestion : (battle ? EMessageBoxKind::YesNoBattle : EMessageBoxKind::YesNo);
    SMessageBoxSize size{};
    m_extraLines = LayoutMessageBox(*this, m_textPane.c_str(), m_text.c_str(), kind, &size);
    m_width = size.width;
    m_height = size.height;
    ShowPane(m_textPane.c_str(), true);
    const bool okOnly = row.okOnly != 0;
    for (int32_t id : {orvik_plume::IDYES, orvik_plume::IDNO, orvik_plume::IDOK})
        if (orvik_plume::CDlgItemBase* button = GetDlgItem(id)) {
            // With okOnly set, OK is shown and Yes and No are not; otherwise it is the reverse.
            // Enabling follows the same value, so a hidden button is also disabled.
            const bool shown = okOnly ? id == orvik_plume::IDOK : id != orvik_plume::IDOK;
            button->ShowWindow(shown, false);
            button->EnableWindow(shown);
        }
    const SQuestionButtons buttons = QuestionButtonPositions(battle, m_extraLines);
    // Without the services the buttons are not repositioned, but the box itself is still moved
    // below.
    if (orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices()) {
        services->SetPaneLocalPosition(GetLayoutSlot(), "BTN_YES", buttons.yesX, buttons.y);
        services->SetPaneLocalPosition(GetLayoutSlot(), "BTN_NO", buttons.noX, buttons.y);
        services->SetPaneLocalPosition(GetLayoutSlot(), "BTN_OK", buttons.okX, buttons.y);
    }
    const SMessagePoint at = PlaceQuestion(row, size);
    MoveWindow({at.x, at.y});
}
