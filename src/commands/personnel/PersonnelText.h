#pragma once
#include "commands/kit/CommandText.h"
#include "data/SGeneralData.h"

#include <cstdint>
#include <string>

namespace commands {

// The general list columns the personnel dialogs highlight, and the rows they offer: the serving generals
// without a ruling governor.
inline constexpr uint32_t kPersonnelColumnIntellect = 32;
inline constexpr uint32_t kPersonnelColumnPower = 64;
inline constexpr uint32_t kPersonnelColumnLoyalty = 2048;
inline constexpr uint32_t kServingWithoutRuler = 0x05;

// A general's name as plain text for the personnel messages.
inline std::string PersonnelName(const SGeneralData& general) {
    char name[32];
    CopyNameAsPlainText(name, sizeof(name), general.name, sizeof(general.name));
    return name;
}

}  // namespace commands
