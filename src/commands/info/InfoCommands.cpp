/*
 * Runs the information commands and works out which sub menu comes next. RunInfoCommand opens the
 * dialog or wizard for a command id and returns its result; InfoResultSubMenu maps that id and
 * result to a menu number. The otherCountryInfo flag records whether the state on show has a
 * different owner from the current country: the list of other states sets it and a cancel clears
 * it. DefaultInfoCountry supplies the country that the dialogs start from.
 */
#include "commands/info/InfoCommands.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/util/AppTypes.h"
#include "commands/info/CCountryInfoWizard.h"
#include "commands/info/CDlgInfoMap.h"
#include "commands/info/CGeneralInfoWizard.h"
#include "commands/info/CInfoKousenDialog.h"
#include "commands/kit/CCommandScope.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/CommandText.h"
#include "commands/view/CommandIds.h"
#include "game/CRunningGame.h"
#include "game/FocusLists.h"
#include "game/GameDataOps.h"
#include "game/StatusPanels.h"

namespace commands {

namespace {

constexpr int32_t kInfoSubMenu = 52;
constexpr int32_t kKousenSubMenu = 62;
constexpr int32_t kKousenOtherSubMenu = 63;
constexpr int32_t kOtherInfoSubMenu = 61;
constexpr int32_t kNoInfoSubMenu = 173;

// After a cancel the current country comes back to the panels and the map.
void ShowCurrentCountryAgain(CRunningGame& game, IScreenManager& screens, uint8_t& otherCountryInfo) {
    SCountryData* current = game.turn.currentCountry;
    // Cleared before the null test, so the flag is reset even when there is no current country to
    // show.
    otherCountryInfo = 0;
    if (current == nullptr)
        return;
    RefreshCountryPanels(game, current);
    RememberKnownCountry(game, game.IndexOf(current));
    screens.SelectRulerOnMap(game.IndexOf(current));
}

int32_t RunStateList(CRunningGame& game, CScreenManager& screens, bool otherStates, uint8_t& otherCountryInfo) {
    CCountryInfoWizard wizard(game, otherStates, DefaultInfoCountry(game));
    // Must be set before DoModal to have any effect during the selection. It holds the game and
    // the screens by reference, which is fine as the wizard is local to this call.
    wizard.selectOnMap = [&](const SCountryData* country) {
        if (country != nullptr)
            screens.SelectRulerOnMap(game.IndexOf(country));
    };
    int32_t result = wizard.DoModal();
    SCountryData* chosen = wizard.Chosen();
    if (result == orvik_plume::ID_WIZFINISH && chosen != nullptr) {
        // A state under attack gets the battle panel in place of the usual country panels, and the
        // city layout is hidden first to make way for it.
        if (IsCountryUnderAttack(chosen)) {
            screens.ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
            CInfoKousenDialog situation(game, screens, chosen);
            situation.DoModal();
            // The battle dialog closes as a cancel, so its own result is dropped; this value stops
            // RunInfoCommand from taking it for one and bringing back the current country.
            result = kInfoBattleShown;
        } else {
            RefreshCountryPanels(game, chosen);
        }
        RememberKnownCountry(game, game.IndexOf(chosen));
        if (otherStates) {
            const SCountryData* current = game.turn.currentCountry;
            // Owners are compared, not countries: another state of the same owner gives 0, and so
            // does a missing current country.
            otherCountryInfo = current != nullptr && chosen->owner != current->owner ? 1 : 0;
            // Having used the general page counts as an action for the chosen general, so he is
            // marked as having acted and the game as modified.
            if (wizard.GeneralPageUsed() && wizard.ChosenGeneral() != nullptr) {
                MarkGameModified(game);
                MarkGeneralActed(wizard.ChosenGeneral());
            }
        }
    }
    return result;
}

}  // namespace

const SCountryData* DefaultInfoCountry(CRunningGame& game) {
    const int known = CountKnownCountries(game);
    // The last known country wins: with 3 known, entry 2 is read. If none is known, or the number
    // yields no country, the current country is used, and that may be null.
    if (known > 0)
        if (const SCountryData* last = game.Country(game.turn.countryFocus[known - 1]))
            return last;
    return game.turn.currentCountry;
}

int32_t RunInfoCommand(CRunningGame& game, CScreenManager& screens, int32_t id, uint8_t& otherCountryInfo) {
    // Other ids return -1 before any sound is played or scope opened.
    if (id != ID_CMD_GENERAL_LIST && id != ID_CMD_STATE_LIST && id != ID_CMD_OTHER_STATES && id != ID_CMD_INFO_MAP &&
        id != ID_CMD_WANDER_GENERAL_LIST)
        return -1;
    // The map runs without the opening sound and outside the command scope, and its result does
    // not bring the current country back to the panels.
    if (id == ID_CMD_INFO_MAP) {
        CDlgInfoMap map(game, screens, DefaultInfoCountry(game));
        return map.DoModal();
    }
    game.Presenter().PlaySe(kSeCommandOpen);
    int32_t result = kResultCancel;
    {
        CCommandScope scope(screens, EScopeKind::Panels);
        if (id == ID_CMD_GENERAL_LIST || id == ID_CMD_WANDER_GENERAL_LIST) {
            CGeneralInfoWizard wizard(game, DefaultInfoCountry(game), id == ID_CMD_WANDER_GENERAL_LIST);
            result = wizard.DoModal();
        } else {
            result = RunStateList(game, screens, id == ID_CMD_OTHER_STATES, otherCountryInfo);
        }
        // Every result other than these three is treated as a cancel. The restore stays inside the
        // block, so it runs while the scope is still open.
        if (result != kWizardBack && result != kWizardFinish && result != kInfoBattleShown)
            ShowCurrentCountryAgain(game, screens, otherCountryInfo);
    }
    return result;
}

int32_t InfoResultSubMenu(int32_t id, int32_t result, bool otherCountryInfo) {
    switch (id) {
    case ID_CMD_INFO_MAP: return result == kWizardBack ? kInfoSubMenu : kNoInfoSubMenu;
    case ID_CMD_GENERAL_LIST:
        // Back from the general list returns to menu 61 when another owner's state is on show and
        // to 52 otherwise; any other result gives 173.
        return result == kWizardBack ? (otherCountryInfo ? kOtherInfoSubMenu : kInfoSubMenu) : kNoInfoSubMenu;
    case ID_CMD_STATE_LIST:
        if (result == kInfoBattleShown)
            return kKousenSubMenu;
        // This list takes no account of the flag, so Back and Finish both lead to menu 52.
        return result == kWizardBack || result == kWizardFinish ? kInfoSubMenu : kNoInfoSubMenu;
    case ID_CMD_OTHER_STATES:
        // The battle menu also depends on the owner: 63 for another owner's state, 62 for one of
        // the current owner.
        if (result == kInfoBattleShown)
            return otherCountryInfo ? kKousenOtherSubMenu : kKousenSubMenu;
        if (result == kWizardBack || result == kWizardFinish)
            return otherCountryInfo ? kOtherInfoSubMenu : kInfoSubMenu;
        return kNoInfoSubMenu;
    default: return kNoInfoSubMenu;
    }
}

}  // namespace commands
