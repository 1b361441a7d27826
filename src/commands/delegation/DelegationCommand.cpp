/*
 * Hands a country over to the computer under a policy, or takes it back. ChooseCountry must run
 * first: it stores the country in m_country, and OnDelegation refuses to act without it.
 * OnDelegation then asks for a supplied country and a war target, has the whole confirmed, and
 * only after a yes writes to the country, so giving up earlier leaves its data as it was.
 * Questions, lists and confirmation go through hooks when these are set, otherwise through the
 * real dialogs.
 */
#include "commands/delegation/DelegationCommand.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/basic/BasicCommands.h"
#include "commands/delegation/CCommisionCountryConfirmDialog.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/CommandText.h"
#include "commands/lists/WarTarget.h"
#include "commands/pickers/CCountryChoiceDialog.h"
#include "commands/view/CommandIds.h"
#include "commands/wander/MoveCommand.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/StatusPanels.h"
#include "orvik_plume/DialogIds.h"

namespace commands {

namespace {

constexpr uint32_t kSelectLine = 1826;
constexpr uint32_t kSupplyQuestionLine = 1828;
constexpr int32_t kSupplyQuestionPlacement = 16;
constexpr uint32_t kSuppliedLine = 1829;
constexpr uint32_t kWarQuestionLine = 1830;
constexpr int32_t kWarQuestionPlacement = 17;
constexpr uint32_t kWarTargetLine = 1831;
constexpr uint32_t kTakenBackLine = 1832;
constexpr uint32_t kDelegatedLine = 1833;
constexpr int32_t kOwnOtherCountriesMode = 9;
constexpr int32_t kDelegationTargetMode = 10;
constexpr int32_t kSameOwnerMode = 11;
// Starting value for the supplied country and the war target, stored as is when none is chosen. It
// fits their byte fields, and it must not be a valid country index, or the confirmation would name
// a country instead of its "none" line.
constexpr uint8_t kNoDelegationCountry = 255;
constexpr uint8_t kPolicyMask = 0x03;

// The policy of a sub-menu button, -1 for the button that takes the country back.
int32_t PolicyOf(int32_t id) {
    switch (id) {
    case ID_CMD_DELEGATE_ALL: return 0;
    case ID_CMD_DELEGATE_PRODUCE: return 1;
    case ID_CMD_DELEGATE_MILITARY: return 2;
    case ID_CMD_DELEGATE_PERSONNEL: return 3;
    // Every id but the four policies ends here, and OnDelegation reads -1 as taking the country
    // back, so ids that don't belong to the command must be kept out before the call.
    default: return -1;
    }
}

// Needs a non-null country. The message shows the index plus one, so index 4 reads as 5.
void ShowCountryNotice(CRunningGame& game, uint32_t line, const SCountryData* country) {
    char name[32];
    CopyNameAsPlainText(name, sizeof(name), country->name, sizeof(country->name));
    char text[256];
    FormatLine(text, sizeof(text), line, static_cast<int32_t>(game.IndexOf(country)) + 1,
               static_cast<const char*>(name));
    ShowNotice(game, text);
    game.Presenter().PlaySe(kSeNotice);
}

}  // namespace

bool IsDelegationWarTarget(CRunningGame& game, const SCountryData* delegated, const SCountryData* target) {
    return IsWarTarget(game, delegated, target);
}

// Tells OnDelegation whether the war question is worth asking. The uint8_t counter can end the
// loop only while COUNTRY_COUNT is at most 255.
bool AnyDelegationWarTarget(CRunningGame& game, const SCountryData* delegated) {
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i)
        if (IsDelegationWarTarget(game, delegated, game.Country(i)))
            return true;
    return false;
}

bool CDelegationCommand::Ask(uint32_t line, int32_t placement) {
    if (m_hooks.ask)
        return m_hooks.ask(line, placement);
    return AskYesNo(GetMessageText(line), placement);
}

// Returns the dialog's result and puts the pick in chosen. The two are separate: IDOK may come
// with a null pick, so callers check both.
int32_t CDelegationCommand::Choose(CRunningGame& game, EDelegationChoice kind, SCountryData*& chosen) {
    chosen = nullptr;
    if (m_hooks.choose)
        return m_hooks.choose(kind, m_country, chosen);
    SCountryChoiceSpec spec;
    switch (kind) {
    case EDelegationChoice::Country:
        spec.messageLine = kSelectLine;
        spec.rows = SCountryChoiceSpec::ERows::InfluenceChain;
        spec.mode = kOwnOtherCountriesMode;
        break;
    case EDelegationChoice::Supplied:
        spec.messageLine = kSuppliedLine;
        spec.rows = SCountryChoiceSpec::ERows::AllCountries;
        spec.mode = kSameOwnerMode;
        // The list is judged relative to the country being delegated, which is why m_country must
        // be set before this kind and the war target are asked for. The Country kind has no
        // reference, as it is the one that finds it.
        spec.reference = m_country;
        break;
    case EDelegationChoice::WarTarget:
        spec.messageLine = kWarTargetLine;
        spec.rows = SCountryChoiceSpec::ERows::AllCountries;
        spec.mode = kDelegationTargetMode;
        spec.reference = m_country;
        break;
    }
    // The country list writes the countries already delegated in their own colour.
    CCountryChoiceDialog dialog(game, spec);
    const int32_t result = dialog.DoModal();
    chosen = dialog.GetChosen();
    return result;
}

int32_t CDelegationCommand::Confirm(CRunningGame& game, int32_t policy, int32_t supplied, int32_t target) {
    if (m_hooks.confirm)
        return m_hooks.confirm(m_country, policy, supplied, target);
    CCommisionCountryConfirmDialog dialog(game, m_country, policy, supplied, target);
    return dialog.DoModal();
}

bool CDelegationCommand::ChooseCountry(SCommandContext& context) {
    CRunningGame& game = context.game;
    CScreenManager& screens = context.screens;
    SCountryData* current = game.turn.currentCountry;
    HideMainCommandPanels(screens, true);
    SCountryData* chosen = nullptr;
    const int32_t result = Choose(game, EDelegationChoice::Country, chosen);
    // Brought back before the result is looked at, so the panels return whether or not a country
    // was picked.
    ShowMainCommandPanels(screens, true);
    if (result == orvik_plume::IDOK && chosen != nullptr) {
        m_country = chosen;
        screens.SelectRulerOnMap(game.IndexOf(chosen));
        RefreshCountryPanels(game, chosen);
        return true;
    }
    // Forgetting the earlier pick keeps a later OnDelegation from acting on a country the player
    // has just backed out of.
    m_country = nullptr;
    if (current != nullptr) {
        screens.SelectRulerOnMap(game.IndexOf(current));
        RefreshCountryPanels(game, current);
    }
    return false;
}

// Returns 1 when the country was delegated or taken back, 0 when the player gave up in a list or
// at the confirmation, and -1 when no country was chosen beforehand or a list closed with IDOK but
// no pick.
int32_t CDelegationCommand::OnDelegation(SCommandContext& context, int32_t id) {
    CRunningGame& game = context.game;
    CScreenManager& screens = context.screens;
    SCountryData* current = game.turn.currentCountry;
    if (m_country == nullptr) {
        if (current != nullptr)
            RefreshCountryPanels(game, current);
        return -1;
    }
    game.Presenter().PlaySe(kSeCommandOpen);
    SCountryData* delegated = m_country;
    const int32_t policy = PolicyOf(id);
    if (policy < 0) {
        screens.SetLayoutAlpha(LAYOUT_MAINCOMMAND_NEW, 255);
        // Only the delegated flag goes; the stored supplied country and war target stay until the
        // next delegation overwrites them.
        delegated->countryFlags &= static_cast<uint8_t>(~COUNTRY_FLAG_DELEGATED);
        MarkGameModified(game);
        ShowCountryNotice(game, kTakenBackLine, delegated);
        m_country = nullptr;
    } else {
        int32_t supplied = kNoDelegationCountry;
        int32_t target = kNoDelegationCountry;
        screens.ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
        screens.ShowLayout(LAYOUT_MAININFO_CITY_01, true, false);
        screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
        screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, false, false);
        // The supplied country, then the war target, each asked first and then chosen in its list.
        auto choose = [&](uint32_t line, int32_t placement, EDelegationChoice kind, int32_t& number) -> int32_t {
            screens.ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
            screens.ShowLayout(LAYOUT_MAININFO_CITY_01, true, false);
            // A no is an answer, not a cancel: the step counts as done and number keeps 255.
            if (!Ask(line, placement))
                return 1;
            screens.ShowLayout(LAYOUT_MAININFO_CITY_01, false, false);
            screens.ShowLayout(LAYOUT_MAININFO_CITY_02, true, false);
            SCountryData* chosen = nullptr;
            const int32_t result = Choose(game, kind, chosen);
            // Leaving the list gives up the whole command, unlike a no to the question before it.
            if (result != orvik_plume::IDOK) {
                ShowMainCommandPanels(screens, true);
                return 0;
            }
            if (chosen == nullptr) {
                ShowMainCommandPanels(screens, false);
                return -1;
            }
            number = game.IndexOf(chosen);
            return 1;
        };
        // 1 means go on; 0 and -1 are passed straight out as OnDelegation's own result.
        if (const int32_t step = choose(kSupplyQuestionLine, kSupplyQuestionPlacement, EDelegationChoice::Supplied,
                                        supplied);
            step != 1)
            return step;
        // With no possible target the question is skipped and target stays 255, which also
        // replaces any target stored by an earlier delegation.
        if (AnyDelegationWarTarget(game, delegated)) {
            if (const int32_t step = choose(kWarQuestionLine, kWarQuestionPlacement, EDelegationChoice::WarTarget,
                                            target);
                step != 1)
                return step;
        }
        screens.ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
        screens.ShowLayout(LAYOUT_MAININFO_CITY_01, true, false);
        if (Confirm(game, policy, supplied, target) != orvik_plume::IDYES) {
            screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
            screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, true, false);
            return 0;
        }
        // The old policy bits are cleared before the new ones are set, otherwise they would mix:
        // going from policy 2 to 1 would give binary 11, policy 3, instead of 01.
        delegated->countryFlags = static_cast<uint8_t>((delegated->countryFlags & ~kPolicyMask) | COUNTRY_FLAG_DELEGATED |
                                                       (policy & kPolicyMask));
        delegated->countryByte30 = static_cast<uint8_t>(supplied);
        delegated->warTarget = static_cast<uint8_t>(target);
        MarkGameModified(game);
        ShowCountryNotice(game, kDelegatedLine, delegated);
        screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
        screens.SetLayoutAlpha(LAYOUT_MAINCOMMAND_NEW, 255);
        screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, true, false);
    }
    // The map and panels have been showing the chosen country since ChooseCountry; both finished
    // branches return them to the country whose turn it is.
    if (current != nullptr) {
        screens.SelectRulerOnMap(game.IndexOf(current));
        RefreshCountryPanels(game, current);
    }
    return 1;
}

// Returns -1 for ids outside the move and delegation commands, kSubMenuSlot when a policy button's
// command was given up, and 0 otherwise.
int32_t RunMoveOrDelegationCommand(SCommandContext& context, CDelegationCommand& delegation, int32_t id) {
    if (id == ID_CMD_MOVE) {
        OnMove(context, {});
        return 0;
    }
    if (id < ID_CMD_DELEGATE_DIRECT || id > ID_CMD_DELEGATE_PERSONNEL)
        return -1;
    const int32_t result = delegation.OnDelegation(context, id);
    // OnDelegation's 1 and -1 both become 0 here, since -1 from this function would tell the
    // caller the id was not handled.
    return result == 0 && id != ID_CMD_DELEGATE_DIRECT ? CDelegationCommand::kSubMenuSlot : 0;
}

}  // namespace commands
