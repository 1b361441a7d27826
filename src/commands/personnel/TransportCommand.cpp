/*
 * Runs the transport command from its refusal checks to the report of how the journey ended.
 * OnTransport is the entry: it shows a refusal or calls RunTransport, which collects destination,
 * escort and amounts from the wizard, asks for confirmation, and only then changes the game. From
 * there the shared game.mission carries the order: RunTransport fills it, SendEnvoyMission works
 * on it, and ReportTransportResult reads its result. The goods must be loaded before the mission
 * is sent, and the report must follow it. Each way out of RunTransport puts the main panels back.
 */
#include "commands/personnel/TransportCommand.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/CommandText.h"
#include "commands/personnel/CTransportWizard.h"
#include "game/CRunningGame.h"
#include "game/CommandEffects.h"
#include "game/CountryTurn.h"
#include "game/EnvoyMission.h"
#include "game/GameDataOps.h"
#include "game/MessageOutput.h"
#include "game/StatusPanels.h"

namespace commands {

namespace {

constexpr uint32_t kNothingToSendLine = 642;
constexpr uint32_t kTransportConfirmLine = 1788;
constexpr int32_t kTransportConfirmPlacement = 35;

// Counterpart of the hiding and showing in RunTransport. It also runs when the wizard was
// cancelled and the transport layout had not been shown yet.
void RestoreAfterTransport(CRunningGame& game, CScreenManager& screens) {
    ShowMainCommandPanels(screens, true);
    screens.ShowLayout(LAYOUT_MAININFO_TRANS, false, false);
    if (game.turn.currentCountry != nullptr)
        screens.SelectRulerOnMap(game.IndexOf(game.turn.currentCountry));
}

}  // namespace

// Each condition states what must hold, paired with the refusal given when it does not. Either
// good is enough: a country with 0 gold and 50 rice passes the first test if there is a next
// country.
SRefusal TransportRefusal(CRunningGame& game) {
    const SCountryData* country = game.turn.currentCountry;
    return FirstRefusal({
        {[&] { return country != nullptr && (country->gold > 0 || country->rice > 0) && NextCountryExists(game); },
         SRefusal::Message(kNothingToSendLine)},
        {[&] { return AnyGeneralAvailable(game); }, SRefusal::Coded(kRefuseNoAvailableGeneral)},
    });
}

void OnTransport(CRunningGame& game, CScreenManager& screens) {
    const SRefusal refusal = TransportRefusal(game);
    if (refusal.Refused()) {
        ShowRefusal(game, refusal);
        return;
    }
    game.Presenter().PlaySe(kSeCommandOpen);
    // False covers both a cancelled command and a turn that is to end, so the panels are refreshed
    // only when the same country carries on.
    if (RunTransport(game, screens))
        RefreshCountryPanels(game, game.turn.currentCountry);
    // RunTransport points this at the destination; it is cleared on both outcomes so that it does
    // not outlast the command.
    game.relatedCountry = nullptr;
}

bool RunTransport(CRunningGame& game, CScreenManager& screens) {
    SCountryData* current = game.turn.currentCountry;
    ResetConsoleCursor(game);
    HideMainCommandPanels(screens, true);
    SCountryData* destination = nullptr;
    SGeneralData* escort = nullptr;
    SShipment shipment;
    {
        CTransportWizard wizard(game, screens);
        game.mission.gold = 0;
        game.mission.rice = 0;
        const int32_t result = wizard.DoModal();
        destination = wizard.GetDestination();
        escort = wizard.GetEscort();
        // The finish code alone is not enough, since the code below needs both a destination and
        // an escort. Nothing has been taken from the country yet, so leaving here costs nothing.
        if (result != orvik_plume::ID_WIZFINISH || destination == nullptr || escort == nullptr) {
            RestoreAfterTransport(game, screens);
            return false;
        }
        shipment.gold = static_cast<uint16_t>(wizard.GetGold());
        shipment.rice = wizard.GetRice();
    }
    ShowTransportPanel(game, screens, destination, escort, shipment.gold, shipment.rice);
    screens.ShowLayout(LAYOUT_MAININFO_TRANS, true, false);
    if (!AskYesNo(GetMessageText(kTransportConfirmLine), kTransportConfirmPlacement)) {
        RestoreAfterTransport(game, screens);
        return false;
    }
    // The player has agreed: from here on the escort counts as having acted and the goods are
    // committed, whatever the outcome.
    MarkGameModified(game);
    game.relatedCountry = destination;
    MarkGeneralActed(escort);
    SEnvoyMission& mission = game.mission;
    // Starts from an empty mission so that no result or stop country of an earlier one survives
    // into the report.
    mission = SEnvoyMission{};
    mission.kind = ENVOY_TRANSPORT;
    mission.envoy = escort;
    mission.targetCountry = destination;
    mission.targetInfluence = game.OwnerOf(destination);
    mission.gold = shipment.gold;
    mission.rice = static_cast<uint32_t>(shipment.rice);
    LoadShipment(current, shipment);
    SendEnvoyMission(game);
    ReportTransportResult(game);
    RestoreAfterTransport(game, screens);
    return !ShouldEndCountryTurn(game);
}

void ReportTransportResult(CRunningGame& game) {
    const SEnvoyMission& mission = game.mission;
    const bool ruler = IsRuler(game, mission.envoy);
    SEnvoyReport& report = game.envoyReport;
    switch (mission.result) {
    case ENVOY_PASSED:
        report.reporter = mission.envoy;
        report.text.Assign(GetMessageText(ruler ? 643 : 644));
        game.Presenter().PlaySe(kSeSuccess);
        ShowEnvoyReport(game);
        return;
    case ENVOY_TURNED_BACK: {
        char text[512] = {};
        AppendText(text, sizeof(text), GetMessageText(ruler ? 645 : 646));
        const SCountryData* stop = mission.stopCountry;
        const SInfluenceData* owner = game.OwnerOf(stop);
        if (stop == nullptr || IsCountryUnowned(stop) || owner == game.turn.currentInfluence || owner == nullptr ||
            owner->ruler == nullptr) {
            AppendText(text, sizeof(text), GetMessageText(647));
        } else {
            char name[32];
            CopyNameAsPlainText(name, sizeof(name), owner->ruler->name, sizeof(owner->ruler->name));
            AppendText(text, sizeof(text), name);
        }
        AppendText(text, sizeof(text), GetMessageText(ruler ? 649 : 650));
        report.reporter = mission.envoy;
        report.text.Assign(text);
        game.Presenter().PlaySe(kSeFailure);
        ShowEnvoyReport(game);
        return;
    }
    // The escort got away with the goods, so the amounts kept in the mission are credited back to
    // the current country before the result is reported.
    case ENVOY_ESCAPED: {
        SShipment shipment;
        shipment.gold = static_cast<uint16_t>(mission.gold);
        shipment.rice = static_cast<int32_t>(mission.rice);
        DeliverShipment(game.turn.currentCountry, shipment);
        ReportPendingMissionResult(game);
        return;
    }
    default: ReportPendingMissionResult(game); return;
    }
}

}  // namespace commands
