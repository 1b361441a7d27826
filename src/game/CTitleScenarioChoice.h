#pragma once
#include "app/ITitleScenarios.h"

class CGameDataServices;
class CRunningGame;
class IContentPresence;

// The title's scenario choice over the running game: the playable built-in scenarios and, with the game
// data services, the user scenario files after them; the chosen one loaded into the running game (a built-in
// one with the default battlefields, a user file through the running game's side of saves), and that game's
// rulers. The saved games are known from the game slots' headers.
class CTitleScenarioChoice : public ITitleScenarios {
public:
    explicit CTitleScenarioChoice(CRunningGame& game, const IContentPresence* content = nullptr)
        : m_game(game), m_content(content) {}

    // The file jobs for the user scenario files and the game slots' headers; without them only the
    // built-in scenarios are listed and no saved game is known.
    void SetSaveData(CGameDataServices* data) { m_data = data; }

    std::vector<STitleScenarioRow> ListScenarios() override;
    bool ChooseScenario(const STitleScenarioRow& row) override;
    std::string GetChosenName() override;
    std::vector<STitleRulerRow> ListRulers() override;
    int32_t GetMaxHumanRulers() override;
    bool HasSavedGame() override;

private:
    CRunningGame& m_game;
    const IContentPresence* m_content;
    CGameDataServices* m_data = nullptr;
    bool m_loaded = false;
};
