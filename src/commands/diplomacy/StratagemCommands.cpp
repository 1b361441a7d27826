/*
 * Runs the stratagem commands, from the refusals through the dialogs to the effect. The forged
 * letter, the sowing of discord and the sleeper check share RunTargetedStratagem, which ends in
 * the common envoy flow, as does the tiger-and-wolf command. Planting and withdrawing a sleeper
 * change the general directly, and the two depend on each other: planting saves the influence and
 * service years that withdrawing puts back. The two-tigers command sends two missions in a row
 * through the shared game.mission and words the second report by the outcome of the first.
 */
#include "commands/diplomacy/StratagemCommands.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/diplomacy/CTigerKingDialog.h"
#include "commands/diplomacy/DiplomacyCommands.h"
#include "commands/envoy/EnvoyFlows.h"
#include "commands/kit/CCommandScope.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/CommandText.h"
#include "commands/pickers/CCountryChoiceDialog.h"
#include "commands/pickers/CGeneralChoiceDialog.h"
#include "commands/lists/ListColumns.h"
#include "game/CRunningGame.h"
#include "game/CommandAvailability.h"
#include "game/CommandEffects.h"
#include "game/CountryTurn.h"
#include "game/EnvoyMission.h"
#include "game/GameDataOps.h"
#include "game/RuleFormulas.h"
#include "game/RulesRandom.h"
#include "game/StatusPanels.h"

#include <array>

namespace commands {

namespace {

constexpr uint32_t kNoStratagemTargetLine = 1555;
constexpr uint32_t kNoSleeperLine = 749;
constexpr uint32_t kTooFewRulersLine = 758;
constexpr uint32_t kTigerWolfAskLine = 1806;
constexpr uint32_t kPlantAskLine = 745;
constexpr uint32_t kDefectedLine = 746;
constexpr uint32_t kDefectedAfterLine = 747;
constexpr uint32_t kPlantedLine = 748;
constexpr uint32_t kWithdrawnLine = 755;
constexpr int32_t kTigerWolfPlacement = 15;
constexpr int32_t kPlantPlacement = 2;

SCheck RulerFirst(CRunningGame& game) {
    return {[&game] { return RulerGovernsCurrentCountry(game); }, SRefusal::Coded(kRefuseNoTarget)};
}
SCheck SomeoneAvailable(CRunningGame& game) {
    return {[&game] { return AnyGeneralAvailable(game); }, SRefusal::Coded(kRefuseNoAvailableGeneral)};
}

// Joins the test and the message, so a command can simply return when this is true.
bool Refused(CRunningGame& game, const SRefusal& refusal) {
    if (!refusal.Refused())
        return false;
    ShowRefusal(game, refusal);
    return true;
}

SCountryData* ChooseCountry(CRunningGame& game, CScreenManager& screens, uint32_t line, int32_t mode) {
    SCountryChoiceSpec spec;
    spec.messageLine = line;
    spec.rows = SCountryChoiceSpec::ERows::AllCountries;
    spec.mode = mode;
    CCountryChoiceDialog dialog(game, spec);
    SCountryData* chosen = dialog.DoModal() == orvik_plume::IDOK ? dialog.GetChosen() : nullptr;
    // A choice moves the map selection to the chosen country, while a cancel leaves it alone. This
    // is the selection CReselectOnExit later puts back.
    if (chosen != nullptr)
        screens.SelectRulerOnMap(game.IndexOf(chosen));
    return chosen;
}

// A null country stands for the current one, which is how the envoy choices below ask for our own
// generals. A highlight of 0 leaves the spec's default in place.
SGeneralData* ChooseGeneral(CRunningGame& game, uint32_t line, const SCountryData* country, uint32_t filter,
                            uint32_t highlight, const SGeneralData* leaveOut = nullptr) {
    SGeneralChoiceSpec spec;
    spec.messageLine = line;
    spec.country = country != nullptr ? country : game.turn.currentCountry;
    spec.filter = filter;
    spec.leaveOut = leaveOut;
    if (highlight != 0)
        spec.highlight = {highlight};
    CGeneralChoiceDialog dialog(game, std::move(spec));
    return dialog.DoModal() == orvik_plume::IDOK ? dialog.GetChosen() : nullptr;
}

void ShowCountryPanel(CScreenManager& screens) {
    screens.ShowLayout(LAYOUT_MAININFO_CITY_01, true, false);
    screens.ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
}

void SelectCurrentCountry(CRunningGame& game, CScreenManager& screens) {
    if (game.turn.currentCountry != nullptr)
        screens.SelectRulerOnMap(game.IndexOf(game.turn.currentCountry));
}

// Our country is selected on the map again on every way out of a stratagem, a cancel included: the country
// chosen on the way selected its own. Made before the command's scope, so it runs after the screen is back.
class CReselectOnExit {
public:
    CReselectOnExit(CRunningGame& game, CScreenManager& screens) : m_game(game), m_screens(screens) {}
    ~CReselectOnExit() { SelectCurrentCountry(m_game, m_screens); }
    CReselectOnExit(const CReselectOnExit&) = delete;
    CReselectOnExit& operator=(const CReselectOnExit&) = delete;

private:
    CRunningGame& m_game;
    CScreenManager& m_screens;
};

// A null general gives a notice with an empty name.
void NamedNotice(CRunningGame& game, uint32_t line, const SGeneralData* general) {
    char name[32] = {};
    if (general != nullptr)
        CopyNameAsPlainText(name, sizeof(name), general->name, sizeof(general->name));
    char text[512];
    FormatLine(text, sizeof(text), line, static_cast<const char*>(name));
    game.Presenter().ShowNotice(text);
}

// The three-dialog stratagems: a country, a general there, our envoy; then the flow.
void RunTargetedStratagem(CRunningGame& game, CScreenManager& screens, EEnvoyFlow flow, uint32_t countryLine,
                          int32_t mode, uint32_t generalLine, uint32_t generalFilter, uint32_t generalHighlight,
                          uint32_t envoyHighlight) {
    game.Presenter().PlaySe(kSeCommandOpen);
    const CReselectOnExit reselect(game, screens);
    CCommandScope scope(screens, EScopeKind::Panels);
    // Each of the three choices can be cancelled, and the plain return is enough: the destructors
    // of the scope and of reselect do the clearing up. Nothing in the game has changed by then.
    SCountryData* country = ChooseCountry(game, screens, countryLine, mode);
    if (country == nullptr)
        return;
    SGeneralData* general = ChooseGeneral(game, generalLine, country, generalFilter, generalHighlight);
    if (general == nullptr)
        return;
    SGeneralData* envoy = ChooseGeneral(game, kEnvoyChoiceLine, nullptr, 0x61, envoyHighlight);
    if (envoy == nullptr)
        return;
    // The sleeper check alone brings the country panel forward and marks the game as modified
    // here, ahead of the flow.
    if (flow == EEnvoyFlow::SleeperCheck) {
        ShowCountryPanel(screens);
        MarkGameModified(game);
    }
    // The target is written to the shared mission as well as to the SEnvoyTarget, so it is already
    // in place when the flow starts.
    game.mission.targetCountry = country;
    game.mission.targetGeneral = general;
    SEnvoyTarget target;
    target.country = country;
    target.general = general;
    CProgramEnvoyPorts ports(game, screens);
    RunEnvoyFlow(game, EnvoyFlowSpec(flow), target, envoy, ports.Ports());
    // The flow can end the turn, in which case the panels are not refreshed.
    if (!ShouldEndCountryTurn(game) && game.turn.currentCountry != nullptr)
        RefreshCountryPanels(game, game.turn.currentCountry);
    scope.Restore();
}

// Loyalty has to be exactly 100, so a general at 99 is out. One who carries either sleeper flag is
// out too, whoever he works for.
bool IsCleanCandidate(const SGeneralData* g) {
    return g->loyalty == 100 && IsGeneralAvailable(g) &&
           (g->flags & (GENERAL_FLAG_SLEEPER | GENERAL_FLAG_SLEEPER_CONTACTED)) == 0;
}

// A two-tigers report is always the messenger's.
void TellMessenger(CRunningGame& game, const SComposedReport& report, SGeneralData* envoy, int sound) {
    game.envoyReport.reporter = envoy;
    // The text is stored in the game's envoy report as well as shown, so both hold the same words.
    game.envoyReport.text.Assign(report.text.c_str());
    game.Presenter().PlaySe(sound);
    game.Presenter().ShowMessengerReport(report.text.c_str());
}

uint8_t SendTiger(CRunningGame& game, SInfluenceData* to, SInfluenceData* against, SGeneralData* envoy, bool success,
                  const SEnvoyPorts& ports) {
    // The mission record is shared by the envoy commands, so the fields this ride does not need
    // are cleared too. Otherwise the general, gold or rice of an earlier mission would travel with
    // it.
    SEnvoyMission& m = game.mission;
    m.kind = ENVOY_TIGER;
    m.envoy = envoy;
    // The roll made beforehand goes in as the answer, 0 for success and 1 for failure. The field
    // is read back after the ride, because the caller also handles values above 1.
    m.answer = success ? 0 : 1;
    m.result = ENVOY_PASSED;
    m.targetCountry = to->firstCountry;
    m.thirdInfluence = against;
    m.targetGeneral = nullptr;
    m.gold = 0;
    m.rice = 0;
    // A send function in the ports replaces the real ride, and an empty one falls through to
    // SendEnvoyMission.
    if (ports.send)
        ports.send(game);
    else
        SendEnvoyMission(game);
    if (ports.screens != nullptr) {
        ports.screens->ShowLayout(LAYOUT_MAINCOMMAND_NEW, false, false);
        ports.screens->ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
    }
    game.envoyReport.reporter = envoy;
    return m.answer;
}

}  // namespace

// Walks the current country's chain of generals, which starts at the governor, and stops at the
// first who qualifies. Without a country or a governor the loop does not start and the answer is
// false.
bool AnySleeperCandidate(CRunningGame& game) {
    const SCountryData* country = game.turn.currentCountry;
    // The count ends the walk after GENERAL_COUNT steps, even if the chain were to run in a
    // circle.
    int steps = 0;
    for (const SGeneralData* g = country != nullptr ? country->governor : nullptr; g != nullptr && steps < GENERAL_COUNT;
         g = g->next, ++steps) {
        // The ruler governing here is never on the planting list, so his loyalty offers nobody.
        if (g == country->governor && IsRuler(game, g))
            continue;
        if (IsCleanCandidate(g))
            return true;
    }
    return false;
}

void OnForgedLetter(CRunningGame& game, CScreenManager& screens) {
    if (Refused(game, FirstRefusal({RulerFirst(game), SomeoneAvailable(game),
                                    {[&] { return AnyForeignCountryWithTargetGeneral(game); },
                                     SRefusal::Message(kNoStratagemTargetLine)}})))
        return;
    // Shares its country line, mode and general filter with OnSowDiscord. What differs is the
    // flow, the line over the general list and the envoy's highlighted column, intellect here and
    // charm there.
    RunTargetedStratagem(game, screens, EEnvoyFlow::ForgedLetter, 1851, 18, 1853, 0x05, GCOL_LOYALTY,
                         GCOL_INTELLECT);
}

void OnSowDiscord(CRunningGame& game, CScreenManager& screens) {
    if (Refused(game, FirstRefusal({RulerFirst(game), SomeoneAvailable(game),
                                    {[&] { return AnyForeignCountryWithTargetGeneral(game); },
                                     SRefusal::Message(kNoStratagemTargetLine)}})))
        return;
    RunTargetedStratagem(game, screens, EEnvoyFlow::SowDiscord, 1851, 18, 1852, 0x05, GCOL_LOYALTY, GCOL_CHARM);
}

void OnAmbushCheck(CRunningGame& game, CScreenManager& screens) {
    if (Refused(game, FirstRefusal({RulerFirst(game), SomeoneAvailable(game),
                                    {[&] { return AnyOurSleeperServingAbroad(game); },
                                     SRefusal::Message(kNoSleeperLine)}})))
        return;
    // Both highlights are 0, so neither general list asks for a highlighted column.
    RunTargetedStratagem(game, screens, EEnvoyFlow::SleeperCheck, 1845, 19, 1846, 0x205, 0, 0);
}

void OnTigerWolf(CRunningGame& game, CScreenManager& screens) {
    if (Refused(game, FirstRefusal({RulerFirst(game), SomeoneAvailable(game),
                                    {[&] { return AnyForeignGovernorNotRuler(game); },
                                     SRefusal::Message(kNoStratagemTargetLine)}})))
        return;
    game.Presenter().PlaySe(kSeCommandOpen);
    const CReselectOnExit reselect(game, screens);
    CCommandScope scope(screens, EScopeKind::Panels);
    SCountryData* country = ChooseCountry(game, screens, 1850, 17);
    // The governor is the target of this stratagem, so a country without one ends it just as a
    // cancel does. There is no dialog for the general.
    if (country == nullptr || country->governor == nullptr)
        return;
    SGeneralData* governor = country->governor;
    // The governor's panel is shown for the length of the question and hidden before the answer is
    // looked at, so a no does not leave it on the screen.
    ShowGeneralStatusPanel(game, governor, true);
    screens.ShowLayout(LAYOUT_INFO_BUSHOU, true, false);
    char name[32];
    CopyNameAsPlainText(name, sizeof(name), governor->name, sizeof(governor->name));
    char text[512];
    FormatLine(text, sizeof(text), kTigerWolfAskLine, static_cast<const char*>(name));
    const bool yes = AskYesNo(text, kTigerWolfPlacement);
    screens.ShowLayout(LAYOUT_INFO_BUSHOU, false, false);
    if (!yes)
        return;
    SGeneralData* envoy = ChooseGeneral(game, kEnvoyChoiceLine, nullptr, 0x61, GCOL_CHARM);
    if (envoy == nullptr)
        return;
    SEnvoyTarget target;
    target.country = country;
    target.general = governor;
    CProgramEnvoyPorts ports(game, screens);
    RunEnvoyFlow(game, EnvoyFlowSpec(EEnvoyFlow::TigerWolf), target, envoy, ports.Ports());
    if (!ShouldEndCountryTurn(game) && game.turn.currentCountry != nullptr)
        RefreshCountryPanels(game, game.turn.currentCountry);
    scope.Restore();
}

// Moves one of our generals into the target country as a free general who secretly serves us. The
// question comes in as a function, so the rule runs without a dialog of its own. Until it is
// answered with yes nothing is changed, and missing arguments count as declined without asking.
EPlantResult PlantSleeper(CRunningGame& game, SGeneralData* general, SCountryData* target,
                          const std::function<bool(const char*)>& ask) {
    SCountryData* home = game.turn.currentCountry;
    SInfluenceData* we = game.turn.currentInfluence;
    if (general == nullptr || target == nullptr || home == nullptr || we == nullptr)
        return EPlantResult::Declined;
    if (!ask(GetMessageText(kPlantAskLine)))
        return EPlantResult::Declined;
    MarkGameModified(game);
    DetachGeneralFromCountry(game, home, general);
    general->flags &= static_cast<uint8_t>(~GENERAL_FLAG_STIRRED);
    // Keeps the low four bits and clears the high four: 0x35 becomes 0x05.
    general->busy &= 0x0F;
    // He leaves our service, so the influence must not go on naming him as its strategist.
    if (we->strategist == general)
        we->strategist = nullptr;
    // Tested before sleeperFor is overwritten below. A sleeper whose sleeperFor is 7 defects when
    // our index is 3, while one who already works for us is planted like an ordinary general.
    const bool othersSleeper = (general->flags & GENERAL_FLAG_SLEEPER) != 0 && general->sleeperFor != game.IndexOf(we);
    if (othersSleeper) {
        game.Presenter().PlaySe(kSeFailure);
        NamedNotice(game, kDefectedLine, general);
        game.Presenter().PlaySe(kSeFailure);
        game.Presenter().ShowNotice(GetMessageText(kDefectedAfterLine));
        // The defector is released into the target country, and none of the sleeper fields are set
        // for us.
        ReleaseGeneral(game, target, general);
        return EPlantResult::Defected;
    }
    // Influence and service years are saved before AddFreeGeneral makes him a free general of
    // another country, since WithdrawSleeper needs the old values. The influence is read after
    // DetachGeneralFromCountry, so that call has to leave the field alone.
    general->sleeperFor = general->influence;
    general->savedServiceYears = general->serviceYears;
    AddFreeGeneral(game, target, general);
    general->flags |= GENERAL_FLAG_SLEEPER;
    game.Presenter().PlaySe(kSeNotice);
    game.Presenter().ShowNotice(GetMessageText(kPlantedLine));
    return EPlantResult::Planted;
}

void OnAmbushInfiltrate(CRunningGame& game, CScreenManager& screens) {
    // There is no separate check for an available general, because AnySleeperCandidate already
    // demands one.
    if (Refused(game, FirstRefusal({RulerFirst(game),
                                    {[&] { return AnySleeperCandidate(game); },
                                     SRefusal::Coded(kRefuseNoAvailableGeneral)},
                                    {[&] { return AnyForeignTargetCountry(game); },
                                     SRefusal::Message(kNoStratagemTargetLine)}})))
        return;
    game.Presenter().PlaySe(kSeCommandOpen);
    const CReselectOnExit reselect(game, screens);
    CCommandScope scope(screens, EScopeKind::Panels);
    SCountryData* target = ChooseCountry(game, screens, 1843, 6);
    if (target == nullptr)
        return;
    SGeneralData* general = ChooseGeneral(game, 1844, nullptr, 0xE5, 0);
    if (general == nullptr)
        return;
    ShowCountryPanel(screens);
    // The command panels are hidden so that they do not stand beside the planting question.
    screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, false, false);
    screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
    const EPlantResult result =
        PlantSleeper(game, general, target, [](const char* text) { return AskYesNo(text, kPlantPlacement); });
    scope.Restore();
    // Declined means nothing was changed, so the panels are refreshed only after a planting or a
    // defection.
    if (result != EPlantResult::Declined && game.turn.currentCountry != nullptr)
        RefreshCountryPanels(game, game.turn.currentCountry);
}

// Undoes PlantSleeper: the general leaves the free generals of the other country and serves in our
// current country again.
void WithdrawSleeper(CRunningGame& game, SGeneralData* sleeper, SCountryData* from) {
    SCountryData* home = game.turn.currentCountry;
    if (sleeper == nullptr || from == nullptr || home == nullptr)
        return;
    MarkGameModified(game);
    // Both values are copied before the secret flags are cleared and he is taken off the free
    // list, so nothing those calls do to the fields can lose them.
    const uint8_t master = sleeper->sleeperFor;
    const uint8_t years = sleeper->savedServiceYears;
    ClearGeneralSecretFlags(sleeper);
    RemoveFreeGeneral(from, sleeper);
    // Influence and years are put back before he is attached, so he joins the country already as a
    // member of his old influence.
    sleeper->influence = master;
    sleeper->serviceYears = years;
    AttachGeneralToCountry(game, home, sleeper);
    // He returns with full loyalty, the value IsCleanCandidate asks for, but his action for the
    // turn is used up.
    sleeper->loyalty = 100;
    MarkGeneralActed(sleeper);
    game.Presenter().PlaySe(kSeNotice);
    NamedNotice(game, kWithdrawnLine, sleeper);
    RefreshCountryPanels(game, home);
}

void OnAmbushWithdraw(CRunningGame& game, CScreenManager& screens) {
    // No envoy is sent to fetch him, so the refusals do not ask for an available general.
    if (Refused(game, FirstRefusal({RulerFirst(game),
                                    {[&] { return AnyOurSleeperFreeAbroad(game); },
                                     SRefusal::Message(kNoSleeperLine)}})))
        return;
    game.Presenter().PlaySe(kSeCommandOpen);
    const CReselectOnExit reselect(game, screens);
    CCommandScope scope(screens, EScopeKind::Panels);
    SCountryData* from = ChooseCountry(game, screens, 1845, 20);
    if (from == nullptr)
        return;
    SGeneralData* sleeper = ChooseGeneral(game, 1847, from, 0x12, 0);
    if (sleeper == nullptr)
        return;
    ShowCountryPanel(screens);
    WithdrawSleeper(game, sleeper, from);
    scope.Restore();
}

STwoTigersResult RunTwoTigersMissions(CRunningGame& game, SInfluenceData* a, SInfluenceData* b, SGeneralData* e1,
                                      SGeneralData* e2, const SEnvoyPorts& ports) {
    STwoTigersResult result;
    // Rulers and envoys must each be two different ones, and both influences need a ruler.
    // Otherwise the untouched result is returned before a roll is made or an envoy is marked.
    if (a == nullptr || b == nullptr || e1 == nullptr || e2 == nullptr || a == b || e1 == e2 ||
        a->ruler == nullptr || b->ruler == nullptr)
        return result;
    // Both outcomes are rolled before the advice, so the adviser speaks about rolls already made.
    // He is given a success only if both hold: s1 true and s2 false counts as a failure. Keeping
    // the rolls in separate statements also fixes their order.
    const bool s1 = RollPercent(game, CalcTigerStratagemChance(game, a, e1));
    const bool s2 = RollPercent(game, CalcTigerStratagemChance(game, b, e2));
    // Turning back at the advice still costs both envoys their action, although no ride takes
    // place. Any answer other than No goes on.
    if (AskEnvoyAdvice(game, s1 && s2, {757, 756, 41}, ports.question) == EAdviceAnswer::No) {
        MarkGeneralActed(e1);
        MarkGeneralActed(e2);
        result.declined = true;
        return result;
    }
    result.ran = true;
    MarkGameModified(game);
    MarkGeneralActed(e1);
    MarkGeneralActed(e2);
    SEnvoyTarget toA;
    toA.ruler = a;
    // The rulers are passed crosswise: the first envoy goes to a and names b, the second goes to b
    // and names a.
    const uint8_t first = SendTiger(game, a, b, e1, s1, ports);
    result.firstAnswer = first;
    // The strategist's dialog stays through the first ride only.
    if (ports.question != nullptr)
        ports.question->Dismiss();
    // If a pending mission result has been reported, the messenger's own text is left out, and the
    // second ride can still follow.
    if (!ReportPendingMissionResult(game)) {
        const bool r1 = IsRuler(game, e1);
        // Answer 0 gives the success text and 1 the failure text, each worded by whether the envoy
        // is the ruler himself. Other answers are left to ReportLastMissionResult.
        if (first == 0) {
            const std::array pieces{LineBy(759, 668), Name(EPieceKind::TargetRuler), LineBy(760, 761)};
            result.first = ComposeReport(game, pieces, toA, r1);
            TellMessenger(game, result.first, e1, kSeSuccess);
        } else if (first == 1) {
            const std::array pieces{Name(EPieceKind::TargetRuler), Line(762), LineBy(763, 764)};
            result.first = ComposeReport(game, pieces, toA, r1);
            TellMessenger(game, result.first, e1, kSeFailure);
        } else {
            ReportLastMissionResult(game);
        }
    }
    // The first ride can interrupt the turn. The second envoy then stays at home, although he was
    // marked as having acted before the first left.
    if (IsTurnInterrupted(game.turn.currentInfluence))
        return result;
    // Anything but 0 counts as a failure here, including the answers above 1 that had no text of
    // their own.
    const bool firstFailed = first != 0;
    const uint8_t second = SendTiger(game, b, a, e2, s2, ports);
    result.secondAnswer = second;
    if (ReportPendingMissionResult(game))
        return result;
    if (second > 1) {
        ReportLastMissionResult(game);
        return result;
    }
    const bool r2 = IsRuler(game, e2);
    // Eight texts by the answer, the envoy, and whether the first envoy failed.
    uint32_t line = 0;
    // With second at 1, an envoy who is not the ruler and a first envoy who succeeded, the line is
    // 771. Had the first failed, it would be 772.
    if (second == 0)
        line = r2 ? (firstFailed ? 766 : 765) : (firstFailed ? 768 : 767);
    else
        line = r2 ? (firstFailed ? 770 : 769) : (firstFailed ? 772 : 771);
    const std::array pieces{Line(line)};
    // The single piece names no ruler, so an empty target is enough.
    result.second = ComposeReport(game, pieces, {}, r2);
    TellMessenger(game, result.second, e2, kSeNotice);
    return result;
}

void OnTwoTigers(CRunningGame& game, CScreenManager& screens) {
    // Two available generals and two rulers able to receive an envoy are needed, because neither
    // an envoy nor a ruler may be used twice.
    if (Refused(game, FirstRefusal({RulerFirst(game),
                                    {[&] { return CountAvailableGenerals(game) >= 2; },
                                     SRefusal::Coded(kRefuseNoAvailableGeneral)},
                                    {[&] { return CountRulersReceivingEnvoys(game) >= 2; },
                                     SRefusal::Message(kTooFewRulersLine)}})))
        return;
    game.Presenter().PlaySe(kSeCommandOpen);
    const CReselectOnExit reselect(game, screens);
    CCommandScope scope(screens, EScopeKind::Panels);
    SInfluenceData* a = nullptr;
    SInfluenceData* b = nullptr;
    {
        CTigerKingDialog dialog(game);
        if (dialog.DoModal() != orvik_plume::IDOK)
            return;
        a = dialog.First();
        b = dialog.Second();
    }
    // The prompts below read both rulers' names, so an influence without a ruler ends the command
    // here.
    if (a == nullptr || b == nullptr || a->ruler == nullptr || b->ruler == nullptr)
        return;
    // Both prompts share these buffers. The dialog takes its prompt as a std::string of its own,
    // so formatting the second does not disturb the first.
    char name[32];
    char text[512];
    SGeneralData* e1 = nullptr;
    {
        CopyNameAsPlainText(name, sizeof(name), a->ruler->name, sizeof(a->ruler->name));
        FormatLine(text, sizeof(text), 1849, static_cast<const char*>(name));
        SGeneralChoiceSpec spec;
        spec.country = game.turn.currentCountry;
        spec.filter = 0x61;
        spec.highlight = {GCOL_INTELLECT};
        CPromptedGeneralDialog dialog(game, std::move(spec), text);
        if (dialog.DoModal() == orvik_plume::IDOK)
            e1 = dialog.GetChosen();
    }
    if (e1 == nullptr)
        return;
    SGeneralData* e2 = nullptr;
    {
        CopyNameAsPlainText(name, sizeof(name), b->ruler->name, sizeof(b->ruler->name));
        FormatLine(text, sizeof(text), 1849, static_cast<const char*>(name));
        SGeneralChoiceSpec spec;
        spec.country = game.turn.currentCountry;
        spec.filter = 0x61;
        // The first envoy is left out of the second list, since RunTwoTigersMissions would return
        // without a ride if both were the same general.
        spec.leaveOut = e1;
        spec.highlight = {GCOL_INTELLECT};
        CPromptedGeneralDialog dialog(game, std::move(spec), text);
        if (dialog.DoModal() == orvik_plume::IDOK)
            e2 = dialog.GetChosen();
    }
    if (e2 == nullptr)
        return;
    CProgramEnvoyPorts ports(game, screens);
    RunTwoTigersMissions(game, a, b, e1, e2, ports.Ports());
    if (!ShouldEndCountryTurn(game) && game.turn.currentCountry != nullptr)
        RefreshCountryPanels(game, game.turn.currentCountry);
    scope.Restore();
}

}  // namespace commands
