/*
 * Carries out the gold, horse and book rewards in one flow: checks, choice of the recipient,
 * outcome, the strategist's advice and finally the change. Gold and horses raise loyalty, while a
 * book raises intellect by one point. The outcome is worked out once and then used for the
 * forecast, the change and the report, so all three agree on what really happens. The country and
 * the recipient are altered only after the last point at which the player can back out.
 */
#include "commands/personnel/RewardCommands.h"

#include "app/screen/CScreenManager.h"
#include "util/MessageTable.h"
#include "commands/advice/CScreenAdviceQuestion.h"
#include "commands/kit/CCommandScope.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/CommandText.h"
#include "commands/kit/StrategistAdvice.h"
#include "commands/personnel/CRewardGoldDialog.h"
#include "commands/personnel/PersonnelText.h"
#include "game/CRunningGame.h"
#include "game/CappedArithmetic.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"
#include "game/WorkingLists.h"

#include <algorithm>
#include <string>

namespace commands {

namespace {

constexpr uint32_t kRefuseNobodyToReward = 3005;
constexpr uint32_t kRefuseNothingToGive = 3006;
constexpr uint32_t kNoStrategistHereLine = 1801;
constexpr uint32_t kLoyaltyRoseLine = 1556;
constexpr uint32_t kLoyaltyUnmovedLine = 1557;
constexpr uint32_t kBookLearntLine = 1558;
constexpr uint32_t kBookFailedLine = 1559;
constexpr uint32_t kHorseLine = 1800;
constexpr uint32_t kBookLine = 1802;
// The most gold one reward can give, however rich the country is.
constexpr uint32_t kRewardGoldCap = 100;

// The recipient and the gold the dialogs chose; no recipient when cancelled.
struct SRewardChoice {
    SGeneralData* recipient = nullptr;
    int32_t gold = 0;
};

// Needs a current country, as its gold is read without a check. Only the gold dialog supplies an
// amount; for a horse or a book gold stays 0. The highlighted column is the value the reward can
// raise, intellect for a book and loyalty otherwise.
SRewardChoice ChooseRecipient(CRunningGame& game, ERewardKind kind) {
    SRewardChoice choice;
    if (kind == ERewardKind::Gold) {
        CRewardGoldDialog dialog(game, RewardGoldMaximum(game.turn.currentCountry->gold));
        if (dialog.DoModal() == orvik_plume::IDOK) {
            choice.recipient = dialog.GetChosen();
            choice.gold = dialog.GetAmount();
        }
        return choice;
    }
    SGeneralChoiceSpec spec;
    spec.messageLine = kind == ERewardKind::Book ? kBookLine : kHorseLine;
    spec.country = game.turn.currentCountry;
    spec.filter = kServingWithoutRuler;
    spec.highlight = {kind == ERewardKind::Book ? kPersonnelColumnIntellect : kPersonnelColumnLoyalty};
    CGeneralChoiceDialog dialog(game, spec);
    if (dialog.DoModal() == orvik_plume::IDOK)
        choice.recipient = dialog.GetChosen();
    return choice;
}

// The book's question: the strategist is always here. Its favourable flag is the failure forecast itself.
bool AskAboutBook(CRunningGame& game, SGeneralData& strategist, bool fails) {
    // The strategist's forecast, not the real outcome, picks the text, so his advice can differ
    // from what follows: 680 when he expects failure, 681 when he does not.
    const bool predictsFailure = StrategistForecast(game, &strategist, fails, false);
    CScreenAdviceQuestion question(game);
    return question.Ask(strategist, GetMessageText(predictsFailure ? 680 : 681), GetMessageText(686), predictsFailure);
}

}  // namespace

// A country with 250 gold may give up to 100, one with 40 up to 40.
int32_t RewardGoldMaximum(uint16_t gold) { return static_cast<int32_t>(std::min<uint32_t>(gold, kRewardGoldCap)); }

// Each entry pairs a condition that must hold with the refusal for when it does not. The last
// three concern one kind each and hold at once for the others, so an empty treasury does not block
// a horse. OnReward relies on these checks later, for instance when it takes a horse.
SRefusal RewardRefusal(CRunningGame& game, ERewardKind kind) {
    SCountryData* country = game.turn.currentCountry;
    return FirstRefusal({
        {[&] { return FirstGeneralAvailable(game); }, SRefusal::Coded(kRefuseNoAvailableGeneral)},
        {[&] { return CollectGenerals(game, country, kServingWithoutRuler, 0, 0) > 0; },
         SRefusal::Coded(kRefuseNobodyToReward)},
        {[&] { return kind != ERewardKind::Book || GetAdvisingStrategist(game) != nullptr; },
         SRefusal::Message(kNoStrategistHereLine)},
        {[&] { return kind != ERewardKind::Gold || country->gold > 0; }, SRefusal::Coded(kRefuseNothingToGive)},
        {[&] { return kind != ERewardKind::Horse || country->horses > 0; }, SRefusal::Coded(kRefuseNothingToGive)},
    });
}

void OnReward(CRunningGame& game, CScreenManager& screens, ERewardKind kind) {
    const SRefusal refusal = RewardRefusal(game, kind);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    SCountryData* country = game.turn.currentCountry;
    game.Presenter().PlaySe(kSeCommandOpen);
    // Opened only after the refusal check, so a refused command does not touch the panels. The
    // scope lasts until the function returns, including the early returns on a cancelled choice or
    // a no.
    CCommandScope scope(screens, EScopeKind::Panels);
    const SRewardChoice choice = ChooseRecipient(game, kind);
    if (choice.recipient == nullptr)
        return;
    ShowMainCommandPanels(screens, true);
    SGeneralData& recipient = *choice.recipient;
    SGeneralData* strategist = GetAdvisingStrategist(game);

    // The outcome is fixed before the strategist draws his forecast.
    uint8_t gain = 0;
    bool fails = false;
    if (kind == ERewardKind::Book) {
        // A book helps only while the recipient stays below the strategist after the gain. With a
        // strategist at 90, a general at 88 reaches 89 and learns, but one at 89 would reach 90
        // and fails.
        fails = strategist == nullptr || uint32_t{recipient.intellect} + 1 >= strategist->intellect;
    } else {
        // Only gold passes an amount; a horse passes 0. A gain of 0 counts as failure for the
        // forecast and for the report.
        gain = CalcRewardLoyaltyGain(game, &recipient, kind == ERewardKind::Gold ? static_cast<uint32_t>(choice.gold) : 0);
        fails = gain == 0;
    }
    // Without a strategist there is no question, and a gold or horse reward goes straight ahead.
    // The panels make room for the question and are shown again only after a yes.
    if (strategist != nullptr) {
        HideMainCommandPanels(screens, true);
        bool yes = false;
        if (kind == ERewardKind::Book) {
            yes = AskAboutBook(game, *strategist, fails);
        } else {
            CScreenAdviceQuestion question(game);
            const SAdviceTexts texts{682, 683, kind == ERewardKind::Gold ? 684u : 685u};
            yes = AskStrategist(game, fails, texts, question) == EAdviceAnswer::Yes;
        }
        if (!yes)
            return;
        ShowMainCommandPanels(screens, true);
    }

    // From here the reward is final. The governor of the current country is the one marked as
    // having acted, not the recipient, and this happens even when the reward turns out to have no
    // effect.
    MarkGameModified(game);
    MarkGeneralActed(country->governor);
    char text[512];
    if (kind == ERewardKind::Book) {
        if (!fails) {
            recipient.intellect = AddByteCapped(recipient.intellect, 1, 100);
            FormatLine(text, sizeof(text), kBookLearntLine, PersonnelName(recipient).c_str());
            ReportResult(game, text, kSeSuccess);
        } else {
            FormatLine(text, sizeof(text), kBookFailedLine);
            ReportResult(game, text, kSeFailure);
        }
        return;
    }
    // The gift is paid for even when loyalty does not move. The horse count is an unsigned byte
    // that would wrap from 0 to 255, which RewardRefusal prevents by requiring at least one horse.
    if (kind == ERewardKind::Gold)
        country->gold = SubWordFloor(country->gold, static_cast<uint32_t>(choice.gold));
    else
        country->horses = static_cast<uint8_t>(country->horses - 1);
    // Loyalty stops at 100, so 95 with a gain of 10 becomes 100. It is updated before the report
    // because the message prints the new value.
    recipient.loyalty = AddByteCapped(recipient.loyalty, gain, 100);
    if (!fails) {
        FormatLine(text, sizeof(text), kLoyaltyRoseLine, PersonnelName(recipient).c_str(), static_cast<int32_t>(recipient.loyalty));
        ReportResult(game, text, kSeSuccess);
    } else {
        FormatLine(text, sizeof(text), kLoyaltyUnmovedLine, PersonnelName(recipient).c_str());
        ReportResult(game, text, kSeFailure);
    }
}

}  // namespace commands
