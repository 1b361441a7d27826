/*
 * Holds the audio thread at a gate so that passes run only as Step grants them. Two running totals
 * under m_mutex drive it: Step raises m_granted and waits, while Procedure waits until m_granted
 * exceeds m_completed, runs the pass, stores its samples and raises m_completed. Release opens the
 * gate for good, and passes arriving after it are neither counted nor captured.
 */
#include "platform/audio/LockStep.h"

#include <chrono>
#include <utility>

namespace platform::audio {

void LockStep::Install(FAudio* audio) { FAudio_SetEngineProcedureEXT(audio, &LockStep::Procedure, this); }

void LockStep::SetOutputShape(uint32_t framesPerPass, uint32_t channels) {
    std::lock_guard lock(m_mutex);
    m_framesPerPass = framesPerPass;
    m_channels = channels;
}

void LockStep::Procedure(FAudioEngineCallEXT defaultProcedure, FAudio* audio, float* output, void* user) {
    auto* self = static_cast<LockStep*>(user);
    {
        std::unique_lock lock(self->m_mutex);
        self->m_changed.wait(lock, [self] { return self->m_released || self->m_granted > self->m_completed; });
        if (self->m_released) {
            lock.unlock();
            defaultProcedure(audio, output);
            return;
        }
    }
    // The mutex is free while the pass runs, so TakeOutput and Release need not wait for it.
    defaultProcedure(audio, output);
    std::lock_guard lock(self->m_mutex);
    if (self->m_framesPerPass != 0 && self->m_channels != 0)
        self->m_output.insert(self->m_output.end(), output,
                              output + size_t{self->m_framesPerPass} * self->m_channels);
    ++self->m_completed;
    self->m_changed.notify_all();
}

bool LockStep::Step(uint32_t count, uint32_t timeoutMs) {
    std::unique_lock lock(m_mutex);
    if (m_released)
        return false;
    // The totals only grow: with 5 granted and 5 completed, Step(3) waits for 8. A timeout does
    // not withdraw the grants.
    m_granted += count;
    m_changed.notify_all();
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return m_completed >= m_granted || m_released; }) &&
           !m_released;
}

void LockStep::Release() {
    std::lock_guard lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
}

std::vector<float> LockStep::TakeOutput() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_output, {});
}

uint32_t LockStep::OutputChannels() const {
    std::lock_guard lock(m_mutex);
    return m_channels;
}

}  // namespace platform::audio
