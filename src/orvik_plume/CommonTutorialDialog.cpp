/*
 * Runs the single tip box and the global switch that permits it. ShowTip stores the text and
 * creates the dialog, OnInitDialog lays the box out or refuses while the switch is off, and the
 * Place methods then move it beside an item or pane. Placing measures the frame on screen, so it
 * belongs after a successful ShowTip. CreateTutorialDialog has to run before the getters return a
 * box, and DestroyTutorialDialog ends its life.
 */
#include "orvik_plume/CommonTutorialDialog.h"

#include "orvik_plume/AppMemory.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/IListPaneRects.h"
#include "orvik_plume/IMessageBoxServices.h"
#include "orvik_plume/MessageBoxPanes.h"

#include <new>

namespace {

constexpr const char* kFrame = "ICON_BG_LINE";
constexpr const char* kText = "TEXT_COMMON";

bool g_tipsSwitch = false;
CommonTutorialDialog* g_tutorialDialog = nullptr;

}  // namespace

bool CommonTutorialDialog::ShowTip(const char* text, bool topAligned) {
    // Text and alignment are stored before Create because OnInitDialog reads them. A null text
    // becomes an empty one.
    m_text.Assign(text != nullptr ? text : "");
    m_topAligned = topAligned;
    m_width = 0;
    m_height = 0;
    m_extraLines = 0;
    m_visible = true;
    return Create();
}

bool CommonTutorialDialog::OnInitDialog() {
    // With the tips off, both panes are hidden and the base class's initialisation is not run.
    if (!g_tipsSwitch) {
        ShowPane(kFrame, false);
        ShowPane(kText, false);
        return false;
    }
    if (!CDialog::OnInitDialog())
        return false;
    SetMessageBoxBackground(*this, kTipBackground);
    // Brings back the panes that a refused attempt, made while the tips were off, had hidden.
    ShowPane(kFrame, true);
    ShowPane(kText, true);
    if (orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices())
        services->SetPaneTextPosition(GetLayoutSlot(), kText,
                                      m_topAligned ? orvik_plume::kTextPositionTopLeft
                                                   : orvik_plume::kTextPositionTopCentre);
    SMessageBoxSize size{};
    m_extraLines = LayoutMessageBox(*this, kText, m_text.c_str(), EMessageBoxKind::Tip, &size);
    m_width = size.width;
    m_height = size.height;
    return true;
}

void CommonTutorialDialog::SetVisible(bool show) {
    // Only a repeated show is skipped; a call to hide goes through to ShowWindow whatever
    // m_visible says.
    if (g_tipsSwitch && show && m_visible)
        return;
    m_visible = show;
    ShowWindow(show);
}

void CommonTutorialDialog::PlaceLeftOfItem(const orvik_plume::CDlgItemBase* item) {
    if (item != nullptr)
        PlaceBeside(item->GetSlot(), item->GetPaneName(), true);
}

void CommonTutorialDialog::PlaceRightOfItem(const orvik_plume::CDlgItemBase* item) {
    if (item != nullptr)
        PlaceBeside(item->GetSlot(), item->GetPaneName(), false);
}

void CommonTutorialDialog::PlaceLeftOfPane(int32_t slot, const char* pane) { PlaceBeside(slot, pane, true); }

void CommonTutorialDialog::PlaceRightOfPane(int32_t slot, const char* pane) { PlaceBeside(slot, pane, false); }

// Works in screen coordinates throughout. If the pane or the box's frame cannot be measured, the
// box stays where it is.
void CommonTutorialDialog::PlaceBeside(int32_t slot, const char* pane, bool left) {
    orvik_plume::IListPaneRects* rects = orvik_plume::GetListPaneRects();
    orvik_plume::SSlotRect item;
    orvik_plume::SSlotRect frame;
    orvik_plume::SSlotRect origin;
    if (pane == nullptr || rects == nullptr || !rects->GetPaneScreenRect(slot, pane, &item) ||
        !rects->GetPaneScreenRect(GetLayoutSlot(), kFrame, &frame))
        return;
    // The box's layout has no window pane to give its origin: that is where the frame lies less the frame's
    // place in the layout.
    if (!GetWindowRect(&origin)) {
        // Converts a copy, since frame itself is still needed in screen coordinates. With the
        // frame at x 300 on screen and 40 in the layout, the origin is 260. Right and bottom
        // repeat left and top, as only the corner is used below.
        orvik_plume::SSlotRect inSlot = frame;
        Host().ScreenToSlotRect(GetLayoutSlot(), &inSlot);
        origin = {frame.left - inSlot.left, frame.top - inSlot.top, frame.left - inSlot.left, frame.top - inSlot.top};
    }
    const SMessagePoint itemAt{item.left, item.top};
    const SMessagePoint originAt{origin.left, origin.top};
    const STipFrame tipFrame{frame.left, frame.top, frame.right};
    const SMessagePoint at = left ? PlaceTipLeftOf(itemAt, originAt, tipFrame)
                                  : PlaceTipRightOf(itemAt, item.right - item.left, originAt, tipFrame);
    MoveWindow({at.x, at.y});
}

bool GetTipsSwitch() { return g_tipsSwitch; }

void SetTipsSwitch(bool on) {
    g_tipsSwitch = on;
    // Turning the switch on shows nothing by itself; a tip appears with the next ShowTip.
    if (!on && g_tutorialDialog != nullptr)
        g_tutorialDialog->SetVisible(false);
}

bool ToggleTipsSwitch() {
    SetTipsSwitch(!g_tipsSwitch);
    return g_tipsSwitch;
}

void CreateTutorialDialog() {
    // A second call keeps the existing box.
    if (g_tutorialDialog != nullptr)
        return;
    void* memory = orvik_plume::AllocAppMemory(alignof(CommonTutorialDialog), sizeof(CommonTutorialDialog));
    // The object is built in application heap memory, so it must not be deleted:
    // DestroyTutorialDialog calls the destructor and hands the memory back itself.
    if (memory != nullptr)
        g_tutorialDialog = new (memory) CommonTutorialDialog();
}

void DestroyTutorialDialog() {
    // The switch goes with the box at the program's end: a program started again in the same process starts
    // with the tips off, not as the last one left them.
    g_tipsSwitch = false;
    if (g_tutorialDialog == nullptr)
        return;
    CommonTutorialDialog* dialog = g_tutorialDialog;
    // The global is cleared first, so the getters already return null while the destructor runs.
    g_tutorialDialog = nullptr;
    dialog->~CommonTutorialDialog();
    orvik_plume::ReleaseAppMemory(dialog);
}

// The holder is the address of the global itself, so a caller that keeps it reads null after the
// box is destroyed.
CommonTutorialDialog** GetTutorialDialogHolder() { return g_tutorialDialog != nullptr ? &g_tutorialDialog : nullptr; }

CommonTutorialDialog* GetTutorialDialog() { return g_tutorialDialog; }
