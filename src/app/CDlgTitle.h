#pragma once
#include <cstdint>

// What the press-a-button title screen does outside itself.
class IDlgTitleHost {
public:
    virtual ~IDlgTitleHost() = default;
    virtual void SetPanePicture(const char* pane, int32_t picture) = 0;
    virtual void ShowPane(const char* pane, bool show) = 0;
    virtual void SetPaneAlpha(const char* pane, uint8_t alpha) = 0;
    virtual void PlaySe(int32_t id) = 0;
};

// The title screen between the opening and the title menu (layout slot 168 "TITLE"): a blinking "press a
// button" line until the user clicks anywhere on the screen.
// Partial: it runs as a plain step object, not yet as a dialog on the framework's dialog base with the same
// steps.
class CDlgTitle {
public:
    static constexpr int32_t kBackgroundItem = 1620;
    static constexpr int32_t kLogoPicture = 164;
    static constexpr int32_t kBackgroundPicture = 147;
    static constexpr int32_t kPressSe = 4;
    static constexpr uint32_t kBlinkPhases = 98;

    explicit CDlgTitle(IDlgTitleHost& host) : m_host(host) {}

    // The blinking line's alpha at a phase 0-97 of the 1,568 ms cycle.
    static uint8_t BlinkAlpha(uint32_t phase);

    void OnInitDialog(uint64_t now);
    // One frame: the blink, then the mouse (screen coordinates). True once the user has pressed.
    bool Step(uint64_t now, int32_t x, int32_t y, bool leftDown, bool leftUp);

    bool IsDone() const { return m_done; }
    int32_t GetResult() const { return m_result; }

private:
    IDlgTitleHost& m_host;
    bool m_pressed = false;
    bool m_done = false;
    int32_t m_result = 0;
    uint64_t m_start = 0;
};
