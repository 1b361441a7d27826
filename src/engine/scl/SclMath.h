#pragma once
#include <cstdint>

namespace plume::scl {

inline constexpr float kPi = 3.14159265358979f;

// Tolerance of every comparison of a float attribute with a new value (ten thousand single-precision epsilons).
inline constexpr float kFloatTolerance = 0.0011920929f;

// True when b lies within the tolerance of a.
inline bool NearlyEqual(float a, float b) { return a - b <= kFloatTolerance && b - a <= kFloatTolerance; }

// 4 x 4 matrix, row-vector convention: a point is a row vector multiplied on the left, the translation is row 3.
struct alignas(16) Matrix4 {
    float m[4][4];

    static Matrix4 Identity();
    static Matrix4 Scaling(float x, float y, float z);
    static Matrix4 Translation(float x, float y, float z);
    // Rotations made with the layout's sine and cosine approximation.
    static Matrix4 RotationX(float radians);
    static Matrix4 RotationY(float radians);
    static Matrix4 RotationZ(float radians);
};

// a then b: the product a x b.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b);
// False (out untouched) when the matrix has no inverse.
bool Inverse(const Matrix4& source, Matrix4* out);

struct Quaternion {
    float x, y, z, w;
};

// Rotation quaternion of the upper 3 x 3 of a rotation matrix.
Quaternion QuaternionFromMatrix(const Matrix4& m);
// Rotation matrix of a unit quaternion (translation row 0, w 1).
Matrix4 MatrixFromQuaternion(const Quaternion& q);

// The layout's polynomial sine and cosine of an angle in radians. The angle is first reduced below 2 pi with
// fmod, so an angle of any size costs the same (a loop of subtractions would never end once the angle is so
// large that subtracting 2 pi no longer changes it).
void SinCos(float radians, float* sine, float* cosine);

// Euler angles (radians, about X, Y, Z) of a rotation matrix built as Rx x Ry x Rz.
void EulerFromMatrix(const Matrix4& m, float* x, float* y, float* z);

inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kRadiansToDegrees = 57.29578f;

}  // namespace plume::scl
