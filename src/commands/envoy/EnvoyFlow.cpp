/*
 * Runs an envoy command from the rolled outcome to the report the player reads. RunEnvoyFlow takes
 * the differences between commands from a spec of texts, sounds and optional hooks, and keeps the
 * state of the ride in the game's shared mission record. AskEnvoyAdvice can stop the flow before
 * the mission is filled in. After the ride, ComposeReport builds the text from message lines and
 * names, and TellEnvoyReport stores and shows it. The order matters, because the hooks and the
 * sending read and write the same record.
 */
#include "commands/envoy/EnvoyFlow.h"

#include "app/IScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/CommandText.h"
#include "game/CRunningGame.h"
#include "game/CommandEffects.h"
#include "game/EnvoyMission.h"
#include "game/GameDataOps.h"
#include "game/MessageOutput.h"
#include "game/RulesRandom.h"
#include "game/StatusPanels.h"

namespace commands {

namespace {

// Finds the general whose name a piece shows. A missing ruler, general or owner gives null, which
// ComposeReport turns into an empty name.
const SGeneralData* PieceGeneral(CRunningGame& game, EPieceKind kind, const SEnvoyTarget& target) {
    switch (kind) {
    case EPieceKind::TargetRuler: return target.ruler != nullptr ? target.ruler->ruler : nullptr;
    case EPieceKind::TargetGeneral: return target.general;
    case EPieceKind::TargetGeneralsRuler: {
        if (target.general == nullptr)
            return nullptr;
        // The general's own influence comes first; a general without one is taken to belong with
        // the owner of the target country.
        const SInfluenceData* owner = target.general->influence != NO_INFLUENCE
                                          ? game.Influence(target.general->influence)
                                          : game.OwnerOf(target.country);
        return owner != nullptr ? owner->ruler : nullptr;
    }
    case EPieceKind::Line: break;
    }
    return nullptr;
}

}  // namespace

// Keeps two records of the same report: the list of pieces, and the text in a fixed buffer. A
// piece is listed even when its text no longer fits into the buffer.
SComposedReport ComposeReport(CRunningGame& game, std::span<const SReportPiece> pieces, const SEnvoyTarget& target,
                              bool envoyIsRuler) {
    SComposedReport report;
    char text[kEnvoyReportSize] = {};
    for (const SReportPiece& piece : pieces) {
        if ((piece.only == EPieceFor::Ruler && !envoyIsRuler) || (piece.only == EPieceFor::Other && envoyIsRuler))
            continue;
        if (piece.kind == EPieceKind::Line) {
            const uint32_t line = envoyIsRuler ? piece.rulerLine : piece.otherLine;
            if (line == 0)
                continue;
            report.pieces.push_back(std::to_string(line));
            AppendText(text, sizeof(text), GetMessageText(line));
            continue;
        }
        const SGeneralData* general = PieceGeneral(game, piece.kind, target);
        char name[32] = {};
        if (general != nullptr)
            CopyNameAsPlainText(name, sizeof(name), general->name, sizeof(general->name));
        report.pieces.push_back(std::string("name:") + name);
        AppendText(text, sizeof(text), name);
    }
    report.text = text;
    return report;
}

EAdviceAnswer AskEnvoyAdvice(CRunningGame& game, bool success, const SAdviceTexts& texts, IAdviceQuestion* question) {
    SGeneralData* strategist = GetAdvisingStrategist(game);
    if (strategist == nullptr || question == nullptr)
        return EAdviceAnswer::NoStrategist;
    // The forecast is drawn from the outcome already rolled. It is the forecast, not that outcome,
    // that picks the advice text and the favourable flag, so the dialog shows what the strategist
    // believes.
    const bool predictsSuccess = StrategistForecast(game, strategist, success, false);
    const char* advice = GetMessageText(predictsSuccess ? texts.predictsSuccess : texts.predictsFailure);
    return question->Ask(*strategist, advice, GetMessageText(texts.question), predictsSuccess) ? EAdviceAnswer::Yes
                                                                                                : EAdviceAnswer::No;
}

void TellEnvoyReport(CRunningGame& game, const SComposedReport& report, SGeneralData* envoy, int sound) {
    // Reporter and text are stored before anything is shown, so the shared report is already up to
    // date while the notice or messenger is on screen.
    game.envoyReport.reporter = envoy;
    game.envoyReport.text.Assign(report.text.c_str());
    game.Presenter().PlaySe(sound);
    // The whole composed text is told (the shared report keeps what fits its own size for later readers).
    if (IsRuler(game, envoy)) {
        ResetConsoleCursor(game);
        game.Presenter().ShowNotice(report.text.c_str());
    } else {
        game.Presenter().ShowMessengerReport(report.text.c_str());
    }
}

SEnvoyFlowResult RunEnvoyFlow(CRunningGame& game, const SEnvoyFlowSpec& spec, const SEnvoyTarget& target,
                              SGeneralData* envoy, const SEnvoyPorts& ports) {
    SEnvoyFlowResult result;
    if (envoy == nullptr)
        return result;
    // A reference to the game's own record, not a copy: what the fill hook, the ride and the
    // afterRide hook write is seen further down.
    SEnvoyMission& mission = game.mission;
    mission.envoy = envoy;
    // The outcome is rolled before the strategist draws his forecast.
    bool success = true;
    if (spec.chance != nullptr)
        success = RollPercent(game, spec.chance(game, target, envoy));
    // Without a chance function this stays true, even if the fixed answer turns out to be a
    // refusal.
    result.rolledSuccess = success;
    if (spec.chance != nullptr) {
        // The same conditions under which AskEnvoyAdvice puts its question, so the panels are not
        // hidden when no dialog will follow. NoStrategist is not a No: the flow goes on as after a
        // Yes.
        if (ports.screens != nullptr && GetAdvisingStrategist(game) != nullptr && ports.question != nullptr)
            HideMainCommandPanels(*ports.screens, true);
        if (AskEnvoyAdvice(game, success, spec.advice, ports.question) == EAdviceAnswer::No) {
            // Refusing the advice still costs the envoy his month.
            MarkGeneralActed(envoy);
            result.outcome = EEnvoyOutcome::Declined;
            return result;
        }
    }
    MarkGameModified(game);
    MarkGeneralActed(envoy);
    mission.kind = spec.kind;
    // Result, bribe, gold and rice are reset so that nothing of an earlier mission travels with
    // this one.
    mission.result = ENVOY_PASSED;
    mission.bribeKind = 0;
    mission.gold = 0;
    mission.rice = 0;
    mission.targetGeneral = target.general;
    mission.thirdInfluence = target.third;
    mission.jointTargetCountry = target.jointTarget;
    // Without a chosen country the envoy heads for the first country of the ruler he courts; with
    // neither, the target is null.
    mission.targetCountry = target.country != nullptr
                                ? target.country
                                : (target.ruler != nullptr ? target.ruler->firstCountry : nullptr);
    if (spec.chance != nullptr)
        mission.answer = success ? 0 : 1;
    else
        mission.answer = spec.fixedAnswer != nullptr ? spec.fixedAnswer(game, target) : 0;
    // Comes after the defaults because it overrides them, and before the sending because the ride
    // works on the filled record. A gift, for example, sets the gold that was cleared above.
    if (spec.fill != nullptr)
        spec.fill(game, target);
    if (ports.send)
        ports.send(game);
    else
        SendEnvoyMission(game);
    if (ports.screens != nullptr) {
        ports.screens->ShowLayout(LAYOUT_MAINCOMMAND_NEW, false, false);
        ports.screens->ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
    }
    // The strategist has watched the envoy ride; his dialog gives way to the report.
    if (ports.question != nullptr)
        ports.question->Dismiss();
    // Runs before the ride's result is looked at, so it also takes effect when the flow ends below
    // with the ride's own report.
    if (spec.afterRide != nullptr)
        spec.afterRide(game, target);
    // Read back from the record, since the ride or a hook may have changed the answer set before
    // it.
    result.answer = mission.answer;
    game.envoyReport.reporter = envoy;
    // When this reports something, the spec's success and failure texts are skipped, and so is
    // afterFailure.
    if (ReportPendingMissionResult(game)) {
        result.outcome = EEnvoyOutcome::ReportedByRide;
        return result;
    }
    const bool envoyIsRuler = IsRuler(game, envoy);
    // Answer 0 tells the success pieces and 1 the failure pieces. Any other value has no text in
    // the spec and goes to the last mission's result.
    if (mission.answer == 0) {
        result.report = ComposeReport(game, spec.success, target, envoyIsRuler);
        TellEnvoyReport(game, result.report, envoy, spec.successSound);
        result.outcome = EEnvoyOutcome::Reported;
    } else if (mission.answer == 1) {
        result.report = ComposeReport(game, spec.failure, target, envoyIsRuler);
        TellEnvoyReport(game, result.report, envoy, spec.failureSound);
        if (spec.afterFailure != nullptr)
            spec.afterFailure(game, target);
        result.outcome = EEnvoyOutcome::Reported;
    } else {
        ReportLastMissionResult(game);
        result.outcome = EEnvoyOutcome::LastResult;
    }
    return result;
}

}  // namespace commands
