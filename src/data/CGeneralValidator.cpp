/*
 * Tests one general's record against the editor's rules and answers only true or false. The name
 * and reading tests work on bounded views of the fixed-size text fields, and the rest compare
 * numeric fields. CheckAll chains the tests with &&, so it stops at the first one that fails.
 */
#include "data/CGeneralValidator.h"

#include "data/CRegisteredGeneralStore.h"
#include "data/NameRules.h"
#include "data/ScenarioCopy.h"
#include "data/UserDocuments.h"

#include <cstring>
#include <string_view>

namespace {

// strnlen stops at the field's size, so a text that fills the whole field without a terminator is
// still read correctly.
std::string_view FieldText(const char* field, size_t size) { return std::string_view(field, strnlen(field, size)); }

}  // namespace

bool CGeneralValidator::IsNameValid() const {
    return m_general != nullptr && IsValidName(FieldText(m_general->name, sizeof(m_general->name)));
}

bool CGeneralValidator::IsReadingValid() const {
    return m_general != nullptr && IsValidName(FieldText(m_general->reading, sizeof(m_general->reading)));
}

bool CGeneralValidator::HasValidReading() const {
    return IsReadingValid() && IsSingleByteNameText(FieldText(m_general->reading, sizeof(m_general->reading)));
}

bool CGeneralValidator::CheckFace() const {
    if (m_general == nullptr || m_general->faceId >= FACE_COUNT)
        return false;
    if (ClassifyFaceId(m_general->faceId) != EFaceKind::User)
        return true;
    const uint64_t size = FACE_PIXEL_BYTES;
    // User face files are numbered from 1, so the face USER_FACE_FIRST looks for file number 1.
    return DocumentFileExists(GetFaceFolderPath(false), UserFaceFileName(m_general->faceId - USER_FACE_FIRST + 1u),
                              &size);
}

bool CGeneralValidator::CheckAffiliation() const {
    if (m_general == nullptr)
        return false;
    return m_skip || m_general->status != GENERAL_STATUS_SERVING || m_general->influence != NO_INFLUENCE;
}

bool CGeneralValidator::CheckSoldiersStatus() const {
    if (m_general == nullptr)
        return false;
    return m_skip || m_general->soldiers == 0 || m_general->status == GENERAL_STATUS_SERVING;
}

bool CGeneralValidator::CheckUnaffiliated() const {
    if (m_general == nullptr)
        return false;
    return m_skip || m_general->influence == NO_INFLUENCE || m_general->status == GENERAL_STATUS_SERVING;
}

bool CGeneralValidator::CheckAgeLimit() const {
    if (m_general == nullptr)
        return false;
    const int age = static_cast<int>(GetScenarioStartYearBase()) - static_cast<int>(m_general->birthYear);
    // With a start year of 200, a birth year of 103 gives 97 and passes, while 102 gives 98 and
    // passes only for a dead general.
    return m_skip || age <= 97 || m_general->status == GENERAL_STATUS_DEAD;
}

bool CGeneralValidator::CheckBirthNotLate() const {
    if (m_general == nullptr)
        return false;
    const int age = static_cast<int>(GetScenarioStartYearBase()) - static_cast<int>(m_general->birthYear);
    // Born in 201 for a start in 200 gives -1 and passes; 202 gives -2 and needs the pending
    // status.
    return m_skip || age > -2 || m_general->status == GENERAL_STATUS_PENDING;
}

bool CGeneralValidator::CheckAll() const {
    return IsNameValid() && HasValidReading() && CheckFace() && CheckAffiliation() && CheckSoldiersStatus() &&
           CheckUnaffiliated() && CheckAgeLimit() && CheckBirthNotLate();
}
