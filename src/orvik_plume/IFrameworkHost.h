#pragma once
#include "platform/input/SMouseSnapshot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvik_plume {

// A screen point, or a point in a pane.
struct SPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// A layout slot's rectangle on the screen, or a pane's in its slot.
struct SSlotRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Pane kinds of the layout system: 0 null, 1 picture, 2 text box, 3 window.
enum EPaneKind : int32_t { PANE_KIND_NULL = 0, PANE_KIND_PICTURE = 1, PANE_KIND_TEXT = 2, PANE_KIND_WINDOW = 3 };

// One pane of a layout as the dialogs see it, in the layout's pane order.
struct SPaneInfo {
    std::string name;
    std::string parent;  // empty for a root pane
    int32_t kind = PANE_KIND_NULL;
    uint32_t ownTexture = 0;  // its own texture id (last textured layer), kNoOwnTexture when none
};

// One pane group of a layout: its name and its panes' names in the group's order.
struct SPaneGroupInfo {
    std::string name;
    std::vector<std::string> panes;
};

// What the framework needs of the application shell beneath the screens: the screen manager's slot and pane
// operations, the mouse snapshot, the frame pump and the sound effects. The framework lies below the shell,
// so the shell implements this and installs it with SetFrameworkHost; panes are named within their slot.
class IFrameworkHost {
public:
    virtual ~IFrameworkHost() = default;

    // One frame of a nested wait; throws CUserException* when the running flow must unwind.
    virtual void PumpFrame() = 0;
    // Dispatches at most one pending window message (the blocking fades); false when none was waiting.
    virtual bool PumpOneMessage() = 0;
    virtual void PlaySe(int id) = 0;
    // The frame's mouse, taken once a pass by the dialog or view that reads its buttons.
    virtual SMouseSnapshot GetMouseState() = 0;
    // Whether a button (0 left, 1 right, 2 middle) is down as the window's input stands now, which the
    // frame's snapshot may not have caught up with yet. A host that cannot tell says down: its snapshot holds.
    virtual bool IsMouseButtonDownNow(int32_t /*button*/) { return true; }
    // A line of the message table (Shift-JIS), empty when there is none.
    virtual std::string GetMessageText(int32_t line) = 0;

    // Layout slots.
    // The slot's panes in layout order; false when its layout is not loaded (or cannot be), true with an
    // empty list for a loaded layout without panes.
    virtual bool GetPanes(int32_t slot, std::vector<SPaneInfo>& panes) = 0;
    virtual bool GetPaneGroups(int32_t slot, std::vector<SPaneGroupInfo>& groups) = 0;
    virtual void ShowLayout(int32_t slot, bool show, bool force) = 0;
    virtual bool IsLayoutVisible(int32_t slot) = 0;
    virtual void SetLayoutAlpha(int32_t slot, uint8_t alpha) = 0;
    virtual void Redraw() = 0;
    virtual bool HasTitleBar(int32_t slot) = 0;
    // Origin plus the size of the "WndBase" pane, in screen pixels.
    virtual bool GetLayoutRect(int32_t slot, SSlotRect* rect) = 0;
    virtual void SetLayoutPosition(int32_t slot, int32_t x, int32_t y) = 0;
    // The slot origin taken off, and the title height when the slot has a title bar.
    virtual void ScreenToSlotRect(int32_t slot, SSlotRect* rect) = 0;

    // Panes of a slot, by name. A null pane hit-tests the whole layout.
    virtual bool HitTestPane(int32_t slot, const char* pane, int32_t x, int32_t y, int32_t* localX,
                             int32_t* localY) = 0;
    // The pane and all its ancestors visible.
    virtual bool IsPaneVisible(int32_t slot, const char* pane) = 0;
    virtual void ShowPane(int32_t slot, const char* pane, bool show, bool onlyIfChanged) = 0;
    virtual void SetPaneText(int32_t slot, const char* pane, const char* text) = 0;
    // The text in a colour code of the mark-up colour table (0-30); -1 or a larger code is the pane's own.
    // A host without colours shows the text alone.
    virtual void SetPaneTextInColour(int32_t slot, const char* pane, const char* text, int32_t /*colourCode*/) {
        SetPaneText(slot, pane, text);
    }
    // Text without mark-up, in the default colour.
    virtual void SetPaneTextPlain(int32_t slot, const char* pane, const char* text) = 0;
    virtual std::string GetPaneText(int32_t slot, const char* pane) = 0;
    virtual void SetPaneTextureById(int32_t slot, const char* pane, uint32_t texture, bool copySize) = 0;
    // Resource texture id of a layout texture id, 0 when the slot does not bind it.
    virtual int32_t FindLayoutTextureIndex(int32_t slot, uint32_t layoutTexture) = 0;
    virtual void SetPaneAlpha(int32_t slot, const char* pane, uint8_t alpha, bool onlyIfChanged) = 0;
    virtual void SetPaneColour(int32_t slot, const char* pane, uint32_t colour) = 0;
    // Moves the pane's translation by (dx, dy) in layout units (y up).
    virtual void MovePaneTranslation(int32_t slot, const char* pane, float dx, float dy) = 0;
    // Scales the pane about its origin (a list's scroll thumb shows the share of the rows in view).
    virtual void SetPaneScale(int32_t slot, const char* pane, float x, float y) = 0;
    virtual void SetPaneShadow(int32_t slot, const char* pane, bool shadow) = 0;

    // The tweet overlay, hidden while text is entered; a shell without one ignores it.
    virtual void ShowTweetButton(bool /*show*/) {}

    // A pane's translation (x, y, z, w) in layout units (y up); false when the slot has no such pane. A
    // host without panes has none.
    virtual bool GetPaneTranslation(int32_t /*slot*/, const char* /*pane*/, float* /*xyzw*/) { return false; }
    virtual void SetPaneTranslation(int32_t /*slot*/, const char* /*pane*/, const float* /*xyzw*/) {}
    // A pane's size in screen pixels; false when the slot has no such pane. A host without panes has none.
    virtual bool GetPaneSize(int32_t /*slot*/, const char* /*pane*/, int32_t* /*width*/, int32_t* /*height*/) {
        return false;
    }
    virtual void SetPaneSize(int32_t /*slot*/, const char* /*pane*/, uint16_t /*width*/, uint16_t /*height*/) {}
};

// The host every dialog and view reaches; a host that does nothing until the shell installs its own.
IFrameworkHost& GetFrameworkHost();
// Installs the host (null restores the idle one); returns the previous one.
IFrameworkHost* SetFrameworkHost(IFrameworkHost* host);

// Dialogs counted open by OnInitDialog and not yet destroyed (process-wide).
int GetOpenModalCount();

}  // namespace orvik_plume
