#pragma once
#include "commands/kit/StrategistAdvice.h"
#include "data/GameTables.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CRunningGame;
class IScreenManager;

namespace commands {

// What an envoy command chose before the envoy rides: the ruler courted, the country and general aimed at,
// the influence a stratagem turns him against, the country of a joint front, the gold of a gift.
struct SEnvoyTarget {
    SInfluenceData* ruler = nullptr;
    SCountryData* country = nullptr;
    SGeneralData* general = nullptr;
    SInfluenceData* third = nullptr;
    SCountryData* jointTarget = nullptr;
    int32_t gold = 0;
};

// The piece of a report: a message line, or a name of the target.
enum class EPieceKind : uint8_t {
    Line,
    TargetRuler,          // the ruler courted (the target's ruler)
    TargetGeneral,        // the general aimed at
    TargetGeneralsRuler,  // the ruler the general aimed at serves
};
// Which envoys a piece is told by: every one, or only a ruler, or only a general who is not a ruler.
enum class EPieceFor : uint8_t { Any, Ruler, Other };

struct SReportPiece {
    EPieceKind kind = EPieceKind::Line;
    uint32_t rulerLine = 0;  // the line when the envoy is a ruler (0: none)
    uint32_t otherLine = 0;  // the line when he is not (0: none)
    EPieceFor only = EPieceFor::Any;
};

constexpr SReportPiece Line(uint32_t line) { return {EPieceKind::Line, line, line, EPieceFor::Any}; }
constexpr SReportPiece LineBy(uint32_t rulerLine, uint32_t otherLine) {
    return {EPieceKind::Line, rulerLine, otherLine, EPieceFor::Any};
}
constexpr SReportPiece Name(EPieceKind kind, EPieceFor only = EPieceFor::Any) { return {kind, 0, 0, only}; }

// A report as told: the message lines and names in order (a line as its number, a name as "name:" and the
// name), and the text the pieces make.
struct SComposedReport {
    std::vector<std::string> pieces;
    std::string text;
};

// The prompt of the envoy's general list.
inline constexpr uint32_t kEnvoyChoiceLine = 1808;

// The report buffer's size; the text is cut at a character boundary when the pieces do not fit.
inline constexpr size_t kEnvoyReportSize = 1024;

// Composes the pieces for an envoy who is a ruler or not.
SComposedReport ComposeReport(CRunningGame& game, std::span<const SReportPiece> pieces, const SEnvoyTarget& target,
                              bool envoyIsRuler);

// One envoy command's flow: its mission kind, how its outcome is rolled, the strategist's words, the
// mission's own fields, the reports and the sounds.
struct SEnvoyFlowSpec {
    uint8_t kind = 0;
    // The percent chance of success; null: the mission is always accepted and no strategist is asked.
    int32_t (*chance)(CRunningGame& game, const SEnvoyTarget& target, const SGeneralData* envoy) = nullptr;
    // The pre-rolled answer without a chance (0 accepted, 1 refused); null: 0.
    uint8_t (*fixedAnswer)(CRunningGame& game, const SEnvoyTarget& target) = nullptr;
    SAdviceTexts advice{};
    // The mission's kind-specific fields (target country and others); the answer is already set.
    void (*fill)(CRunningGame& game, const SEnvoyTarget& target) = nullptr;
    // After the ride, before the report: gives back what a failed delivery did not spend.
    void (*afterRide)(CRunningGame& game, const SEnvoyTarget& target) = nullptr;
    std::span<const SReportPiece> success;
    std::span<const SReportPiece> failure;
    int successSound = 9;
    int failureSound = 10;
    // After the failure report (answer 1).
    void (*afterFailure)(CRunningGame& game, const SEnvoyTarget& target) = nullptr;
};

// How the flow reaches the player and the road; the program's are the advice screen and the real ride.
struct SEnvoyPorts {
    IAdviceQuestion* question = nullptr;             // null: the flow is run as if no strategist served here
    IScreenManager* screens = nullptr;                // null: no panels are hidden or shown
    std::function<void(CRunningGame&)> send;          // null: SendEnvoyMission
};

enum class EEnvoyOutcome : uint8_t {
    NoEnvoy,         // nothing happened
    Declined,        // the strategist's advice was refused: the envoy lost his turn
    Reported,        // the answer was reported
    ReportedByRide,  // the ride's own report (a capture or a turn-back) was told instead
    LastResult,      // an answer after a capture: the last mission's result was told
};

struct SEnvoyFlowResult {
    EEnvoyOutcome outcome = EEnvoyOutcome::NoEnvoy;
    bool rolledSuccess = false;
    uint8_t answer = 0;
    SComposedReport report;
};

// The envoy flow: roll, ask the strategist, send, report. The report is shown with the envoy report.
SEnvoyFlowResult RunEnvoyFlow(CRunningGame& game, const SEnvoyFlowSpec& spec, const SEnvoyTarget& target,
                              SGeneralData* envoy, const SEnvoyPorts& ports);

// The strategist's step of the envoy commands: his forecast of the fixed outcome (not cautious) and the
// question; NoStrategist without one or without a question port.
EAdviceAnswer AskEnvoyAdvice(CRunningGame& game, bool success, const SAdviceTexts& texts, IAdviceQuestion* question);

// The report text into the shared report, its reporter the envoy, then shown.
void TellEnvoyReport(CRunningGame& game, const SComposedReport& report, SGeneralData* envoy, int sound);

}  // namespace commands
