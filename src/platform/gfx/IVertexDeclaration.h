#pragma once
#include "platform/gfx/GfxResults.h"
#include "platform/gfx/GfxStructs.h"
#include "platform/gfx/IResource.h"

namespace platform::gfx {

// The layout of vertices in the bound streams.
class IVertexDeclaration : public IResource {
public:
    // Copies the elements including the end marker; with null elements only the count is given.
    virtual HResult GetDeclaration(VertexElement* elements, uint32_t* count) = 0;
};

}  // namespace platform::gfx
