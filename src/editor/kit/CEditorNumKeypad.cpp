#include "editor/kit/CEditorNumKeypad.h"

#include "app/screen/CScreenManager.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/IListPaneRects.h"

#include <algorithm>

using orvik_plume::SPoint;
using orvik_plume::SSlotRect;

namespace {

constexpr int32_t kKeypadScreenWidth = 1280;
constexpr int32_t kKeypadScreenHeight = 720;
// The gap left between the button and the keypad.
constexpr int32_t kKeypadGap = 8;

}  // namespace

SPoint PlaceKeypadBeside(const SSlotRect& item, int32_t width, int32_t height) {
    SPoint at;
    at.x = item.right + kKeypadGap;
    if (at.x + width > kKeypadScreenWidth)
        at.x = item.left - kKeypadGap - width;
    at.x = std::clamp(at.x, 0, std::max(0, kKeypadScreenWidth - width));
    at.y = std::clamp(item.top, 0, std::max(0, kKeypadScreenHeight - height));
    return at;
}

SPoint CentreKeypad(int32_t width, int32_t height) {
    return {std::max(0, (kKeypadScreenWidth - width) / 2), std::max(0, (kKeypadScreenHeight - height) / 2)};
}

CEditorNumKeypad::CEditorNumKeypad(std::string caption, uint32_t minimum, uint32_t maximum, uint32_t initial)
    : CDlgNumKeyboard(std::move(caption), minimum, maximum, initial) {}

void CEditorNumKeypad::PlaceNearPane(int32_t slot, const char* pane) {
    m_place = EPlace::NearPane;
    m_paneSlot = slot;
    m_pane = pane != nullptr ? pane : "";
}

void CEditorNumKeypad::PlaceNearItem(const orvik_plume::CDialog& owner, int32_t itemId) {
    if (const orvik_plume::CDlgItemBase* item = owner.GetDlgItem(itemId))
        PlaceNearPane(owner.GetLayoutSlot(), item->GetPaneName());
}

void CEditorNumKeypad::CenterOnScreen() { m_place = EPlace::Centre; }

bool CEditorNumKeypad::OnInitDialog() {
    if (!CDlgNumKeyboard::OnInitDialog())
        return false;
    // The keypad's size is known once its layout is up.
    SSlotRect own;
    if (m_place == EPlace::AsLaidOut || !GetWindowRect(&own))
        return true;
    const int32_t width = own.right - own.left;
    const int32_t height = own.bottom - own.top;
    if (m_place == EPlace::Centre) {
        MoveWindow(CentreKeypad(width, height));
        return true;
    }
    SSlotRect item;
    orvik_plume::IListPaneRects* rects = orvik_plume::GetListPaneRects();
    if (rects != nullptr && rects->GetPaneScreenRect(m_paneSlot, m_pane.c_str(), &item))
        MoveWindow(PlaceKeypadBeside(item, width, height));
    else
        MoveWindow(CentreKeypad(width, height));
    return true;
}

void CEditorNumKeypad::OnBeforeModal() {
    if (m_screens == nullptr)
        return;
    m_screens->ShowCover(kSlot);
    m_coverShown = true;
}

void CEditorNumKeypad::OnAfterModal() {
    if (!m_coverShown)
        return;
    m_screens->HideCover();
    m_coverShown = false;
}

std::optional<uint32_t> AskEditorNumber(const SEditorNumberAsk& ask) {
    CEditorNumKeypad keypad(ask.caption, ask.minimum, ask.maximum, ask.initial);
    if (ask.owner != nullptr)
        keypad.PlaceNearItem(*ask.owner, ask.itemId);
    else
        keypad.CenterOnScreen();
    keypad.SetCoverScreens(ask.cover);
    if (keypad.DoModal() != orvik_plume::IDOK)
        return std::nullopt;
    return keypad.GetValue();
}
