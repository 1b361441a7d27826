#pragma once
#include <cstdint>

// The main loop's operations as every screen reaches them (they act on the running application).

// Appends the command to the queue; true.
bool PostCommand(uint32_t id, int32_t parameter);
// Runs the command at once: 0 handled, 1 not.
int ExecuteCommand(uint32_t id, int32_t parameter);
// One frame of a nested wait; throws orvik_plume::CUserException* when the running flow must unwind.
void PumpFrame();
// Pumps frames until ms have passed on the engine's counter; the milliseconds that passed. 0 returns at
// once without pumping.
uint64_t WaitMilliseconds(uint32_t ms);
void WaitFixTicks(uint32_t n);
void WaitFixTicks6(uint32_t n);
void WaitMessageTicks(uint32_t n);

int32_t GetTurnPhase();
void SetTurnPhase(int32_t phase);
int32_t GetTurnSubPhase();
void SetTurnSubPhase(int32_t phase);
bool IsGameModified();
void SetGameModified(bool modified);

bool IsFastMode();
// Entering saves the message and horse speeds and sets both to 1; leaving restores them.
void ToggleFastMode();
// Turns fast mode off without restoring the speeds.
void ClearFastMode();
// 250 in fast mode, else 1000.
uint32_t GetFastModeWaitMs();
// Outside fast mode value + step (no limit); in fast mode value + step x {3, 6, 3, 3, 3}[index] (1 for
// index 5 or more), capped at limit.
int32_t AdvanceWithFastMode(int32_t value, uint32_t index, int32_t step, int32_t limit);
