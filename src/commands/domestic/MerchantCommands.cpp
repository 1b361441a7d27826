/*
 * Carries out the merchant's trades for the current country once MerchantRefusal has let the
 * command through. OnMerchantCommand sends arms to RunArms and the horse and rice trades to
 * RunTrade. Both run a modal wizard that picks a general and then an amount, and they change gold,
 * goods and the general's acted state after the wizard has finished with a usable choice. The
 * amount page gets its upper bound from the functions of MerchantLimits through a callback.
 * RunArms goes round again for further generals, while RunTrade ends after one trade.
 */
#include "commands/domestic/MerchantCommands.h"

#include "app/IScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "commands/domestic/CGeneralAmountWizard.h"
#include "commands/kit/CCommandScope.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/CommandText.h"
#include "game/CRunningGame.h"
#include "game/CappedArithmetic.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"
#include "game/RuleFormulas.h"

namespace commands {

namespace {

constexpr uint32_t kTradeReportCode = 3019;
constexpr uint32_t kHorseReportCode = 3022;
constexpr uint32_t kArmsReportCode = 3023;
constexpr uint32_t kFullyArmedLine = 243;
constexpr uint32_t kMerchantGeneralLine = 1821;
constexpr uint16_t kArmsCap = 10000;

// The arms wizard's general page: a general whose unit is fully armed ends the wizard at once, so that the
// handler reports instead of buying.
class CWeaponBuyGeneralPage : public CGeneralPage {
public:
    using CGeneralPage::CGeneralPage;

    // Ends the wizard with the same code as a completed purchase, so a caller has to look at
    // FullyArmed() before it reads the chosen general or the amount. The base handler is skipped
    // in that case; other selections, including those from other controls, go on to it.
    void OnSelChange(int32_t id) override {
        if (id == kListId) {
            SGeneralData* general = List().GetSelectedGeneral();
            if (general != nullptr && general->armedSoldiers >= kArmsCap) {
                m_fullyArmed = general;
                if (GetSheet() != nullptr)
                    GetSheet()->EndDialog(orvik_plume::ID_WIZFINISH);
                return;
            }
        }
        CGeneralPage::OnSelChange(id);
    }
    SGeneralData* FullyArmed() const { return m_fullyArmed; }

private:
    // Stays null unless a selected general had reached kArmsCap. RunArms reads it after DoModal
    // has returned, while the wizard that took over the page is still in scope.
    SGeneralData* m_fullyArmed = nullptr;
};

// The arms amount page shows the chosen general's arms share.
class CWeaponBuyMessagePage : public CAmountPage {
public:
    CWeaponBuyMessagePage(SSpec spec, const CGeneralPage& generalPage)
        : CAmountPage(std::move(spec)), m_generalPage(generalPage) {}

    bool OnInitDialog() override {
        if (!CAmountPage::OnInitDialog())
            return false;
        char text[256];
        // The percentage is that of the general picked on the other page, read when this page
        // initialises and not when it is constructed.
        FormatLine(text, sizeof(text), 1822, static_cast<int32_t>(GetGeneralArmsPercent(m_generalPage.GetChosen())));
        SetPaneText("MSG_BOX_TXT", text);
        return true;
    }

private:
    // Refers to a page owned elsewhere. RunArms hands both pages to the same wizard, and the
    // general page must live as long as this one uses it.
    const CGeneralPage& m_generalPage;
};

template <class... Args>
void FormatCoded(char* out, uint32_t size, uint32_t code, const Args&... args) {
    // If the lookup fails the format is emptied again, so that nothing a failed call may have left
    // in the buffer is formatted.
    char format[256] = {};
    if (!GetCodedMessage(code, format, sizeof(format)))
        format[0] = '\0';
    FormatText(out, size, format, args...);
}

// Returns a std::string because the plain text is built in a local buffer. Callers use c_str() on
// the temporary inside the formatting call, where it lives until the end of the full expression.
std::string GeneralName(const SGeneralData& general) {
    char name[32];
    CopyNameAsPlainText(name, sizeof(name), general.name, sizeof(general.name));
    return name;
}

// Shared set-up of the amount pages. The fixed maximum is 0 and the real bound comes from the
// callback, whose own argument is ignored. That lets the bound depend on a general who has not
// been picked yet when the spec is built. The screens object is captured by reference and must
// outlive the page.
CAmountPage::SSpec MerchantAmountSpec(IScreenManager& screens, uint32_t line, uint32_t caption, int32_t place,
                                      std::function<int32_t()> maximum) {
    CAmountPage::SSpec spec;
    spec.messageLine = line;
    spec.maximum = 0;
    spec.keypadCaptionLine = caption;
    spec.keypadPlace = place;
    spec.limitMaximum = [maximum = std::move(maximum)](int32_t) { return maximum(); };
    spec.onSetActive = [&screens] {
        screens.SetLayoutAlpha(LAYOUT_MAINCOMMAND_NEW, 255);
        ShowMainCommandPanels(screens, false);
    };
    return spec;
}

CGeneralPage::SSpec MerchantGeneralSpec(int32_t firstTab) {
    CGeneralPage::SSpec spec;
    spec.messageLine = kMerchantGeneralLine;
    spec.firstTab = firstTab;
    return spec;
}

// Reads the country's stores as they stand, so it has to be called after the trade has been
// booked.
void ShowTradeResult(CRunningGame& game, const SCountryData& country) {
    char text[512];
    FormatCoded(text, sizeof(text), kTradeReportCode, static_cast<int32_t>(country.gold), country.rice);
    ReportResult(game, text, kSeNotice);
}

// Runs one wizard per general. A round either reports a fully armed general or books a purchase,
// and the loop ends on a cancel, on an empty choice or when no general is available any more. The
// current country is used unchecked here because MerchantRefusal has already turned away a null
// one.
void RunArms(CRunningGame& game, IScreenManager& screens) {
    SCountryData* country = game.turn.currentCountry;
    for (;;) {
        auto page = std::make_unique<CWeaponBuyGeneralPage>(game, MerchantGeneralSpec(1));
        // Taken before the unique_ptr is moved into the wizard. The move passes on ownership but
        // leaves the page where it is on the heap, so this reference and the captures of it stay
        // valid.
        CWeaponBuyGeneralPage& generalPage = *page;
        // The bound is worked out from the general chosen at the time of the call; with no general
        // chosen it is 0.
        CAmountPage::SSpec amountSpec = MerchantAmountSpec(screens, 1822, 1776, 4, [country, &generalPage] {
            const SGeneralData* general = generalPage.GetChosen();
            return general != nullptr ? ArmsMaximum(*country, *general) : 0;
        });
        amountSpec.keypadStartsAtMaximum = true;
        auto amountPage = std::make_unique<CWeaponBuyMessagePage>(std::move(amountSpec), generalPage);
        CGeneralAmountWizard wizard(std::move(page), std::move(amountPage));
        if (wizard.DoModal() != orvik_plume::ID_WIZFINISH)
            return;
        screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, false, false);
        char text[512];
        // This test comes before the amount is read, since the early exit finishes the wizard
        // without a purchase. The general is not marked as having acted and no gold is spent.
        if (SGeneralData* full = generalPage.FullyArmed(); full != nullptr) {
            FormatLine(text, sizeof(text), kFullyArmedLine, GeneralName(*full).c_str());
            game.Presenter().ShowNotice(text);
        } else {
            SGeneralData* general = wizard.GetChosen();
            const int32_t amount = wizard.GetAmount();
            // Leaves before anything has been marked or changed, and ends the whole command
            // instead of starting another round.
            if (general == nullptr || amount <= 0)
                return;
            MarkGameModified(game);
            MarkGeneralActed(general);
            // One unit costs 1 gold and arms 100 soldiers. An amount of 12 takes 12 gold and adds
            // 1,200 armed soldiers, with kArmsCap as the ceiling: a general at 9,950 who gets one
            // unit ends at 10,000, not 10,050.
            country->gold = SubWordFloor(country->gold, static_cast<uint32_t>(amount));
            general->armedSoldiers = AddWordCapped(general->armedSoldiers, static_cast<uint32_t>(amount) * 100, kArmsCap);
            FormatCoded(text, sizeof(text), kArmsReportCode, GeneralName(*general).c_str(),
                        static_cast<int32_t>(general->armedSoldiers),
                        static_cast<int32_t>(GetGeneralArmsPercent(general)));
            ReportResult(game, text, kSeNotice);
        }
        // Counted after the buyer has been marked as having acted, so a purchase by the last
        // available general ends the loop.
        if (CountAvailableGenerals(game) == 0)
            return;
        HideMainCommandPanels(screens, true);
    }
}

// Horses and rice: one trade through one general.
void RunTrade(CRunningGame& game, IScreenManager& screens, EMerchantKind kind) {
    SCountryData* country = game.turn.currentCountry;
    CAmountPage::SSpec amountSpec;
    switch (kind) {
    case EMerchantKind::BuyHorses:
        amountSpec = MerchantAmountSpec(screens, 1823, 1959, 5, [country] { return HorseMaximum(*country); });
        break;
    case EMerchantKind::BuyRice:
        amountSpec = MerchantAmountSpec(screens, 1824, 1777, 4, [country] { return BuyRiceMaximum(*country); });
        break;
    // Stands for selling rice: OnMerchantCommand keeps BuyArms away from this function. The same
    // holds for the default of the second switch.
    default:
        amountSpec = MerchantAmountSpec(screens, 1825, 1777, 4, [country] { return SellRiceMaximum(*country); });
        break;
    }
    CGeneralAmountWizard wizard(std::make_unique<CGeneralPage>(game, MerchantGeneralSpec(0)),
                                std::make_unique<CAmountPage>(std::move(amountSpec)));
    if (wizard.DoModal() != orvik_plume::ID_WIZFINISH)
        return;
    screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, false, false);
    SGeneralData* general = wizard.GetChosen();
    const int32_t amount = wizard.GetAmount();
    // Nothing has been booked up to this point, so leaving here costs neither goods nor the
    // general's action.
    if (general == nullptr || amount <= 0)
        return;
    MarkGameModified(game);
    MarkGeneralActed(general);
    switch (kind) {
    case EMerchantKind::BuyHorses: {
        // Five horses cost 500 gold at kHorsePrice. This case shows its own report and returns,
        // which keeps the gold and rice report at the end for the rice trades.
        country->horses = AddByteCapped(country->horses, static_cast<uint32_t>(amount), 100);
        country->gold = SubWordFloor(country->gold, static_cast<uint32_t>(amount) * kHorsePrice);
        char text[512];
        FormatCoded(text, sizeof(text), kHorseReportCode, static_cast<int32_t>(country->horses));
        ReportResult(game, text, kSeNotice);
        return;
    }
    case EMerchantKind::BuyRice: BuyRice(game, amount); break;
    default:
        // The gold is a whole-number division: 1,000 rice at a price of 50 brings 20 gold. The
        // rice is then taken off by the full amount sold.
        country->gold = AddWordCapped(country->gold, RiceSaleGold(amount, country->ricePrice), kMaxCountryGold);
        country->rice = SubDwordFloor(country->rice, amount);
        break;
    }
    ShowTradeResult(game, *country);
}

}  // namespace

// The refusal is checked before the opening sound and before the scope is created, so a refused
// command does not touch the panels. The scope object lives until this function returns and so
// spans every wizard of the trade.
void OnMerchantCommand(CRunningGame& game, IScreenManager& screens, EMerchantKind kind) {
    const SRefusal refusal = MerchantRefusal(game, kind);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    game.Presenter().PlaySe(kSeCommandOpen);
    CCommandScope scope(screens, EScopeKind::Panels);
    if (kind == EMerchantKind::BuyArms)
        RunArms(game, screens);
    else
        RunTrade(game, screens, kind);
}

}  // namespace commands
