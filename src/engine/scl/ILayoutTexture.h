#pragma once
#include <cstdint>

namespace plume {
// How a texture is bound to a sampler stage; defined by the graphics device. The layout only stores and hands
// on pointers to it.
struct S_DX9_TEX_BINDING;
}  // namespace plume

namespace plume::scl {

// What the layout model needs of a graphics texture: a reference it can hold and the binding to draw it with.
// The graphics device's textures answer it; the model itself never touches the device.
class ILayoutTexture {
public:
    virtual void AddTextureRef() = 0;
    virtual void ReleaseTextureRef() = 0;
    virtual const S_DX9_TEX_BINDING* GetTextureBinding() const = 0;

protected:
    ~ILayoutTexture() = default;
};

// What the layout model asks of the graphics device: render-target textures of a size (text boxes draw their
// texts into them). Null when the device cannot make one.
class ILayoutGraphicsDevice {
public:
    virtual ILayoutTexture* CreateRenderTargetTexture(uint32_t width, uint32_t height) = 0;

protected:
    ~ILayoutGraphicsDevice() = default;
};

}  // namespace plume::scl
