/*
 * Runs the wait, levy and quit commands of the command view. Wait and levy follow one path: the
 * opening sound, a command scope for the menu and message line, a yes/no question, and only after
 * a yes the change to the game, which is marked as modified first. The levy also passes a chain of
 * refusals before its question and reports its gains afterwards. Quit changes no game data here:
 * it hides two layouts, asks, shows them again and then runs the quit command.
 */
#include "commands/basic/BasicCommands.h"

#include "app/screen/CScreenManager.h"
#include "app/program/MainLoop.h"
#include "app/screen/LayoutSlots.h"
#include "app/util/AppTypes.h"
#include "util/MessageTable.h"
#include "commands/basic/LevyEffect.h"
#include "commands/kit/CCommandScope.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/CommandText.h"
#include "game/CRunningGame.h"
#include "game/CountryTurn.h"
#include "game/GameDataOps.h"
#include "game/StatusPanels.h"

namespace commands {

namespace {

constexpr uint32_t kWaitQuestionLine = 2427;
constexpr int32_t kWaitPlacement = 0;
constexpr uint32_t kLevyQuestionLine = 1591;
constexpr int32_t kLevyPlacement = 22;
constexpr uint32_t kLevyReportCode = 3027;
constexpr int32_t kExitPlacement = 8;

}  // namespace

void OnWait(SCommandContext& context) {
    CRunningGame& game = context.game;
    game.Presenter().PlaySe(kSeCommandOpen);
    CCommandScope scope(context.screens, EScopeKind::MenuAndLine);
    // Zeroed so that a missing influence or ruler leaves an empty name for the question.
    char name[32] = {};
    if (const SInfluenceData* influence = game.turn.currentInfluence; influence != nullptr && influence->ruler != nullptr)
        CopyNameAsPlainText(name, sizeof(name), influence->ruler->name, sizeof(influence->ruler->name));
    char text[512];
    FormatLine(text, sizeof(text), kWaitQuestionLine, static_cast<const char*>(name));
    const bool yes = AskYesNo(text, kWaitPlacement);
    // Called before the answer is looked at, so that the turn ends outside the command scope.
    scope.Restore();
    if (!yes)
        return;
    MarkGameModified(game);
    EndCountryTurn(game, game.turn.currentCountry);
    context.screens.SelectRulerOnMap(-1);
    context.screens.SelectStateOnMap(-1);
}

// Each pair holds a condition that must be met and the refusal for when it is not. The country is
// tested for null before it is read, so outside autumn a missing country gives the already-levied
// refusal.
SRefusal LevyRefusal(CRunningGame& game) {
    const SCountryData* country = game.turn.currentCountry;
    return FirstRefusal({
        {[&] { return !IsLevySeasonClosed(game.calendar.month); }, SRefusal::Coded(kRefuseLevyInAutumn)},
        {[&] { return country != nullptr && (country->trade & COUNTRY_TRADE_LEVY_TAKEN) == 0; },
         SRefusal::Coded(kRefuseLevyMade)},
        {[&] { return country != nullptr && IsGeneralAvailable(country->governor); },
         SRefusal::Coded(kRefuseNoAvailableGeneral)},
    });
}

void OnLevy(SCommandContext& context) {
    CRunningGame& game = context.game;
    const SRefusal refusal = LevyRefusal(game);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    SCountryData* country = game.turn.currentCountry;
    SInfluenceData* influence = game.turn.currentInfluence;
    // A passed refusal check already implies a country; the influence is tested here for the first
    // time.
    if (country == nullptr || influence == nullptr)
        return;
    game.Presenter().PlaySe(kSeCommandOpen);
    CCommandScope scope(context.screens, EScopeKind::MenuAndLine);
    if (!AskYesNo(GetMessageText(kLevyQuestionLine), kLevyPlacement))
        return;
    MarkGameModified(game);
    // LevyRefusal has required an available governor, and he is marked only after the yes, so
    // declining costs him nothing.
    MarkGeneralActed(country->governor);
    const SLevyGain gain = ApplyLevy(game, *country, *influence);
    char format[256] = {};
    // If the report text cannot be read, the format becomes an empty string, so no partial text is
    // formatted.
    if (!GetCodedMessage(kLevyReportCode, format, sizeof(format)))
        format[0] = '\0';
    char text[512];
    FormatText(text, sizeof(text), format, gain.gold, gain.rice);
    ReportResult(game, text, kSeNotice);
}

// Unsaved progress counts only while a human plays: (true, true) gives 1984, (false, true) gives
// 1979.
uint32_t ExitQuestionLine(bool allComputer, bool modified) {
    if (allComputer)
        return 1984;
    return modified ? 1979 : 1984;
}

void OnAppExit(SCommandContext& context) {
    IScreenManager& screens = context.screens;
    screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, false, false);
    screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
    const bool yes = AskYesNo(GetMessageText(ExitQuestionLine(IsAllComputerGame(context.game), ::IsGameModified())),
                              kExitPlacement);
    // Both layouts come back whatever the answer; the quit command runs only after that.
    screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, true, false);
    screens.SetLayoutAlpha(LAYOUT_MAINCOMMAND_NEW, 255);
    screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
    if (yes)
        ExecuteCommand(ID_CMD_QUIT_GAME, 0);
}

}  // namespace commands
