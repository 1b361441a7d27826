/*
 * Forwards the main loop's operations to the running application and builds the timed waits on
 * PumpFrame. Without an application, setters do nothing and getters give 0 or false. The tick
 * waits convert their count to milliseconds and end in WaitMilliseconds, which keeps frames
 * running meanwhile.
 */
#include "app/program/MainLoop.h"

#include "app/util/Clock.h"
#include "app/program/COrvikApp.h"

#include <algorithm>

bool PostCommand(uint32_t id, int32_t parameter) {
    if (GetApp() != nullptr)
        GetApp()->PostCommand(id, parameter);
    // True comes back even when there is no application and the command was dropped.
    return true;
}

int ExecuteCommand(uint32_t id, int32_t parameter) {
    return GetApp() != nullptr ? GetApp()->OnCommand(id, parameter) : 1;
}

void PumpFrame() {
    if (GetApp() != nullptr)
        GetApp()->PumpFrame();
}

uint64_t WaitMilliseconds(uint32_t ms) {
    if (ms == 0)
        return 0;
    const uint64_t start = GetTickMilliseconds();
    uint64_t elapsed = 0;
    // The clock is read only after a frame, so a nonzero wait pumps at least one and can overrun:
    // with 30 ms frames, a wait of 50 returns 60.
    do {
        PumpFrame();
        elapsed = GetTickMilliseconds() - start;
    } while (elapsed < ms);
    return elapsed;
}

namespace {
uint32_t FixWaitValue() { return GetApp() != nullptr ? static_cast<uint32_t>(GetApp()->GetFixWaitValue()) : 0; }
}  // namespace

void WaitFixTicks(uint32_t n) { WaitMilliseconds(n * FixWaitValue()); }

void WaitFixTicks6(uint32_t n) { WaitMilliseconds(n * FixWaitValue() * 6); }

void WaitMessageTicks(uint32_t n) {
    if (GetApp() == nullptr)
        return;
    const uint32_t speed = GetApp()->Services().data->GetMessageSpeed();
    // A message speed of 2, a fix value of 10 and n of 1 give 2 * 10 * 1 * 18 = 360 ms; a speed of
    // 0 does not wait at all.
    WaitMilliseconds(speed * FixWaitValue() * n * 18);
}

int32_t GetTurnPhase() { return GetApp() != nullptr ? GetApp()->GetTurnPhase() : 0; }
void SetTurnPhase(int32_t phase) {
    if (GetApp() != nullptr)
        GetApp()->SetTurnPhase(phase);
}
int32_t GetTurnSubPhase() { return GetApp() != nullptr ? GetApp()->GetTurnSubPhase() : 0; }
void SetTurnSubPhase(int32_t phase) {
    if (GetApp() != nullptr)
        GetApp()->SetTurnSubPhase(phase);
}
bool IsGameModified() { return GetApp() != nullptr && GetApp()->IsGameModified(); }
void SetGameModified(bool modified) {
    if (GetApp() != nullptr)
        GetApp()->SetGameModified(modified);
}

bool IsFastMode() { return GetApp() != nullptr && GetApp()->IsFastMode(); }
void ToggleFastMode() {
    if (GetApp() != nullptr)
        GetApp()->ToggleFastMode();
}
void ClearFastMode() {
    if (GetApp() != nullptr)
        GetApp()->ClearFastMode();
}

uint32_t GetFastModeWaitMs() { return IsFastMode() ? 250 : 1000; }

int32_t AdvanceWithFastMode(int32_t value, uint32_t index, int32_t step, int32_t limit) {
    if (!IsFastMode())
        return value + step;
    static constexpr int32_t kFactors[] = {3, 6, 3, 3, 3};
    const int32_t factor = index < std::size(kFactors) ? kFactors[index] : 1;
    // In fast mode, value 10, step 2, index 1 and limit 20 give 10 + 2 * 6 = 22, capped to 20.
    return std::min(value + step * factor, limit);
}
