#include "editor/lists/InfluencePickerRows.h"

#include "data/GameTables.h"

#include <cstring>

std::vector<uint8_t> InfluencePickerRows(const SGameRecordTables& tables) {
    std::vector<uint8_t> rows;
    for (uint32_t i = 0; i < INFLUENCE_COUNT; ++i)
        if (tables.influences[i].ruler != nullptr && tables.influences[i].colour != 255)
            rows.push_back(static_cast<uint8_t>(i));
    return rows;
}

std::array<std::string, 8> InfluencePickerCells(const SGameRecordTables& tables, uint8_t influence,
                                                const std::string& none, const std::string& yes,
                                                const std::string& no) {
    std::array<std::string, 8> cells;
    if (influence >= INFLUENCE_COUNT)
        return cells;
    const SInfluenceData& record = tables.influences[influence];
    const auto nameOf = [&](const SGeneralData* general) {
        return general != nullptr && general->name[0] != '\0' ? std::string(general->name, strnlen(general->name, sizeof(general->name)))
                                                              : none;
    };
    cells[0] = std::to_string(influence + 1);
    cells[1] = std::to_string(record.colour);
    cells[2] = nameOf(record.ruler);
    cells[3] = nameOf(record.strategist);
    cells[4] = std::to_string(record.trust);
    cells[5] = record.influenceByte1 == 1 ? yes : no;
    cells[6] = record.influenceByte2 == 1 ? yes : no;
    // The main enemy names an influence; 255 and 41 name none.
    cells[7] = record.mainEnemy < INFLUENCE_COUNT ? nameOf(tables.influences[record.mainEnemy].ruler) : none;
    return cells;
}
