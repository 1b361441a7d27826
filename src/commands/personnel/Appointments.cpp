/*
 * Appoints governors and strategists, and dismisses generals or the strategist, within the current
 * influence. Each handler first runs its refusal list and stops if a check fails. Most then let
 * the player choose a country and one of its generals inside a panel scope; dismissing the
 * strategist needs no choice and only asks yes or no. Dismissing a general takes the most steps:
 * he is detached, his soldiers are added to the population, he is released to a neighbouring
 * country, and the governor or the ownership of the country he left is then put in order.
 */
#include "commands/personnel/Appointments.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/kit/CCommandScope.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/CommandText.h"
#include "commands/personnel/PersonnelText.h"
#include "commands/pickers/CCountryChoiceDialog.h"
#include "commands/pickers/CGeneralChoiceDialog.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/MessageOutput.h"
#include "game/RulesRandom.h"
#include "game/StatusPanels.h"
#include "game/WorkingLists.h"

#include <algorithm>
#include <string>

namespace commands {

namespace {

constexpr uint32_t kGovernorTitleLine = 28;
constexpr uint32_t kGovernorAppointedLine = 215;
constexpr uint32_t kStrategistLonelyLine = 658;
constexpr uint32_t kStrategistTooDullLine = 661;
constexpr uint32_t kStrategistAlreadyLine = 662;
constexpr uint32_t kStrategistAppointedLine = 663;
constexpr uint32_t kDismissLonelyLine = 674;
constexpr uint32_t kDismissQuestionLine = 675;
constexpr uint32_t kDismissedLine = 676;
constexpr uint32_t kNoStrategistToDismissLine = 677;
constexpr uint32_t kDismissStrategistQuestionLine = 678;
constexpr uint32_t kStrategistDismissedLine = 679;
constexpr uint32_t kPickCountryLine = 1810;
constexpr uint32_t kPickGeneralLine = 1812;
constexpr uint32_t kPickDismissedLine = 1814;
constexpr int32_t kDismissPlacement = 12;
constexpr int32_t kDismissStrategistPlacement = 13;
constexpr uint8_t kStrategistIntellect = 80;
constexpr uint32_t kMaxPopulation = 30000;

bool CountryHasNoNextAndOneGeneral(CRunningGame& game) {
    const SCountryData* country = game.turn.currentCountry;
    // Exactly one general is required, so an empty list gives false, and so does a missing
    // country.
    return country != nullptr && country->nextCountry == nullptr && CountGeneralsInList(country->governor) == 1;
}

// A country, then one of its generals; null when either is cancelled.
struct SChoice {
    SCountryData* country = nullptr;
    SGeneralData* general = nullptr;
};

// Both dialogs must end with OK and a choice. Cancelling the second also drops the country already
// picked, so callers need to test only the general.
SChoice ChooseCountryAndGeneral(CRunningGame& game, int32_t countryMode, uint32_t generalLine,
                                std::vector<uint32_t> highlight) {
    SChoice choice;
    {
        SCountryChoiceSpec spec;
        spec.messageLine = kPickCountryLine;
        spec.mode = countryMode;
        CCountryChoiceDialog dialog(game, spec);
        if (dialog.DoModal() != orvik_plume::IDOK || dialog.GetChosen() == nullptr)
            return {};
        choice.country = dialog.GetChosen();
    }
    SGeneralChoiceSpec spec;
    spec.messageLine = generalLine;
    spec.country = choice.country;
    spec.filter = kServingWithoutRuler;
    // The list is moved because the parameter is this function's own copy and is not used again.
    spec.highlight = std::move(highlight);
    CGeneralChoiceDialog dialog(game, spec);
    if (dialog.DoModal() != orvik_plume::IDOK || dialog.GetChosen() == nullptr)
        return {};
    choice.general = dialog.GetChosen();
    return choice;
}

void ShowNamedNotice(CRunningGame& game, uint32_t line, const SGeneralData& general) {
    char text[512];
    FormatLine(text, sizeof(text), line, PersonnelName(general).c_str());
    game.Presenter().ShowNotice(text);
}

}  // namespace

SRefusal AppointGovernorRefusal(CRunningGame& game) {
    // The second check dereferences the country without a null test and relies on the first one
    // having passed.
    return FirstRefusal({
        {[&] { return RulerGovernsCurrentCountry(game); }, SRefusal::Coded(kRefuseNoTarget)},
        {[&] { return game.turn.currentCountry->nextCountry != nullptr; }, SRefusal::Coded(kRefuseNoNextCountry)},
    });
}

SRefusal AppointStrategistRefusal(CRunningGame& game) {
    return FirstRefusal({
        {[&] { return RulerGovernsCurrentCountry(game); }, SRefusal::Coded(kRefuseNoTarget)},
        {[&] { return !CountryHasNoNextAndOneGeneral(game); }, SRefusal::Message(kStrategistLonelyLine)},
    });
}

SRefusal DismissCommanderRefusal(CRunningGame& game) {
    return FirstRefusal({
        {[&] { return RulerGovernsCurrentCountry(game); }, SRefusal::Coded(kRefuseNoTarget)},
        {[&] { return !CountryHasNoNextAndOneGeneral(game); }, SRefusal::Message(kDismissLonelyLine)},
    });
}

SRefusal DismissStrategistRefusal(CRunningGame& game) {
    // Passing the second check guarantees a strategist, whom OnDismissStrategist dereferences for
    // his name without testing again.
    return FirstRefusal({
        {[&] { return RulerGovernsCurrentCountry(game); }, SRefusal::Coded(kRefuseNoTarget)},
        {[&] { return game.turn.currentInfluence->strategist != nullptr; }, SRefusal::Message(kNoStrategistToDismissLine)},
    });
}

void OnAppointGovernor(CRunningGame& game, CScreenManager& screens) {
    const SRefusal refusal = AppointGovernorRefusal(game);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    game.Presenter().PlaySe(kSeCommandOpen);
    ResetConsoleCursor(game);
    // Declared outside the block because the choice is still needed after the panel scope has
    // ended.
    SChoice choice;
    {
        CCommandScope scope(screens, EScopeKind::Panels);
        choice = ChooseCountryAndGeneral(game, 5, kPickGeneralLine, {});
        if (choice.general == nullptr)
            return;
        game.Presenter().PlaySe(kSeSuccess);
        ShowGeneralStatusPanel(game, choice.general, true);
        screens.ShowLayout(LAYOUT_INFO_BUSHOU, true, false);
        char text[512];
        FormatLine(text, sizeof(text), kGovernorAppointedLine, PersonnelName(*choice.general).c_str(),
                   GetMessageText(kGovernorTitleLine));
        // The player reads the notice before the post changes hands; MakeGovernor runs only after
        // the scope has closed.
        game.Presenter().ShowNotice(text);
        screens.ShowLayout(LAYOUT_INFO_BUSHOU, false, false);
    }
    // Nobody acts: the governor may be changed again in the same turn.
    MakeGovernor(choice.country, choice.general);
    MarkGameModified(game);
    RefreshCountryPanels(game, game.turn.currentCountry);
}

void OnAppointStrategist(CRunningGame& game, CScreenManager& screens) {
    const SRefusal refusal = AppointStrategistRefusal(game);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    game.Presenter().PlaySe(kSeCommandOpen);
    ResetConsoleCursor(game);
    SChoice choice;
    {
        CCommandScope scope(screens, EScopeKind::Panels);
        choice = ChooseCountryAndGeneral(game, 4, kPickGeneralLine, {kPersonnelColumnIntellect});
        if (choice.general == nullptr)
            return;
    }
    MarkGameModified(game);
    // AppointStrategist makes its own checks and may still turn the general down, so success is
    // not assumed here.
    AppointStrategist(game, screens, choice.country, choice.general);
    RefreshCountryPanels(game, game.turn.currentCountry);
}

void AppointStrategist(CRunningGame& game, CScreenManager& screens, SCountryData* country, SGeneralData* general) {
    SInfluenceData* influence = game.turn.currentInfluence;
    if (general == nullptr || influence == nullptr)
        return;
    ShowMainCommandPanels(screens, true);
    // The limit is inclusive: intellect 80 qualifies, while 79 gets the notice and leaves the post
    // as it was.
    if (general->intellect < kStrategistIntellect) {
        ShowNotice(game, GetMessageText(kStrategistTooDullLine));
        return;
    }
    // Choosing the present holder changes nothing, so he gets a different notice and the
    // appointment display is skipped.
    if (influence->strategist == general) {
        ResetConsoleCursor(game);
        ShowNotice(game, GetMessageText(kStrategistAlreadyLine));
        return;
    }
    game.Presenter().PlaySe(kSeNotice);
    ShowGeneralStatusPanel(game, general, true);
    screens.ShowLayout(LAYOUT_INFO_BUSHOU, true, false);
    ShowNamedNotice(game, kStrategistAppointedLine, *general);
    screens.ShowLayout(LAYOUT_INFO_BUSHOU, false, false);
    // The influence holds a single strategist pointer, so this assignment also ends the previous
    // holder's post.
    influence->strategist = general;
    // The panels are refreshed only when the appointment touches the current country, either
    // through the general's service or through the country chosen.
    if (IsGeneralServingIn(general, game.turn.currentCountry) || country == game.turn.currentCountry)
        RefreshCountryPanels(game, game.turn.currentCountry);
}

void OnDismissCommander(CRunningGame& game, CScreenManager& screens) {
    const SRefusal refusal = DismissCommanderRefusal(game);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    game.Presenter().PlaySe(kSeCommandOpen);
    {
        CCommandScope scope(screens, EScopeKind::Panels);
        const SChoice choice = ChooseCountryAndGeneral(game, 14, kPickDismissedLine, {});
        if (choice.general == nullptr)
            return;
        ConfirmDismissal(game, screens, choice.country, choice.general);
        // Cleared after a yes and after a no alike, as the result of ConfirmDismissal is not
        // looked at.
        game.relatedCountry = nullptr;
    }
    RefreshCountryPanels(game, game.turn.currentCountry);
}

SCountryData* DismissalDestination(CRunningGame& game, SCountryData* country) {
    const int count = CollectNeighbourCountries(game, country);
    // With no neighbour, or with a null entry below, the country itself is returned, so a
    // dismissed general can be released where he served.
    if (count <= 0)
        return country;
    const uint32_t pick = RandBelowByte(game, static_cast<uint32_t>(count));
    // The cap keeps the index within the entries just collected: with 3 neighbours the highest
    // index is 2.
    SCountryData* neighbour = game.lists.neighbours[std::min<uint32_t>(pick, static_cast<uint32_t>(count - 1))];
    return neighbour != nullptr ? neighbour : country;
}

bool ConfirmDismissal(CRunningGame& game, CScreenManager& screens, SCountryData* country, SGeneralData* general) {
    if (country == nullptr || general == nullptr)
        return false;
    char text[512];
    FormatLine(text, sizeof(text), kDismissQuestionLine, PersonnelName(*general).c_str());
    screens.ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
    screens.ShowLayout(LAYOUT_MAININFO_CITY_01, true, false);
    const bool yes = AskYesNo(text, kDismissPlacement);
    if (yes) {
        MarkGameModified(game);
        SInfluenceData* influence = game.turn.currentInfluence;
        // The post is cleared first, otherwise the influence would go on naming a dismissed
        // general as its strategist.
        if (influence != nullptr && influence->strategist == general)
            influence->strategist = nullptr;
        // Read before the detach takes him out of the country, because the choice of a new
        // governor below depends on the post he held.
        const bool wasGovernor = GetGeneralStatus(game, general) == GENERAL_POST_GOVERNOR;
        DetachGeneralFromCountry(game, country, general);
        game.Presenter().PlaySe(kSeNotice);
        ShowMainCommandPanels(screens, true);
        ShowNamedNotice(game, kDismissedLine, *general);
        // Each full hundred of his soldiers adds one: 10,000 with 2,550 soldiers becomes 10,025.
        // The sum is made in 32 bits and capped at 30,000, so it fits the 16-bit field again.
        country->population = static_cast<uint16_t>(
            std::min<uint32_t>(uint32_t{country->population} + general->soldiers / 100, kMaxPopulation));
        ReleaseGeneral(game, DismissalDestination(game, country), general);
        // The second test covers a release back into the same country, where he may be governor
        // again and no replacement is needed.
        if (wasGovernor && country->governor != general)
            ReappointGovernor(game, country);
        // Tested last, after the release and any reappointment have had their chance to supply a
        // governor. A country still without one loses its owner, and the map is redrawn to show
        // it.
        if (country->governor == nullptr) {
            ResetCountryOwnership(country);
            game.Presenter().RedrawCountryOnMap(game.IndexOf(country));
        }
    }
    // Both answers end with the main panels; the return value tells whether the dismissal took
    // place.
    ShowMainCommandPanels(screens, true);
    return yes;
}

void OnDismissStrategist(CRunningGame& game, CScreenManager& screens) {
    const SRefusal refusal = DismissStrategistRefusal(game);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    SInfluenceData* influence = game.turn.currentInfluence;
    // Kept in a local because the influence's pointer is cleared before the notice names him.
    SGeneralData* strategist = influence->strategist;
    game.Presenter().PlaySe(kSeCommandOpen);
    ResetConsoleCursor(game);
    CCommandScope scope(screens, EScopeKind::MenuAndLine);
    char text[512];
    FormatLine(text, sizeof(text), kDismissStrategistQuestionLine, PersonnelName(*strategist).c_str());
    if (!AskYesNo(text, kDismissStrategistPlacement))
        return;
    // After a yes the screens are restored before the notice; after a no that is left to the end
    // of the scope.
    scope.Restore();
    MarkGameModified(game);
    // Only the post is cleared. Unlike in ConfirmDismissal, he is not detached from his country.
    influence->strategist = nullptr;
    game.Presenter().PlaySe(kSeNotice);
    ShowNamedNotice(game, kStrategistDismissedLine, *strategist);
}

}  // namespace commands
