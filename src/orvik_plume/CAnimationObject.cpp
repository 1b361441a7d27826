/*
 * Plays keyframes on one pane. Init ties the object to a slot and pane, and each step that passes
 * the time limit applies the keys covering the current frame before moving on by one. Key pointers
 * are stored as given, so the keys must outlive the animation, and Init leaves those already added
 * in place.
 */
#include "orvik_plume/CAnimationObject.h"

#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"
#include "orvik_plume/IPaneScreen.h"
#include "platform/base/Clock.h"

namespace orvik_plume {

bool CAnimationObject::Init(int32_t slot, plume::scl::CPaneBase* pane, float length, bool loop) {
    if (pane == nullptr) return false;
    m_slot = slot;
    m_pane = pane;
    m_length = length;
    m_loop = loop;
    m_currentFrame = 0.0f;
    m_finished = false;
    m_lastStep = 0;
    return true;
}

float CAnimationObject::Step() {
    const uint32_t now = platform::GetTickCount();
    // Unsigned subtraction keeps the gap right when the tick count wraps. Too early a call changes
    // nothing.
    if (now - m_lastStep <= 33) return m_currentFrame;
    m_lastStep = now;
    if (m_pane == nullptr) return -1.0f;
    // Stepped on the render thread: the main thread may be updating the pane's layout right now.
    std::unique_lock<std::recursive_mutex> panes;
    if (plume::scl::CLayout* layout = m_pane->GetLayout())
        panes = std::unique_lock<std::recursive_mutex>(layout->GetPaneLock());
    IPaneScreen* screen = GetPaneScreen();
    if (screen != nullptr) screen->InvalidateSlot(m_slot);
    if (m_currentFrame < m_length) {
        if (m_currentFrame < 1.0f) m_pane->SetVisible(true);
        // The end frame is excluded: a key for 0 to 10 applies on frames 0 to 9, so its exact
        // endValue is not reached. This test also keeps Apply's divisor above zero.
        for (const SAnimationKey* key : m_keys)
            if (key != nullptr && key->startFrame <= m_currentFrame && m_currentFrame < key->endFrame) Apply(*key);
        m_currentFrame += 1.0f;
    }
    if (m_currentFrame >= m_length) {
        // A looping animation of length 0 finishes here instead of restarting forever.
        if (m_loop && m_length > 0.0f) {
            m_currentFrame = 0.0f;
        } else {
            m_pane->SetVisible(false);
            m_finished = true;
        }
    }
    return m_currentFrame;
}

void CAnimationObject::Apply(const SAnimationKey& key) {
    const float t = m_currentFrame - key.startFrame;
    // With frames 10 to 20 and values 100 to 200, frame 15 gives 5 / 10 * 100 + 100 = 150.
    const float v = t / (key.endFrame - key.startFrame) * (key.endValue - key.startValue) + key.startValue;
    const float* translation = m_pane->GetTranslation();
    const float* scale = m_pane->GetScale();
    IPaneScreen* screen = GetPaneScreen();
    switch (key.property) {
    case ANIMATION_X: m_pane->SetTranslate(v, translation[1], 0.0f, 1.0f); break;
    case ANIMATION_Y: m_pane->SetTranslate(translation[0], v, 0.0f, 1.0f); break;
    case ANIMATION_SCALE_X: m_pane->SetScale(v, scale[1]); break;
    case ANIMATION_SCALE_Y: m_pane->SetScale(scale[0], v); break;
    case ANIMATION_ALPHA:
        if (screen != nullptr) screen->SetPaneAlpha(m_slot, m_pane, static_cast<uint8_t>(static_cast<int32_t>(v)));
        break;
    case ANIMATION_MARKER_FRAME:
        // Passes the frames elapsed since the key's start; its values play no part.
        if (screen != nullptr) screen->SetMapBattleMarkerFrame(static_cast<uint8_t>(static_cast<int32_t>(t)));
        break;
    default: break;
    }
}

}  // namespace orvik_plume
