#pragma once
#include "data/SGeneralData.h"

// The checks a general must pass before the editor accepts him. With skip set, every check except those of
// the name, the reading and the face passes at once; with no general every check fails.
class CGeneralValidator {
public:
    explicit CGeneralValidator(const SGeneralData* general, bool skip = false) : m_general(general), m_skip(skip) {}

    bool IsNameValid() const;
    bool HasValidName() const { return IsNameValid(); }
    bool IsReadingValid() const;
    bool HasValidReading() const;       // and single-byte text only
    bool CheckFace() const;             // below 40,000; a user face needs a readable face file
    bool CheckAffiliation() const;      // a serving general has an influence
    bool CheckSoldiersStatus() const;   // only serving generals lead soldiers
    bool CheckUnaffiliated() const;     // only serving generals belong to an influence
    bool CheckAgeLimit() const;         // at most 97 years old at the start, unless dead
    bool CheckBirthNotLate() const;     // born by the year after the start, unless not yet entered
    bool CheckAll() const;

private:
    const SGeneralData* m_general;
    bool m_skip;
};
