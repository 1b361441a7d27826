#pragma once
#include "orvik_plume/SAnimationKey.h"

#include <cstdint>
#include <vector>

namespace plume::scl {
class CPaneBase;
}

namespace orvik_plume {

// A keyframe animation of one pane of a layout slot: at most one frame per 34 ms, keys applied linearly,
// the pane shown on the first frame and hidden at the end unless the animation loops.
class CAnimationObject {
public:
    CAnimationObject() = default;
    virtual ~CAnimationObject() = default;
    CAnimationObject(const CAnimationObject&) = delete;
    CAnimationObject& operator=(const CAnimationObject&) = delete;

    // False when the pane is null.
    virtual bool Init(int32_t slot, plume::scl::CPaneBase* pane, float length, bool loop);
    void AddKey(const SAnimationKey* key) { m_keys.push_back(key); }
    bool IsFinished() const { return m_finished; }
    // Advances one frame when more than 33 ms have passed since the last step; the current frame (-1
    // without a pane).
    float Step();
    plume::scl::CPaneBase* GetPane() const { return m_pane; }
    int32_t GetSlot() const { return m_slot; }
    float GetCurrentFrame() const { return m_currentFrame; }

private:
    void Apply(const SAnimationKey& key);

    bool m_loop = false;
    float m_length = 1.0f;
    float m_currentFrame = 0.0f;
    int32_t m_slot = 0;
    bool m_finished = false;
    uint32_t m_lastStep = 0;
    plume::scl::CPaneBase* m_pane = nullptr;
    std::vector<const SAnimationKey*> m_keys;
};

}  // namespace orvik_plume
