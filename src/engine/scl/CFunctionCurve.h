#pragma once
#include "engine/scl/CSclResource.h"
#include "engine/scl/SclContainers.h"

#include <cstddef>
#include <cstdint>

namespace plume {

// One key of a function curve; also the layout file's key record.
struct S_PSCL_FCURVE_KEY_DATA {
    double time;
    double outTangentTime;   // outgoing tangent, time offset
    double outTangentValue;  // outgoing tangent, value offset
    double inTangentTime;    // incoming tangent, time offset (negative)
    double inTangentValue;   // incoming tangent, value offset
    double valueLeaving;     // value leaving the key
    double valueArriving;    // value arriving at the key
    uint8_t interpolation;   // of the segment starting here: 1 constant, 2 linear, 3 cubic Bezier
    uint8_t padding[7];
};
static_assert(sizeof(S_PSCL_FCURVE_KEY_DATA) == 64);
static_assert(offsetof(S_PSCL_FCURVE_KEY_DATA, valueArriving) == 48);
static_assert(offsetof(S_PSCL_FCURVE_KEY_DATA, interpolation) == 56);

}  // namespace plume

namespace plume::scl {

// Interpolation kinds of a key.
enum E_CURVE_INTERPOLATION : uint8_t {
    CURVE_CONSTANT = 1,
    CURVE_LINEAR = 2,
    CURVE_BEZIER = 3,
};

// Keyed values over time with constant, linear or cubic Bezier segments, clamped to [minimum, maximum].
class CFunctionCurve : public CSclResource {
public:
    // Null when the memory cannot be had.
    static CFunctionCurve* Create(IMemoryAllocator* allocator, uint32_t keyCapacity);
    void Destroy() override;

    // Appends a key (keys are kept in ascending time by the caller); the end time follows the last key.
    bool AddKey(const S_PSCL_FCURVE_KEY_DATA& key);
    uint32_t GetKeyCount() const { return m_keys.GetCount(); }
    const S_PSCL_FCURVE_KEY_DATA& GetKey(uint32_t index) const { return m_keys[index]; }

    void SetNoKeyValue(double value) { m_noKeyValue = value; }
    void SetRange(double minimum, double maximum) {
        m_minimum = minimum;
        m_maximum = maximum;
    }
    double GetNoKeyValue() const { return m_noKeyValue; }
    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }
    double GetEndTime() const { return m_endTime; }

    double GetValueAt(double time) const;
    // Value between two adjacent keys; false for an unknown interpolation kind. parameter receives the
    // segment parameter (0 at k0, 1 at k1).
    static bool Interpolate(double* parameter, double* value, double time, const S_PSCL_FCURVE_KEY_DATA& k0,
                            const S_PSCL_FCURVE_KEY_DATA& k1);

    explicit CFunctionCurve(IMemoryAllocator* allocator);
    ~CFunctionCurve() override = default;

private:
    S_SCL_ARRAY_EX<S_PSCL_FCURVE_KEY_DATA> m_keys;
    double m_endTime = 0.0;
    double m_noKeyValue = 0.0;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    IMemoryAllocator* m_allocator;
};

// Smallest root in [0, 1] of a u^3 + b u^2 + c u + d = 0 as the Bezier time solve takes it (coefficients within
// 1.1920929e-5 of 0 count as 0); the clamped fallback when no root lands in range.
double SolveBezierParameter(double a, double b, double c, double d);

}  // namespace plume::scl
