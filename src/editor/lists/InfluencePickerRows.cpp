/*
 * Builds, fills and sorts the rows of a list of influences straight from the scenario's record
 * tables, keeping no state. InfluencePickerRows gives the influence indices to list, and those
 * indices are what the cell and compare functions take. Cells and sorting read the same fields
 * under the same column numbers, so a changed column has to be changed in both.
 */
#include "editor/lists/InfluencePickerRows.h"

#include "data/GameTables.h"

#include <cstring>

std::vector<uint8_t> InfluencePickerRows(const SGameRecordTables& tables) {
    std::vector<uint8_t> rows;
    // An influence needs both a ruler and a colour other than 255. The narrowing to a byte holds
    // as long as INFLUENCE_COUNT is at most 256.
    for (uint32_t i = 0; i < INFLUENCE_COUNT; ++i)
        if (tables.influences[i].ruler != nullptr && tables.influences[i].colour != 255)
            rows.push_back(static_cast<uint8_t>(i));
    return rows;
}

std::array<std::string, 8> InfluencePickerCells(const SGameRecordTables& tables, uint8_t influence,
                                                const std::string& none, const std::string& yes,
                                                const std::string& no) {
    std::array<std::string, 8> cells;
    // An index out of range gives eight empty strings, not the none text.
    if (influence >= INFLUENCE_COUNT)
        return cells;
    const SInfluenceData& record = tables.influences[influence];
    const auto nameOf = [&](const SGeneralData* general) {
        // strnlen bounds the read, so a name that fills its whole array without a terminator is
        // still copied correctly.
        return general != nullptr && general->name[0] != '\0' ? std::string(general->name, strnlen(general->name, sizeof(general->name)))
                                                              : none;
    };
    // Indices start at 0 and shown numbers at 1, so influence 0 reads "1".
    cells[0] = std::to_string(influence + 1);
    cells[1] = std::to_string(record.colour);
    cells[2] = nameOf(record.ruler);
    cells[3] = nameOf(record.strategist);
    cells[4] = std::to_string(record.trust);
    // Only the value 1 counts as yes; any other non-zero value reads as no, and the comparison
    // below treats it alike.
    cells[5] = record.influenceByte1 == 1 ? yes : no;
    cells[6] = record.influenceByte2 == 1 ? yes : no;
    // The main enemy names an influence; 255 and 41 name none.
    cells[7] = record.mainEnemy < INFLUENCE_COUNT ? nameOf(tables.influences[record.mainEnemy].ruler) : none;
    return cells;
}

int CompareInfluencePickerRows(const SGameRecordTables& tables, uint8_t a, uint8_t b, int32_t rowA, int32_t rowB,
                               int32_t column, bool descending) {
    if (a >= INFLUENCE_COUNT || b >= INFLUENCE_COUNT)
        return 0;
    const SInfluenceData& fa = tables.influences[a];
    const SInfluenceData& fb = tables.influences[b];
    const auto numbers = [](int64_t x, int64_t y) { return x < y ? -1 : (x > y ? 1 : 0); };
    const auto names = [](const SGeneralData* x, const SGeneralData* y) {
        const bool hasX = x != nullptr && x->name[0] != '\0';
        const bool hasY = y != nullptr && y->name[0] != '\0';
        // Two rows without a name tie, otherwise the named one comes first. A null general and an
        // empty name count the same.
        if (!hasX || !hasY)
            return hasX == hasY ? 0 : (hasX ? -1 : 1);
        const int c = std::strncmp(x->name, y->name, sizeof x->name);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    };
    // A main enemy out of range becomes null, which sorts as a row without a name.
    const auto enemyRuler = [&](const SInfluenceData& f) -> const SGeneralData* {
        return f.mainEnemy < INFLUENCE_COUNT ? tables.influences[f.mainEnemy].ruler : nullptr;
    };
    int result = 0;
    switch (column) {
    case 1: result = numbers(fa.colour, fb.colour); break;
    case 2: result = names(fa.ruler, fb.ruler); break;
    case 3: result = names(fa.strategist, fb.strategist); break;
    case 4: result = numbers(fa.trust, fb.trust); break;
    // In ascending order rows without the mark come first, as false compares below true.
    case 5: result = numbers(fa.influenceByte1 == 1, fb.influenceByte1 == 1); break;
    case 6: result = numbers(fa.influenceByte2 == 1, fb.influenceByte2 == 1); break;
    case 7: result = names(enemyRuler(fa), enemyRuler(fb)); break;
    // Column 0 and the check header both sort by the row numbers passed in.
    default: result = numbers(rowA, rowB); break;
    }
    // The result is -1, 0 or 1, so it can be negated without overflow. Descending order therefore
    // also puts rows without a name first.
    return descending ? -result : result;
}
