/*
 * Keeps in plain maps and vectors what a real host would draw, play or read from its window. A
 * test fills the layouts and messages and queues mouse samples; the dialog under test then reads
 * them through the overrides, and its setters write to the same FakePane fields the test checks
 * afterwards. Time moves when a frame or a message is pumped, if a clock was given. Most overrides
 * create an empty layout for a slot they do not know, while calls on a pane that does not exist
 * change nothing.
 */
#pragma once
// A framework host without a screen: layouts described in the test (panes with screen rectangles), a
// scripted mouse read one sample per read, a frame pump that moves the test clock, and records of what the
// dialogs did (sounds, alphas, textures, texts, redraws).
#include "orvik_plume/IFrameworkHost.h"
#include "platform/base/Clock.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test_support {

struct FakePane {
    // The name is the key for lookups, and the parent's name links the pane into the chain that
    // decides whether it is visible.
    orvik_plume::SPaneInfo info;
    orvik_plume::SSlotRect rect;  // relative to the slot origin, in screen pixels
    // The pane's own flag; a hidden ancestor hides the pane without changing it.
    bool visible = true;
    std::string text;
    int32_t colourCode = -1;  // of the last coloured text; -1 the pane's own
    uint32_t texture = 0;
    uint8_t alpha = 255;
    uint32_t colour = 0xFFFFFFFFu;
    // Translation and scale are recorded apart from the rectangle: they change neither hit tests
    // nor the size the host reports.
    float translateX = 0.0f;
    float translateY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool shadow = true;
};

struct FakeLayout {
    std::vector<FakePane> panes;
    std::vector<orvik_plume::SPaneGroupInfo> groups;
    // Does not count for panes: hit tests and pane visibility give the same answers while the
    // layout is hidden.
    bool visible = false;
    bool titleBar = false;
    // Screen position of the slot origin, added to or taken from the pane rectangles wherever
    // screen coordinates are used.
    int32_t x = 0;
    int32_t y = 0;
    std::vector<int> alphas;  // every alpha set, in order
    // layout texture id -> resource texture id
    std::map<uint32_t, int32_t> textureIndex;

    // The first of several panes with the same name wins, and a null name finds none. The pointer
    // goes into the vector, so adding a pane afterwards can leave it dangling.
    FakePane* Find(const char* name) {
        for (FakePane& pane : panes)
            if (name != nullptr && pane.info.name == name)
                return &pane;
        return nullptr;
    }
    // Adds a pane; returns this layout for chaining.
    FakeLayout& Add(const char* name, const char* parent, int32_t kind, orvik_plume::SSlotRect rect,
                    uint32_t ownTexture = 0) {
        // A null parent is stored as an empty name, which marks the top of the chain. Parents are
        // looked up by name when needed, so they may be added after their children.
        FakePane pane;
        pane.info.name = name;
        pane.info.parent = parent != nullptr ? parent : "";
        pane.info.kind = kind;
        pane.info.ownTexture = ownTexture;
        pane.rect = rect;
        panes.push_back(pane);
        return *this;
    }
};

class FakeFrameworkHost : public orvik_plume::IFrameworkHost {
public:
    // Installs itself as the framework's host for its lifetime; each frame pump moves the clock frameMs on.
    explicit FakeFrameworkHost(platform::testing::ScopedTestClock* clock = nullptr, uint32_t frameMs = 10)
        : m_clock(clock), m_frameMs(frameMs) {
        // The host that was installed before is kept for the destructor to put back; nested hosts
        // must therefore end in the reverse order of their creation.
        m_previous = orvik_plume::SetFrameworkHost(this);
    }
    ~FakeFrameworkHost() override { orvik_plume::SetFrameworkHost(m_previous); }
    FakeFrameworkHost(const FakeFrameworkHost&) = delete;
    FakeFrameworkHost& operator=(const FakeFrameworkHost&) = delete;

    std::map<int32_t, FakeLayout> layouts;
    std::vector<int> sounds;
    std::map<int32_t, std::string> messages;
    int pumps = 0;
    int redraws = 0;
    int messagesPumped = 0;
    // Called at the start of every frame pump with its number (from 1); may throw.
    std::function<void(int)> onPump;

    // Mouse samples as the render thread gives them (raw states 0-3), one consumed per read; after the
    // last one the pointer stays where it was with its buttons held or up.
    void QueueMouse(int32_t x, int32_t y, int32_t left = MOUSE_UP, int32_t right = MOUSE_UP, int32_t wheel = 0) {
        SMouseSnapshot sample;
        sample.x = x;
        sample.y = y;
        sample.left = left;
        sample.right = right;
        sample.wheel = wheel;
        m_mouse.push_back(sample);
    }
    // Takes three reads of the mouse: pressed, released, up. Two clicks in a row thus queue six
    // samples.
    void Click(int32_t x, int32_t y) {
        QueueMouse(x, y, MOUSE_PRESSED);
        QueueMouse(x, y, MOUSE_RELEASED);
        QueueMouse(x, y, MOUSE_UP);
    }
    void RightClick(int32_t x, int32_t y) {
        QueueMouse(x, y, MOUSE_UP, MOUSE_PRESSED);
        QueueMouse(x, y, MOUSE_UP, MOUSE_RELEASED);
        QueueMouse(x, y, MOUSE_UP, MOUSE_UP);
    }
    // The screen centre of a pane.
    bool PaneCentre(int32_t slot, const char* pane, int32_t* x, int32_t* y) {
        // Halves the sum of the edges and adds the layout's position: a pane from 10 to 30 in a
        // layout at x 100 has its centre at 120. A hidden pane gives its centre too; a missing one
        // returns false and leaves the outputs alone.
        FakeLayout& layout = layouts[slot];
        FakePane* found = layout.Find(pane);
        if (found == nullptr)
            return false;
        *x = layout.x + (found->rect.left + found->rect.right) / 2;
        *y = layout.y + (found->rect.top + found->rect.bottom) / 2;
        return true;
    }
    // The point is worked out when the click is queued, so moving the layout afterwards does not
    // move the click. Nothing is queued for a missing pane.
    void ClickPane(int32_t slot, const char* pane) {
        int32_t x = 0;
        int32_t y = 0;
        if (PaneCentre(slot, pane, &x, &y))
            Click(x, y);
    }
    // Zero once the code under test has read the whole script.
    size_t PendingMouse() const { return m_mouse.size(); }

    // The callback runs before the clock moves, so it sees the time of the frame that is starting.
    // If it throws, the pump has been counted but the clock stays where it was.
    void PumpFrame() override {
        ++pumps;
        if (onPump)
            onPump(pumps);
        if (m_clock != nullptr)
            m_clock->Advance(m_frameMs);
    }
    // Moves the clock like a frame does, so a loop that pumps messages until some time has passed
    // comes to its end.
    bool PumpOneMessage() override {
        ++messagesPumped;
        if (m_clock != nullptr)
            m_clock->Advance(m_frameMs);
        return false;
    }
    void PlaySe(int id) override { sounds.push_back(id); }
    // The buttons (left, right, middle) as the window's input stands now, ahead of the queued samples.
    std::array<bool, 3> buttonsDownNow{true, true, true};
    // Set by the test and not tied to the queue, so it can differ from what GetMouseState gives. A
    // button outside 0 to 2 counts as down.
    bool IsMouseButtonDownNow(int32_t button) override {
        return button < 0 || button > 2 || buttonsDownNow[static_cast<size_t>(button)];
    }
    SMouseSnapshot GetMouseState() override {
        if (!m_mouse.empty()) {
            m_last = m_mouse.front();
            m_mouse.pop_front();
            return m_last;
        }
        // With the queue empty, the last sample is carried on without its edges: pressed becomes
        // held and released becomes up, so a click is not seen twice. The wheel goes to 0 for the
        // same reason.
        SMouseSnapshot still = m_last;
        still.left = still.left == MOUSE_PRESSED || still.left == MOUSE_HELD ? MOUSE_HELD : MOUSE_UP;
        still.right = still.right == MOUSE_PRESSED || still.right == MOUSE_HELD ? MOUSE_HELD : MOUSE_UP;
        still.wheel = 0;
        return still;
    }
    // A line the test did not set reads as empty text.
    std::string GetMessageText(int32_t line) override {
        auto it = messages.find(line);
        return it != messages.end() ? it->second : std::string();
    }

    // Looks the slot up without creating it, so a slot that was never used returns false. A layout
    // made by another call on that slot counts as present, though without panes. The panes are
    // appended to what the caller's vector holds, whereas GetPaneGroups replaces its content.
    bool GetPanes(int32_t slot, std::vector<orvik_plume::SPaneInfo>& panes) override {
        auto it = layouts.find(slot);
        if (it == layouts.end())
            return false;
        for (const FakePane& pane : it->second.panes)
            panes.push_back(pane.info);
        return true;
    }
    bool GetPaneGroups(int32_t slot, std::vector<orvik_plume::SPaneGroupInfo>& groups) override {
        auto it = layouts.find(slot);
        if (it == layouts.end())
            return false;
        groups = it->second.groups;
        return true;
    }
    // The last argument is ignored: the change takes effect at once.
    void ShowLayout(int32_t slot, bool show, bool) override { layouts[slot].visible = show; }
    bool IsLayoutVisible(int32_t slot) override { return layouts[slot].visible; }
    void SetLayoutAlpha(int32_t slot, uint8_t alpha) override { layouts[slot].alphas.push_back(alpha); }
    void Redraw() override { ++redraws; }
    bool HasTitleBar(int32_t slot) override { return layouts[slot].titleBar; }
    // The position comes from the layout and just the size from "WndBase": at 100, 50 with a base
    // of 200 by 80 the result is 100, 50, 300, 130. Without that pane there is no rectangle.
    bool GetLayoutRect(int32_t slot, orvik_plume::SSlotRect* rect) override {
        FakeLayout& layout = layouts[slot];
        FakePane* base = layout.Find("WndBase");
        if (base == nullptr)
            return false;
        *rect = {layout.x, layout.y, layout.x + base->rect.right - base->rect.left,
                 layout.y + base->rect.bottom - base->rect.top};
        return true;
    }
    void SetLayoutPosition(int32_t slot, int32_t x, int32_t y) override {
        layouts[slot].x = x;
        layouts[slot].y = y;
    }
    // Converts in place, by taking off the layout's position.
    void ScreenToSlotRect(int32_t slot, orvik_plume::SSlotRect* rect) override {
        FakeLayout& layout = layouts[slot];
        rect->left -= layout.x;
        rect->right -= layout.x;
        rect->top -= layout.y;
        rect->bottom -= layout.y;
    }
    bool HitTestPane(int32_t slot, const char* pane, int32_t x, int32_t y, int32_t* localX, int32_t* localY) override {
        FakeLayout& layout = layouts[slot];
        // Pane rectangles are relative to the slot, so the screen point is brought there first.
        const int32_t lx = x - layout.x;
        const int32_t ly = y - layout.y;
        // Left and top edges belong to the pane, right and bottom do not: a pane from 10 to 30 is
        // hit at 10 and 29 but not at 30, so neighbours that share an edge are not both hit.
        auto inside = [&](const FakePane& p) {
            return IsVisible(layout, p) && lx >= p.rect.left && lx < p.rect.right && ly >= p.rect.top &&
                   ly < p.rect.bottom;
        };
        // A null name asks whether the point is on any visible pane; the local coordinates are not
        // written then.
        if (pane == nullptr) {
            for (const FakePane& p : layout.panes)
                if (inside(p))
                    return true;
            return false;
        }
        const FakePane* found = layout.Find(pane);
        if (found == nullptr || !inside(*found))
            return false;
        // Local coordinates count from the pane's top left corner, and either output may be null.
        if (localX != nullptr)
            *localX = lx - found->rect.left;
        if (localY != nullptr)
            *localY = ly - found->rect.top;
        return true;
    }
    bool IsPaneVisible(int32_t slot, const char* pane) override {
        FakeLayout& layout = layouts[slot];
        const FakePane* found = layout.Find(pane);
        return found != nullptr && IsVisible(layout, *found);
    }
    void ShowPane(int32_t slot, const char* pane, bool show, bool) override {
        if (FakePane* found = layouts[slot].Find(pane))
            found->visible = show;
    }
    // Passes -1, so plain text also clears the colour code an earlier coloured text left behind.
    void SetPaneText(int32_t slot, const char* pane, const char* text) override { SetPaneTextInColour(slot, pane, text, -1); }
    void SetPaneTextInColour(int32_t slot, const char* pane, const char* text, int32_t colourCode) override {
        if (FakePane* found = layouts[slot].Find(pane)) {
            found->text = text;
            found->colourCode = colourCode;
        }
    }
    void SetPaneTextPlain(int32_t slot, const char* pane, const char* text) override { SetPaneText(slot, pane, text); }
    std::string GetPaneText(int32_t slot, const char* pane) override {
        FakePane* found = layouts[slot].Find(pane);
        return found != nullptr ? found->text : std::string();
    }
    void SetPaneTextureById(int32_t slot, const char* pane, uint32_t texture, bool) override {
        if (FakePane* found = layouts[slot].Find(pane))
            found->texture = texture;
    }
    // An id the test did not map gives 0, the same as one mapped to 0.
    int32_t FindLayoutTextureIndex(int32_t slot, uint32_t layoutTexture) override {
        FakeLayout& layout = layouts[slot];
        auto it = layout.textureIndex.find(layoutTexture);
        return it != layout.textureIndex.end() ? it->second : 0;
    }
    void SetPaneAlpha(int32_t slot, const char* pane, uint8_t alpha, bool) override {
        if (FakePane* found = layouts[slot].Find(pane))
            found->alpha = alpha;
    }
    void SetPaneColour(int32_t slot, const char* pane, uint32_t colour) override {
        if (FakePane* found = layouts[slot].Find(pane))
            found->colour = colour;
    }
    void SetPaneScale(int32_t slot, const char* pane, float x, float y) override {
        if (FakePane* found = layouts[slot].Find(pane)) {
            found->scaleX = x;
            found->scaleY = y;
        }
    }
    // Adds to the present translation, so two moves of 5 make 10, while SetPaneTranslation
    // replaces it.
    void MovePaneTranslation(int32_t slot, const char* pane, float dx, float dy) override {
        if (FakePane* found = layouts[slot].Find(pane)) {
            found->translateX += dx;
            found->translateY += dy;
        }
    }
    void SetPaneShadow(int32_t slot, const char* pane, bool shadow) override {
        if (FakePane* found = layouts[slot].Find(pane))
            found->shadow = shadow;
    }
    // Writes four floats, so the caller's array needs room for them; z and w are the constants 0
    // and 1, as no pane stores them.
    bool GetPaneTranslation(int32_t slot, const char* pane, float* xyzw) override {
        FakePane* found = layouts[slot].Find(pane);
        if (found == nullptr)
            return false;
        xyzw[0] = found->translateX;
        xyzw[1] = found->translateY;
        xyzw[2] = 0.0f;
        xyzw[3] = 1.0f;
        return true;
    }
    void SetPaneTranslation(int32_t slot, const char* pane, const float* xyzw) override {
        if (FakePane* found = layouts[slot].Find(pane)) {
            found->translateX = xyzw[0];
            found->translateY = xyzw[1];
        }
    }
    // The size of the rectangle, without the pane's scale.
    bool GetPaneSize(int32_t slot, const char* pane, int32_t* width, int32_t* height) override {
        FakePane* found = layouts[slot].Find(pane);
        if (found == nullptr)
            return false;
        *width = found->rect.right - found->rect.left;
        *height = found->rect.bottom - found->rect.top;
        return true;
    }
    // A new size keeps the pane's centre, as a pane placed about its centre does.
    void SetPaneSize(int32_t slot, const char* pane, uint16_t width, uint16_t height) override {
        // The far edges are the near ones plus the size, so odd sizes come out exact: a pane from
        // 10 to 30 set to a width of 41 runs from 0 to 41, its centre still at 20 in whole pixels.
        if (FakePane* found = layouts[slot].Find(pane)) {
            const int32_t x = (found->rect.left + found->rect.right) / 2;
            const int32_t y = (found->rect.top + found->rect.bottom) / 2;
            found->rect = {x - width / 2, y - height / 2, x - width / 2 + width, y - height / 2 + height};
        }
    }

private:
    // Climbs from the pane through its parents and stops at the first hidden one. A parent name
    // that no pane has ends the climb like the top does. Parents must not form a circle, or the
    // loop would not end while they are visible.
    static bool IsVisible(FakeLayout& layout, const FakePane& pane) {
        const FakePane* current = &pane;
        while (current != nullptr) {
            if (!current->visible)
                return false;
            current = current->info.parent.empty() ? nullptr : layout.Find(current->info.parent.c_str());
        }
        return true;
    }

    // Not owned, and may be null; pumping then leaves time alone.
    platform::testing::ScopedTestClock* m_clock;
    uint32_t m_frameMs;
    orvik_plume::IFrameworkHost* m_previous = nullptr;
    std::deque<SMouseSnapshot> m_mouse;
    // The last sample taken from the queue, kept as it was; the carried-on state is worked out
    // anew on each read.
    SMouseSnapshot m_last;
};

}  // namespace test_support
