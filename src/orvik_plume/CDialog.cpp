/*
 * Runs a dialog on one layout slot as a loop that blocks its caller. DoModal and RunUntilStopped
 * both open through Create, which lets OnInitDialog build the items before the layout is shown,
 * and then alternate PumpModalInput with one host frame pump. Mouse state goes from the host's
 * snapshot through DispatchMouse to the button handlers, then on to the timer, OnFrame and the
 * items. A handler closes the dialog by clearing m_running through EndDialog; the loop does the
 * teardown afterwards, so items stay alive while their own callbacks return. Teardown hides the
 * layout, restores its alpha, deletes the items and gives back the dialog's share of the modal
 * count. The DDX functions carry values between items and variables when UpdateData runs.
 */
#include "orvik_plume/CDialog.h"

#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CounterTime.h"
#include "orvik_plume/MouseButtonEdge.h"
#include "orvik_plume/ShiftJis.h"
#include "orvik_plume/WindowFrame.h"
#include "platform/base/Clock.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <strings.h>

namespace orvik_plume {
namespace {

// Changed by the dialogs on the main thread, read by the render thread's frame steps (the messenger horse).
std::atomic<int> g_openModalCount{0};

}  // namespace

int GetOpenModalCount() { return g_openModalCount.load(); }

CDialog::CDialog(uint32_t dialogKey, CDialog* /*parent*/, int32_t dragMode) {
    Reset(dragMode);
    m_slot = FindDialogLayoutSlot(dialogKey);
}

CDialog::CDialog(int32_t layoutSlot, int32_t dragMode) {
    Reset(dragMode);
    m_slot = layoutSlot;
}

void CDialog::Reset(int32_t dragMode) {
    // A dialog that never gets to open reports IDCANCEL, because nothing else has written the
    // result.
    m_result = IDCANCEL;
    m_dragMode = dragMode;
    m_clip = {0, 0, kScreenWidth, kScreenHeight};
}

// After a normal close OnDestroy has done both steps and they find nothing left. They matter for a
// dialog that RunUntilStopped left open and nobody closed.
CDialog::~CDialog() {
    DeleteItems();
    LeaveModalCount();
}

// Clearing m_counted makes a second call harmless, which is needed because both OnDestroy and the
// destructor come here. A dialog opened without m_modal is marked as counted too but never raised
// the total, hence the test of both flags.
void CDialog::LeaveModalCount() {
    if (m_counted && m_modal)
        --g_openModalCount;
    m_counted = false;
}

void CDialog::DeleteItems() {
    for (int i = 0; i < m_itemCount; ++i) {
        delete m_items[i];
        m_items[i] = nullptr;
    }
    m_itemCount = 0;
}

bool CDialog::AddItem(CDlgItemBase* item) {
    if (item == nullptr)
        return false;
    if (m_itemCount >= kMaxItems) {
        delete item;
        return false;
    }
    m_items[m_itemCount++] = item;
    return true;
}

// Items must exist before UpdateData(false), since the exchange looks them up by id. When
// BuildItems fails the dialog is not counted, and Create gives up before showing the layout.
bool CDialog::OnInitDialog() {
    if (!BuildItems())
        return false;
    m_mouseUnread = true;
    UpdateData(false);
    const bool titleBar = Host().HasTitleBar(m_slot);
    // A title bar gives 66 ms in and 50 ms out, and without one there is no fade. The slow flags
    // then replace either value with 250 ms, so a derived class has to set them before this runs.
    m_fadeInMs = titleBar ? kTitleFadeInMs : 0;
    m_fadeOutMs = titleBar ? kTitleFadeOutMs : 0;
    if (m_slowFadeIn)
        m_fadeInMs = kSlowFadeMs;
    if (m_slowFadeOut)
        m_fadeOutMs = kSlowFadeMs;
    // Guards the total against a second run of OnInitDialog. m_modal must already be set here,
    // which is why the modal entry points set it before calling Create.
    if (!m_counted) {
        m_counted = true;
        if (m_modal)
            ++g_openModalCount;
    }
    return true;
}

void CDialog::OnDestroy() {
    DeleteItems();
    LeaveModalCount();
}

bool CDialog::Create() {
    m_result = IDCANCEL;
    if (!OnInitDialog())
        return false;
    // Alpha goes to 0 before the layout is shown; otherwise the first redraw would flash the
    // window fully opaque ahead of the fade.
    if (m_modal && m_fadeInMs != 0)
        SetAlpha(0);
    Host().ShowLayout(m_slot, true, false);
    Host().Redraw();
    // Set last, so on a first open an EndDialog call made inside OnInitDialog does nothing and
    // does not store its result. Returning false is the way to refuse opening.
    m_running = true;
    return true;
}

// Alpha follows the clock rather than a step count, so a slow frame skips levels instead of
// lengthening the fade. With 66 ms in total, 33 ms elapsed gives 33 * 255 / 66 = 127. The dialog's
// own input is not read during the fade, as PumpModalInput is not called here.
void CDialog::FadeIn() {
    const uint32_t total = m_fadeInMs;
    if (total == 0)
        return;
    const uint64_t start = CounterNow();
    for (;;) {
        const uint64_t elapsed = CounterElapsedMs(start);
        if (elapsed >= total)
            break;
        SetAlpha(static_cast<int>(static_cast<uint32_t>(elapsed * 255 / total)));
        Host().Redraw();
        platform::Sleep(0);
        Host().PumpFrame();
    }
    // The loop leaves before the ratio reaches 255, so the last level has to be set explicitly.
    SetAlpha(255);
}

// The mirror of FadeIn: at 25 ms of 50 the alpha is 255 - 127 = 128. There is no final step to 0,
// so the layout may keep a faint alpha until the caller hides it.
void CDialog::FadeOut(uint32_t total, bool withPump) {
    if (total == 0)
        return;
    const uint64_t start = CounterNow();
    for (;;) {
        const uint64_t elapsed = CounterElapsedMs(start);
        if (elapsed >= total)
            break;
        SetAlpha(static_cast<uint8_t>(255 - static_cast<uint8_t>(elapsed * 255 / total)));
        Host().Redraw();
        // Each turn gives up the slice, pumped or not: a blocking fade waits on the clock, not on a spin.
        platform::Sleep(0);
        if (withPump)
            Host().PumpFrame();
    }
}

// OnBeforeModal runs even when the dialog then fails to open, whereas OnAfterModal runs only after
// a full open and close.
int CDialog::DoModal() {
    m_modal = true;
    OnBeforeModal();
    if (!Create())
        return m_result;
    FadeIn();
    while (m_running) {
        PumpModalInput();
        platform::Sleep(0);
        Host().PumpFrame();
    }
    FadeOut(m_fadeOutMs, true);
    Host().ShowLayout(m_slot, false, false);
    // Restored once the layout is hidden, so the slot is opaque for its next use without the
    // window flashing back.
    SetAlpha(255);
    OnDestroy();
    Host().Redraw();
    OnAfterModal();
    return m_result;
}

int CDialog::RunUntilStopped() {
    m_modal = true;
    if (!Create())
        return m_result;
    FadeIn();
    for (;;) {
        // Tested before m_running: if one pass both stops and ends the dialog, the call returns
        // with the layout still shown and the closing is left to the caller.
        if (m_stopRequested) {
            platform::Sleep(0);
            return m_result;
        }
        if (!m_running)
            return CloseWithFade();
        PumpModalInput();
        platform::Sleep(0);
        Host().PumpFrame();
    }
}

int CDialog::CloseWithFade() {
    FadeOut(m_fadeOutMs, true);
    CloseImmediately();
    return m_result;
}

// The same teardown as in DoModal, but OnAfterModal is not called on this path.
void CDialog::CloseImmediately() {
    Host().ShowLayout(m_slot, false, false);
    SetAlpha(255);
    OnDestroy();
    Host().Redraw();
}

void CDialog::FadeOutBlocking(uint32_t ms) { FadeOut(ms, false); }

// The first result wins: once m_running is clear, a later call in the same pass is ignored.
// Nothing is destroyed here, so an item may call this from its own input step.
void CDialog::EndDialog(int32_t result) {
    if (!m_running)
        return;
    m_result = result;
    m_running = false;
}

// DoModal does not look at m_stopRequested, so there this changes the stored result but does not
// end the loop.
void CDialog::StopRunning(int32_t result) {
    m_result = result;
    m_stopRequested = true;
}

// Works only before the loop tests m_running again, that is, from within the pass that ended the
// dialog. The earlier result is dropped in favour of IDCANCEL.
void CDialog::RestartModalLoop() {
    if (m_running)
        return;
    m_result = IDCANCEL;
    m_running = true;
}

bool CDialog::UpdateData(bool save) {
    CDataExchange exchange(this, save);
    DoDataExchange(&exchange);
    return true;
}

void CDialog::SetAlpha(int alpha) {
    const uint8_t value = static_cast<uint8_t>(alpha);
    // The main map slots follow the fade only while the host reports this layout visible, so a
    // call made while it is hidden leaves their alpha as it was.
    if (m_fadeMainMap && Host().IsLayoutVisible(m_slot)) {
        Host().SetLayoutAlpha(kSlotMainMap, value);
        Host().SetLayoutAlpha(kSlotMainMapFrame, value);
    }
    if (m_slot == kSlotScenarioKunsyu)
        Host().SetLayoutAlpha(kSlotScenarioKunsyuInfo, value);
    Host().SetLayoutAlpha(m_slot, value);
}

// Each callback may end the dialog, so m_running is tested after each stage and the later stages
// do not run on a closing dialog. With the pointer off the screen the timer, OnFrame and the items
// still run, on an all-zero snapshot.
void CDialog::PumpModalInput() {
    SMouseSnapshot mouse{};
    DispatchMouse(&mouse);
    if (!m_running)
        return;
    if (m_timerInterval != 0) {
        const uint64_t now = CounterNow();
        if (now - m_timerLastFire >= m_timerInterval) {
            // Stored before OnTimer so that a handler calling KillTimer or SetTimer does not have
            // its new state overwritten. Missed intervals are dropped: with a 100 ms timer, a pass
            // that comes 350 ms late fires once, not three times.
            m_timerLastFire = now;
            OnTimer(m_timerId);
            if (!m_running)
                return;
        }
    }
    OnFrame(&mouse);
    if (!m_running)
        return;
    if (!DispatchItemInput(this, &mouse))
        return;
    Host().Redraw();
}

// The target receives the items' callbacks and its running flag decides whether to go on; it may
// be a different dialog from the one owning the items. An enabled but hidden item gets no call,
// while a disabled one gets OnDisabledInput whether visible or not.
bool CDialog::DispatchItemInput(CDialog* target, SMouseSnapshot* mouse) {
    for (int i = 0; i < m_itemCount; ++i) {
        CDlgItemBase* item = m_items[i];
        if (item == nullptr)
            continue;
        const bool enabled = item->IsWindowEnabled();
        if (enabled && item->IsWindowVisible())
            item->OnInput(target, mouse);
        else if (!enabled)
            item->OnDisabledInput(target, mouse, true);
        if (!target->m_running)
            return false;
    }
    return true;
}

void CDialog::DispatchMouse(SMouseSnapshot* out) {
    // Keeps last pass's states, already turned into edges, because the edge update below compares
    // against them and the next line overwrites them.
    const SMouseSnapshot previous = m_mouse;
    m_mouse = Host().GetMouseState();
    // Must come before the edge update, so that a press from before opening enters it as up and
    // yields neither a press nor a release here.
    SkipPressesFromBeforeOpening();
    if (!IsOnScreen(m_mouse.x, m_mouse.y))
        return;
    UpdateMouseButtonEdge(&m_mouse.left, previous.left);
    UpdateMouseButtonEdge(&m_mouse.middle, previous.middle);
    UpdateMouseButtonEdge(&m_mouse.right, previous.right);
    *out = m_mouse;
    // Only a held button sets its flag. In the pass where a button goes down its state is
    // MOUSE_PRESSED, so OnLButtonDown does not see MK_LBUTTON for its own press.
    uint32_t flags = 0;
    if (m_mouse.left == MOUSE_HELD)
        flags |= MK_LBUTTON;
    if (m_mouse.middle == MOUSE_HELD)
        flags |= MK_MBUTTON;
    if (m_mouse.right == MOUSE_HELD)
        flags |= MK_RBUTTON;
    // Runs before the button handlers: the pass that releases the button still moves the window to
    // the final pointer position, and the pass that starts a drag moves nothing.
    if (m_dragging)
        DragTo(previous.x, previous.y, m_mouse.x, m_mouse.y);
    const SPoint point{m_mouse.x, m_mouse.y};
    if (m_mouse.left == MOUSE_RELEASED)
        OnLButtonUp(flags, point);
    else if (m_mouse.left == MOUSE_PRESSED)
        OnLButtonDown(flags, point);
    if (m_mouse.middle == MOUSE_RELEASED)
        OnMButtonUp(flags, point);
    else if (m_mouse.middle == MOUSE_PRESSED)
        OnMButtonDown(flags, point);
    if (m_mouse.right == MOUSE_RELEASED)
        OnRButtonUp(flags, point);
    else if (m_mouse.right == MOUSE_PRESSED)
        OnRButtonDown(flags, point);
}

void CDialog::ShowWindowFrame(bool show) {
    for (const char* edge : kWindowFrameEdges)
        ShowPane(edge, show);
}

void CDialog::SkipPressesFromBeforeOpening() {
    // The index serves both as the button number given to the host and as the bit position in the
    // two masks: left 1, right 2, middle 4. These bits are not the MK_ values.
    const struct {
        int32_t SMouseSnapshot::*state;
        int32_t index;
    } buttons[] = {{&SMouseSnapshot::left, 0}, {&SMouseSnapshot::right, 1}, {&SMouseSnapshot::middle, 2}};
    // The exchange clears the flag as it reads it, so the sorting happens once per opening;
    // OnInitDialog sets it again.
    if (std::exchange(m_mouseUnread, false)) {
        // The frame's mouse snapshot lags the window's events. A button it shows held at the dialog's first
        // read that is already up went down and up before the dialog opened: most often the click that opened
        // it, released before the snapshot caught up. A button still down (the press that opened the dialog,
        // going on) stays this dialog's press. A release at the first read ends a press from before opening
        // too: a button that acts on its release can open a dialog within the frame whose snapshot shows it.
        m_pressesBeforeOpening = 0;
        m_releasesBeforeOpening = 0;
        for (const auto& button : buttons) {
            const uint8_t bit = static_cast<uint8_t>(1u << button.index);
            const int32_t state = m_mouse.*button.state;
            if (state == MOUSE_HELD && !Host().IsMouseButtonDownNow(button.index))
                m_pressesBeforeOpening |= bit;
            else if (state == MOUSE_RELEASED)
                m_releasesBeforeOpening |= bit;
        }
    }
    for (const auto& button : buttons) {
        const uint8_t bit = static_cast<uint8_t>(1u << button.index);
        int32_t& state = m_mouse.*button.state;
        // Such a press counts as up until the snapshot shows its release.
        if ((m_pressesBeforeOpening & bit) != 0) {
            if (state == MOUSE_HELD || state == MOUSE_PRESSED) {
                state = MOUSE_UP;
                continue;
            }
            // The snapshot has caught up. For an opening left click it shows held for some passes,
            // all read as up, then released: bit 1 moves from the press mask to the release mask
            // and that release reads as up too. The first pass showing another state clears the
            // bit, and the next click counts normally.
            m_pressesBeforeOpening = static_cast<uint8_t>(m_pressesBeforeOpening & ~bit);
            if (state == MOUSE_RELEASED)
                m_releasesBeforeOpening |= bit;
        }
        // Its release reads as up for as long as the snapshot shows it: the main loop may read one frame's
        // snapshot more than once.
        if ((m_releasesBeforeOpening & bit) == 0)
            continue;
        if (state == MOUSE_RELEASED)
            state = MOUSE_UP;
        else
            m_releasesBeforeOpening = static_cast<uint8_t>(m_releasesBeforeOpening & ~bit);
    }
}

// Every pane under the point must be in the drag list, null panes excepted, and at least one
// listed pane must be hit. A button lying on a listed title pane therefore blocks the drag unless
// it is listed as well.
bool CDialog::IsOnDragArea(SPoint point) const {
    if (m_dragPaneCount <= 0)
        return false;
    std::vector<SPaneInfo> panes;
    if (!Host().GetPanes(m_slot, panes))
        return false;
    bool hitAny = false;
    for (const SPaneInfo& pane : panes) {
        if (!Host().HitTestPane(m_slot, pane.name.c_str(), point.x, point.y, nullptr, nullptr))
            continue;
        bool named = false;
        for (int i = 0; i < m_dragPaneCount && !named; ++i)
            named = pane.name == m_dragPanes[i];
        // A null pane draws nothing: the window's "WndBase" holds every other pane, so counting it would
        // keep a window whose list names only its background ("WndBG") from ever being dragged.
        if (!named && pane.kind == PANE_KIND_NULL)
            continue;
        if (!named)
            return false;
        hitAny = true;
    }
    return hitAny;
}

void CDialog::OnLButtonDown(uint32_t /*flags*/, SPoint point) {
    // Recorded for every left press, even one that does not start a drag.
    m_lastPress = point;
    if (m_dragMode != 1 || !IsOnDragArea(point))
        return;
    SSlotRect rect;
    if (!GetWindowRect(&rect))
        return;
    // The pointer's distance from the window's corner: a press at x 130 on a window whose left is
    // 100 gives 30. DragAxis uses it to tell when the pointer is back on the grabbed point.
    m_grabOffset = {point.x - rect.left, point.y - rect.top};
    m_dragging = true;
}

void CDialog::OnLButtonUp(uint32_t /*flags*/, SPoint /*point*/) { m_dragging = false; }

namespace {

// One axis of a drag: the new low edge of the window, with the stuck bits (low edge, high edge) of the axis.
int32_t DragAxis(int32_t low, int32_t high, int32_t grab, int32_t clipLow, int32_t clipHigh, int32_t previous,
                 int32_t now, uint8_t* flags, uint8_t lowBit, uint8_t highBit) {
    const int32_t size = high - low;
    // A stuck window waits until the pointer returns to where it was grabbed; following plain
    // movement would shift it as soon as the pointer turned back. With a clip of 0 to 1280, a 200
    // wide window and a grab of 50, it stays at 0 while the pointer is below 50 and at 1080 while
    // it is above 1130. At 60 the bits clear and the low edge becomes 10.
    if ((*flags & (lowBit | highBit)) != 0) {
        if (now < grab)
            return clipLow;
        if (grab + clipHigh + low - high < now)
            return clipHigh - size;
        *flags = static_cast<uint8_t>(*flags & ~(lowBit | highBit));
        return now - grab;
    }
    // A free window moves by the pointer's change since the last pass. From a low edge of 10,
    // moving from 60 to 45 would give -5, so the edge is held at 0 and marked stuck.
    const int32_t delta = now - previous;
    if (low + delta < clipLow) {
        *flags |= lowBit;
        return clipLow;
    }
    if (now + high - previous > clipHigh) {
        *flags |= highBit;
        return clipHigh - size;
    }
    return low + delta;
}

}  // namespace

void CDialog::DragTo(int32_t previousX, int32_t previousY, int32_t x, int32_t y) {
    // Leaving the clip rectangle ends the drag for good; coming back with the button still down
    // does not resume it.
    if (x < m_clip.left || x > m_clip.right || y < m_clip.top || y > m_clip.bottom) {
        m_dragging = false;
        return;
    }
    SSlotRect rect;
    if (!GetWindowRect(&rect))
        return;
    // Each axis has its own pair of bits, 1 and 2 for left and right, 4 and 8 for top and bottom,
    // so a window stuck at a side can still slide up and down.
    const int32_t left =
        DragAxis(rect.left, rect.right, m_grabOffset.x, m_clip.left, m_clip.right, previousX, x, &m_clipEdges, 1, 2);
    const int32_t top =
        DragAxis(rect.top, rect.bottom, m_grabOffset.y, m_clip.top, m_clip.bottom, previousY, y, &m_clipEdges, 4, 8);
    Host().SetLayoutPosition(m_slot, left, top);
}

void CDialog::OnRButtonDown(uint32_t /*flags*/, SPoint /*point*/) { m_rightArmed = true; }

// Cancels only if the press was also delivered to this dialog, so a release whose press began
// elsewhere does not close it. An override of OnRButtonDown that skips the base leaves the click
// unarmed.
void CDialog::OnRButtonUp(uint32_t /*flags*/, SPoint /*point*/) {
    if (!m_rightArmed)
        return;
    m_rightArmed = false;
    OnCancel();
}

void CDialog::OnOK() {
    if (!m_silent)
        Host().PlaySe(kSeDecide);
    // Values are saved while the items still exist, before the loop can tear them down. OnCancel
    // has no such step, so cancelling leaves the bound variables as they were.
    UpdateData(true);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    if (!m_silent)
        Host().PlaySe(kSeCancel);
    EndDialog(IDCANCEL);
}

void CDialog::SetDlgItemIdList(const SDlgItemId* ids, int32_t count) {
    m_idList = ids;
    // A null array or a count of zero or less becomes an empty list, so the loops over it need no
    // null test of their own.
    m_idListCount = ids != nullptr && count > 0 ? count : 0;
}

CDlgItemBase* CDialog::GetDlgItem(int32_t id) const {
    for (int i = 0; i < m_itemCount; ++i)
        if (m_items[i]->GetId() == id)
            return m_items[i];
    // When no item carries ID_WIZFINISH the request falls through to the ID_WIZNEXT item, so both
    // ids can address one button.
    if (id == ID_WIZFINISH)
        return GetDlgItem(ID_WIZNEXT);
    return nullptr;
}

CDlgItemBase* CDialog::GetItemByPaneName(const char* paneName) const {
    if (paneName == nullptr)
        return nullptr;
    for (int i = 0; i < m_itemCount; ++i)
        if (std::strcmp(m_items[i]->GetPaneName(), paneName) == 0)
            return m_items[i];
    return nullptr;
}

int32_t CDialog::GetIdFromPaneName(const char* paneName) const {
    if (paneName == nullptr)
        return -1;
    for (int i = 0; i < m_idListCount; ++i)
        if (m_idList[i].paneName != nullptr && std::strcmp(m_idList[i].paneName, paneName) == 0)
            return m_idList[i].id;
    return -1;
}

namespace {

// Copies text into the buffer, truncated to its size and always terminated; the length copied.

}  // namespace

int CDialog::GetDlgItemText(int32_t id, char* buffer, int size) const {
    if (buffer == nullptr || size <= 0)
        return 0;
    // Terminated first, so an unknown id leaves an empty string along with the 0 result.
    buffer[0] = '\0';
    if (const CDlgItemBase* item = GetDlgItem(id)) {
        char text[256] = {};
        item->GetWindowText(text, sizeof text);
        return CopyShiftJisPrefix(text, buffer, size);
    }
    // An id that is listed but has no item still yields text, read straight from its pane.
    // SetDlgItemText has no such fallback and returns 0 for the same id.
    for (int i = 0; i < m_idListCount; ++i)
        if (m_idList[i].id == id && m_idList[i].paneName != nullptr)
            return CopyShiftJisPrefix(Host().GetPaneText(m_slot, m_idList[i].paneName), buffer, size);
    return 0;
}

// Missing, empty and non-numeric text all give 0, so the result cannot tell them from a real 0.
// Trailing characters are ignored: "12px" reads as 12.
int CDialog::GetDlgItemInt(int32_t id) const {
    char text[256] = {};
    GetDlgItemText(id, text, sizeof text);
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

int CDialog::SetDlgItemText(int32_t id, const char* text) {
    CDlgItemBase* item = GetDlgItem(id);
    if (item == nullptr)
        return 0;
    item->SetWindowText(text);
    return 1;
}

void CDialog::SetPaneText(const char* pane, const char* text, int option) {
    Host().SetPaneTextInColour(m_slot, pane, text, option);
}

void CDialog::SetPaneInt(const char* pane, int value, int option) {
    char text[256];
    std::snprintf(text, sizeof text, "%d", value);
    SetPaneText(pane, text, option);
}

void CDialog::SetPaneTextPlain(const char* pane, const char* text) { Host().SetPaneTextPlain(m_slot, pane, text); }

void CDialog::SetPaneAlpha(const char* pane, uint8_t alpha, bool onlyIfChanged) {
    Host().SetPaneAlpha(m_slot, pane, alpha, onlyIfChanged);
}

void CDialog::SetPaneImage(const char* pane, uint32_t texture) { Host().SetPaneTextureById(m_slot, pane, texture, false); }

void CDialog::ShowPane(const char* pane, bool show) { Host().ShowPane(m_slot, pane, show, false); }

void CDialog::ShowPaneGroup(const char* group, bool show) {
    if (group == nullptr)
        return;
    std::vector<SPaneGroupInfo> groups;
    if (!Host().GetPaneGroups(m_slot, groups))
        return;
    // The search does not stop at the first match, so every group whose name matches, ignoring
    // case, is switched.
    for (const SPaneGroupInfo& info : groups)
        if (strcasecmp(info.name.c_str(), group) == 0)
            for (const std::string& pane : info.panes)
                Host().ShowPane(m_slot, pane.c_str(), show, false);
}

void CDialog::ShowWindow(bool show) { Host().ShowLayout(m_slot, show, false); }

void CDialog::MoveWindow(SPoint point) { Host().SetLayoutPosition(m_slot, point.x, point.y); }

bool CDialog::GetWindowRect(SSlotRect* rect) const { return rect != nullptr && Host().GetLayoutRect(m_slot, rect); }

bool CDialog::PtInWindow(SPoint point) const {
    return Host().HitTestPane(m_slot, nullptr, point.x, point.y, nullptr, nullptr);
}

void CDialog::ScreenToClient(SSlotRect* rect) const {
    if (rect != nullptr)
        Host().ScreenToSlotRect(m_slot, rect);
}

// A count above 16 is cut to 16. Each name is copied as a full 32-byte row, so the source must be
// a real array of such rows, and the forced terminator leaves 31 usable characters. The old list
// is wiped first.
void CDialog::SetDragPanes(int32_t count, const char (*names)[kDragPaneNameSize]) {
    if (count < 0)
        count = 0;
    m_dragPaneCount = count < kMaxDragPanes ? count : kMaxDragPanes;
    std::memset(m_dragPanes, 0, sizeof m_dragPanes);
    for (int i = 0; i < m_dragPaneCount && names != nullptr; ++i) {
        std::memcpy(m_dragPanes[i], names[i], kDragPaneNameSize);
        m_dragPanes[i][kDragPaneNameSize - 1] = '\0';
    }
}

void CDialog::SetClipRect(const SSlotRect* rect) {
    m_clip = rect != nullptr ? *rect : SSlotRect{0, 0, kScreenWidth, kScreenHeight};
}

// There is one timer per dialog and id 0 means none, so a second request returns 0 until KillTimer
// is called. The first firing comes after a full interval. Expiry is checked once per loop pass,
// so the time given is a minimum.
int32_t CDialog::SetTimer(int32_t id, uint32_t ms) {
    if (m_timerId != 0 || id == 0)
        return 0;
    m_timerId = id;
    m_timerInterval = MillisecondsToTicks(ms);
    m_timerLastFire = CounterNow();
    return id;
}

bool CDialog::KillTimer(int32_t id) {
    if (id != m_timerId || m_timerId == 0)
        return false;
    m_timerId = 0;
    m_timerInterval = 0;
    m_timerLastFire = 0;
    return true;
}

void DDX_Text(CDataExchange* pDX, int32_t id, char (&value)[256]) {
    if (pDX == nullptr || pDX->m_pDlgWnd == nullptr)
        return;
    CDlgItemBase* item = pDX->m_pDlgWnd->GetDlgItem(id);
    if (item == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        char text[256] = {};
        item->GetWindowText(text, sizeof text);
        // Clears the whole array so nothing of a longer earlier value remains behind the new text.
        std::memset(value, 0, sizeof value);
        CopyShiftJisPrefix(text, value, sizeof value);
    } else {
        // Guarantees a terminator before the array is read as a string, at the cost of its last
        // byte.
        value[sizeof value - 1] = '\0';
        item->SetWindowText(value);
    }
}

void DDX_Int(CDataExchange* pDX, int32_t id, int* value) {
    if (pDX == nullptr || pDX->m_pDlgWnd == nullptr || value == nullptr)
        return;
    CDialog* dialog = pDX->m_pDlgWnd;
    // Without this test a save for an id that has no item would take the pane text through
    // GetDlgItemText's fallback; as it is, the variable stays untouched.
    if (dialog->GetDlgItem(id) == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        char text[32] = {};
        dialog->GetDlgItemText(id, text, sizeof text);
        *value = static_cast<int>(std::strtol(text, nullptr, 10));
    } else {
        char text[32];
        std::snprintf(text, sizeof text, "%d", *value);
        dialog->SetDlgItemText(id, text);
    }
}

// The id may be that of any radio button in the group. The index counts only radio items in the
// group's pane order: for a label followed by radios A and B, checking B saves 1.
void DDX_Radio(CDataExchange* pDX, int32_t id, int* value) {
    if (pDX == nullptr || pDX->m_pDlgWnd == nullptr || value == nullptr)
        return;
    CDialog* dialog = pDX->m_pDlgWnd;
    CDlgItemBase* item = dialog->GetDlgItem(id);
    if (item == nullptr)
        return;
    std::vector<CDlgItemBase*> radios;
    // An item that is not a radio button or has no group leaves the list empty: saving then writes
    // -1 and loading changes nothing.
    if (item->GetKind() == DLGITEM_RADIO && !item->GetGroup().empty()) {
        std::vector<SPaneGroupInfo> groups;
        GetFrameworkHost().GetPaneGroups(dialog->GetLayoutSlot(), groups);
        for (const SPaneGroupInfo& group : groups) {
            if (group.name != item->GetGroup())
                continue;
            for (const std::string& pane : group.panes) {
                CDlgItemBase* member = dialog->GetItemByPaneName(pane.c_str());
                if (member != nullptr && member->GetKind() == DLGITEM_RADIO)
                    radios.push_back(member);
            }
            break;
        }
    }
    if (pDX->m_bSaveAndValidate) {
        *value = -1;
        for (size_t i = 0; i < radios.size(); ++i)
            if (radios[i]->GetCheck()) {
                *value = static_cast<int>(i);
                break;
            }
    } else {
        // Every radio is set, not just the chosen one, so the previous choice is cleared. A value
        // of -1 matches no index and unchecks the whole group.
        for (size_t i = 0; i < radios.size(); ++i)
            radios[i]->SetCheck(static_cast<int>(i) == *value);
    }
}

}  // namespace orvik_plume
