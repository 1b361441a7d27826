#pragma once
#include <cstdint>

namespace commands {

// Refusing to help is asked once more over a darkened screen (the question placed by kind 27); true when
// the ruler confirms the refusal.
bool ConfirmHelpRefusal(uint32_t questionLine);

}  // namespace commands
