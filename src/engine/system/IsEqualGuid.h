#pragma once
#include "platform/input/InputTypes.h"

namespace plume {

// Compares two device identities word by word.
bool IsEqualGuid(const platform::input::Guid& a, const platform::input::Guid& b);

}  // namespace plume
