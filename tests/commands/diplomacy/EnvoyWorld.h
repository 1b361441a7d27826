#pragma once
// The demo world as a running game for the envoy flows, with the strategist's question and the ride
// scripted: the question answers as told, the ride records what was sent and ends as told.
#include "commands/envoy/EnvoyFlow.h"
#include "commands/info/DemoGame.h"
#include "game/CRecordingPresenter.h"
#include "game/GameDataOps.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace envoytest {

class ScriptedQuestion : public commands::IAdviceQuestion {
public:
    bool Ask(const SGeneralData&, const char*, const char*, bool favourable) override {
        ++asked;
        lastFavourable = favourable;
        return answer;
    }
    bool answer = true;
    int asked = 0;
    bool lastFavourable = false;
};

// What the envoy carried when he set out.
struct SSent {
    uint8_t kind = 0;
    uint8_t answer = 0;  // the pre-rolled answer
    SCountryData* target = nullptr;
    SInfluenceData* third = nullptr;
    SCountryData* jointTarget = nullptr;
    int32_t gold = 0;
    uint8_t bribe = 0;
};

class EnvoyWorld {
public:
    EnvoyWorld() {
        game = infotest::MakeDemoGame();
        if (game == nullptr)
            return;
        SRulesPorts rules;
        rules.presenter = &presenter;
        game->SetPorts(rules);
        game->SeedRulesRandom(12345);
        ports.question = &question;
        ports.send = [this](CRunningGame& g) {
            SEnvoyMission& m = g.mission;
            sent.push_back({m.kind, m.answer, m.targetCountry, m.thirdInfluence, m.jointTargetCountry, m.gold,
                            m.bribeKind});
            m.result = result;
            if (!answers.empty()) {
                m.answer = answers.front();
                answers.erase(answers.begin());
            } else if (forcedAnswer) {
                m.answer = *forcedAnswer;
            }
        };
    }
    bool Ready() const { return game != nullptr; }

    SGeneralData* Ruler() { return game->Influence(0)->ruler; }
    // A general of the home country who is no ruler.
    SGeneralData* Officer() { return game->General(2); }
    SInfluenceData* Other() { return game->Influence(1); }
    SCountryData& Home() { return *game->Country(0); }
    static std::string NameOf(const SGeneralData* g) {
        return std::string(g->name, strnlen(g->name, sizeof(g->name)));
    }
    // The success the flow's roll gives: the chance is worked out as the flow does (some formulas draw
    // too), the roll is the next draw after it; the generator is left as it was.
    bool ExpectedRoll(const std::function<int32_t()>& chance) {
        const CRandom15 saved = game->rulesRandom;
        const int32_t p = chance();
        CRandom15 probe = game->rulesRandom;
        game->rulesRandom = saved;
        return static_cast<int32_t>(probe.Next() % 100) < std::clamp(p, 0, 255);
    }
    std::vector<std::string> Events(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& e : presenter.events)
            if (e.rfind(prefix, 0) == 0)
                out.push_back(e);
        return out;
    }

    infotest::ScopedGameHeap heap;
    CRecordingPresenter presenter;
    std::unique_ptr<CRunningGame> game;
    ScriptedQuestion question;
    commands::SEnvoyPorts ports;
    std::vector<SSent> sent;
    uint8_t result = ENVOY_PASSED;
    std::optional<uint8_t> forcedAnswer;
    std::vector<uint8_t> answers;  // one per ride, before forcedAnswer
};

}  // namespace envoytest
