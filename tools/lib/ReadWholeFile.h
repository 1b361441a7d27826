#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kvtools {

// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace kvtools
