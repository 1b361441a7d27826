#pragma once
#include "commands/kit/Refusals.h"

#include <cstdint>

class CRunningGame;
class CScreenManager;

namespace commands {

// The governor rewards one of the country's generals: a book (the strategist teaches him, intellect + 1), gold
// or a horse (loyalty). The governor acts and the gift is spent also when the reward fails.
enum class ERewardKind : uint8_t { Gold, Horse, Book };

// The refusals before the dialog: governor not free (3012), nobody to reward (3005), then by kind: no strategist
// here (book), no gold or no horse (3006).
SRefusal RewardRefusal(CRunningGame& game, ERewardKind kind);
void OnReward(CRunningGame& game, CScreenManager& screens, ERewardKind kind);

// The gold keypad's upper bound: the country's gold, at most 100.
int32_t RewardGoldMaximum(uint16_t gold);

}  // namespace commands
