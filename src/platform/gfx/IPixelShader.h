#pragma once
#include "platform/gfx/GfxResults.h"
#include "platform/gfx/IResource.h"

#include <cstddef>

namespace platform::gfx {

// A pixel program made from shader-model bytecode.
class IPixelShader : public IResource {
public:
    // Copies the bytecode; with null data only the size is given.
    virtual HResult GetFunction(void* data, uint32_t* size) = 0;
};

}  // namespace platform::gfx
