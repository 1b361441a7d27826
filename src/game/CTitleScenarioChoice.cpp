#include "game/CTitleScenarioChoice.h"

#include "data/BattleFieldSets.h"
#include "data/CGameDataServices.h"
#include "data/ScenarioList.h"
#include "data/SOptionData.h"
#include "data/ScenarioResources.h"
#include "game/CRunningGame.h"
#include "game/CRunningGameSaveSide.h"
#include "game/GameDataOps.h"
#include "game/NewGameSetup.h"
#include "game/WorkingLists.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kTitleKindUserScenario = 1;
constexpr int32_t kTitleKindContentScenario = 2;
constexpr int32_t kTitleFirstContentScenario = 128;
// The scene music the title display plays: the scenario's first.
constexpr uint32_t kTitleDisplayMusicEntry = 0;

}  // namespace

std::vector<STitleScenarioRow> CTitleScenarioChoice::ListScenarios() {
    std::vector<SScenarioListEntry> entries;
    // Without the file jobs, or when listing the user files fails, the built-in scenarios alone.
    if (m_data == nullptr || !m_data->LoadScenarioList(entries, m_content)) {
        entries.assign(CountPlayableScenarios(m_content), SScenarioListEntry{});
        BuildBuiltinScenarioList(entries, static_cast<uint32_t>(entries.size()), m_content);
    }
    std::vector<STitleScenarioRow> rows;
    for (const SScenarioListEntry& entry : entries) {
        const size_t fileNameLength = strnlen(entry.fileName, sizeof(entry.fileName));
        if (entry.builtInIndex < 0 && fileNameLength == 0)
            continue;  // a built-in scenario that could not be read
        STitleScenarioRow row;
        row.listIndex = entry.builtInIndex;  // -1 for a user file
        row.startYear = entry.firstYear;
        row.name.assign(entry.name, strnlen(entry.name, sizeof(entry.name)));
        row.fileName.assign(entry.fileName, fileNameLength);
        std::copy(std::begin(entry.countries), std::end(entry.countries), row.owners);
        rows.push_back(std::move(row));
    }
    return rows;
}

bool CTitleScenarioChoice::ChooseScenario(const STitleScenarioRow& row) {
    m_kind = 0;
    if (!row.fileName.empty()) {
        // A user file goes through the running game's side of saves, which takes it for a new game.
        m_loaded = m_data != nullptr && m_data->LoadUserScenario(row.fileName);
        if (m_loaded)
            PrepareScenarioForNewGame(m_game);
        m_kind = m_loaded ? kTitleKindUserScenario : 0;
        return m_loaded;
    }
    if (row.listIndex < 0 || row.listIndex > 255)
        return false;
    // Scenarios from the 128th on come with installed content.
    m_kind = row.listIndex >= kTitleFirstContentScenario ? kTitleKindContentScenario : 0;
    m_loaded = LoadBuiltInScenarioForNewGame(m_game, static_cast<uint32_t>(row.listIndex),
                                             GetBattleFieldOfSet(GetDefaultBattleFields(), 0));
    return m_loaded;
}

std::string CTitleScenarioChoice::GetChosenName() {
    if (!m_loaded)
        return {};
    return std::string(m_game.header.name, strnlen(m_game.header.name, sizeof(m_game.header.name)));
}

std::vector<STitleRulerRow> CTitleScenarioChoice::ListRulers() {
    std::vector<STitleRulerRow> rows;
    if (!m_loaded)
        return rows;
    const int count = CollectInfluences(m_game, true, false);
    for (int i = 0; i < count; ++i) {
        const SInfluenceData* influence = m_game.lists.influences[i];
        if (influence == nullptr || influence->ruler == nullptr)
            continue;
        const SGeneralData* ruler = influence->ruler;
        STitleRulerRow row;
        row.influence = m_game.IndexOf(influence);
        row.colour = influence->colour;
        row.name.assign(ruler->name, strnlen(ruler->name, sizeof(ruler->name)));
        row.reading.assign(ruler->reading, strnlen(ruler->reading, sizeof(ruler->reading)));
        if (influence->firstCountry != nullptr)
            row.country.assign(influence->firstCountry->name,
                               strnlen(influence->firstCountry->name, sizeof(influence->firstCountry->name)));
        if (ruler->birthYear != 0)
            row.age = std::clamp(static_cast<int32_t>(m_game.calendar.year) - ruler->birthYear + 1, 0, 99);
        row.generals = CountInfluenceGenerals(influence);
        row.countries = CountCountriesOfInfluence(influence);
        const uint16_t general = m_game.IndexOf(ruler);
        row.general = general == NO_GENERAL ? -1 : general;
        row.face = ruler->faceId;
        rows.push_back(std::move(row));
    }
    return rows;
}

int32_t CTitleScenarioChoice::GetMaxHumanRulers() {
    return m_loaded ? static_cast<int32_t>(ListRulers().size()) : 0;
}

bool CTitleScenarioChoice::HasSavedGame() {
    std::vector<SSaveSlotHeader> headers;
    if (m_data == nullptr || !m_data->ReadSlotHeaders(headers))
        return false;
    // A slot holds a saved game when its header carries a comment.
    return std::any_of(headers.begin(), headers.end(),
                       [](const SSaveSlotHeader& header) { return header.comment[0] != 0; });
}

bool CTitleScenarioChoice::BeginNewGame(const std::vector<uint8_t>& humanRulers) {
    if (!m_loaded)
        return false;
    // The title's choice counts influences from 1; the set-up takes the influence numbers.
    std::vector<uint8_t> influences;
    for (uint8_t chosen : humanRulers)
        if (chosen != 0)
            influences.push_back(static_cast<uint8_t>(chosen - 1));
    // The level and the watch flag chosen at the confirmation are the option data's; the rules read them
    // from the running game's options.
    const SOptionData& options = GetOptionData();
    if (options.GetGameLevel() >= 1 && options.GetGameLevel() <= 3)
        m_game.options.level = options.GetGameLevel();
    m_game.options.options = static_cast<uint8_t>(options.GetWatchBattles()
                                                      ? m_game.options.options | OPTION_WATCH_BATTLES
                                                      : m_game.options.options & ~OPTION_WATCH_BATTLES);
    SeedNewGameFromClock(m_game);
    ConfirmNewGame(m_game, influences);
    return true;
}

int32_t CTitleScenarioChoice::GetScenarioKind() { return m_loaded ? m_kind : 0; }

const uint8_t* CTitleScenarioChoice::GetTitlePicture() {
    // Only a user scenario carries a title picture, kept by the side of saves that loaded it.
    if (!m_loaded || m_kind != kTitleKindUserScenario || m_side == nullptr || m_side->GetTitleFlag() == 0 ||
        m_side->GetTitlePicture().size() != TITLE_PICTURE_BYTES)
        return nullptr;
    return m_side->GetTitlePicture().data();
}

std::string CTitleScenarioChoice::GetStory() {
    if (!m_loaded)
        return {};
    return std::string(m_game.header.story, strnlen(m_game.header.story, sizeof(m_game.header.story)));
}

int32_t CTitleScenarioChoice::GetTitleBgm() {
    return m_loaded ? m_game.header.sceneMusic[kTitleDisplayMusicEntry] : 0;
}

int32_t CTitleScenarioChoice::GetStartBgm() {
    // The music the campaign's first turn plays until a country's turn chooses its own: the first country's.
    const SCountryData* first = m_loaded ? m_game.Country(0) : nullptr;
    return first != nullptr ? first->bgm : 0;
}

void CTitleScenarioChoice::ClearLoadedGameName() {
    if (m_data != nullptr && m_data->GetSaveDataManager() != nullptr)
        m_data->GetSaveDataManager()->SetLoadedGameName("");
}

int32_t CTitleScenarioChoice::GetGameLevel() { return GetOptionData().GetGameLevel(); }

void CTitleScenarioChoice::SetGameLevel(int32_t level) {
    if (level >= 1 && level <= 3)
        GetOptionData().SetGameLevel(static_cast<uint8_t>(level));
}

bool CTitleScenarioChoice::GetWatchBattles() { return GetOptionData().GetWatchBattles(); }

void CTitleScenarioChoice::SetWatchBattles(bool watch) { GetOptionData().SetWatchBattles(watch); }
