/*
 * Runs the diplomacy commands, each behind its own chain of refusals. A command that may open
 * plays its sound, puts the panels under a scope, collects the choices in a wizard and hands them
 * to RunEnvoyFlow with the program's ports. Afterwards the panels are refreshed if the turn goes
 * on, the scope is restored and the current country is selected on the map again. Ending an
 * alliance differs: one ruler dialog is enough, no envoy rides, and the alliance is broken
 * directly.
 */
#include "commands/diplomacy/DiplomacyCommands.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/envoy/CEnvoyAdviceQuestion.h"
#include "commands/diplomacy/CEnvoyWizard.h"
#include "commands/envoy/EnvoyFlows.h"
#include "commands/kit/CCommandScope.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/CommandText.h"
#include "commands/lists/ListColumns.h"
#include "commands/pickers/CRulerChoiceDialog.h"
#include "game/CRunningGame.h"
#include "game/CommandAvailability.h"
#include "game/CommandEffects.h"
#include "game/CountryTurn.h"
#include "game/DiplomaticEffects.h"
#include "game/GameDataOps.h"
#include "game/StatusPanels.h"

#include <algorithm>

namespace commands {

namespace {

constexpr uint32_t kNoCourtedRulerLine = 1555;
constexpr uint32_t kNoAllyLine = 735;
constexpr uint32_t kNoJointFrontLine = 2417;
constexpr uint32_t kHumanRulerLine = 707;
constexpr uint32_t kOldJointFrontLine = 715;
constexpr uint32_t kAllianceEndedLine = 736;
constexpr int32_t kJointFrontPlacement = 14;
// Serves both as the gold a country needs before the gift command opens and as the lowest amount
// the wizard accepts, so a country that passes the check can pay the smallest gift.
constexpr int32_t kGiftMinimum = 100;
constexpr int32_t kGiftMaximum = 1000;

// Pairs a condition with the refusal given when it fails. The lambda holds the game by reference,
// so the check must not outlive it.
SCheck RulerCheck(CRunningGame& game) {
    return {[&game] { return RulerGovernsCurrentCountry(game); }, SRefusal::Coded(kRefuseNoTarget)};
}
SCheck GeneralCheck(CRunningGame& game) {
    return {[&game] { return AnyGeneralAvailable(game); }, SRefusal::Coded(kRefuseNoAvailableGeneral)};
}

// With last set, picking the envoy finishes the wizard. The gift passes false because its amount
// page still follows.
std::unique_ptr<CGeneralPage> EnvoyPage(CRunningGame& game, bool highlightCharm, bool last) {
    CGeneralPage::SSpec spec;
    spec.messageLine = kEnvoyChoiceLine;
    spec.filter = 0x61;
    if (highlightCharm)
        spec.highlight = {GCOL_CHARM};
    return std::make_unique<CEnvoyGeneralPage>(game, std::move(spec), last);
}

std::unique_ptr<CKingPage> KingPage(CRunningGame& game, uint32_t line, uint32_t flags,
                                    std::function<bool(const SInfluenceData*)> refuse = nullptr) {
    return std::make_unique<CEnvoyKingPage>(game, CKingPage::SSpec{line, flags}, std::move(refuse));
}

void SelectCurrent(CRunningGame& game, CScreenManager& screens) {
    if (game.turn.currentCountry != nullptr)
        screens.SelectRulerOnMap(game.IndexOf(game.turn.currentCountry));
}

// A mission can end the country's turn, and the panels are then left alone.
void AfterMission(CRunningGame& game) {
    if (!ShouldEndCountryTurn(game) && game.turn.currentCountry != nullptr)
        RefreshCountryPanels(game, game.turn.currentCountry);
}

// True means the ruler was refused and the notice has been shown. The surrender command uses it
// twice: while a row is being picked and again on the finished wizard.
bool RefuseHumanRuler(CRunningGame& game, const SInfluenceData* ruler) {
    if (!IsHumanInfluence(game, ruler))
        return false;
    ShowNotice(game, GetMessageText(kHumanRulerLine));
    return true;
}

// An old joint front is given up for a new one only when the player says so.
bool GiveUpOldJointFront(CRunningGame& game, CScreenManager& screens) {
    SInfluenceData* we = game.turn.currentInfluence;
    // The front is validated before the partner is read, so the test below works on the validated
    // state.
    ValidateJointFront(game);
    if (we == nullptr || we->jointFrontPartner == NO_INFLUENCE)
        return true;
    const SInfluenceData* partner = game.Influence(we->jointFrontPartner);
    char name[32] = {};
    if (partner != nullptr && partner->ruler != nullptr)
        CopyNameAsPlainText(name, sizeof(name), partner->ruler->name, sizeof(partner->ruler->name));
    char text[512];
    // The target is stored counting from 0 and shown counting from 1, so index 0 is printed as 1.
    // The name stays empty when the partner or his ruler is missing.
    FormatLine(text, sizeof(text), kOldJointFrontLine, static_cast<const char*>(name),
               static_cast<int32_t>(we->jointFrontTarget) + 1);
    screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, false, false);
    screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
    const bool yes = AskYesNo(text, kJointFrontPlacement);
    // Only the refusal brings the command panels back here. After a yes they stay hidden, since
    // the caller goes straight on to its own scope and wizard.
    if (!yes) {
        ShowMainCommandPanels(screens, true);
        return false;
    }
    // NO_INFLUENCE in the partner field is what marks the absence of a front, so the target index
    // may stay as it is. The started bit is cleared with it so that it cannot carry over to the
    // next front. The change stands even if the wizard that follows is cancelled.
    we->jointFrontPartner = NO_INFLUENCE;
    we->flags &= static_cast<uint8_t>(~INFLUENCE_FLAG_JOINT_FRONT_STARTED);
    return true;
}

}  // namespace

// m_ports borrows the question that m_question owns, so this object has to live until the envoy
// flow returns. No send function is set here.
CProgramEnvoyPorts::CProgramEnvoyPorts(CRunningGame& game, CScreenManager& screens)
    : m_question(std::make_unique<CEnvoyAdviceQuestion>(game)) {
    m_ports.question = m_question.get();
    m_ports.screens = &screens;
}

CProgramEnvoyPorts::~CProgramEnvoyPorts() = default;

// The order of the checks decides what the player is told: with no available general and no ruler
// to ally with, he hears about the general.
SRefusal AllianceRefusal(CRunningGame& game) {
    return FirstRefusal({RulerCheck(game), GeneralCheck(game),
                         {[&] { return AnyRulerToAlly(game); }, SRefusal::Message(kNoCourtedRulerLine)}});
}

SRefusal SurrenderRefusal(CRunningGame& game) {
    return FirstRefusal({RulerCheck(game), GeneralCheck(game),
                         {[&] { return AnyRulerCanReceiveEnvoy(game); }, SRefusal::Message(kNoCourtedRulerLine)}});
}

// The ally check stands before the wider joint-front check, so a ruler without allies gets the
// more exact message.
SRefusal JointFrontRefusal(CRunningGame& game) {
    return FirstRefusal({RulerCheck(game), GeneralCheck(game),
                         {[&] { return HasAnyAlly(game.turn.currentInfluence); }, SRefusal::Message(kNoAllyLine)},
                         {[&] { return AnyJointFrontPossible(game); }, SRefusal::Message(kNoJointFrontLine)}});
}

// There is no ruler check here, so a country he does not govern himself may also send a gift. With
// 99 gold the last check refuses, with 100 it passes, and a missing current country counts as
// having no gold.
SRefusal GiftRefusal(CRunningGame& game) {
    return FirstRefusal({GeneralCheck(game),
                         {[&] { return AnyRulerCanReceiveEnvoy(game); }, SRefusal::Message(kNoCourtedRulerLine)},
                         {[&] { return game.turn.currentCountry != nullptr && game.turn.currentCountry->gold >= kGiftMinimum; },
                          SRefusal::Coded(kRefuseNoGold)}});
}

// No envoy rides for this command, so no available general is asked for.
SRefusal StopAllianceRefusal(CRunningGame& game) {
    return FirstRefusal({RulerCheck(game),
                         {[&] { return HasAnyAlly(game.turn.currentInfluence); }, SRefusal::Message(kNoAllyLine)}});
}

void OnAlliance(CRunningGame& game, CScreenManager& screens) {
    const SRefusal refusal = AllianceRefusal(game);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    game.Presenter().PlaySe(kSeCommandOpen);
    CCommandScope scope(screens, EScopeKind::Panels);
    // The two null pages leave a wizard of ruler and envoy, in which choosing the envoy finishes
    // it.
    CEnvoyWizard wizard(KingPage(game, 1834, KFILTER_RECEIVES_ENVOY | KFILTER_NON_ALLIES), nullptr,
                        EnvoyPage(game, true, true), nullptr);
    // Finishing without a ruler is treated like a cancel: no flow runs, but the scope and the map
    // selection are still put back.
    if (wizard.DoModal() == orvik_plume::ID_WIZFINISH && wizard.GetRuler() != nullptr) {
        CProgramEnvoyPorts ports(game, screens);
        SEnvoyTarget target;
        target.ruler = wizard.GetRuler();
        RunEnvoyFlow(game, EnvoyFlowSpec(EEnvoyFlow::Alliance), target, wizard.GetEnvoy(), ports.Ports());
        AfterMission(game);
    }
    scope.Restore();
    SelectCurrent(game, screens);
}

void OnDemandSurrender(CRunningGame& game, CScreenManager& screens) {
    const SRefusal refusal = SurrenderRefusal(game);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    game.Presenter().PlaySe(kSeCommandOpen);
    CCommandScope scope(screens, EScopeKind::Panels);
    CEnvoyWizard wizard(KingPage(game, 1840, KFILTER_RECEIVES_ENVOY | 0x02,
                                 [&game](const SInfluenceData* r) { return RefuseHumanRuler(game, r); }),
                        nullptr, EnvoyPage(game, false, true), nullptr);
    // The ruler is tested once more after the wizard has finished, so the flow does not start for
    // a human ruler even if the page let him through.
    if (wizard.DoModal() == orvik_plume::ID_WIZFINISH && wizard.GetRuler() != nullptr &&
        !RefuseHumanRuler(game, wizard.GetRuler())) {
        CProgramEnvoyPorts ports(game, screens);
        SEnvoyTarget target;
        target.ruler = wizard.GetRuler();
        RunEnvoyFlow(game, EnvoyFlowSpec(EEnvoyFlow::Surrender), target, wizard.GetEnvoy(), ports.Ports());
        AfterMission(game);
    }
    scope.Restore();
    SelectCurrent(game, screens);
}

void OnCommonFront(CRunningGame& game, CScreenManager& screens) {
    const SRefusal refusal = JointFrontRefusal(game);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    game.Presenter().PlaySe(kSeCommandOpen);
    // This return comes before the scope exists, which is why GiveUpOldJointFront shows the panels
    // again itself.
    if (!GiveUpOldJointFront(game, screens))
        return;
    CCommandScope scope(screens, EScopeKind::Panels);
    auto king = KingPage(game, 1835, KFILTER_RECEIVES_ENVOY | KFILTER_JOINT_FRONT);
    CCountryPage::SSpec countrySpec;
    countrySpec.messageLine = 1836;
    countrySpec.mode = 15;
    countrySpec.selectOnMap = [&](const SCountryData* c) { screens.SelectRulerOnMap(game.IndexOf(c)); };
    // The country page keeps a reference to the king page, so it is built while king still owns
    // that page. Moving the unique_ptr into the wizard afterwards changes the owner but not the
    // page's address, so the reference stays valid. Building it after the move would dereference a
    // null pointer.
    auto country = std::make_unique<CJointTargetPage>(game, countrySpec, *king);
    CEnvoyWizard wizard(std::move(king), std::move(country), EnvoyPage(game, true, true), nullptr);
    if (wizard.DoModal() == orvik_plume::ID_WIZFINISH && wizard.GetRuler() != nullptr &&
        wizard.GetCountry() != nullptr) {
        // The war target is set before the envoy rides, so it stands whatever answer he brings
        // back.
        if (game.turn.currentCountry != nullptr)
            game.turn.currentCountry->warTarget = game.IndexOf(wizard.GetCountry());
        CProgramEnvoyPorts ports(game, screens);
        SEnvoyTarget target;
        target.ruler = wizard.GetRuler();
        target.jointTarget = wizard.GetCountry();
        RunEnvoyFlow(game, EnvoyFlowSpec(EEnvoyFlow::JointFront), target, wizard.GetEnvoy(), ports.Ports());
        AfterMission(game);
    }
    scope.Restore();
    SelectCurrent(game, screens);
}

void OnGift(CRunningGame& game, CScreenManager& screens) {
    const SRefusal refusal = GiftRefusal(game);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    game.Presenter().PlaySe(kSeCommandOpen);
    CCommandScope scope(screens, EScopeKind::Panels);
    CAmountPage::SSpec amount;
    amount.messageLine = 1838;
    amount.amount = kGiftMinimum;
    amount.minimum = kGiftMinimum;
    amount.maximum = kGiftMaximum;
    amount.keypadCaptionLine = 1776;
    // The upper limit is the smaller of the fixed maximum and the country's gold: 640 gold gives
    // 640, 5000 gold gives 1000, and no current country gives 0.
    amount.limitMaximum = [&game](int32_t maximum) {
        const SCountryData* country = game.turn.currentCountry;
        return country != nullptr ? std::min<int32_t>(maximum, country->gold) : 0;
    };
    amount.onSetActive = [&screens] {
        screens.ShowLayout(LAYOUT_MAININFO_CITY_01, true, false);
        screens.ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
    };
    CEnvoyWizard wizard(KingPage(game, 1837, KFILTER_RECEIVES_ENVOY | 0x02), nullptr, EnvoyPage(game, true, false),
                        std::make_unique<CAmountPage>(std::move(amount)));
    // An amount of 0 sends nobody, even when the wizard was finished.
    if (wizard.DoModal() == orvik_plume::ID_WIZFINISH && wizard.GetRuler() != nullptr && wizard.GetAmount() >= 1) {
        CProgramEnvoyPorts ports(game, screens);
        SEnvoyTarget target;
        target.ruler = wizard.GetRuler();
        target.gold = wizard.GetAmount();
        RunEnvoyFlow(game, EnvoyFlowSpec(EEnvoyFlow::Gift), target, wizard.GetEnvoy(), ports.Ports());
        AfterMission(game);
    }
    scope.Restore();
    SelectCurrent(game, screens);
}

void OnStopAlliance(CRunningGame& game, CScreenManager& screens) {
    const SRefusal refusal = StopAllianceRefusal(game);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    game.Presenter().PlaySe(kSeCommandOpen);
    CCommandScope scope(screens, EScopeKind::Panels);
    SInfluenceData* ally = nullptr;
    {
        // The inner block destroys the dialog before the notice is shown and the alliance is
        // broken.
        CRulerChoiceDialog dialog(game, 1839, KFILTER_ALLIES);
        if (dialog.DoModal() == orvik_plume::IDOK)
            ally = dialog.GetChosen();
    }
    if (ally != nullptr) {
        MarkGameModified(game);
        game.Presenter().PlaySe(kSeNotice);
        // The screen is restored before the notice appears. The common path below restores once
        // more, so Restore has to tolerate a second call.
        scope.Restore();
        char name[32] = {};
        if (ally->ruler != nullptr)
            CopyNameAsPlainText(name, sizeof(name), ally->ruler->name, sizeof(ally->ruler->name));
        char text[512];
        FormatLine(text, sizeof(text), kAllianceEndedLine, static_cast<const char*>(name));
        game.Presenter().ShowNotice(text);
        // The notice comes first and the alliance is broken once it returns.
        BreakAlliance(game, game.turn.currentInfluence, ally, true);
    }
    scope.Restore();
    // No mission has run, so the panels are refreshed without asking whether the turn is over, and
    // after a cancel as well.
    if (game.turn.currentCountry != nullptr)
        RefreshCountryPanels(game, game.turn.currentCountry);
    SelectCurrent(game, screens);
}

}  // namespace commands
