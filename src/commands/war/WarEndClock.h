#pragma once
#include <algorithm>
#include <cstdint>

namespace commands {

// When the war result screen closes by itself: once the result music has stopped, when it waits for the
// music, else once the message time has passed since it opened.
struct SWarEndCloseRule {
    bool waitForMusic = false;
    uint32_t messageWaitMs = 0;
};

// The screen waits for the music only when effects are on, fast mode is off and the music is the scenario's
// victory or defeat music.
inline bool WarEndWaitsForMusic(bool effectsOn, bool fastMode, bool resultMusic) {
    return effectsOn && !fastMode && resultMusic;
}

// The opening time, kept in the clock's full 64 bits: a 32-bit copy of a clock past 2^31 ms (about 25 days of
// uptime) would make the screen close at once or never.
class CWarEndClock {
public:
    void Open(int64_t nowMs) { m_opened = nowMs; }
    int64_t Opened() const { return m_opened; }
    // Milliseconds since the opening; a clock that went below the opening time counts from 0.
    int64_t Elapsed(int64_t nowMs) const { return nowMs < m_opened ? nowMs : nowMs - m_opened; }
    bool TimeUp(int64_t nowMs, const SWarEndCloseRule& rule, bool musicPlaying) const {
        if (rule.waitForMusic)
            return !musicPlaying;
        return Elapsed(nowMs) >= static_cast<int64_t>(rule.messageWaitMs);
    }

private:
    int64_t m_opened = 0;
};

// The battle result layout's opening fade: its alpha once elapsedMs of the fade have passed, rising evenly
// from 0 to full; a clock that went back counts from 0.
constexpr uint32_t kWarEndFadeInMs = 500;
inline uint8_t WarEndFadeInAlpha(int64_t elapsedMs) {
    const int64_t clamped = std::clamp<int64_t>(elapsedMs, 0, kWarEndFadeInMs);
    return static_cast<uint8_t>(clamped * 255 / kWarEndFadeInMs);
}

// The height of the event layout's text box for a message of the measured height: 50 for one line, 30 more
// for each further 24-pixel line.
inline int32_t WarEndBoxHeight(int32_t textHeight) { return std::max(0, (textHeight + 23) / 24 - 1) * 30 + 50; }

}  // namespace commands
