#pragma once
#include "app/ITitleScenarios.h"

class CRunningGame;
class IContentPresence;

// The title's scenario choice over the running game: the playable built-in scenarios, the chosen one
// loaded into the running game with the default battlefields, and that game's rulers.
class CTitleScenarioChoice : public ITitleScenarios {
public:
    explicit CTitleScenarioChoice(CRunningGame& game, const IContentPresence* content = nullptr)
        : m_game(game), m_content(content) {}

    std::vector<STitleScenarioRow> ListScenarios() override;
    bool ChooseScenario(const STitleScenarioRow& row) override;
    std::string GetChosenName() override;
    std::vector<STitleRulerRow> ListRulers() override;
    int32_t GetMaxHumanRulers() override;
    bool HasSavedGame() override;

private:
    CRunningGame& m_game;
    const IContentPresence* m_content;
    bool m_loaded = false;
};
