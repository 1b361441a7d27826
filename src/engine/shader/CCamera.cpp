/*
 * Keeps a camera's matrices in step with its settings. Setters store a value and raise a dirty
 * flag; UpdateMatrices then rebuilds the view, the projection and their product, so the matrices
 * stay old until it is called. Setup computes everything at once. The roll goes into viewWithRoll
 * while view stays without it, and the product and the getters use viewWithRoll.
 */
#include "engine/shader/CCamera.h"

#include "engine/shader/CShaderStateManager.h"

#include <cmath>
#include <cstring>

namespace plume {

void BuildOrthographicMatrixRH(float* out, float w, float h, float n, float f, uint32_t flags, float zoom) {
    std::memset(out, 0, 16 * sizeof(float));
    out[0] = 2.0f / w;
    out[5] = 2.0f / h;
    // View space looks down -Z. With n = 1 and f = 11, z = -1 maps to 0 and z = -11 to 1; the
    // other branch maps them to -1 and 1.
    if ((flags & 2) != 0) {
        out[10] = 1.0f / (n - f);
        out[14] = n / (n - f);
    } else {
        out[10] = 2.0f / (n - f);
        out[14] = (n + f) / (n - f);
    }
    // A zoom of 2 makes w 0.5, so the divide by w doubles x and y.
    out[15] = zoom == 1.0f ? 1.0f : 1.0f / zoom;
}

// The base is value-initialised first because Setup reads flags, through ComputeProjection,
// without setting them. The default camera looks down -Z with a 45 degree field of view.
CCamera::CCamera() : S_CAMERA{} {
    const float eyeAt[3] = {0, 0, 0}, ahead[3] = {0, 0, -1}, upward[3] = {0, 1, 0};
    Setup(eyeAt, ahead, upward, 0.0f, 0.7853982f, 0.0001f, 100000.0f, 1.0f, 1.0f);
}

void CCamera::Setup(const float* eyeAt, const float* lookAtPoint, const float* upVector, float rollAngle, float fov,
                    float nearValue, float farValue, float aspectRatio, float scaleValue) {
    zoom = 1.0f;
    for (int i = 0; i < 3; ++i) {
        eye[i] = eyeAt[i];
        lookAt[i] = lookAtPoint[i];
        up[i] = upVector[i];
    }
    // Points carry w = 1 and the direction w = 0; the setters copy three floats and leave these
    // alone.
    eye[3] = lookAt[3] = 1.0f;
    up[3] = 0.0f;
    roll = rollAngle;
    fieldOfView = fov;
    nearPlane = nearValue;
    farPlane = farValue;
    aspect = aspectRatio;
    scale = scaleValue;
    viewDirty = 0;
    projectionDirty = 1;
    ComputeView();
    ComputeProjection();
    projectionDirty = 0;
    MultiplyMatrix(viewProjection, viewWithRoll, projection);
}

void CCamera::SetOrthographic(bool orthographic) {
    flags = orthographic ? (flags | FLAG_ORTHOGRAPHIC) : (flags & ~FLAG_ORTHOGRAPHIC);
    projectionDirty = 1;
}

void CCamera::SetReversedDepth(bool reversed) {
    flags = reversed ? (flags | FLAG_REVERSED_DEPTH) : (flags & ~FLAG_REVERSED_DEPTH);
    projectionDirty = 1;
}

void CCamera::SetEye(const float* value) {
    std::memcpy(eye, value, 3 * sizeof(float));
    viewDirty = 1;
    projectionDirty = 1;  // an orthographic projection's size follows the eye distance
}

void CCamera::SetLookAt(const float* value) {
    std::memcpy(lookAt, value, 3 * sizeof(float));
    viewDirty = 1;
    projectionDirty = 1;
}

void CCamera::SetUp(const float* value) {
    std::memcpy(up, value, 3 * sizeof(float));
    // The up vector and the roll do not change the eye distance, so the projection stays valid.
    viewDirty = 1;
}

void CCamera::SetRoll(float value) {
    roll = value;
    viewDirty = 1;
}

void CCamera::SetFieldOfView(float value) {
    fieldOfView = value;
    projectionDirty = 1;
}

void CCamera::SetNearFar(float nearValue, float farValue) {
    nearPlane = nearValue;
    farPlane = farValue;
    projectionDirty = 1;
}

void CCamera::SetAspect(float value) {
    aspect = value;
    projectionDirty = 1;
}

void CCamera::SetZoom(float value) {
    zoom = value;
    projectionDirty = 1;
}

void CCamera::UpdateMatrices(bool forceView, bool forceProjection) {
    bool changed = false;
    if (viewDirty != 0 || forceView) {
        ComputeView();
        viewDirty = 0;
        changed = true;
    }
    if (projectionDirty != 0 || forceProjection) {
        ComputeProjection();
        projectionDirty = 0;
        changed = true;
    }
    if (changed)
        MultiplyMatrix(viewProjection, viewWithRoll, projection);
}

void CCamera::ComputeView() {
    CreateLookAtMatrixRH(view, eye, lookAt, up);
    std::memcpy(viewWithRoll, view, sizeof(view));
    if (roll == 0.0f)
        return;
    // Turns x and y of each row, the translation row included. With a roll of 90 degrees the
    // view-space point (1, 0) moves to (0, -1).
    const float r = -roll;
    const float c = std::cos(r), s = std::sin(r);
    for (int row = 0; row < 4; ++row) {
        const float x = view[row * 4 + 0], y = view[row * 4 + 1];
        viewWithRoll[row * 4 + 0] = x * c - y * s;
        viewWithRoll[row * 4 + 1] = x * s + y * c;
    }
}

void CCamera::ComputeProjection() {
    float n = nearPlane, f = farPlane;
    // Swapping the planes reverses the depth: the orthographic matrix then gives 1 at the near
    // plane and 0 at the far one.
    if ((flags & FLAG_REVERSED_DEPTH) != 0) {
        n = farPlane;
        f = nearPlane;
    }
    if (!IsOrthographic()) {
        CreatePerspectiveMatrixRH(projection, fieldOfView, aspect, n, f, PROJECTION_FLAGS, 1.0f);
        return;
    }
    // The orthographic box is as large as the perspective picture at the look-at point. A distance
    // of 10 and a 90 degree field give height 20. Eye and look-at must differ, or the height is 0
    // and the matrix divides by it.
    const float dx = lookAt[0] - eye[0], dy = lookAt[1] - eye[1], dz = lookAt[2] - eye[2];
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float height = distance * std::tan(fieldOfView / 2.0f) * 2.0f;
    BuildOrthographicMatrixRH(projection, aspect * height, height, n, f, PROJECTION_FLAGS, zoom);
}

// The rotation comes from viewWithRoll but the translation from eye, so after SetEye the two match
// again once UpdateMatrices has run.
void CCamera::GetWorldMatrix(float* out) const {
    const float* v = viewWithRoll;
    const float world[16] = {v[0], v[4], v[8], 0, v[1], v[5], v[9], 0, v[2], v[6], v[10], 0, eye[0], eye[1], eye[2], 1};
    std::memcpy(out, world, sizeof(world));
}

void CCamera::GetViewMatrix(float* out) const { std::memcpy(out, viewWithRoll, sizeof(viewWithRoll)); }

void CCamera::MultiplyByWorld(float* out, const float* matrix) const {
    float world[16];
    GetWorldMatrix(world);
    MultiplyMatrix(out, matrix, world);
}

}  // namespace plume
