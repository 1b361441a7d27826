#pragma once
#include <cstdint>

// The event dialogs' effects, stepped from the dialog's frame on the main thread: the flag pairs that blink
// on the main map and the shooting star of EVENT_NEW (an 8 x 6 frame sheet). Each step says what to show;
// the screen manager applies it to the panes. A step that showed something makes the next one wait its
// fixed-wait ticks (9 for the blink, 3 for the star); a step asked for earlier does nothing.
class CEventEffects {
public:
    static constexpr int32_t kFlagPairs = 4;
    static constexpr uint32_t kBlinkTicks = 9;
    static constexpr uint32_t kStarTicks = 3;
    static constexpr int32_t kStarDelaySteps = 45;
    static constexpr int32_t kStarColumns = 8;
    static constexpr int32_t kStarRows = 6;
    static constexpr int32_t kStarFrames = kStarColumns * kStarRows;
    static constexpr int32_t kStarStartSound = 19;
    static constexpr int32_t kStarMiddleSound = 20;
    static constexpr int32_t kStarMiddleFrame = 25;
    static constexpr int32_t kNoSound = -1;

    struct SBlinkStep {
        bool due = false;   // false: nothing to do this time
        int32_t pair = -1;  // after hiding every flag pair, the pair to show (-1 none: the blink is off)
    };

    struct SStarStep {
        enum EAction : uint8_t {
            NOT_DUE,  // nothing to do this time
            DELAY,    // counting down before the star starts; nothing changes on screen
            HIDE,     // hide the pane and move it off screen
            SHOW      // show the pane at its place with the frame's texture cell
        };
        EAction action = NOT_DUE;
        int32_t frame = -1;
        float u0 = 0.0f, u1 = 0.0f, v0 = 0.0f, v1 = 0.0f;
        int32_t sound = kNoSound;
    };

    // Milliseconds of one fixed-wait tick.
    void SetTickMilliseconds(uint32_t ms) { m_tickMs = ms; }

    // Stores the switch and steps once at once.
    SBlinkStep RunBlink(bool on, uint32_t now);
    SBlinkStep StepBlink(uint32_t now);
    bool IsBlinkOn() const { return m_blinkOn; }
    int32_t BlinkCounter() const { return m_blinkCounter; }

    SStarStep RunStar(bool on, uint32_t now);
    SStarStep StepStar(uint32_t now);
    // Both star counters back to 0.
    void ResetStar();
    bool IsStarDone() const { return m_starDone; }
    bool IsStarOn() const { return m_starOn; }
    int32_t StarDelay() const { return m_starDelay; }
    int32_t StarFrame() const { return m_starFrame; }

private:
    static bool Before(uint32_t now, uint32_t readyAt) { return static_cast<int32_t>(now - readyAt) < 0; }

    uint32_t m_tickMs = 15;
    bool m_blinkOn = false;
    int32_t m_blinkCounter = 0;
    uint32_t m_blinkReadyAt = 0;
    bool m_blinkWaiting = false;
    bool m_starOn = false;
    bool m_starDone = true;
    int32_t m_starDelay = 0;
    int32_t m_starFrame = 0;
    uint32_t m_starReadyAt = 0;
    bool m_starWaiting = false;
};
