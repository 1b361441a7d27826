#pragma once
#include "platform/audio/IAudioEngine.h"
#include "platform/audio/LockStep.h"

#include <memory>

namespace platform::audio {

// Creates FAudio engines (XAudio2 2.7 behaviour) that play through SDL's audio output. With lock-step on,
// each engine runs only the processing passes that LockStep::Step grants (tests), and the mastering output
// is captured there.
class FAudioSystem final : public IAudioSystem {
public:
    explicit FAudioSystem(bool lockStep = false);
    ~FAudioSystem() override;

    HRESULT CreateEngine(IAudioEngine** engine) override;

    // The stepper of the engines made with lock-step on (null otherwise). One stepper serves the most
    // recent engine.
    LockStep* GetLockStep() { return m_lockStep.get(); }

private:
    std::unique_ptr<LockStep> m_lockStep;
};

}  // namespace platform::audio
