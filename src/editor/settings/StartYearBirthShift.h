#pragma once
#include "editor/settings/IStartYearShiftScreens.h"
#include "editor/settings/ScenarioSettings.h"

#include <cstdint>
#include <vector>

// The start-year check's other way out: instead of losing the generals a new start year makes unborn or
// too old, the user shifts birth years. The affected generals are offered ticked in the scenario's check
// list (ticked by their number, so that generals sharing a face are told apart); the user may tick others.

// Every general on the check's lists once, in number order.
std::vector<uint16_t> StartYearAffectedGenerals(const SStartYearConflicts& conflicts);

// One pass: the check list (cancelled: done), the reference pick (nothing: not done, the caller starts a
// new pass), then keypad and question until a yes shifts every ticked general's birth year in the scenario
// copy by the entered year minus the reference's (done); a cancelled keypad goes back to the reference
// pick and a "no" back to the keypad. The keypad's range keeps every ticked birth year within 1..9999.
bool ShiftBirthYearsOfAffected(IStartYearShiftScreens& screens, const std::vector<uint16_t>& affected);
