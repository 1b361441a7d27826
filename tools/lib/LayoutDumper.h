#pragma once
#include "LayoutDescription.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace plume {
class IMemoryAllocator;
}
namespace plume::scl {
class CLayout;
}

namespace tools {

// Describes a loaded layout in the form of the layout compiler's sources; version is the file's.
LayoutDesc DescribeLayout(const plume::scl::CLayout& layout, uint32_t version);

// Loads a layout file with the engine's reader and prints its description. False with a message when the
// reader refuses the file.
bool DumpLayoutFile(const uint8_t* data, size_t size, plume::IMemoryAllocator* allocator, std::string* text,
                    std::string* error);

}  // namespace tools
