#pragma once
#include <cstdint>

namespace plume {

// Something a model can be attached to (a camera, a bone): it answers its world and view matrices (16
// floats, row by row, row vectors).
class IModelAttachment {
public:
    virtual ~IModelAttachment() = default;
    virtual void GetWorldMatrix(float* out) const = 0;
    virtual void GetViewMatrix(float* out) const = 0;
    // out = matrix x world matrix (out may not alias matrix).
    virtual void MultiplyByWorld(float* out, const float* matrix) const = 0;
    // The matrix attached models follow: the world matrix.
    virtual void GetAttachmentMatrix(float* out) const { GetWorldMatrix(out); }
    virtual uint32_t GetAttachmentKind() const { return 0; }
};

}  // namespace plume
