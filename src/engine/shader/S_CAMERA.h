#pragma once
#include <cstdint>

namespace plume {

// A camera's data: eye, look-at point and up vector, its matrices (row vectors, 16 floats row by row) and
// its projection settings.
struct S_CAMERA {
    float eye[4];
    float lookAt[4];
    float up[4];
    float view[16];           // look-at, right-handed
    float viewWithRoll[16];
    float projection[16];
    float viewProjection[16]; // view with roll x projection
    float nearPlane;
    float farPlane;
    float fieldOfView;  // vertical, radians
    float aspect;       // width / height
    float roll;         // radians
    float zoom;
    uint32_t flags;     // bit 0 orthographic, bit 1 reversed depth
    float scale;
    uint8_t viewDirty;
    uint8_t projectionDirty;
};

}  // namespace plume
