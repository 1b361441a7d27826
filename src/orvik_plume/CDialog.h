#pragma once
#include "platform/input/SMouseSnapshot.h"
#include "orvik_plume/DialogIds.h"
#include "orvik_plume/IFrameworkHost.h"

#include <cstddef>
#include <cstdint>

namespace orvik_plume {

class CDialog;
class CDlgItemBase;

// Key flags of the mouse handlers: buttons held in this pass.
constexpr uint32_t MK_LBUTTON = 1;
constexpr uint32_t MK_RBUTTON = 2;
constexpr uint32_t MK_MBUTTON = 16;

// One entry of a dialog's id list: a pane name and the id its item gets.
struct SDlgItemId {
    const char* paneName;
    int32_t id;
};

// Handed to DoDataExchange: save moves the items' values into the variables, load the other way.
class CDataExchange {
public:
    CDataExchange(CDialog* dialog, bool save) : m_pDlgWnd(dialog), m_bSaveAndValidate(save) {}
    CDialog* m_pDlgWnd;
    bool m_bSaveAndValidate;
};

// The dialog key a keyed dialog is constructed with, and the layout slot it shows.
struct SDialogLayoutKey {
    uint32_t key;
    uint32_t slot;
};
// The slot of a dialog key; kSlotNone when the table does not hold it.
int32_t FindDialogLayoutSlot(uint32_t key);

// Base of every dialog: bound to one layout slot whose panes become its items, run modally on the main
// thread with fades, its input read from the mouse snapshot once per pass of its own loop, and the rest of
// the program kept alive by one frame pump per pass. Dialogs are stack objects: construct, DoModal, destroy.
class CDialog {
public:
    static constexpr int kMaxItems = 256;
    static constexpr int kMaxDragPanes = 16;
    static constexpr int kDragPaneNameSize = 32;
    static constexpr uint32_t kTitleFadeInMs = 66;
    static constexpr uint32_t kTitleFadeOutMs = 50;
    static constexpr uint32_t kSlowFadeMs = 250;

    // Keyed form: the key's slot from the dialog key table (the parent is not used).
    CDialog(uint32_t dialogKey, CDialog* parent, int32_t dragMode);
    // Slot form.
    CDialog(int32_t layoutSlot, int32_t dragMode);
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    virtual ~CDialog();
    virtual int DoModal();
    virtual bool OnInitDialog();
    virtual void OnDestroy();
    virtual void OnFrame(SMouseSnapshot* /*mouse*/) {}
    virtual void SetAlpha(int alpha);
    virtual void DoDataExchange(CDataExchange* /*pDX*/) {}
    virtual void OnLButtonDown(uint32_t flags, SPoint point);
    virtual void OnLButtonUp(uint32_t flags, SPoint point);
    virtual void OnMButtonDown(uint32_t /*flags*/, SPoint /*point*/) {}
    virtual void OnMButtonUp(uint32_t /*flags*/, SPoint /*point*/) {}
    virtual void OnRButtonDown(uint32_t flags, SPoint point);
    virtual void OnRButtonUp(uint32_t flags, SPoint point);
    virtual void OnTimer(int32_t /*timerId*/) {}
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnCommand(int32_t /*id*/) {}
    virtual void OnItemMouseEnter(int32_t /*id*/) {}
    virtual void OnItemMouseOver(int32_t /*id*/) {}
    virtual void OnItemMouseLeave(int32_t /*id*/) {}
    virtual void OnPosChange(int32_t /*id*/, int32_t /*position*/) {}
    virtual void OnItemWheel(int32_t /*id*/, int32_t /*delta*/) {}
    virtual void OnSpinChange(int32_t /*id*/, int32_t /*value*/) {}
    virtual void OnSelChange(int32_t /*id*/) {}
    virtual void OnListItemFocus(int32_t /*id*/) {}
    virtual void OnListItemHover(int32_t /*id*/, int32_t /*row*/) {}
    virtual void OnListMarkClick(int32_t /*id*/) {}
    virtual void OnListDoubleClick(int32_t /*id*/) {}
    // Column 999 is the check-all header.
    virtual void OnHeaderClick(int32_t /*id*/, int32_t /*column*/) {}
    virtual void OnComboSelChange(int32_t /*id*/, int32_t /*index*/) {}
    virtual void OnListBoxSelChange(int32_t /*id*/) {}
    virtual void OnEditChange(int32_t /*id*/) {}
    virtual void OnBeforeModal() {}
    virtual void OnAfterModal() {}

    // Running.
    // Like DoModal, but returns with the dialog still shown and counted when StopRunning is called; the
    // caller then ends it with CloseWithFade or CloseImmediately.
    int RunUntilStopped();
    int CloseWithFade();
    void CloseImmediately();
    // Fades the layout out without pumping frames.
    void FadeOutBlocking(uint32_t ms);
    void EndDialog(int32_t result);
    // Sticky: stores the result and asks RunUntilStopped to return.
    void StopRunning(int32_t result);
    // Reopens the loop of a dialog a handler has just ended.
    void RestartModalLoop();
    bool UpdateData(bool save);
    // One pass of the modal loop: mouse, timer, OnFrame, items, redraw.
    void PumpModalInput();

    // Items.
    // The array must outlive the dialog; set before OnInitDialog.
    void SetDlgItemIdList(const SDlgItemId* ids, int32_t count);
    CDlgItemBase* GetDlgItem(int32_t id) const;
    CDlgItemBase* GetItemByPaneName(const char* paneName) const;
    int32_t GetIdFromPaneName(const char* paneName) const;
    int GetDlgItemText(int32_t id, char* buffer, int size) const;
    int GetDlgItemInt(int32_t id) const;
    int SetDlgItemText(int32_t id, const char* text);
    int GetItemCount() const { return m_itemCount; }
    CDlgItemBase* GetItem(int index) const { return index >= 0 && index < m_itemCount ? m_items[index] : nullptr; }
    // Makes the items of the layout's panes (run by OnInitDialog). False when the dialog must not open.
    bool BuildItems();
    // Appends an item the dialog then owns; false (and the item deleted) beyond kMaxItems.
    bool AddItem(CDlgItemBase* item);
    void DeleteItems();
    // Runs every item's input step as the loop does, for dialogs that route their own items.
    // Returns false when the dialog stopped running on the way.
    bool DispatchItemInput(CDialog* target, SMouseSnapshot* mouse);

    // Panes and window of the dialog's slot.
    // option: the colour code of the text (-1: the pane's own).
    void SetPaneText(const char* pane, const char* text, int option = -1);
    void SetPaneInt(const char* pane, int value, int option = -1);
    void SetPaneTextPlain(const char* pane, const char* text);
    void SetPaneAlpha(const char* pane, uint8_t alpha, bool onlyIfChanged);
    void SetPaneImage(const char* pane, uint32_t texture);
    void ShowPane(const char* pane, bool show);
    // Shows or hides the window's frame edges (a layout without a "WndBase" has none).
    void ShowWindowFrame(bool show);
    void ShowPaneGroup(const char* group, bool show);
    void ShowWindow(bool show);
    void MoveWindow(SPoint point);
    bool GetWindowRect(SSlotRect* rect) const;
    bool PtInWindow(SPoint point) const;
    void ScreenToClient(SSlotRect* rect) const;
    void SetDragPanes(int32_t count, const char (*names)[kDragPaneNameSize]);
    void SetClipRect(const SSlotRect* rect);
    int32_t SetTimer(int32_t id, uint32_t ms);
    bool KillTimer(int32_t id);
    void SetSilent(bool silent) { m_silent = silent; }
    bool IsSilent() const { return m_silent; }
    SMouseSnapshot* GetMouseState() { return &m_mouse; }

    int32_t GetLayoutSlot() const { return m_slot; }
    int32_t GetResult() const { return m_result; }
    bool IsRunning() const { return m_running; }
    bool IsModal() const { return m_modal; }
    bool IsCounted() const { return m_counted; }
    bool IsDragging() const { return m_dragging; }
    uint8_t GetClipEdgeFlags() const { return m_clipEdges; }
    uint32_t GetFadeInTime() const { return m_fadeInMs; }
    uint32_t GetFadeOutTime() const { return m_fadeOutMs; }

protected:
    // Shows the layout and starts the loop: OnInitDialog, the layout shown. False when it must not open.
    bool Create();
    // Reads the mouse into the dialog's snapshot, cooks the edges and calls the mouse handlers; the out
    // snapshot stays all zero when the pointer is off the screen.
    void DispatchMouse(SMouseSnapshot* out);
    // Presses that began and ended before the dialog opened, still in the lagging snapshot, read as up.
    void SkipPressesFromBeforeOpening();
    void DragTo(int32_t previousX, int32_t previousY, int32_t x, int32_t y);
    bool IsOnDragArea(SPoint point) const;
    void FadeIn();
    // withPump false: no sleep and no frame pump between steps.
    void FadeOut(uint32_t ms, bool withPump);
    IFrameworkHost& Host() const { return GetFrameworkHost(); }
    // Whether the right button went down on this dialog; disarms it.
    bool TakeRightButtonArmed() {
        const bool armed = m_rightArmed;
        m_rightArmed = false;
        return armed;
    }

    bool m_slowFadeIn = false;
    bool m_slowFadeOut = false;
    bool m_fadeMainMap = false;

private:
    void Reset(int32_t dragMode);
    void LeaveModalCount();

    int32_t m_dragMode = 0;
    int32_t m_dragPaneCount = 0;
    char m_dragPanes[kMaxDragPanes][kDragPaneNameSize] = {};
    int32_t m_slot = kSlotNone;
    int32_t m_result = IDCANCEL;
    bool m_modal = false;
    bool m_rightArmed = false;
    bool m_counted = false;
    bool m_running = false;
    bool m_stopRequested = false;
    bool m_dragging = false;
    SPoint m_lastPress;
    SPoint m_grabOffset;
    uint8_t m_clipEdges = 0;
    uint32_t m_fadeInMs = 0;
    uint32_t m_fadeOutMs = 0;
    const SDlgItemId* m_idList = nullptr;
    int32_t m_idListCount = 0;
    CDlgItemBase* m_items[kMaxItems] = {};
    int32_t m_itemCount = 0;
    SMouseSnapshot m_mouse;
    // No mouse read yet since the dialog opened.
    bool m_mouseUnread = true;
    // Buttons (bit 0 left, 1 right, 2 middle) pressed and let go before the dialog opened whose release the
    // mouse snapshot has not shown yet.
    uint8_t m_pressesBeforeOpening = 0;
    // Buttons whose release, shown by the snapshot now, ends a press from before the dialog opened.
    uint8_t m_releasesBeforeOpening = 0;
    int32_t m_timerId = 0;
    uint64_t m_timerInterval = 0;
    uint64_t m_timerLastFire = 0;
    bool m_silent = false;
    SSlotRect m_clip{0, 0, 1280, 720};
};

// Data exchange between items and variables; a missing item makes them do nothing.
void DDX_Text(CDataExchange* pDX, int32_t id, char (&value)[256]);
void DDX_Int(CDataExchange* pDX, int32_t id, int* value);
// The radio group of the given radio button, by index in the group's order; -1 when none is checked.
void DDX_Radio(CDataExchange* pDX, int32_t id, int* value);

}  // namespace orvik_plume
