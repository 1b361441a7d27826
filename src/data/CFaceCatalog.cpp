/*
 * Builds the face table and answers what to show for a face. Load fetches the archive blob and
 * hands it to LoadFromPack, which copies table rows into m_rows by face number, marks the
 * categories that have a picture, and ends with FillOwnRows so that the program's rows override
 * pack rows in their range. The row getters ask at each call whether a content picture is present
 * and leave the row unchanged. Loading does not empty the table first; that takes a call to Reset.
 */
#include "data/CFaceCatalog.h"

#include "data/ArchiveMemory.h"
#include "data/CResourcePack.h"
#include "data/CXLSBinary.h"
#include "data/ResourceArchive.h"
#include "data/ScenarioResources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kPictureLimit = 65474;     // pictures 0..65,474 are archive resources
constexpr int32_t kContentIndexFirst = 475;  // a catalogue picture from here on is not an archive picture
constexpr uint32_t kCustomFirst = CUSTOM_FACE_FIRST;
constexpr uint32_t kOwnLast = USER_FACE_LAST;

bool IsContentPicture(int32_t picture) {
    return picture >= FACE_CONTENT_PICTURE_FIRST && picture <= FACE_CONTENT_PICTURE_LAST;
}

// Content numbers start at 1: picture 1604 asks for content 1 and picture 21603 for content 20000.
bool IsContentInstalled(int32_t picture, const IContentPresence* content) {
    return content != nullptr && content->IsPresent(static_cast<uint32_t>(picture - 1603));
}

bool IsShiftJisLead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

// The text must not point into the field, because the field is zeroed before the text is read.
// That zeroing also supplies the terminator.
void CopyShiftJisField(char* field, size_t fieldSize, std::string_view text) {
    std::memset(field, 0, fieldSize);
    if (fieldSize == 0)
        return;
    const size_t limit = fieldSize - 1;
    size_t kept = 0;
    while (kept < text.size() && text[kept] != '\0') {
        const size_t width = IsShiftJisLead(static_cast<uint8_t>(text[kept])) ? 2 : 1;
        // A character is kept whole or not at all. With a 17-byte field the limit is 16: after 15
        // bytes a double-byte character would need 17, so the copy ends at 15. A lead byte that
        // ends the text without its second byte is dropped too.
        if (kept + width > limit || kept + width > text.size())
            break;
        kept += width;
    }
    std::memcpy(field, text.data(), kept);
}

int32_t SFaceCatalogEntry::GetResourceId(const IContentPresence* content) const {
    if (picture == -1)
        return FACE_PICTURE_DEFAULT;
    if (IsContentPicture(picture) && !IsContentInstalled(picture, content))
        return FACE_PICTURE_DEFAULT;
    return picture;
}

int32_t SFaceCatalogEntry::GetColumnValue(const IContentPresence* content) const {
    if (picture == -1 || (IsContentPicture(picture) && !IsContentInstalled(picture, content)))
        return 0;
    return value;
}

bool SFaceCatalogEntry::IsUsable(const IContentPresence* content) const {
    if (IsContentPicture(picture))
        return IsContentInstalled(picture, content);
    // Custom and user faces are judged by category alone, since FillOwnRows gives them no picture
    // and the test below would reject their -1.
    if (faceNumber >= kCustomFirst && faceNumber <= kOwnLast)
        return category < 255;
    return category < 255 && picture >= 0 && picture <= kPictureLimit;
}

// Small kana count with their full-size forms, so 0xAF, the small tsu, joins row 4 although it
// lies outside that row's range. The long-vowel mark 0xB0 and the voicing marks 0xDE and 0xDF give
// -1.
int KanaRowOf(uint8_t c) {
    if ((c >= 0xB1 && c <= 0xB5) || (c >= 0xA7 && c <= 0xAB))
        return 1;
    if (c >= 0xB6 && c <= 0xBA)
        return 2;
    if (c >= 0xBB && c <= 0xBF)
        return 3;
    if ((c >= 0xC0 && c <= 0xC4) || c == 0xAF)
        return 4;
    if (c >= 0xC5 && c <= 0xC9)
        return 5;
    if (c >= 0xCA && c <= 0xCE)
        return 6;
    if (c >= 0xCF && c <= 0xD3)
        return 7;
    if ((c >= 0xD4 && c <= 0xD6) || (c >= 0xAC && c <= 0xAE))
        return 8;
    if (c >= 0xD7 && c <= 0xDB)
        return 9;
    if (c == 0xDC || c == 0xDD || c == 0xA6)
        return 10;
    return -1;
}

int SFaceCatalogEntry::GetKanaRow() const { return KanaRowOf(static_cast<uint8_t>(reading[0])); }

void SFaceCatalogEntry::SetNameBlock(std::string_view text) { CopyShiftJisField(nameBlock, sizeof(nameBlock), text); }
void SFaceCatalogEntry::SetReading(std::string_view text) { CopyShiftJisField(reading, sizeof(reading), text); }

int CustomFaceIdToIndex(uint32_t faceId) {
    return faceId >= kCustomFirst && faceId < kCustomFirst + FACE_BLOCK_COUNT ? static_cast<int>(faceId - kCustomFirst)
                                                                               : -1;
}

CFaceCatalog::CFaceCatalog() : m_rows(new SFaceCatalogEntry[FACE_COUNT]) {}

// Rows are reassigned in place, so pointers handed out by GetEntry stay valid but now see an empty
// row.
void CFaceCatalog::Reset() {
    for (uint32_t i = 0; i < FACE_COUNT; ++i)
        m_rows[i] = SFaceCatalogEntry{};
    std::memset(m_categoryUsed, 0, sizeof(m_categoryUsed));
    std::memset(m_categoryNames, 0, sizeof(m_categoryNames));
}

SFaceCatalogEntry* CFaceCatalog::GetEntry(uint32_t faceNumber) {
    return faceNumber < FACE_COUNT ? &m_rows[faceNumber] : nullptr;
}
const SFaceCatalogEntry* CFaceCatalog::GetEntry(uint32_t faceNumber) const {
    return faceNumber < FACE_COUNT ? &m_rows[faceNumber] : nullptr;
}

bool CFaceCatalog::IsCategoryUsed(uint32_t category) const {
    return category < FACE_CATEGORY_COUNT && m_categoryUsed[category];
}
void CFaceCatalog::SetCategoryUsed(uint32_t category, bool used) {
    if (category < FACE_CATEGORY_COUNT)
        m_categoryUsed[category] = used;
}
const char* CFaceCatalog::GetCategoryName(uint32_t category) const {
    return category < FACE_CATEGORY_COUNT ? m_categoryNames[category] : "";
}
void CFaceCatalog::SetCategoryName(uint32_t category, std::string_view name) {
    if (category < FACE_CATEGORY_COUNT)
        CopyShiftJisField(m_categoryNames[category], FACE_CATEGORY_NAME_SIZE, name);
}

void CFaceCatalog::FillOwnRows() {
    for (uint32_t row = kCustomFirst; row <= kOwnLast; ++row) {
        SFaceCatalogEntry& entry = m_rows[row];
        entry.faceNumber = static_cast<uint16_t>(row);
        entry.category = FACE_CATEGORY_OWN;
        if (row >= USER_FACE_FIRST) {
            char text[8];
            // Row 9000 becomes "0001" and row 18998 "9999", so the text has four digits and fits.
            std::snprintf(text, sizeof(text), "%04u", row - 8999);
            entry.value = 1;
            entry.SetNameBlock(text);
            entry.SetReading(text);
        }
    }
    SetCategoryUsed(1, true);
}

bool CFaceCatalog::LoadFromPack(const void* blob, size_t size) {
    CResourcePack pack;
    bool readable = blob != nullptr && pack.Attach(0, blob, size);
    // A count word that claims more tables than the blob has entries for is not walked (a few bytes could
    // otherwise claim billions).
    const size_t fitting = size >= 4 ? (size - 4) / 8 : 0;
    // Each entry takes 8 bytes after the 4-byte count. A 20-byte blob has room for 2, so a count
    // of 3 walks 2 tables and still makes the result false.
    const uint32_t tables = readable ? static_cast<uint32_t>(std::min<size_t>(pack.GetCount(), fitting)) : 0;
    readable = readable && tables == pack.GetCount();
    for (uint32_t t = 0; t < tables; ++t) {
        const uint8_t* sub = pack.GetSubBlob(t);
        CXLSBinary table;
        // Columns 0 to 5 are read below, so a table needs at least six. After a bad table the
        // remaining ones are still loaded.
        if (sub == nullptr || !table.Attach(sub, pack.GetSubBlobSize(t)) || table.GetColumnCount() < 6) {
            readable = false;
            table.Detach(false);
            continue;
        }
        for (uint32_t r = 0; r < table.GetRowCount(); ++r) {
            // A row outside the 40,000 rows is skipped rather than written past the table.
            const uint32_t number = table.GetValue(r, 0);
            if (number >= FACE_COUNT)
                continue;
            SFaceCatalogEntry& entry = m_rows[number];
            const uint32_t picture = table.GetValue(r, 3);
            entry.faceNumber = static_cast<uint16_t>(number);
            // Pictures 475 to 65474 become -1, while 474 is kept. A larger number such as 70000 is
            // also kept, but fails the limit test below.
            entry.picture = picture >= static_cast<uint32_t>(kContentIndexFirst) && picture <= kPictureLimit
                                ? -1
                                : static_cast<int32_t>(picture);
            entry.value = static_cast<int32_t>(table.GetValue(r, 1));
            // Categories are unsigned: a cell that reads as a large (or, taken as signed, negative) number
            // is no category at all.
            const uint32_t category = table.GetValue(r, 2);
            entry.category = category < FACE_CATEGORY_COUNT ? category : 255;
            entry.SetNameBlock(table.GetString(r, 4));
            entry.SetReading(table.GetString(r, 5));
            // Category 0 is marked along with any category that has a picture. A row with category
            // 12 and picture 300 marks 12 and 0; with picture 500, already turned into -1, it
            // marks neither.
            if (entry.category < FACE_CATEGORY_COUNT && entry.picture >= 0 && entry.picture <= kPictureLimit) {
                SetCategoryUsed(entry.category, true);
                SetCategoryUsed(0, true);
            }
        }
        table.Detach(false);
    }
    FillOwnRows();
    return readable;
}

bool CFaceCatalog::Load() {
    void* blob = LoadArchiveResource(FACE_CATALOG_RESOURCE, nullptr, 0, 0, nullptr);
    const uint32_t size = blob != nullptr ? GetArchiveResourceSize(FACE_CATALOG_RESOURCE) : 0;
    // Called even with a null blob, so that the own rows are filled. The rows hold copies of their
    // texts, so the blob can be freed afterwards.
    const bool loaded = LoadFromPack(blob, size);
    if (blob != nullptr)
        FreeArchiveResource(blob);
    return blob != nullptr && loaded;
}

CFaceCatalog& GetFaceCatalog() {
    static CFaceCatalog catalog;
    return catalog;
}

bool LoadFaceCatalog(CFaceCatalog& catalog) { return catalog.Load(); }
