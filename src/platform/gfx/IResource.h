#pragma once
#include <cstdint>

namespace platform::gfx {

// Reference counting shared by the device and everything it makes. A new object starts at 1; the
// object goes away when Release brings the count to 0. Resources keep their device alive.
class IResource {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IResource() = default;
};

}  // namespace platform::gfx
