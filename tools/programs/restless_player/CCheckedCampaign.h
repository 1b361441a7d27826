#pragma once
#include "game/ICampaignServices.h"

#include <atomic>
#include <mutex>
#include <string>

class CRunningGame;

// The campaign as the shell steps it, with the game's records checked on the main thread between turn phases
// (where no rule is half-way through changing them), every `every` steps. The first refusal is kept.
class CCheckedCampaign : public ICampaignServices {
public:
    CCheckedCampaign(ICampaignServices& campaign, CRunningGame& game, int every);

    bool AllocStateWorkBlock() override { return m_campaign.AllocStateWorkBlock(); }
    void FreeStateWorkBlock() override { m_campaign.FreeStateWorkBlock(); }
    bool StepTurnPhase() override;
    bool IsPlayerWandering() override { return m_campaign.IsPlayerWandering(); }
    bool IsAllComputerGame() override { return m_campaign.IsAllComputerGame(); }
    int32_t GetSceneBgm(int32_t entry) override { return m_campaign.GetSceneBgm(entry); }
    int32_t GetCurrentCountryBgm() override { return m_campaign.GetCurrentCountryBgm(); }
    void TakeRulesSettings(const SRulesSettings& settings) override { m_campaign.TakeRulesSettings(settings); }

    int Checks() const { return m_checks.load(); }
    std::string Refusal() const;
    // The records as the program left them, checked once the main thread is done: what the checks refuse,
    // empty when they pass. Left alone when no game ran on them (they are the zeroed tables of a program that
    // never set one up) or when the program was left in the middle of a step (its quit unwinds the step): a
    // battle's generals are off their states' lists until it ends, and a state may be left without governor.
    std::string CheckAsLeft() const;

private:
    void Check();

    ICampaignServices& m_campaign;
    CRunningGame& m_game;
    int m_every;
    int m_steps = 0;
    bool m_insideStep = false;
    std::atomic<int> m_checks{0};
    mutable std::mutex m_lock;
    std::string m_refusal;
};
