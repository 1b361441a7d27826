#pragma once
#include <cstdint>
#include <memory>

// Titles of the background music: 1,066 rows of a 25-byte title and a 15-byte subtitle. Rows 0..65 are the
// built-in tracks, read from the XL table in archive resource 134 (column 0 title, column 1 subtitle); the
// content bundles fill rows 66..1065.
class CBgmTitleTable {
public:
    static constexpr uint32_t ROW_COUNT = 1066;
    static constexpr uint32_t BUILTIN_ROWS = 66;
    static constexpr uint32_t TITLE_SIZE = 25;
    static constexpr uint32_t SUBTITLE_SIZE = 15;
    static constexpr uint32_t RESOURCE = 134;

    // Allocates the rows (empty) and fills the built-in ones from the archive; later calls do nothing.
    // The rows stay empty when the resource is missing or not an XL table.
    void Load();
    // Fills the built-in rows from an XL table blob; rows past the table stay empty.
    void LoadFromTable(const void* blob, size_t size);
    void Free();
    bool IsLoaded() const { return m_rows != nullptr; }

    // The texts of a row; the empty text above 1065 or before Load.
    const char* GetTitle(uint32_t row) const;
    const char* GetSubTitle(uint32_t row) const;
    // Store a text, cut to the field and terminated; ignored above 1065. SetSubTitle returns the position
    // after the stored text's terminator, null when nothing was stored.
    void SetTitle(uint32_t row, const char* text);
    char* SetSubTitle(uint32_t row, const char* text);

private:
    struct SRow {
        char title[TITLE_SIZE];
        char subtitle[SUBTITLE_SIZE];
    };
    void Allocate();
    std::unique_ptr<SRow[]> m_rows;
};

// The program's table (main thread).
CBgmTitleTable& GetBgmTitleTable();
inline void LoadBgmTitleTable() { GetBgmTitleTable().Load(); }
inline void FreeBgmTitleTable() { GetBgmTitleTable().Free(); }
