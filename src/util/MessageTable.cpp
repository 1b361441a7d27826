/*
 * Keeps the message file as one block of text with an index of line starts, and looks lines up by
 * id or by message code. Loading frees the old table, copies the file, cuts it into terminated
 * strings in place and only then attaches the text to the table. Lookups return pointers into that
 * block, so a reload or a free invalidates them.
 */
#include "util/MessageTable.h"

#include "runtime/CAppHeapManager.h"
#include "orvik_plume/ShiftJis.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

struct SMessageTable {
    char* text = nullptr;
    int32_t lineStarts[kMessageLineCount] = {};
};

std::unique_ptr<SMessageTable> g_table;

struct SCodedMessage {
    uint32_t code;
    uint32_t line;
};

// The table is searched from the front, so its order is free. Codes may share a line, as 3001 and
// 3003 do.
constexpr SCodedMessage kCodedMessages[] = {
    {3042, 1488}, {2000, 1544}, {2001, 1545}, {2002, 1546}, {2003, 626},  {2004, 627},  {2005, 628},
    {2006, 629},  {2007, 1547}, {2008, 1548}, {2009, 682},  {2010, 1549}, {2011, 684},  {2012, 685},
    {2013, 686},  {2014, 621},  {2015, 622},  {3000, 1550}, {3001, 1551}, {3002, 1552}, {3003, 1551},
    {3004, 1553}, {3005, 1554}, {3006, 1555}, {3007, 1556}, {3008, 1557}, {3009, 1558}, {3010, 1559},
    {3011, 1560}, {3012, 1561}, {3013, 1562}, {3014, 1563}, {3015, 1564}, {3016, 1565}, {3017, 1566},
    {3018, 1567}, {3019, 1568}, {3020, 1569}, {3021, 1570}, {3022, 1571}, {3023, 1572}, {2016, 623},
    {3024, 1587}, {3025, 1588}, {3026, 1589}, {3027, 1590}, {3028, 1591}, {3029, 1592}, {3030, 1593},
    {3031, 787},  {3032, 1594}, {3033, 1595}, {3034, 1596}, {3035, 1597}, {32859, 1731}, {32860, 1733},
    {2502, 1664},
};
static_assert(sizeof(kCodedMessages) / sizeof(kCodedMessages[0]) == 57);

}  // namespace

void FreeMessageTable() {
    // The text has to go back to its heap before reset destroys the only pointer to it.
    if (g_table != nullptr && g_table->text != nullptr)
        FreeAppMemory(g_table->text);
    g_table.reset();
}

bool LoadMessageTable(const void* fileBytes, uint32_t size) {
    FreeMessageTable();
    g_table.reset(new (std::nothrow) SMessageTable());
    if (g_table == nullptr)
        return false;
    // The upper bound keeps size + 2 below from wrapping to a tiny allocation. The old table is
    // already gone at this point.
    if (fileBytes == nullptr || size == 0 || size > UINT32_MAX - 2)
        return false;

    // Two bytes more than the file, zeroed, so that a last line without CR LF still ends in a terminator.
    auto* text = static_cast<char*>(GetAppHeapManager()->GetGameHeap().Alloc(16, size + 2, true));
    if (text == nullptr)
        return false;
    std::memcpy(text, fileBytes, size);
    text[size] = '\0';
    text[size + 1] = '\0';

    // Each CR LF becomes two terminators; the next line starts after it. Line starts stop at the index's
    // end however many lines the file has.
    uint32_t line = 1;
    for (uint32_t offset = 0; offset + 1 < size; ++offset) {
        if (text[offset] == '\r' && text[offset + 1] == '\n') {
            text[offset] = '\0';
            text[offset + 1] = '\0';
            if (offset + 2 < size && line < kMessageLineCount)
                g_table->lineStarts[line++] = static_cast<int32_t>(offset + 2);
            ++offset;
        }
    }
    g_table->text = text;
    return true;
}

const char* GetMessageText(uint32_t lineId) {
    if (g_table == nullptr || g_table->text == nullptr || lineId >= kMessageLineCount)
        return "";
    return g_table->text + g_table->lineStarts[lineId];
}

// A null or zero-sized out still returns true for a known code, so the call can serve as a plain
// test.
bool GetCodedMessage(uint32_t code, char* out, uint32_t size) {
    for (const SCodedMessage& entry : kCodedMessages) {
        if (entry.code == code) {
            if (out != nullptr && size > 0)
                orvik_plume::CopyShiftJisText(out, size, GetMessageText(entry.line));
            return true;
        }
    }
    return false;
}
