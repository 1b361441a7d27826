/*
 * Runs the conscription, reorganisation, drill and fortress commands for the current country.
 * Three of them have a refusal function holding an ordered list of checks, and the matching
 * handler shows the refusal and stops; the drill makes its single check inline. A handler that
 * passes plays the opening sound, opens a panel scope and runs its wizard or dialogs. Conscription
 * and reorganisation leave the work on the units to their wizards, while drill and fortress change
 * the game data here, after the player has accepted the dialogs.
 */
#include "commands/military/MilitaryCommands.h"

#include "app/IScreenManager.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/envoy/CEnvoyAdviceQuestion.h"
#include "commands/kit/CCommandScope.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/StrategistAdvice.h"
#include "commands/military/CDlgBuildFortress.h"
#include "commands/military/CSoldierWizards.h"
#include "commands/pickers/CGeneralChoiceDialog.h"
#include "data/SBattleFieldData.h"
#include "game/CRunningGame.h"
#include "game/MessageOutput.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"
#include "game/RuleFormulas.h"
#include "game/StatusPanels.h"

namespace commands {

namespace {

// Serves twice: as the refusal to reorganise a country without soldiers, and as the notice after a
// conscription of zero.
constexpr uint32_t kNoSoldiersLine = 1555;
constexpr uint32_t kTooLittleRiceLine = 633;
constexpr uint32_t kNothingToRaiseLine = 634;
constexpr uint32_t kNoFortressHexLine = 630;
constexpr uint32_t kFortressGoldLine = 631;
constexpr uint32_t kFortressBuiltLine = 632;
constexpr uint32_t kDrillSuccessLine = 640;
constexpr uint32_t kDrillFailureLine = 641;
constexpr uint32_t kTrainingColumnPower = 64;

// Whether a drill by the trainer would raise anyone's training: the first unit below 100 decides.
bool DrillSucceeds(CRunningGame& game, const SGeneralData* trainer) {
    // The gain is calculated from the trainer and not from the unit found, so a single unit below
    // 100 is enough to decide.
    const SCountryData* country = game.turn.currentCountry;
    int steps = 0;
    // Walks the country's generals from the governor along the next links; the step limit ends the
    // walk even if the links formed a loop.
    for (const SGeneralData* g = country != nullptr ? country->governor : nullptr; g != nullptr && steps < GENERAL_COUNT;
         g = g->next, ++steps)
        if (g->training != 100)
            return CalcTrainingGain(game, trainer) != 0;
    // Reached without a country, with an empty list or when everyone checked is at 100, where a
    // drill has nothing to raise.
    return false;
}

}  // namespace

SRefusal ConscriptionRefusal(CRunningGame& game) {
    const SCountryData* country = game.turn.currentCountry;
    // The order matters: the first check proves that there is a country, and the rice check
    // dereferences it without testing again.
    return FirstRefusal({
        {[&] { return country != nullptr && country->gold >= 10; }, SRefusal::Coded(kRefuseNoGold)},
        {[&] { return country->rice >= 100; }, SRefusal::Message(kTooLittleRiceLine)},
        {[&] { return GetMaxConscription(game) != 0; }, SRefusal::Message(kNothingToRaiseLine)},
        {[&] { return AnyGeneralAvailable(game); }, SRefusal::Coded(kRefuseNoAvailableGeneral)},
    });
}

void OnConscript(CRunningGame& game, IScreenManager& screens) {
    const SRefusal refusal = ConscriptionRefusal(game);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    // Counted in hundreds of soldiers; the refusal above has already turned a maximum of 0 away.
    const int32_t maximum = static_cast<int32_t>(GetMaxConscription(game));
    game.Presenter().PlaySe(kSeCommandOpen);
    ResetConsoleCursor(game);
    {
        // The inner block ends the scope and destroys the wizard before the country panels are
        // refreshed below.
        CCommandScope scope(screens, EScopeKind::Panels);
        CConscriptionWizard wizard(game, maximum);
        // The soldiers are raised inside the wizard, so nothing is charged here. What remains is
        // the finish with a chosen general and a zero amount, which gets a notice.
        if (wizard.DoModal() == orvik_plume::ID_WIZFINISH) {
            screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
            if (wizard.GeneralPage().GetChosen() != nullptr && wizard.GeneralPage().ZeroAmount()) {
                // Restored by hand, because the scope would otherwise last until after the notice.
                scope.Restore();
                game.Presenter().ShowNotice(GetMessageText(kNoSoldiersLine));
            }
        }
    }
    RefreshCountryPanels(game, game.turn.currentCountry);
}

SRefusal ReorganizationRefusal(CRunningGame& game) {
    const SCountryData* country = game.turn.currentCountry;
    // A missing country and a country without soldiers share one refusal; the sum is taken only
    // when there is a country.
    return FirstRefusal({
        {[&] { return country != nullptr && SumCountrySoldiers(country) != 0; }, SRefusal::Message(kNoSoldiersLine)},
        {[&] { return AnyGeneralAvailable(game); }, SRefusal::Coded(kRefuseNoAvailableGeneral)},
    });
}

void OnReorganize(CRunningGame& game, IScreenManager& screens) {
    const SRefusal refusal = ReorganizationRefusal(game);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    game.Presenter().PlaySe(kSeCommandOpen);
    CCommandScope scope(screens, EScopeKind::Panels);
    CReorganizationWizard wizard(game);
    if (wizard.DoModal() == orvik_plume::ID_WIZFINISH)
        screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
}

void OnDrill(CRunningGame& game, IScreenManager& screens) {
    if (!RunChecks(game, {{[&] { return AnyGeneralAvailable(game); }, SRefusal::Coded(kRefuseNoAvailableGeneral)}}))
        return;
    game.Presenter().PlaySe(kSeCommandOpen);
    CCommandScope scope(screens, EScopeKind::Panels);
    SGeneralChoiceSpec spec;
    spec.messageLine = 1854;
    spec.country = game.turn.currentCountry;
    spec.highlight = {kTrainingColumnPower};
    spec.firstTab = 1;
    SGeneralData* trainer = nullptr;
    {
        // The dialog lives only in this block, so the chosen general is copied out before the main
        // panels are shown again.
        CGeneralChoiceDialog dialog(game, spec);
        if (dialog.DoModal() != orvik_plume::IDOK)
            return;
        trainer = dialog.GetChosen();
    }
    ShowMainCommandPanels(screens, true);
    // OK with nobody chosen ends the command before anything is marked or trained.
    if (trainer == nullptr)
        return;
    // With an advising strategist the player is asked first, and any answer but yes leaves before
    // the game is marked modified or the trainer marked as having acted. Without one the drill
    // goes ahead at once.
    if (GetAdvisingStrategist(game) != nullptr) {
        HideMainCommandPanels(screens, true);
        // The outcome is fixed before the strategist draws his forecast.
        const bool succeeds = DrillSucceeds(game, trainer);
        // After a yes the strategist stays on screen behind the result, then leaves with his fade.
        CEnvoyAdviceQuestion question(game);
        // The forecast is passed negated: the argument is true when the drill would raise nothing.
        if (AskStrategist(game, !succeeds, {637, 638, 639}, question) != EAdviceAnswer::Yes)
            return;
        MarkGameModified(game);
        MarkGeneralActed(trainer);
        const bool rose = ApplyTraining(game, trainer);
        // The report follows what ApplyTraining returned, not the forecast made before the
        // question.
        ReportResult(game, GetMessageText(rose ? kDrillSuccessLine : kDrillFailureLine), rose ? kSeSuccess : kSeFailure);
        question.Dismiss();
        return;
    }
    MarkGameModified(game);
    MarkGeneralActed(trainer);
    const bool rose = ApplyTraining(game, trainer);
    ReportResult(game, GetMessageText(rose ? kDrillSuccessLine : kDrillFailureLine), rose ? kSeNotice : kSeFailure);
}

SBattleFieldData* CurrentBattleField(CRunningGame& game) {
    const SCountryData* country = game.turn.currentCountry;
    if (country == nullptr)
        return nullptr;
    const uint8_t index = static_cast<uint8_t>(game.IndexOf(country));
    if (index >= COUNTRY_COUNT)
        return nullptr;
    SBattleFieldData* field = game.BattleField(index);
    // A record that names no country (an empty slot) holds no battlefield.
    if (field == nullptr || field->country == NO_COUNTRY)
        return nullptr;
    return field;
}

SRefusal FortressRefusal(CRunningGame& game) {
    const SCountryData* country = game.turn.currentCountry;
    // countryByte36 goes up by one with each fortress built, so building ends at 156, one for
    // every hex of the 13 x 12 map. The first check also proves the country non-null for the gold
    // check.
    return FirstRefusal({
        {[&] { return country != nullptr && country->countryByte36 < kFortressHexes; },
         SRefusal::Message(kNoFortressHexLine)},
        // Without a battlefield the fortress could be neither drawn nor stored: refused before anything is
        // charged.
        {[&] { return CurrentBattleField(game) != nullptr; }, SRefusal::Message(kNoFortressHexLine)},
        {[&] { return country->gold >= kFortressCost; }, SRefusal::Message(kFortressGoldLine)},
        {[&] { return AnyGeneralAvailable(game); }, SRefusal::Coded(kRefuseNoAvailableGeneral)},
    });
}

void OnBuildFortress(CRunningGame& game, CScreenManager& screens) {
    const SRefusal refusal = FortressRefusal(game);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    SCountryData* country = game.turn.currentCountry;
    // Country and field are both non-null here, because the refusal list has just passed for the
    // same current country; the picker below dereferences both.
    SBattleFieldData* field = CurrentBattleField(game);
    game.Presenter().PlaySe(kSeCommandOpen);
    CCommandScope scope(screens, EScopeKind::Panels);
    SGeneralChoiceSpec spec;
    spec.messageLine = 1932;
    spec.country = country;
    SGeneralData* builder = nullptr;
    {
        CGeneralChoiceDialog dialog(game, spec);
        if (dialog.DoModal() != orvik_plume::IDOK)
            return;
        builder = dialog.GetChosen();
    }
    screens.ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
    CDlgBuildFortress picker(game, screens, *country, *field);
    // The gold is still untouched at this point, so backing out of either dialog costs the country
    // nothing.
    if (picker.DoModal() != orvik_plume::IDOK)
        return;
    // OK may arrive without a chosen general; the fortress is then built and nobody is marked as
    // having acted.
    if (builder != nullptr)
        MarkGeneralActed(builder);
    MarkGameModified(game);
    StoreFortressMap(*field, picker.WorkingMap());
    // The refusal list required at least 5,000 gold, which keeps the 16-bit subtraction from
    // wrapping: 5,200 leaves 200.
    country->gold = static_cast<uint16_t>(country->gold - kFortressCost);
    country->countryByte36 = static_cast<uint8_t>(country->countryByte36 + 1);
    game.Presenter().PlaySe(kSeNotice);
    ShowMainCommandPanels(screens, false);
    RefreshCountryPanels(game, country);
    game.WaitFixTicks(20);
    char text[256];
    // The line shows the count after the increment, so a country that had 4 reads 5.
    FormatLine(text, sizeof(text), kFortressBuiltLine, static_cast<int32_t>(country->countryByte36));
    game.Presenter().ShowNotice(text);
}

}  // namespace commands
