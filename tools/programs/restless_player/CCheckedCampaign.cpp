/*
 * Passes each turn phase to the wrapped campaign and, after every m_every-th successful step,
 * checks the game's tables, keeping the first refusal with its game date under the lock that
 * Refusal also takes.
 */
#include "CCheckedCampaign.h"

#include "RestlessRecordChecks.h"

#include "game/CRunningGame.h"

#include <algorithm>

// Kept at 1 or more, because StepTurnPhase takes a remainder by it.
CCheckedCampaign::CCheckedCampaign(ICampaignServices& campaign, CRunningGame& game, int every)
    : m_campaign(campaign), m_game(game), m_every(std::max(every, 1)) {}

bool CCheckedCampaign::StepTurnPhase() {
    // Cleared only when the step returns: a quit or a return to the title unwinds it and leaves it set.
    m_insideStep = true;
    const bool stepped = m_campaign.StepTurnPhase();
    m_insideStep = false;
    if (stepped && ++m_steps % m_every == 0)
        Check();
    return stepped;
}

std::string CCheckedCampaign::Refusal() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_refusal;
}

std::string CCheckedCampaign::CheckAsLeft() const {
    if (m_checks.load() == 0 || m_insideStep)
        return {};
    return CheckRunningRecords(m_game.Tables());
}

void CCheckedCampaign::Check() {
    m_checks.fetch_add(1);
    std::string refusal = CheckRunningRecords(m_game.Tables());
    if (refusal.empty())
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    // Later refusals are dropped. The calendar's month counts from 0, hence the + 1.
    if (m_refusal.empty())
        m_refusal = refusal + " (year " + std::to_string(m_game.calendar.year) + ", month " +
                    std::to_string(m_game.calendar.month + 1) + ")";
}
