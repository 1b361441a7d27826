/*
 * Turns button commands and keyboard frames into calls on one number entry, m_pad, and after each
 * change redraws the entry and opens or shuts OK to match its range. Placement calls made
 * beforehand only record a wish, which OnInitDialog carries out last, when the layout exists and
 * can be measured. The screen cover is laid and removed by the two hooks around the modal run.
 */
#include "commands/keypad/CDlgNumKeyboard.h"

#include "app/program/COrvikApp.h"
#include "app/program/CMainWindow.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/util/AppTypes.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/IListPaneRects.h"

#include <algorithm>
#include <cstdio>

namespace commands {

namespace {

// OnCommand works the digit out of the id, so 1577 to 1585 must stay consecutive for 1 to 9; zero
// comes after nine and is handled on its own.
constexpr orvik_plume::SDlgItemId kKeypadItems[] = {
    {"BTN_NUM1", 1577}, {"BTN_NUM2", 1578}, {"BTN_NUM3", 1579},  {"BTN_NUM4", 1580},  {"BTN_NUM5", 1581},
    {"BTN_NUM6", 1582}, {"BTN_NUM7", 1583}, {"BTN_NUM8", 1584},  {"BTN_NUM9", 1585},  {"BTN_NUM0", 1586},
    {"BTN_NUM00", 1587}, {"BTN_MAX", 1588}, {"BTN_MIN", 1589},   {"BTN_BACK", 1590},  {"BTN_CLEAR", 1591},
    {"BTN_CANCEL", 2},  {"BTN_OK", 1593},
};
constexpr uint32_t kOutOfRangeColour = 7;
constexpr uint8_t kShutOkAlpha = 110;
// The gap left between the item and the keypad.
constexpr int32_t kGapBesideItem = 8;
// The keypad is dragged by its background; a press on a button or the display is no drag.
const char kKeypadDragPanes[][orvik_plume::CDialog::kDragPaneNameSize] = {"WndBG"};

}  // namespace

// For an item from 1100 to 1200 and a keypad 300 wide, the right side would end at 1508, past
// 1280, so x becomes 1100 - 8 - 300 = 792.
orvik_plume::SPoint PlaceKeypadBeside(const orvik_plume::SSlotRect& item, int32_t width, int32_t height) {
    orvik_plume::SPoint at;
    at.x = item.right + kGapBesideItem;
    if (at.x + width > kScreenWidth)
        at.x = item.left - kGapBesideItem - width;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires; a
    // keypad larger than the screen starts at 0.
    at.x = std::clamp(at.x, 0, std::max(0, kScreenWidth - width));
    at.y = std::clamp(item.top, 0, std::max(0, kScreenHeight - height));
    return at;
}

// m_shownValue is read from m_pad, so m_pad must stay declared before it. With minimum 5 and
// initial 0 both start at 5.
CDlgNumKeyboard::CDlgNumKeyboard(std::string, uint32_t minimum, uint32_t maximum, uint32_t initial)
    : CDialog(272u, nullptr, 1), m_pad(minimum, maximum, initial), m_shownValue(m_pad.Value()) {
    SetDlgItemIdList(kKeypadItems, static_cast<int32_t>(std::size(kKeypadItems)));
    SetDragPanes(static_cast<int32_t>(std::size(kKeypadDragPanes)), kKeypadDragPanes);
    // Without a main window m_keyboard stays empty and OnFrame does nothing until UseKeyboard is
    // called.
    if (COrvikApp* app = GetApp(); app != nullptr && app->GetMainWindow() != nullptr)
        UseKeyboard(app->GetMainWindow()->Input());
}

// Replaces an earlier reader, and key presses made before this call are not seen. The reader keeps
// a reference, so the input must outlive its use here.
void CDlgNumKeyboard::UseKeyboard(const platform::input::InputState& input) {
    m_keyboard.emplace(input);
}

// Stores the value without clamping or drawing; the panes follow at the next UpdateDisplay, such
// as the one in OnInitDialog.
void CDlgNumKeyboard::SetValue(uint32_t value) {
    m_pad.SetValue(value);
    m_shownValue = value;
}

void CDlgNumKeyboard::PlaceAt(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(std::size(kPlaces)))
        return;
    m_place = EPlace::At;
    m_at = kPlaces[index];
}

void CDlgNumKeyboard::PlaceNearItem(const orvik_plume::CDlgItemBase* item) {
    if (item != nullptr)
        PlaceNearPane(item->GetSlot(), item->GetPaneName());
}

// The pane's rectangle is looked up only in ApplyPlace, so the name is copied and the caller's
// string need not last until then.
void CDlgNumKeyboard::PlaceNearPane(int32_t slot, const char* pane) {
    if (pane == nullptr || *pane == '\0')
        return;
    m_place = EPlace::NearPane;
    m_paneSlot = slot;
    m_pane = pane;
}

void CDlgNumKeyboard::CenterOnScreen() { m_place = EPlace::Centre; }

void CDlgNumKeyboard::SetCoverSlot(CScreenManager* screens, int32_t slot) {
    m_coverScreens = screens;
    m_coverSlot = slot;
}

// Falls back to m_at, the first of kPlaces unless PlaceAt chose another, whenever a rectangle it
// depends on cannot be had.
void CDlgNumKeyboard::ApplyPlace() {
    orvik_plume::SSlotRect own;
    if (m_place == EPlace::At || !GetWindowRect(&own)) {
        MoveWindow(m_at);
        return;
    }
    if (m_place == EPlace::Centre) {
        MoveWindow({kScreenWidth / 2 - (own.right - own.left) / 2, kScreenHeight / 2 - (own.bottom - own.top) / 2});
        return;
    }
    // The drag pane lines up beside the item: the window goes where that puts it, less the drag pane's place
    // inside the window.
    orvik_plume::IListPaneRects* rects = orvik_plume::GetListPaneRects();
    orvik_plume::SSlotRect item;
    orvik_plume::SSlotRect drag;
    if (rects == nullptr || !rects->GetPaneScreenRect(m_paneSlot, m_pane.c_str(), &item)) {
        MoveWindow(m_at);
        return;
    }
    // With the whole window standing in for the drag pane, the offsets below become zero.
    if (!rects->GetPaneScreenRect(GetLayoutSlot(), kDragPane, &drag))
        drag = own;
    const orvik_plume::SPoint at = PlaceKeypadBeside(item, drag.right - drag.left, drag.bottom - drag.top);
    // If the window starts at 300 and its drag pane at 310, a target of 500 moves the window to
    // 490, which puts the drag pane at 500.
    MoveWindow({at.x + own.left - drag.left, at.y + own.top - drag.top});
}

bool CDlgNumKeyboard::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    char text[16];
    std::snprintf(text, sizeof(text), "%u", m_pad.MaximumValue());
    SetPaneText("BTN_MAX_TXT", text);
    std::snprintf(text, sizeof(text), "%u", m_pad.MinimumValue());
    SetPaneText("BTN_MIN_TXT", text);
    // The range the entry must lie in stays in sight beside the entry, so that a refused OK explains itself.
    char range[32];
    // Two 10-digit numbers, the separator and the terminator take 24 bytes at most.
    std::snprintf(range, sizeof(range), "%u - %u", m_pad.MinimumValue(), m_pad.MaximumValue());
    SetPaneText("RANGE_TXT", range);
    SetPaneText("BTN_CLEAR_TXT", Host().GetMessageText(2180).c_str());
    SetPaneText("BTN_BACK_TXT", Host().GetMessageText(2100).c_str());
    for (int digit = 1; digit <= 9; ++digit) {
        char pane[16];
        std::snprintf(pane, sizeof(pane), "BTN_NUM%d_TXT", digit);
        SetPaneText(pane, Host().GetMessageText(2100 + digit).c_str());
    }
    const std::string zero = Host().GetMessageText(2110);
    SetPaneText("BTN_NUM0_TXT", zero.c_str());
    SetPaneText("BTN_NUM00_TXT", (zero + zero).c_str());
    SetPaneText("BTN_CANCEL_TXT", Host().GetMessageText(1772).c_str());
    SetPaneText("BTN_OK_TXT", Host().GetMessageText(1771).c_str());
    UpdateDisplay();
    ApplyPlace();
    return true;
}

void CDlgNumKeyboard::OnBeforeModal() {
    // Leaving early keeps m_coverShown false, so OnAfterModal hides nothing.
    if (m_coverScreens == nullptr || m_coverSlot < 0 || m_coverSlot > LAYOUT_ROOT_LAYOUT)
        return;
    m_coverScreens->ShowCover(m_coverSlot);
    m_coverShown = true;
}

void CDlgNumKeyboard::OnAfterModal() {
    // Only a cover this keypad laid is taken away: a dialog under it may have its own.
    if (m_coverShown)
        m_coverScreens->HideCover();
    m_coverShown = false;
    // The slot must be cleared even when no cover was shown, so that a later run does not reuse
    // it.
    m_coverSlot = -1;
}

// The one place where the panes are matched to m_pad. An out-of-range entry is shown, not
// corrected, because typing may have to pass through one: with a range of 10 to 50, the 5 on the
// way to 50 is out of range and shuts OK for the moment.
void CDlgNumKeyboard::UpdateDisplay() {
    char text[16];
    std::snprintf(text, sizeof(text), "%u", m_pad.Value());
    SetPaneText("COUNT_TXT", text, m_pad.InRange() ? 0 : static_cast<int>(kOutOfRangeColour));
    m_shownValue = m_pad.Value();
    if (orvik_plume::CDlgItemBase* ok = GetDlgItem(kOkId))
        ok->EnableWindow(m_pad.InRange());
    // A shut OK is drawn faded: the player sees that it will not take the value.
    SetPaneAlpha("BTN_OK", m_pad.InRange() ? 255 : kShutOkAlpha, true);
}

// Changes to the entry fall through to the redraw at the end, while cancel and OK return before
// it.
void CDlgNumKeyboard::OnCommand(int32_t id) {
    if (id >= 1577 && id <= 1585)
        m_pad.Digit(static_cast<uint32_t>(id - 1576));
    else if (id == 1586)
        m_pad.Digit(0);
    else if (id == 1587)
        m_pad.DoubleZero();
    else if (id == 1588)
        m_pad.Maximum();
    else if (id == 1589)
        m_pad.Minimum();
    else if (id == 1590)
        m_pad.Back();
    else if (id == 1591)
        m_pad.Clear();
    else if (id == orvik_plume::IDCANCEL) {
        OnCancel();
        return;
    } else if (id == kOkId) {
        // The range is tested here as well, so accepting does not depend on the button's enabled
        // state.
        if (m_pad.InRange())
            OnOK();
        return;
    }
    UpdateDisplay();
}

void CDlgNumKeyboard::OnFrame(SMouseSnapshot*) {
    if (!m_keyboard)
        return;
    // Polling comes first, so the presses and the held keys handed to m_pad belong to this frame.
    m_keyboard->Poll();
    const CKeyboardKeys& keys = *m_keyboard;
    const auto held = [&keys](uint8_t usage) { return keys.Read(usage); };
    switch (m_pad.OnKeyboardFrame(keys.Presses(), held, CKeyboardKeys::kRepeatThreshold)) {
    case CNumKeypad::EKeyResult::Changed: UpdateDisplay(); break;
    // No range test is needed here: m_pad reports Ok only for an entry in range.
    case CNumKeypad::EKeyResult::Ok: OnOK(); break;
    case CNumKeypad::EKeyResult::Cancel: OnCancel(); break;
    case CNumKeypad::EKeyResult::None: break;
    }
}

}  // namespace commands
