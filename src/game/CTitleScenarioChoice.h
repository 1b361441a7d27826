#pragma once
#include "app/ITitleScenarios.h"

class CGameDataServices;
class CRunningGame;
class CRunningGameSaveSide;
class IContentPresence;

// The title's scenario choice over the running game: the playable built-in scenarios and, with the game
// data services, the user scenario files after them; the chosen one loaded into the running game (a built-in
// one with the default battlefields, a user file through the running game's side of saves), and that game's
// rulers. The saved games are known from the game slots' headers. The new game is set up on the loaded
// scenario; the game level and the watch-battles flag are the option data's.
class CTitleScenarioChoice : public ITitleScenarios {
public:
    explicit CTitleScenarioChoice(CRunningGame& game, const IContentPresence* content = nullptr)
        : m_game(game), m_content(content) {}

    // The file jobs for the user scenario files and the game slots' headers; without them only the
    // built-in scenarios are listed and no saved game is known.
    void SetSaveData(CGameDataServices* data) { m_data = data; }
    // The running game's side of saves, which keeps a loaded user scenario's title picture; without it no
    // title picture is known.
    void SetSaveSide(const CRunningGameSaveSide* side) { m_side = side; }

    std::vector<STitleScenarioRow> ListScenarios() override;
    bool ChooseScenario(const STitleScenarioRow& row) override;
    std::string GetChosenName() override;
    std::vector<STitleRulerRow> ListRulers() override;
    int32_t GetMaxHumanRulers() override;
    bool HasSavedGame() override;

    bool BeginNewGame(const std::vector<uint8_t>& humanRulers) override;
    int32_t GetScenarioKind() override;
    const uint8_t* GetTitlePicture() override;
    std::string GetStory() override;
    int32_t GetTitleBgm() override;
    int32_t GetStartBgm() override;
    void ClearLoadedGameName() override;
    int32_t GetGameLevel() override;
    void SetGameLevel(int32_t level) override;
    bool GetWatchBattles() override;
    void SetWatchBattles(bool watch) override;

private:
    CRunningGame& m_game;
    const IContentPresence* m_content;
    CGameDataServices* m_data = nullptr;
    const CRunningGameSaveSide* m_side = nullptr;
    bool m_loaded = false;
    int32_t m_kind = 0;
};
