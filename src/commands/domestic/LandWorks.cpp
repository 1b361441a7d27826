/*
 * Carries one works command from the refusal check to the payment. WorksTable supplies the texts
 * and limits of a kind, while WorksStock, WorksGain and ApplyWorks branch on the same kind for the
 * stock, the gain and the field raised. OnWorksCommand collects the general and the amount in a
 * modal wizard, fixes the gain, lets a strategist forecast it if there is one, and only then
 * changes the country and marks the general.
 */
#include "commands/domestic/LandWorks.h"

#include "app/IScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/advice/CScreenAdviceQuestion.h"
#include "commands/domestic/CGeneralAmountWizard.h"
#include "commands/kit/CCommandScope.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/StrategistAdvice.h"
#include "game/CRunningGame.h"
#include "game/CappedArithmetic.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"
#include "game/RuleFormulas.h"
#include "game/StatusPanels.h"

#include <algorithm>

namespace commands {

namespace {

constexpr uint32_t kRefuseNoRice = 3014;
constexpr uint32_t kRefuseNoGoldForWorks = 3004;

// What differs between the three works.
struct SWorksTable {
    uint32_t generalLine;
    // A 0 is an unused slot that OnWorksCommand skips, so charity highlights one column and the
    // other two works highlight two.
    uint32_t highlight[2];
    uint32_t amountLine;
    int32_t amountMaximum;
    uint32_t keypadCaption;
    bool keypadStartsAtMaximum;
    SAdviceTexts advice;
    uint32_t successLine;
    uint32_t failureLine;
};

// Charity is the fallback behind the switch, here and in the other helpers. The tables are static,
// so the returned reference stays valid after the call.
const SWorksTable& WorksTable(EWorksKind kind) {
    static const SWorksTable kCharity{1816, {128, 0}, 1817, 10000, 1777, false, {621, 622, 623}, 1564, 1565};
    static const SWorksTable kDevelop{1819, {32, 128}, 1818, 100, 1776, true, {624, 625, 626}, 1550, 1551};
    static const SWorksTable kFlood{1820, {32, 128}, 1818, 100, 1776, true, {627, 628, 629}, 1552, 1551};
    switch (kind) {
    case EWorksKind::Develop: return kDevelop;
    case EWorksKind::FloodControl: return kFlood;
    case EWorksKind::Charity: break;
    }
    return kCharity;
}

// The stock the works are paid from.
int64_t WorksStock(const SCountryData& country, EWorksKind kind) {
    // Both stocks are widened to 64 bits, so the wizard's limit is clamped before it is narrowed
    // to int32_t.
    return kind == EWorksKind::Charity ? int64_t{country.rice} : int64_t{country.gold};
}

// A gain of 0 is how a failed work is expressed; no separate success flag exists.
uint8_t WorksGain(CRunningGame& game, EWorksKind kind, const SGeneralData* general, int32_t amount) {
    switch (kind) {
    case EWorksKind::Develop: return CalcDevelopGain(game, general, static_cast<uint32_t>(amount));
    case EWorksKind::FloodControl: return CalcFloodControlGain(game, general, static_cast<uint32_t>(amount));
    case EWorksKind::Charity: break;
    }
    return CalcCharityGain(game, general, amount);
}

// The value the works raise, and the payment; returns the new value.
uint8_t ApplyWorks(SCountryData& country, EWorksKind kind, uint8_t gain, int32_t amount) {
    switch (kind) {
    case EWorksKind::Develop:
        country.landValue = AddByteCapped(country.landValue, gain, 100);
        country.gold = SubWordFloor(country.gold, static_cast<uint32_t>(amount));
        return country.landValue;
    case EWorksKind::FloodControl:
        country.floodControl = AddByteCapped(country.floodControl, gain, 100);
        country.gold = SubWordFloor(country.gold, static_cast<uint32_t>(amount));
        return country.floodControl;
    case EWorksKind::Charity: break;
    }
    country.peopleLoyalty = AddByteCapped(country.peopleLoyalty, gain, 100);
    country.rice = SubDwordFloor(country.rice, amount);
    return country.peopleLoyalty;
}

}  // namespace

SRefusal WorksRefusal(CRunningGame& game, EWorksKind kind) {
    const SCountryData* country = game.turn.currentCountry;
    const uint32_t noStock = kind == EWorksKind::Charity ? kRefuseNoRice : kRefuseNoGoldForWorks;
    // The null test comes first so that WorksStock never dereferences a missing country. As a null
    // country is refused here, OnWorksCommand uses the pointer without testing it again.
    return FirstRefusal({
        {[&] { return country != nullptr && WorksStock(*country, kind) > 0; }, SRefusal::Coded(noStock)},
        {[&] { return AnyGeneralAvailable(game); }, SRefusal::Coded(kRefuseNoAvailableGeneral)},
    });
}

void OnWorksCommand(CRunningGame& game, IScreenManager& screens, EWorksKind kind) {
    const SRefusal refusal = WorksRefusal(game, kind);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    SCountryData* country = game.turn.currentCountry;
    const SWorksTable& table = WorksTable(kind);
    game.Presenter().PlaySe(kSeCommandOpen);
    CCommandScope scope(screens, EScopeKind::Panels);

    CGeneralPage::SSpec generalSpec;
    generalSpec.messageLine = table.generalLine;
    for (uint32_t column : table.highlight)
        if (column != 0)
            generalSpec.highlight.push_back(column);
    CAmountPage::SSpec amountSpec;
    amountSpec.messageLine = table.amountLine;
    amountSpec.maximum = table.amountMaximum;
    amountSpec.keypadCaptionLine = table.keypadCaption;
    amountSpec.keypadPlace = 1;
    amountSpec.keypadStartsAtMaximum = table.keypadStartsAtMaximum;
    // Limits the amount to what the country can pay: with 40 gold and a table maximum of 100 the
    // result is 40, with 250 gold it is 100. The stock is read when the function is called, not
    // when it is set up.
    amountSpec.limitMaximum = [country, kind](int32_t maximum) {
        return static_cast<int32_t>(std::clamp<int64_t>(WorksStock(*country, kind), 0, maximum));
    };
    amountSpec.onSetActive = [&screens] { ShowMainCommandPanels(screens, false); };
    CGeneralAmountWizard wizard(std::make_unique<CGeneralPage>(game, std::move(generalSpec)),
                                std::make_unique<CAmountPage>(std::move(amountSpec)));
    // Leaving the wizard any other way ends the command with nothing spent and the general
    // unmarked.
    if (wizard.DoModal() != orvik_plume::ID_WIZFINISH)
        return;
    SGeneralData* general = wizard.GetChosen();
    const int32_t amount = wizard.GetAmount();
    if (general == nullptr || amount <= 0)
        return;
    screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
    // The outcome is fixed before the strategist draws his forecast.
    const uint8_t gain = WorksGain(game, kind, general, amount);
    CScreenAdviceQuestion question(game);
    // Without an advising strategist the question is skipped and the work goes ahead directly.
    if (GetAdvisingStrategist(game) != nullptr) {
        HideMainCommandPanels(screens, true);
        // The strategist is told whether the gain is 0, so his forecast concerns the very result
        // applied below. Any answer but Yes returns before the payment.
        if (AskStrategist(game, gain == 0, table.advice, question) != EAdviceAnswer::Yes) {
            RefreshCountryPanels(game, country);
            return;
        }
    }
    ShowMainCommandPanels(screens, false);
    MarkGameModified(game);
    MarkGeneralActed(general);
    // The payment is made even for a gain of 0; the returned value is the raised field, which only
    // the success line shows.
    const uint8_t value = ApplyWorks(*country, kind, gain, amount);
    char text[512];
    if (gain != 0) {
        FormatLine(text, sizeof(text), table.successLine, static_cast<int32_t>(value));
        ReportResult(game, text, kSeSuccess);
    } else {
        FormatLine(text, sizeof(text), table.failureLine);
        ReportResult(game, text, kSeFailure);
    }
}

}  // namespace commands
