/*
 * Reads, writes and restores the music numbers of the scenario being edited: two per country in
 * the record tables and one per scene in the copy's header. The other helpers serve the music
 * dialogs: they list selectable titles, find message lines, track the preview and sort lists by a
 * clicked header. Slot access checks its index, since a mode and an index together name a slot.
 */
#include "editor/music/BgmEditing.h"

#include "app/util/ListSortCompare.h"
#include "data/CBgmTitleTable.h"
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "orvik_plume/CNListCtrl.h"

#include <cstdlib>

// Takes a full snapshot that WriteScenarioBgm can put back. Scene bytes are widened to 16 bits
// here and narrowed again there, which loses nothing for values that came from this function.
SBgmValues ReadScenarioBgm() {
    SBgmValues v;
    const SGameRecordTables& tables = GetScenarioTables();
    for (uint32_t c = 0; c < BGM_COUNTRY_COUNT; ++c) {
        v.first[c] = tables.countries[c].bgm;
        v.second[c] = tables.countries[c].battleBgm;
    }
    for (uint32_t s = 0; s < BGM_SCENE_COUNT; ++s)
        v.scenes[s] = GetScenarioCopy().header.sceneMusic[s];
    return v;
}

void WriteScenarioBgm(const SBgmValues& v) {
    SGameRecordTables& tables = GetScenarioTables();
    for (uint32_t c = 0; c < BGM_COUNTRY_COUNT; ++c) {
        tables.countries[c].bgm = v.first[c];
        tables.countries[c].battleBgm = v.second[c];
    }
    for (uint32_t s = 0; s < BGM_SCENE_COUNT; ++s)
        GetScenarioCopy().header.sceneMusic[s] = static_cast<uint8_t>(v.scenes[s]);
}

void RestoreLoadedBgm(const CScenarioEditSession::SMusicValues& loaded) {
    for (uint32_t c = 0; c < BGM_COUNTRY_COUNT; ++c) {
        RestoreLoadedBgmSlot(loaded, BGM_MODE_FIRST, c);
        RestoreLoadedBgmSlot(loaded, BGM_MODE_SECOND, c);
    }
    for (uint32_t s = 0; s < BGM_SCENE_COUNT; ++s)
        RestoreLoadedBgmSlot(loaded, BGM_MODE_SCENES, s);
}

void RestoreLoadedBgmSlot(const CScenarioEditSession::SMusicValues& loaded, EBgmMode mode, uint32_t index) {
    if (mode == BGM_MODE_SCENES) {
        if (index < BGM_SCENE_COUNT)
            GetScenarioCopy().header.sceneMusic[index] = static_cast<uint8_t>(loaded.scenes[index]);
        return;
    }
    if (index < BGM_COUNTRY_COUNT) {
        // The mode is also the column in the loaded values, so BGM_MODE_FIRST and BGM_MODE_SECOND
        // must stay 0 and 1.
        SCountryData& country = GetScenarioTables().countries[index];
        (mode == BGM_MODE_FIRST ? country.bgm : country.battleBgm) = loaded.countries[index][mode];
    }
}

// An index out of range gives 0, which is also a music number that can be stored, so the result
// does not tell the two apart.
uint16_t GetSlotBgm(EBgmMode mode, uint32_t index) {
    if (mode == BGM_MODE_SCENES)
        return index < BGM_SCENE_COUNT ? GetScenarioCopy().header.sceneMusic[index] : 0;
    if (index >= BGM_COUNTRY_COUNT)
        return 0;
    const SCountryData& country = GetScenarioTables().countries[index];
    return mode == BGM_MODE_FIRST ? country.bgm : country.battleBgm;
}

bool StoreSlotBgm(EBgmMode mode, uint32_t index, uint32_t music) {
    if (music >= CBgmTitleTable::ROW_COUNT)
        return false;
    // A scene refuses 300, because the cast to a byte would store 44 instead.
    if (mode == BGM_MODE_SCENES) {
        if (index >= BGM_SCENE_COUNT || music > BGM_SCENE_MUSIC_MAX)
            return false;
        GetScenarioCopy().header.sceneMusic[index] = static_cast<uint8_t>(music);
        return true;
    }
    if (index >= BGM_COUNTRY_COUNT)
        return false;
    SCountryData& country = GetScenarioTables().countries[index];
    (mode == BGM_MODE_FIRST ? country.bgm : country.battleBgm) = static_cast<uint16_t>(music);
    return true;
}

std::vector<uint32_t> ListBgmTitles(const CBgmTitleTable& titles, const std::function<bool(uint32_t)>& contentPresent,
                                    bool forScene) {
    std::vector<uint32_t> keys;
    const uint32_t last = forScene ? BGM_SCENE_MUSIC_MAX : CBgmTitleTable::ROW_COUNT - 1;
    for (uint32_t k = 0; k <= last; ++k) {
        // Absent content is skipped, not taken as the end, so a present number after a gap is
        // still listed. With no callback only the built-in rows remain.
        if (k >= CBgmTitleTable::BUILTIN_ROWS && !(contentPresent && contentPresent(k)))
            continue;
        const char* title = titles.GetSubTitle(k);
        if (title == nullptr || title[0] == '\0')
            break;
        keys.push_back(k);
    }
    return keys;
}

uint32_t BgmSceneNameMessage(uint32_t scene) {
    // A table is needed because the lines are not in scene order: scene 2 uses 2141, and scene 3
    // goes on with 2136.
    static constexpr uint32_t kNames[BGM_SCENE_COUNT] = {2134, 2135, 2141, 2136, 2137, 2138, 2139};
    return scene < BGM_SCENE_COUNT ? kNames[scene] : 0;
}

uint32_t BgmChooserHelpMessage(uint32_t scene) {
    return scene < BGM_SCENE_COUNT ? 2126 + scene : 0;
}

void CBgmPreviewOptions::ForceOn(uint8_t& options) {
    // The user's bits are saved only on the first call; a second one would otherwise save the
    // forced bits as his setting.
    if (!m_forced) {
        m_saved = options & (SE_ON | BGM_ON);
        m_forced = true;
    }
    options |= SE_ON | BGM_ON;
}

void CBgmPreviewOptions::Restore(uint8_t& options) {
    if (!m_forced)
        return;
    // Only the two sound bits go back, and other bits changed meanwhile survive. Options 0x05 save
    // 0x01 and become 0x07 when forced; here 0x04 | 0x01 gives 0x05 again.
    options = static_cast<uint8_t>((options & ~(SE_ON | BGM_ON)) | m_saved);
    m_forced = false;
}

int32_t CBgmPreviewState::Click(int32_t mode, int32_t row, uint32_t music) {
    // The music must match too, so a row whose music has changed starts the new piece instead of
    // stopping.
    if (m_playing && mode == m_mode && row == m_row && music == m_music) {
        m_playing = false;
        return -1;
    }
    m_playing = true;
    m_mode = mode;
    m_row = row;
    m_music = music;
    return static_cast<int32_t>(music);
}

namespace {

// Lives on the stack of CBgmListSort::Click and reaches the comparison as an integer, so it is
// valid only while that call runs.
struct SBgmSortContext {
    const CBgmListSort::CellText* cell;
    int32_t column;
    bool numbers;
    bool reversed;
};

int CompareBgmRows(uint32_t first, uint32_t second, intptr_t context) {
    const auto& c = *reinterpret_cast<const SBgmSortContext*>(context);
    const std::string a = (*c.cell)(first, c.column);
    const std::string b = (*c.cell)(second, c.column);
    // As numbers 9 comes before 12, as text after it. A cell that does not start with a number
    // counts as 0.
    if (c.numbers)
        return CompareNumbersForSort(std::atoll(a.c_str()), std::atoll(b.c_str()), false, c.reversed);
    return CompareTextForSort(a.c_str(), b.c_str(), c.reversed);
}

}  // namespace

bool CBgmListSort::Click(orvik_plume::CNListCtrl& list, int32_t column, int32_t columns, const CellText& cell,
                         int32_t numbersColumn) {
    if (column < 0 || column >= columns)
        return false;
    // This must come before m_last is updated. Clicks on columns 0, 0, 1 give forwards, reversed,
    // forwards.
    m_reversed = column == m_last && !m_reversed;
    m_last = column;
    SBgmSortContext context{&cell, column, column == numbersColumn, m_reversed};
    list.SortItems(&CompareBgmRows, reinterpret_cast<intptr_t>(&context));
    list.SetSortMark(column, m_reversed);
    return true;
}
