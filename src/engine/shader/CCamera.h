#pragma once
#include "engine/shader/IModelAttachment.h"
#include "engine/shader/S_CAMERA.h"

#include <cstdint>

namespace plume {

// A camera: eye, look-at point, up vector, roll and projection settings, with its view, projection and
// view-projection matrices kept current. Setters mark the part they change dirty; UpdateMatrices rebuilds
// what is dirty.
class CCamera : public S_CAMERA, public IModelAttachment {
public:
    static constexpr uint32_t FLAG_ORTHOGRAPHIC = 0x1;
    static constexpr uint32_t FLAG_REVERSED_DEPTH = 0x2;
    // The engine's projections have depth range [0, 1].
    static constexpr uint32_t PROJECTION_FLAGS = 2;

    CCamera();

    // eye, lookAt and up: 3 floats each. Zoom becomes 1; every matrix is computed.
    void Setup(const float* eye, const float* lookAt, const float* up, float roll, float fov, float nearPlane,
               float farPlane, float aspect, float scale);
    void SetOrthographic(bool orthographic);
    void SetReversedDepth(bool reversed);
    void SetEye(const float* eye);
    void SetLookAt(const float* lookAt);
    void SetUp(const float* up);
    void SetRoll(float roll);
    void SetFieldOfView(float fov);
    void SetNearFar(float nearPlane, float farPlane);
    void SetAspect(float aspect);
    void SetZoom(float zoom);
    // Recomputes the view part when dirty or forced, the projection when dirty or forced, and the
    // view-projection when either was recomputed.
    void UpdateMatrices(bool forceView, bool forceProjection);

    bool IsOrthographic() const { return (flags & FLAG_ORTHOGRAPHIC) != 0; }

    // IModelAttachment: the world matrix is the inverse of the view with roll (rotation transposed, the eye
    // as translation).
    void GetWorldMatrix(float* out) const override;
    void GetViewMatrix(float* out) const override;
    void MultiplyByWorld(float* out, const float* matrix) const override;

private:
    void ComputeView();
    void ComputeProjection();
};

// Right-handed orthographic projection of w x h units; flags bit 1: depth range [0, 1] (otherwise [-1, 1]).
// The zoom scales the picture through the fourth column (1 / zoom).
void BuildOrthographicMatrixRH(float* out, float w, float h, float nearPlane, float farPlane, uint32_t flags,
                               float zoom);

}  // namespace plume
