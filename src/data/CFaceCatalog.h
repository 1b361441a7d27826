#pragma once
#include "data/SFaceBlock.h"

#include <cstdint>
#include <memory>
#include <string_view>

class IContentPresence;

inline constexpr uint32_t FACE_CATALOG_RESOURCE = 0;
inline constexpr int32_t FACE_PICTURE_DEFAULT = 131;      // the face pack shown for a row without picture
inline constexpr int32_t FACE_CONTENT_PICTURE_FIRST = 1604;
inline constexpr int32_t FACE_CONTENT_PICTURE_LAST = 21603;
inline constexpr uint32_t FACE_CATEGORY_COUNT = 255;      // categories 0..254; 255 none
inline constexpr uint32_t FACE_CATEGORY_NAME_SIZE = 17;
inline constexpr uint8_t FACE_CATEGORY_OWN = 253;         // custom and user faces

// One row of the face catalogue.
struct SFaceCatalogEntry {
    int32_t picture = -1;             // archive resource; -1 none; 1604..21603 content picture value - 1603
    uint16_t faceNumber = 0xFFFF;
    int32_t value = -1;
    uint32_t category = 255;          // 0..254; 255 none
    char nameBlock[31] = {};          // Shift-JIS, terminated
    char reading[19] = {};            // half-width katakana, terminated

    // The picture's resource: 131 for a row without picture and for a content picture that is not installed
    // (content may be null: nothing installed); otherwise the picture. The row itself is never changed.
    int32_t GetResourceId(const IContentPresence* content) const;
    // 0 for a row without picture (or whose content picture is not installed), else the value.
    int32_t GetColumnValue(const IContentPresence* content) const;
    uint16_t GetFaceId() const { return faceNumber; }
    const char* GetNameBlock() const { return nameBlock; }
    const char* GetReading() const { return reading; }
    bool IsUsable(const IContentPresence* content) const;
    // The syllabary row (1..10) of the reading's first byte; -1 for any other byte.
    int GetKanaRow() const;

    void SetFaceNumber(uint16_t number) { faceNumber = number; }
    void SetValue(int32_t newValue) { value = newValue; }
    // Texts are cut at a character boundary so that they always end inside their field.
    void SetNameBlock(std::string_view text);
    void SetReading(std::string_view text);
};

// The syllabary row of a half-width katakana byte, -1 for anything else.
int KanaRowOf(uint8_t c);
// 0..999 for a custom face 8000..8999, else -1.
int CustomFaceIdToIndex(uint32_t faceId);

// The face catalogue: 40,000 rows indexed by face number, the category-used flags and category names.
class CFaceCatalog {
public:
    CFaceCatalog();

    // Empties every row, flag and name.
    void Reset();
    // Reads the catalogue table pack from the archive (resource 0) and fills the program's own rows. False
    // when the resource cannot be read or is not a pack of readable tables; the own rows are set either way.
    bool Load();
    // The same from a pack already in memory (one XL table per sub-blob).
    bool LoadFromPack(const void* blob, size_t size);
    // Rows 8000..18998 as the program fills them; category 1 marked used.
    void FillOwnRows();

    SFaceCatalogEntry* GetEntry(uint32_t faceNumber);             // null from 40,000 on
    const SFaceCatalogEntry* GetEntry(uint32_t faceNumber) const;
    bool IsCategoryUsed(uint32_t category) const;                 // false above 254
    void SetCategoryUsed(uint32_t category, bool used);           // ignored above 254
    const char* GetCategoryName(uint32_t category) const;         // "" above 254
    void SetCategoryName(uint32_t category, std::string_view name);  // at most 16 bytes kept, terminated

private:
    std::unique_ptr<SFaceCatalogEntry[]> m_rows;
    bool m_categoryUsed[FACE_CATEGORY_COUNT] = {};
    char m_categoryNames[FACE_CATEGORY_COUNT][FACE_CATEGORY_NAME_SIZE] = {};
};

// The process-wide catalogue, built empty on first use (main thread).
CFaceCatalog& GetFaceCatalog();
bool LoadFaceCatalog(CFaceCatalog& catalog);

// Copies text into a field of fieldSize bytes, cut so that a double-byte Shift-JIS character is never split,
// always terminated.
void CopyShiftJisField(char* field, size_t fieldSize, std::string_view text);
