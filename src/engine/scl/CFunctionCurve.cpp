/*
 * Stores keys over time and computes the value between them. GetValueAt clamps the time to the
 * keyed span, finds the two keys around it and lets Interpolate work out the segment, then limits
 * the result to the curve's range. In a Bezier segment time is itself a cubic of the segment
 * parameter, so SolveBezierParameter first finds the parameter for the time and the value cubic is
 * evaluated there. Nothing here sorts the keys, so they must be added in ascending time.
 */
#include "engine/scl/CFunctionCurve.h"

#include "engine/system/EngineObject.h"

#include <algorithm>
#include <cmath>

namespace plume::scl {
namespace {

constexpr double kZero = 1.1920929e-5;

bool IsZero(double v) { return v >= -kZero && v <= kZero; }

// std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken out
// first: -8 gives -2.
double CubeRoot(double v) { return v < 0.0 ? -std::pow(-v, 1.0 / 3.0) : std::pow(v, 1.0 / 3.0); }

// Keeps the smallest candidate lying in [0, 1].
void Consider(double root, double* best, bool* found) {
    if (root >= 0.0 && root <= 1.0 && (!*found || root < *best)) {
        *best = root;
        *found = true;
    }
}

}  // namespace

double SolveBezierParameter(double a, double b, double c, double d) {
    // Coefficients close to 0 are snapped to it so that a nearly flat cubic takes the quadratic or
    // linear branch instead of dividing by a tiny number.
    if (IsZero(a))
        a = 0.0;
    if (IsZero(b))
        b = 0.0;
    if (IsZero(c))
        c = 0.0;
    double best = 0.0;
    bool found = false;
    if (a != 0.0) {
        const double delta = 18.0 * a * b * c * d - 4.0 * b * b * b * d + b * b * c * c - 4.0 * a * c * c * c -
                             27.0 * a * a * d * d;
        const double shift = -b / (3.0 * a);
        if (IsZero(delta)) {
            // A double root and a single root (one triple root when b^2 = 3ac).
            const double p = b * b - 3.0 * a * c;
            if (IsZero(p)) {
                Consider(shift, &best, &found);
            } else {
                Consider((9.0 * a * d - b * c) / (2.0 * p), &best, &found);
                Consider((4.0 * a * b * c - 9.0 * a * a * d - b * b * b) / (a * p), &best, &found);
            }
        } else if (delta > 0.0) {
            // Three real roots: the trigonometric method on the depressed cubic t^3 + p t + q.
            const double p = (3.0 * a * c - b * b) / (3.0 * a * a);
            const double q = (2.0 * b * b * b - 9.0 * a * b * c + 27.0 * a * a * d) / (27.0 * a * a * a);
            const double m = 2.0 * std::sqrt(-p / 3.0);
            // A positive delta implies p < 0, so the square root above is real and m is not 0. The
            // clamp keeps rounding from pushing the argument outside the domain of acos.
            const double argument = std::clamp(3.0 * q / (p * m), -1.0, 1.0);
            const double phi = std::acos(argument);
            for (double k : {0.0, 2.0943951023931953, 4.1887902047863905})
                Consider(m * std::cos(phi / 3.0 - k) + shift, &best, &found);
        } else {
            // One real root: Cardano.
            const double p = (3.0 * a * c - b * b) / (3.0 * a * a);
            const double q = (2.0 * b * b * b - 9.0 * a * b * c + 27.0 * a * a * d) / (27.0 * a * a * a);
            const double root = std::sqrt(std::max(0.0, q * q / 4.0 + p * p * p / 27.0));
            Consider(CubeRoot(-q / 2.0 + root) + CubeRoot(-q / 2.0 - root) + shift, &best, &found);
        }
    } else if (b != 0.0) {
        const double discriminant = c * c - 4.0 * b * d;
        if (discriminant < 0.0)
            return 0.0;
        const double s = std::sqrt(discriminant);
        Consider((-c + s) / (2.0 * b), &best, &found);
        Consider((-c - s) / (2.0 * b), &best, &found);
    } else if (c != 0.0) {
        // The linear root does not pass through Consider; the clamp at the end brings it into [0,
        // 1].
        best = -d / c;
        found = true;
    }
    return found ? std::clamp(best, 0.0, 1.0) : 0.0;
}

CFunctionCurve::CFunctionCurve(IMemoryAllocator* allocator) : m_allocator(allocator) {
    m_keys.SetAllocator(allocator);
}

CFunctionCurve* CFunctionCurve::Create(IMemoryAllocator* allocator, uint32_t keyCapacity) {
    auto* curve = NewEngineObject<CFunctionCurve>(allocator, USAGE_TAG_LAYOUT, allocator);
    if (curve == nullptr)
        return nullptr;
    if (!curve->m_keys.Reserve(keyCapacity)) {
        curve->Destroy();
        return nullptr;
    }
    return curve;
}

void CFunctionCurve::Destroy() { DestroyInto(m_allocator, this); }

// A failed push leaves the end time as it was. The end time is kept at 0 or above because
// GetValueAt uses it as the upper bound of a clamp that starts at 0.
bool CFunctionCurve::AddKey(const S_PSCL_FCURVE_KEY_DATA& key) {
    if (!m_keys.Push(key))
        return false;
    m_endTime = key.time > 0.0 ? key.time : 0.0;
    return true;
}

bool CFunctionCurve::Interpolate(double* parameter, double* value, double time, const S_PSCL_FCURVE_KEY_DATA& k0,
                                 const S_PSCL_FCURVE_KEY_DATA& k1) {
    // Tested before the end cases, so an unknown kind fails at any time and leaves both outputs
    // untouched.
    if (k0.interpolation < CURVE_CONSTANT || k0.interpolation > CURVE_BEZIER)
        return false;
    if (time <= k0.time) {
        *parameter = 0.0;
        *value = k0.valueLeaving;
        return true;
    }
    if (time >= k1.time) {
        *parameter = 1.0;
        *value = k1.valueArriving;
        return true;
    }
    switch (k0.interpolation) {
    case CURVE_CONSTANT:
        *parameter = 0.0;
        *value = k0.valueLeaving;
        return true;
    case CURVE_LINEAR: {
        // The two checks above leave only k0.time < time < k1.time, so the divisor is positive.
        const double s = (time - k0.time) / (k1.time - k0.time);
        *parameter = s;
        *value = (1.0 - s) * k0.valueLeaving + s * k1.valueArriving;
        return true;
    }
    default: {
        const double p0 = k0.time;
        const double p1 = k0.time + k0.outTangentTime;
        const double p2 = k1.time + k1.inTangentTime;
        const double p3 = k1.time;
        // Power-form coefficients of the time cubic. Keys at 0 and 30 with tangent times 10 and
        // -10 give a = b = 0 and c = 30, so time 15 solves to u = 0.5.
        const double a = p3 - 3.0 * p2 + 3.0 * p1 - p0;
        const double b = 3.0 * p2 - 6.0 * p1 + 3.0 * p0;
        const double c = 3.0 * p1 - 3.0 * p0;
        const double u = SolveBezierParameter(a, b, c, p0 - time);
        const double v0 = k0.valueLeaving;
        const double v1 = k0.valueLeaving + k0.outTangentValue;
        const double v3 = k1.valueArriving;
        const double v2 = k1.valueArriving + k1.inTangentValue;
        const double w = 1.0 - u;
        *parameter = u;
        *value = w * w * w * v0 + 3.0 * w * w * u * v1 + 3.0 * w * u * u * v2 + u * u * u * v3;
        return true;
    }
    }
}

double CFunctionCurve::GetValueAt(double time) const {
    const double t = std::clamp(time, 0.0, m_endTime);
    double v;
    const uint32_t count = m_keys.GetCount();
    if (count == 0) {
        v = m_noKeyValue;
    } else {
        uint32_t e = 0;
        // Finds the first key later than t. Of two keys at the same time both are passed, so the
        // second one starts the segment and the value may jump there.
        while (e < count && !(m_keys[e].time > t))
            ++e;
        if (e == 0) {
            v = m_keys[0].valueLeaving;
        } else if (e == count) {
            v = m_keys[count - 1].valueArriving;
        } else {
            double parameter;
            if (!Interpolate(&parameter, &v, t, m_keys[e - 1], m_keys[e]))
                v = 0.0;
        }
    }
    // Both limits start at 0, so a curve yields 0 until SetRange widens them. The value for an
    // empty curve is limited too.
    if (v >= m_maximum)
        return m_maximum;
    if (v <= m_minimum)
        return m_minimum;
    return v;
}

}  // namespace plume::scl
