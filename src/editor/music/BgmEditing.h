#pragma once
#include "editor/scenario/CScenarioEditSession.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CBgmTitleTable;
namespace orvik_plume {
class CNListCtrl;
}

inline constexpr uint32_t BGM_SCENE_COUNT = 7;
inline constexpr uint32_t BGM_COUNTRY_COUNT = 41;
// A scene keeps one byte per music number: its title list offers no number above this.
inline constexpr uint32_t BGM_SCENE_MUSIC_MAX = 255;

enum EBgmMode : int32_t { BGM_MODE_FIRST = 0, BGM_MODE_SECOND = 1, BGM_MODE_SCENES = 2 };

// The music numbers the scene dialog finds when it opens (its cancel puts them back).
struct SBgmValues {
    uint16_t first[BGM_COUNTRY_COUNT] = {};
    uint16_t second[BGM_COUNTRY_COUNT] = {};
    uint16_t scenes[BGM_SCENE_COUNT] = {};
};
SBgmValues ReadScenarioBgm();
void WriteScenarioBgm(const SBgmValues& values);
// The values the scenario had when the editor loaded it, for every country and scene ("init").
void RestoreLoadedBgm(const CScenarioEditSession::SMusicValues& loaded);
// The same for one slot: a country's first or second music, or a scene.
void RestoreLoadedBgmSlot(const CScenarioEditSession::SMusicValues& loaded, EBgmMode mode, uint32_t index);
// The music of a slot in the scenario copy.
uint16_t GetSlotBgm(EBgmMode mode, uint32_t index);
// Stores a chosen music number into a slot; false, nothing stored, for a scene number above 255 (a scene
// keeps one byte and is never handed a cut number) or a slot out of range.
bool StoreSlotBgm(EBgmMode mode, uint32_t index, uint32_t music);

// The title list's keys: 0..65, then the present content's numbers up to 1,065, stopping at the first
// empty title; for a scene at most 255.
std::vector<uint32_t> ListBgmTitles(const CBgmTitleTable& titles, const std::function<bool(uint32_t)>& contentPresent,
                                    bool forScene);
// The scene names' message lines (0 for a number out of range, shown as "---").
uint32_t BgmSceneNameMessage(uint32_t scene);
// The chooser's help line for a scene (0 for a number out of range).
uint32_t BgmChooserHelpMessage(uint32_t scene);

// A preview needs sound effects and music on: the first preview turns both on in the option byte and
// remembers how the user had them; leaving the music editor gives the user his own setting back.
class CBgmPreviewOptions {
public:
    static constexpr uint8_t SE_ON = 0x01;
    static constexpr uint8_t BGM_ON = 0x02;

    void ForceOn(uint8_t& options);
    void Restore(uint8_t& options);
    bool Forced() const { return m_forced; }

private:
    bool m_forced = false;
    uint8_t m_saved = 0;
};

// Which preview plays: clicking the play mark of the row that already plays stops it, any other starts it.
class CBgmPreviewState {
public:
    // Returns the music to start, or -1 when the click stops the preview.
    int32_t Click(int32_t mode, int32_t row, uint32_t music);
    void Stop() { m_playing = false; }
    bool Playing() const { return m_playing; }

private:
    bool m_playing = false;
    int32_t m_mode = -1;
    int32_t m_row = -1;
    uint32_t m_music = 0xFFFF;
};

// A music list's header sort: a click on the column sorted last turns the order round, a click on another
// column sorts it forwards. Each row's key (its item data) gives the cell text the rows are ordered by,
// byte-wise, or as a number for a numbers column; rows of equal cells keep their order.
class CBgmListSort {
public:
    using CellText = std::function<std::string(uint32_t key, int32_t column)>;

    // Sorts the list for a click on the header of column and marks the header; false for a column out of
    // range (nothing changes).
    bool Click(orvik_plume::CNListCtrl& list, int32_t column, int32_t columns, const CellText& cell,
               int32_t numbersColumn = -1);

private:
    int32_t m_last = -1;
    bool m_reversed = false;
};
