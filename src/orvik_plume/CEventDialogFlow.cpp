/*
 * Decides when an event message ends, without touching the window: each step returns an SStep for
 * the dialog to carry out. OnInit must come first, as it settles whether the message waits for its
 * music; OnFrame then follows either the music or the message wait.
 */
#include "orvik_plume/CEventDialogFlow.h"

#include "orvik_plume/MessageBoxLayout.h"
#include "sound/IGameSoundService.h"

namespace {
constexpr int32_t kKindWithMusic = 0;
constexpr int32_t kKindWithSprite = 9;

// Kinds 1 and 3 to 6 stay; 0, 2 and 9 do not.
bool IsStayingKind(int32_t kind) { return kind == 1 || (kind >= 3 && kind <= 6); }
}  // namespace

CEventDialogFlow::CEventDialogFlow(int32_t pictureKind, int32_t soundEffect, int32_t musicIndex, bool autoClose)
    : m_pictureKind(pictureKind),
      m_soundEffect(soundEffect),
      m_musicIndex(musicIndex),
      m_autoClose(autoClose),
      m_stays(IsStayingKind(pictureKind)) {}

void CEventDialogFlow::OnInit(const SEnvironment& env, uint64_t nowTicks) {
    m_startTicks = nowTicks;
    // Music that cannot start is treated as none, so OnFrame does not wait for it.
    if (m_musicIndex != -1 && (env.sound == nullptr || !env.sound->PlayBgm(m_musicIndex, false, false)))
        m_musicIndex = -1;
    if (m_pictureKind == kKindWithMusic && m_musicIndex >= 0 && env.musicOption && !env.fastMode)
        m_waitingForMusic = true;
    if (m_soundEffect >= 0 && m_soundEffect <= kMaxSoundEffect && env.sound != nullptr)
        env.sound->PlaySe(m_soundEffect);
}

CEventDialogFlow::SStep CEventDialogFlow::Close() const {
    SStep step;
    step.end = true;
    step.result = IDOK;
    step.stayWithCaption = m_stays;
    return step;
}

CEventDialogFlow::SStep CEventDialogFlow::OnFrame(const SEnvironment& env, uint64_t nowTicks, bool spriteDone) {
    // This comes before the m_autoClose test, so the end of the music closes even a message that
    // does not close by itself.
    if (m_waitingForMusic) {
        if (env.sound != nullptr && env.sound->IsBgmPlaying())
            return {};
        m_waitingForMusic = false;
        SStep step;
        step.end = true;
        step.result = IDCANCEL;
        return step;
    }
    if (!m_autoClose)
        return {};
    if (!MessageWaitPassed(m_startTicks, nowTicks, env.ticksPerSecond, env.messageWaitMs))
        return {};
    if (m_pictureKind == kKindWithSprite && !spriteDone)
        return {};
    return Close();
}

CEventDialogFlow::SStep CEventDialogFlow::OnClick() {
    // A click skips the time, music and sprite checks made in OnFrame.
    if (!m_autoClose)
        return {};
    return Close();
}

void CEventDialogFlow::OnDestroy(const SEnvironment& env) {
    // Music that was not being waited for plays on after the message closes.
    if (m_waitingForMusic && env.sound != nullptr)
        env.sound->StopBgm(kMusicFadeOutMs);
    m_waitingForMusic = false;
}
