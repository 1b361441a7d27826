#pragma once
#include "platform/gfx/GfxConstants.h"

#include <cstdint>

// The engine names formats, blend factors, comparisons and the like by small indices; these fixed tables
// map them to the graphics layer's Direct3D-numbered values. A table entry of 0 means "no such value" and
// is refused by the creators.
namespace plume::dx9tables {

namespace gfx = platform::gfx;

inline constexpr uint32_t kFormatCount = 128;

// Engine format index -> Direct3D format (0 when the index has none).
gfx::Format FormatOf(uint32_t formatIndex);
// Bits per pixel of an engine format index (0 when unknown).
uint32_t BitsPerPixelOf(uint32_t formatIndex);
// True for the depth-stencil formats (created with the depth-stencil usage).
bool IsDepthStencilFormat(uint32_t formatIndex);
// True when the depth-stencil format also holds a stencil part.
bool HasStencil(uint32_t formatIndex);

// Engine colour (R in the low byte, A in the high byte) -> D3DCOLOR (0xAARRGGBB).
constexpr uint32_t ToD3DColour(uint32_t engineColour) {
    return (engineColour & 0xFF00FF00u) | ((engineColour & 0xFFu) << 16) | ((engineColour >> 16) & 0xFFu);
}

// Each returns 0 for an index outside its table.
uint32_t MultisampleOf(uint32_t index);     // 0 NONE, 1 2 samples, 2 4 samples
uint32_t TextureFilterOf(uint32_t index);   // magnification and minification
uint32_t MipFilterOf(uint32_t index);
uint32_t TextureAddressOf(uint32_t index);
uint32_t MaxAnisotropyOf(uint32_t index);
uint32_t BlendOpOf(uint32_t index);
uint32_t BlendFactorOf(uint32_t index);
uint32_t ComparisonOf(uint32_t index);
uint32_t StencilOpOf(uint32_t index);
uint32_t PrimitiveTypeOf(uint32_t index);
gfx::Format IndexFormatOf(uint32_t kind);   // 1 INDEX16, 2 INDEX32
uint32_t IndexSizeOf(uint32_t kind);        // bytes per index
gfx::RenderState ColourWriteStateOf(uint32_t target);

// Engine vertex element types -> Direct3D declaration types; false for an invalid type.
bool VertexElementTypeOf(uint8_t engineType, uint8_t* d3dType);
// Usages are Direct3D's own numbers (0-13); false beyond them.
bool VertexElementUsageOf(uint8_t engineUsage, uint8_t* d3dUsage);

}  // namespace plume::dx9tables
