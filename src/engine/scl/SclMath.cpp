/*
 * Matrix, quaternion and angle arithmetic for the layout code. The rotation builders take their
 * sine and cosine from SinCos, so a rotation is as exact as its polynomials and not as std::sin.
 * The element signs of the three builders, the two quaternion conversions and EulerFromMatrix
 * belong together: a sign changed in one of them has to change in the others. The functions keep
 * no state and hand their results back by value or through out pointers.
 */
#include "engine/scl/SclMath.h"

#include <algorithm>
#include <cmath>

namespace plume::scl {
namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
// Below this size EulerFromMatrix takes a matrix element as zero and picks plus or minus 90
// degrees instead of calling atan2.
constexpr float kSmall = 1.1920929e-5f;

// Equals t - t^3/6 + t^5/120, the sine series up to the fifth power; SinCos keeps t below about
// 0.67.
float PolySin(float t) {
    const float t2 = t * t;
    return t * (t2 * t2 - 20.0f * t2 + 120.0f) / 120.0f;
}

// Equals 1 - t^2/2 + t^4/24 - t^6/720 in factored form. At t = 0 it gives (360 x 30 - 10080) / 720
// = 1.
float PolyCos(float t) {
    const float t2 = t * t;
    return ((t2 * t2 + 360.0f) * (30.0f - t2) - 10080.0f) * 0.0013888889f;
}

}  // namespace

Matrix4 Matrix4::Identity() {
    Matrix4 r{};
    r.m[0][0] = r.m[1][1] = r.m[2][2] = r.m[3][3] = 1.0f;
    return r;
}

Matrix4 Matrix4::Scaling(float x, float y, float z) {
    Matrix4 r = Identity();
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

Matrix4 Matrix4::Translation(float x, float y, float z) {
    Matrix4 r = Identity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix4 Matrix4::RotationX(float radians) {
    float s, c;
    SinCos(radians, &s, &c);
    Matrix4 r = Identity();
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

Matrix4 Matrix4::RotationY(float radians) {
    float s, c;
    SinCos(radians, &s, &c);
    Matrix4 r = Identity();
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

Matrix4 Matrix4::RotationZ(float radians) {
    float s, c;
    SinCos(radians, &s, &c);
    Matrix4 r = Identity();
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

// Order matters: Translation(5, 0, 0) then Scaling(2, 2, 2) puts 10 in m[3][0], the reverse order
// leaves 5.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

bool Inverse(const Matrix4& source, Matrix4* out) {
    // Gauss-Jordan elimination with partial pivoting, in double precision.
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = source.m[i][j];
            a[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column]))
                pivot = row;
        // The largest candidate in the column is practically zero, so the rows are dependent. The
        // limit is absolute, not relative to the matrix's size.
        if (std::fabs(a[pivot][column]) < 1e-12)
            return false;
        if (pivot != column)
            for (int j = 0; j < 8; ++j)
                std::swap(a[pivot][j], a[column][j]);
        // Taken before the loop, which overwrites the pivot itself; factor below is read early for
        // the same reason.
        const double scale = 1.0 / a[column][column];
        for (int j = 0; j < 8; ++j)
            a[column][j] *= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == column)
                continue;
            const double factor = a[row][column];
            for (int j = 0; j < 8; ++j)
                a[row][j] -= factor * a[column][j];
        }
    }
    // The right half now holds the inverse. Since out is first written here, it may be the source
    // matrix.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out->m[i][j] = static_cast<float>(a[i][j + 4]);
    return true;
}

Quaternion QuaternionFromMatrix(const Matrix4& m) {
    Quaternion q;
    // For a rotation this sum is 4w^2, so s below is 4w; the identity gives 4, s = 4 and w = 1.
    const float trace = m.m[0][0] + m.m[1][1] + m.m[2][2] + 1.0f;
    if (trace > 1.0f) {
        const float s = 2.0f * std::sqrt(trace);
        q.x = (m.m[1][2] - m.m[2][1]) / s;
        q.y = (m.m[2][0] - m.m[0][2]) / s;
        q.z = (m.m[0][1] - m.m[1][0]) / s;
        q.w = 0.25f * s;
        return q;
    }
    // With w small, dividing by it would magnify rounding, so the largest diagonal element picks
    // the component to divide by. Half a turn about X has the diagonal 1, -1, -1: s = 4, x = 1, w
    // = 0.
    int largest = 0;
    if (m.m[1][1] > m.m[largest][largest])
        largest = 1;
    if (m.m[2][2] > m.m[largest][largest])
        largest = 2;
    if (largest == 0) {
        const float s = 2.0f * std::sqrt(1.0f + m.m[0][0] - m.m[1][1] - m.m[2][2]);
        q.x = 0.25f * s;
        q.y = (m.m[0][1] + m.m[1][0]) / s;
        q.z = (m.m[0][2] + m.m[2][0]) / s;
        q.w = (m.m[1][2] - m.m[2][1]) / s;
    } else if (largest == 1) {
        const float s = 2.0f * std::sqrt(1.0f + m.m[1][1] - m.m[0][0] - m.m[2][2]);
        q.x = (m.m[0][1] + m.m[1][0]) / s;
        q.y = 0.25f * s;
        q.z = (m.m[1][2] + m.m[2][1]) / s;
        q.w = (m.m[2][0] - m.m[0][2]) / s;
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m.m[2][2] - m.m[0][0] - m.m[1][1]);
        q.x = (m.m[0][2] + m.m[2][0]) / s;
        q.y = (m.m[1][2] + m.m[2][1]) / s;
        q.z = 0.25f * s;
        q.w = (m.m[0][1] - m.m[1][0]) / s;
    }
    return q;
}

Matrix4 MatrixFromQuaternion(const Quaternion& q) {
    Matrix4 r = Matrix4::Identity();
    r.m[0][0] = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    r.m[0][1] = 2.0f * (q.x * q.y + q.z * q.w);
    r.m[0][2] = 2.0f * (q.x * q.z - q.y * q.w);
    r.m[1][0] = 2.0f * (q.x * q.y - q.z * q.w);
    r.m[1][1] = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    r.m[1][2] = 2.0f * (q.y * q.z + q.x * q.w);
    r.m[2][0] = 2.0f * (q.x * q.z + q.y * q.w);
    r.m[2][1] = 2.0f * (q.y * q.z - q.x * q.w);
    r.m[2][2] = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    return r;
}

void SinCos(float x, float* sine, float* cosine) {
    if (x == 0.0f) {
        *sine = 0.0f;
        *cosine = 1.0f;
        return;
    }
    float a = std::fabs(x);
    if (a >= kTwoPi)
        a = std::fmod(a, kTwoPi);
    // The angle is folded into the first quarter, and the two flags remember which signs to
    // restore.
    const bool lowerHalf = a >= kPi;
    const float c = lowerHalf ? a - kPi : a;
    const bool secondQuarter = c >= kHalfPi;
    const float b = secondQuarter ? kPi - c : c;
    float s, co;
    // Near 45 degrees both results come from the longer cosine polynomial, further out the sine
    // polynomial gets the smaller of b and its complement.
    if (b < 0.6683185f) {
        s = PolySin(b);
        co = PolyCos(b);
    } else if (b < 0.9083185f) {
        co = PolyCos(b);
        s = PolyCos(kHalfPi - b);
    } else {
        s = PolyCos(kHalfPi - b);
        co = PolySin(kHalfPi - b);
    }
    // Cosine is negative in the second and third quarters. For x = 4, b is 0.858 and both signs
    // flip, giving about -0.757 and -0.654.
    if (lowerHalf != secondQuarter)
        co = -co;
    if ((x < 0.0f) != lowerHalf)
        s = -s;
    *sine = s;
    *cosine = co;
}

void EulerFromMatrix(const Matrix4& m, float* outX, float* outY, float* outZ) {
    // In Rx x Ry x Rz this element is -sin(y); the clamp keeps rounding from pushing asin outside
    // its domain.
    const float s = std::clamp(-m.m[0][2], -1.0f, 1.0f);
    float x, y, z;
    const float magnitude = std::fabs(s);
    if (magnitude >= 0.9999881f && magnitude <= 1.0000119f) {
        // With Y at 90 degrees, X and Z turn about the same axis. Z is set to 0 and X takes the
        // whole remaining turn.
        y = s >= 0.0f ? kHalfPi : -kHalfPi;
        z = 0.0f;
        if (std::fabs(m.m[1][1]) <= kSmall)
            x = -m.m[2][1] >= 0.0f ? kHalfPi : -kHalfPi;
        else
            x = std::atan2(-m.m[2][1], m.m[1][1]);
    } else {
        y = std::asin(s);
        if (std::fabs(m.m[0][0]) <= kSmall)
            z = m.m[0][1] >= 0.0f ? kHalfPi : -kHalfPi;
        else
            z = std::atan2(m.m[0][1], m.m[0][0]);
        if (std::fabs(m.m[2][2]) <= kSmall) {
            x = m.m[1][2] >= 0.0f ? kHalfPi : -kHalfPi;
        } else if (m.m[1][2] * m.m[1][2] + m.m[2][2] * m.m[2][2] <= kFloatTolerance) {
            // cos(y) is small here, so elements 1,2 and 2,2 carry little precision. X is taken
            // from column 0 instead, with the part due to Z cancelled out.
            float sz, cz;
            SinCos(z, &sz, &cz);
            x = std::atan2(m.m[1][0] * cz * s + m.m[2][0] * sz, m.m[2][0] * cz * s - m.m[1][0] * sz);
        } else {
            x = std::atan2(m.m[1][2], m.m[2][2]);
        }
    }
    *outX = x;
    *outY = y;
    *outZ = z;
}

}  // namespace plume::scl
