/*
 * Wins generals for the current country, either by recruiting a chosen one or by searching for a
 * hidden one. OnRecruitCommand settles the target and the way through dialogs, OnRecruit settles
 * the envoy, and RunRecruitMission rolls, takes payment and then acts at once or sends a mission.
 * OnSearch and RunSearchBy split the search alike, into dialogs and rules. In both, the roll comes
 * before the strategist is asked, because his question is given the rolled outcome. The rules part
 * fills game.mission and game.envoyReport, which later steps read, so the order of those
 * assignments matters.
 */
#include "commands/envoy/RecruitCommands.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/advice/CScreenAdviceQuestion.h"
#include "commands/envoy/CEnvoyAdviceQuestion.h"
#include "commands/kit/CCommandScope.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/CommandText.h"
#include "commands/kit/Refusals.h"
#include "commands/pickers/CCountryChoiceDialog.h"
#include "commands/pickers/CGeneralChoiceDialog.h"
#include "commands/view/CDlgMainSubCommand.h"
#include "commands/view/CommandIds.h"
#include "commands/lists/ListColumns.h"
#include "game/CRunningGame.h"
#include "game/CappedArithmetic.h"
#include "game/CommandAvailability.h"
#include "game/CountryTurn.h"
#include "game/EnvoyMission.h"
#include "game/GameDataOps.h"
#include "game/MessageOutput.h"
#include "game/Recruitment.h"
#include "game/RuleFormulas.h"
#include "game/RulesRandom.h"
#include "game/StatusPanels.h"

#include <array>

namespace commands {

namespace {

constexpr uint32_t kNoRecruitLine = 1555;
constexpr uint32_t kNoFreeGeneralHereLine = 666;
constexpr uint32_t kRecruitCountryLine = 1804;
constexpr uint32_t kRecruitGeneralLine = 1805;
constexpr uint32_t kRecruitAskLine = 1806;
constexpr uint32_t kSearchGeneralLine = 1809;
constexpr int32_t kRecruitCountryMode = 16;
constexpr int32_t kRecruitBackId = 101;
constexpr int32_t kRecruitAskPlacement = 15;
// One figure serves as the least gold that enables the way, the amount paid, the amount carried by
// the mission and the refund, so a change here keeps all four in step.
constexpr int32_t kRecruitGoldCost = 100;

constexpr std::array kRecruitYes{Line(668), Name(EPieceKind::TargetGeneral), LineBy(669, 670)};
constexpr std::array kRecruitNo{Name(EPieceKind::TargetGeneral), LineBy(671, 672)};
// Names nobody, since RunSearchBy composes this report with an empty target.
constexpr std::array kSearchNo{LineBy(693, 694)};
constexpr std::array kSearchYes{Name(EPieceKind::TargetGeneral), LineBy(691, 692)};

// The way's cost is paid as the envoy sets out.
void PayRecruitWay(SCountryData* country, uint8_t way) {
    // Letter and visit match neither test below and so cost nothing.
    if (country == nullptr)
        return;
    // The test for a horse in stock keeps the count from dropping below zero.
    if (way == BRIBE_HORSE && country->horses > 0)
        --country->horses;
    if (way == BRIBE_GOLD)
        country->gold = SubWordFloor(country->gold, kRecruitGoldCost);
}

// Undoes PayRecruitWay, with caps so that a full store cannot overflow: 65,500 gold plus 100 ends
// at 65,535, and 255 horses stay 255.
void RefundRecruitWay(SCountryData* country, uint8_t way) {
    if (country == nullptr)
        return;
    if (way == BRIBE_HORSE)
        country->horses = AddByteCapped(country->horses, 1, 255);
    if (way == BRIBE_GOLD)
        country->gold = AddWordCapped(country->gold, kRecruitGoldCost, 0xFFFF);
}

// Tells the way menu which entries can be chosen, and has to agree with what PayRecruitWay takes.
// With 99 gold the gold way is off, with 100 it is on.
bool RecruitWayEnabled(CRunningGame& game, int32_t id) {
    const SCountryData* country = game.turn.currentCountry;
    const SInfluenceData* influence = game.turn.currentInfluence;
    switch (id) {
    case ID_CMD_RECRUIT_BY_GOLD: return country != nullptr && country->gold >= kRecruitGoldCost;
    case ID_CMD_RECRUIT_BY_HORSE: return country != nullptr && country->horses > 0;
    case ID_CMD_RECRUIT_BY_VISIT:
        // A visit is made by the ruler in person, so he must govern the current country himself
        // and still be available. OnRecruit then takes the governor as envoy without asking.
        return country != nullptr && influence != nullptr && country->governor == influence->ruler &&
               IsGeneralAvailable(country->governor);
    // The letter lands here: it has no cost to check.
    default: return true;
    }
}

// The recruit's general list: Cancel goes back to the country list.
SGeneralChoiceSpec RecruitGeneralSpec(SCountryData* country, uint32_t filter) {
    SGeneralChoiceSpec spec;
    spec.messageLine = kRecruitGeneralLine;
    spec.country = country;
    spec.filter = filter;
    // The id and the BackFlag kind belong together: they let OnRecruitCommand tell, through
    // WentBack, a step back to the country list from leaving the command.
    spec.cancelId = kRecruitBackId;
    spec.cancel = ECancelKind::BackFlag;
    return spec;
}

void RestoreMenu(CScreenManager& screens) { ShowMainCommandPanels(screens, true); }

// After the mission: 1, or the refusal when the turn must end now.
int32_t FinishRecruit(CRunningGame& game, CScreenManager& screens) {
    // The menu returns before the turn check, so it is there for both results. A -1 from here does
    // not undo anything: the mission has already run.
    RestoreMenu(screens);
    if (ShouldEndCountryTurn(game)) {
        ShowNotice(game, GetMessageText(kNoRecruitLine));
        return -1;
    }
    RefreshCountryPanels(game, game.turn.currentCountry);
    return 1;
}

}  // namespace

uint8_t RecruitWayOf(int32_t commandId) {
    switch (commandId) {
    case ID_CMD_RECRUIT_BY_GOLD: return BRIBE_GOLD;
    case ID_CMD_RECRUIT_BY_HORSE: return BRIBE_HORSE;
    case ID_CMD_RECRUIT_BY_LETTER: return BRIBE_LETTER;
    case ID_CMD_RECRUIT_BY_VISIT: return BRIBE_NONE_RULER;
    // 255 means no way. OnRecruitCommand relies on it to notice that the way menu was left without
    // a choice.
    default: return 255;
    }
}

// Source decides the path: the current country itself means a free general won over on the spot,
// and every other country means a mission, even one under the same ruler. The result's success
// keeps the roll, so it can be true although the envoy never got through; read it together with
// the outcome.
SRecruitResult RunRecruitMission(CRunningGame& game, SCountryData* source, SGeneralData* target, uint8_t way,
                                 SGeneralData* envoy, const SEnvoyPorts& ports) {
    SRecruitResult result;
    SEnvoyMission& mission = game.mission;
    mission.targetGeneral = target;
    // Ways above BRIBE_LETTER are stored as 255, while the chance formulas below still get the way
    // as it was passed.
    mission.bribeKind = way <= BRIBE_LETTER ? way : 255;
    mission.envoy = envoy;
    // Nothing has been rolled, paid or marked yet, so the default outcome NoEnvoy is returned.
    if (envoy == nullptr || target == nullptr || source == nullptr)
        return result;
    SCountryData* here = game.turn.currentCountry;
    const bool freeHere = source == here;
    const int32_t chance = freeHere ? CalcPersuadeFreeChance(game, target, envoy, way)
                                    : CalcRecruitChance(game, target, envoy, way);
    // Rolled once and kept: the advice, the mission's answer and the final report all use this
    // same value. A second roll later could contradict the strategist.
    const bool success = RollPercent(game, chance);
    result.success = success;
    // A No stops the mission before payment, yet the envoy has still used his action.
    if (AskEnvoyAdvice(game, success, {665, 664, 41}, ports.question) == EAdviceAnswer::No) {
        MarkGeneralActed(envoy);
        result.outcome = EEnvoyOutcome::Declined;
        return result;
    }
    ResetConsoleCursor(game);
    MarkGeneralActed(envoy);
    MarkGameModified(game);
    // The current country pays, not the country of the target. Payment comes before the send, so
    // the refund further down has something to give back.
    PayRecruitWay(here, way);
    mission.gold = way == BRIBE_GOLD ? kRecruitGoldCost : 0;
    mission.rice = 0;
    SEnvoyTarget reportTarget;
    reportTarget.general = target;
    reportTarget.country = source;
    if (freeHere) {
        if (success)
            RecruitGeneral(game, here, target, envoy);
        // Nobody rides out on this path, so no mission result is left pending.
        game.envoyReport.pendingKind = 0;
        if (ports.question != nullptr)
            ports.question->Dismiss();
    } else {
        mission.kind = ENVOY_RECRUIT;
        mission.targetCountry = source;
        // The answer is coded the other way round from success: 0 is yes, 1 is no.
        mission.answer = success ? 0 : 1;
        // Set before the send, because the send may change it and the refund test reads it
        // afterwards. Set later, it would wipe out a turned-back or escaped envoy.
        mission.result = ENVOY_PASSED;
        // A caller can supply its own send; without one the game's standard mission runs.
        if (ports.send)
            ports.send(game);
        else
            SendEnvoyMission(game);
        // Only these two results bring the payment back. With any other the horse or the gold
        // stays spent.
        if (mission.result == ENVOY_TURNED_BACK || mission.result == ENVOY_ESCAPED)
            RefundRecruitWay(here, way);
        if (ports.screens != nullptr) {
            ports.screens->ShowLayout(LAYOUT_MAINCOMMAND_NEW, false, false);
            ports.screens->ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
        }
        if (ports.question != nullptr)
            ports.question->Dismiss();
        // The reporter has to be known before the pending result is reported. When that call
        // returns true the matter is already told, so the function leaves without composing a
        // second report, and result.report stays empty.
        game.envoyReport.reporter = envoy;
        if (ReportPendingMissionResult(game)) {
            result.outcome = EEnvoyOutcome::ReportedByRide;
            return result;
        }
    }
    // From here the report follows the roll alone, for the free general and for a mission with
    // nothing pending.
    const bool envoyIsRuler = IsRuler(game, envoy);
    if (success) {
        result.report = ComposeReport(game, kRecruitYes, reportTarget, envoyIsRuler);
        TellEnvoyReport(game, result.report, envoy, kSeSuccess);
    } else {
        result.report = ComposeReport(game, kRecruitNo, reportTarget, envoyIsRuler);
        TellEnvoyReport(game, result.report, envoy, kSeFailure);
    }
    result.outcome = EEnvoyOutcome::Reported;
    return result;
}

// Every refusal comes before the roll, so a -1 from this function's own checks has cost nothing.
// The -1 that FinishRecruit returns comes after a finished mission.
int32_t OnRecruit(CRunningGame& game, CScreenManager& screens, const SRecruitTarget& target, int32_t wayId) {
    const uint8_t way = RecruitWayOf(wayId);
    if (target.source == nullptr || target.general == nullptr || way == 255) {
        ShowNotice(game, GetMessageText(kNoRecruitLine));
        return -1;
    }
    game.Presenter().PlaySe(kSeCommandOpen);
    // Ports holds only a pointer to the question, so it must live until the mission has returned.
    CEnvoyAdviceQuestion question(game);
    SEnvoyPorts ports;
    ports.question = &question;
    ports.screens = &screens;
    if (way == BRIBE_NONE_RULER) {
        SGeneralData* governor = game.turn.currentCountry != nullptr ? game.turn.currentCountry->governor : nullptr;
        // Checks only that the governor can go; that he is the ruler was settled by
        // RecruitWayEnabled when the menu offered the visit.
        if (governor == nullptr || !IsGeneralAvailable(governor)) {
            ShowNotice(game, GetMessageText(kNoRecruitLine));
            return -1;
        }
        HideMainCommandPanels(screens, true);
        RunRecruitMission(game, target.source, target.general, way, governor, ports);
        game.relatedCountry = nullptr;
        return FinishRecruit(game, screens);
    }
    HideMainCommandPanels(screens, true);
    SGeneralChoiceSpec spec;
    spec.messageLine = kEnvoyChoiceLine;
    spec.country = game.turn.currentCountry;
    spec.filter = 0x61;
    spec.highlight = {GCOL_CHARM};
    // Stays null on Cancel and on OK without a choice, and both lead back to the menu with nothing
    // rolled or paid. The inner block destroys the dialog before the mission starts.
    SGeneralData* envoy = nullptr;
    {
        CGeneralChoiceDialog dialog(game, std::move(spec));
        if (dialog.DoModal() == orvik_plume::IDOK)
            envoy = dialog.GetChosen();
    }
    if (envoy == nullptr) {
        RestoreMenu(screens);
        return 1;
    }
    RunRecruitMission(game, target.source, target.general, way, envoy, ports);
    game.relatedCountry = nullptr;
    return FinishRecruit(game, screens);
}

// Leads from the menu entry to OnRecruit. A governor who is not the ruler skips the country list
// and picks among the free generals at home; otherwise the loop runs until a general is chosen or
// the player leaves.
void OnRecruitCommand(CRunningGame& game, CScreenManager& screens, bool personnelMenuOpen) {
    SCountryData* here = game.turn.currentCountry;
    // A governor recruits only among his own country's free generals; the ruler may look abroad.
    const bool governed = here != nullptr && !IsRuler(game, here->governor);
    // The checks lean on governed: it is true only when there is a current country, so the second
    // one may use that country without a test of its own.
    if (!RunChecks(game, {{[&] { return AnyGeneralAvailable(game); }, SRefusal::Coded(kRefuseNoAvailableGeneral)},
                          {[&] { return !governed || CountGeneralsInList(here->freeGenerals) > 0; },
                           SRefusal::Message(kNoFreeGeneralHereLine)},
                          {[&] { return governed || AnyRecruitTarget(game); }, SRefusal::Message(kNoRecruitLine)}}))
        return;
    game.Presenter().PlaySe(kSeCommandOpen);
    SRecruitTarget target;
    {
        // Covers the target dialogs and the question, and ends before the way menu opens. The
        // early returns inside leave through it as well.
        CCommandScope scope(screens, EScopeKind::Panels);
        if (governed) {
            CGeneralChoiceDialog dialog(game, RecruitGeneralSpec(here, 0x02));
            if (dialog.DoModal() != orvik_plume::IDOK || dialog.GetChosen() == nullptr)
                return;
            target = {here, dialog.GetChosen()};
        }
        // Runs only while no target is set, so the governor's choice above skips it. Each further
        // round is a step back from the general list to the country list.
        while (target.general == nullptr) {
            SCountryChoiceSpec countrySpec;
            countrySpec.messageLine = kRecruitCountryLine;
            countrySpec.rows = SCountryChoiceSpec::ERows::AllCountries;
            countrySpec.mode = kRecruitCountryMode;
            SCountryData* source = nullptr;
            {
                CCountryChoiceDialog dialog(game, countrySpec);
                if (dialog.DoModal() == orvik_plume::IDOK)
                    source = dialog.GetChosen();
            }
            if (source == nullptr)
                return;
            // Marks the chosen country on the map while its generals are listed; the end of the
            // function selects the current country again.
            screens.SelectRulerOnMap(game.IndexOf(source));
            const SCountryData* first =
                game.turn.currentInfluence != nullptr ? game.turn.currentInfluence->firstCountry : nullptr;
            // A country with the same owner as the ruler's first country gets filter 0x02, as in
            // the governor's own list; a foreign one gets 0x05.
            CGeneralChoiceDialog dialog(game, RecruitGeneralSpec(source, HaveSameOwner(source, first) ? 0x02 : 0x05));
            const int32_t answer = dialog.DoModal();
            if (answer == orvik_plume::IDOK && dialog.GetChosen() != nullptr) {
                target = {source, dialog.GetChosen()};
                break;
            }
            // Leaving in another way than by going back ends the whole command.
            if (!dialog.WentBack())
                return;
        }
        ShowGeneralStatusPanel(game, target.general, true);
        screens.ShowLayout(LAYOUT_INFO_BUSHOU, true, false);
        char name[32];
        // Both sizes are passed, so the copy is bounded by the stored name as well as by the
        // buffer.
        CopyNameAsPlainText(name, sizeof(name), target.general->name, sizeof(target.general->name));
        char text[512];
        FormatLine(text, sizeof(text), kRecruitAskLine, static_cast<const char*>(name));
        const bool yes = AskYesNo(text, kRecruitAskPlacement);
        screens.ShowLayout(LAYOUT_INFO_BUSHOU, false, false);
        // A No drops the command instead of returning to the lists.
        if (!yes)
            return;
    }
    if (personnelMenuOpen)
        screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW_PERSONNAL, true, false);
    int32_t wayId = kResultCancel;
    {
        CDlgMainSubCommand ways(LAYOUT_MAINCOMMAND_NEW_APPOINTMENT,
                                [&game](int32_t id) { return RecruitWayEnabled(game, id); });
        wayId = ways.DoModal();
    }
    if (RecruitWayOf(wayId) == 255) {
        RestoreMenu(screens);
        return;
    }
    OnRecruit(game, screens, target, wayId);
    if (game.turn.currentCountry != nullptr)
        screens.SelectRulerOnMap(game.IndexOf(game.turn.currentCountry));
}

// Follows the order of RunRecruitMission: roll, advice, marks, report. There is no payment and no
// ride, and a No returns before the searcher is marked, so he keeps his action.
SSearchResult RunSearchBy(CRunningGame& game, SGeneralData* searcher, const SEnvoyPorts& ports) {
    SSearchResult result;
    SCountryData* country = game.turn.currentCountry;
    if (searcher == nullptr || country == nullptr)
        return result;
    game.mission.envoy = searcher;
    // A country that hides nobody is searched in vain.
    const int32_t chance = CountHiddenGenerals(country) > 0 ? CalcSearchChance(game, country, searcher) : 0;
    const bool found = RollPercent(game, chance);
    if (AskEnvoyAdvice(game, found, {688, 687, 690}, ports.question) == EAdviceAnswer::No) {
        result.outcome = EEnvoyOutcome::Declined;
        return result;
    }
    MarkGameModified(game);
    MarkGeneralActed(searcher);
    game.envoyReport.pendingKind = 0;
    // A lucky roll alone is not enough: when no general is picked, the search is reported as a
    // failure and found stays false.
    SGeneralData* hidden = found ? PickHiddenGeneral(game, country) : nullptr;
    const bool envoyIsRuler = IsRuler(game, searcher);
    if (hidden == nullptr) {
        result.report = ComposeReport(game, kSearchNo, {}, envoyIsRuler);
        TellEnvoyReport(game, result.report, searcher, kSeFailure);
    } else {
        // Taken off the hidden list before he is released into the country, so that he is not held
        // as hidden and free at once.
        RemoveHiddenGeneral(country, hidden);
        ReleaseGeneral(game, country, hidden);
        SEnvoyTarget target;
        target.general = hidden;
        result.report = ComposeReport(game, kSearchYes, target, envoyIsRuler);
        TellEnvoyReport(game, result.report, searcher, kSeSuccess);
        result.found = true;
        result.hidden = hidden;
    }
    result.outcome = EEnvoyOutcome::Reported;
    return result;
}

void OnSearch(CRunningGame& game, CScreenManager& screens) {
    if (!AnyGeneralAvailable(game)) {
        ShowNoAvailableGeneralNotice(game);
        return;
    }
    game.Presenter().PlaySe(kSeCommandOpen);
    {
        CCommandScope scope(screens, EScopeKind::Panels);
        SGeneralChoiceSpec spec;
        spec.messageLine = kSearchGeneralLine;
        spec.filter = 0x61;
        spec.country = game.turn.currentCountry;
        spec.highlight = {GCOL_CHARM, GCOL_INTELLECT};
        SGeneralData* searcher = nullptr;
        {
            CGeneralChoiceDialog dialog(game, std::move(spec));
            if (dialog.DoModal() == orvik_plume::IDOK)
                searcher = dialog.GetChosen();
        }
        // Without a searcher nothing is rolled, and the panels are still refreshed below once the
        // scope has ended.
        if (searcher != nullptr) {
            CScreenAdviceQuestion question(game);
            SEnvoyPorts ports;
            ports.question = &question;
            ports.screens = &screens;
            RunSearchBy(game, searcher, ports);
        }
    }
    RefreshCountryPanels(game, game.turn.currentCountry);
}

}  // namespace commands
