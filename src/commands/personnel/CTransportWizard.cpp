/*
 * Gathers a shipment over four pages and mirrors it on a panel beside them. Destination and escort
 * come first, because both amount pages need the chosen destination to work out their limits. Each
 * amount page gets two callbacks: one brings up the transport panel in place of the city panels,
 * the other rewrites that panel with the choices so far and returns the highest amount allowed.
 * The callbacks read the pages when they are called, so they see the current choices and not those
 * at construction.
 */
#include "commands/personnel/CTransportWizard.h"

#include "app/IScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/kit/CommandText.h"
#include "commands/personnel/PersonnelText.h"
#include "commands/personnel/TransportLimits.h"
#include "game/CRunningGame.h"
#include "util/NumberedStateName.h"

#include <cstdio>
#include <string>

namespace commands {

namespace {

constexpr int32_t kKeypadPlace = 2;

// The shown number is the country's index plus one, so index 0 reads as 1. Null gives an empty
// string, which blanks the caption instead of leaving an older name in it.
std::string CountryLabel(CRunningGame& game, const SCountryData* country) {
    if (country == nullptr)
        return {};
    char name[32];
    CopyNameAsPlainText(name, sizeof(name), country->name, sizeof(country->name));
    return NumberedStateName(game.IndexOf(country) + 1, name);
}

std::string EscortName(const SGeneralData* general) {
    if (general == nullptr)
        return {};
    char name[32];
    CopyNameAsPlainText(name, sizeof(name), general->name, sizeof(general->name));
    return name;
}

CCountryPage::SSpec DestinationSpec(CRunningGame& game, IScreenManager& screens) {
    CCountryPage::SSpec spec;
    spec.messageLine = 1784;
    spec.mode = 11;
    // The game and the screens are captured by reference and used on later selections, so both
    // must outlive the wizard.
    spec.selectOnMap = [&game, &screens](const SCountryData* c) { screens.SelectRulerOnMap(game.IndexOf(c)); };
    return spec;
}

CGeneralPage::SSpec EscortSpec() {
    CGeneralPage::SSpec spec;
    spec.messageLine = 1785;
    spec.highlight = {kPersonnelColumnPower, kPersonnelColumnIntellect};
    return spec;
}

// The three layout changes are bracketed as one update. BeginUpdate and EndUpdate must stay paired
// if an early return is ever added here.
void ShowPanelBesideThePage(IScreenManager& screens) {
    screens.BeginUpdate();
    screens.ShowLayout(LAYOUT_MAININFO_TRANS, true, false);
    screens.ShowLayout(LAYOUT_MAININFO_CITY_01, false, false);
    screens.ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
    screens.EndUpdate();
}

}  // namespace

// Destination and escort may be null while they are not chosen yet, and their captions are then
// written as empty text. Without a current country nothing is written at all, so the panel keeps
// its former contents.
void ShowTransportPanel(CRunningGame& game, IScreenManager& screens, const SCountryData* destination,
                        const SGeneralData* escort, int32_t gold, int32_t rice) {
    const SCountryData* current = game.turn.currentCountry;
    if (current == nullptr)
        return;
    constexpr int32_t slot = LAYOUT_MAININFO_TRANS;
    char name[32];
    CopyNameAsPlainText(name, sizeof(name), current->name, sizeof(current->name));
    screens.SetPaneText(slot, "TITLE_NUM", std::to_string(game.IndexOf(current) + 1).c_str());
    screens.SetPaneText(slot, "TITLE_TXT", name);
    screens.SetPaneText(slot, "TITLE_01", GetMessageText(1786));
    screens.SetPaneText(slot, "CAPTION_TXT_01", CountryLabel(game, current).c_str());
    screens.SetPaneText(slot, "CAPTION_TXT_02", EscortName(escort).c_str());
    // The temporary string lives until the end of the whole call, so its c_str is valid for
    // SetPaneText but must not be kept in a variable.
    screens.SetPaneText(slot, "CAPTION_TXT_03", escort != nullptr ? std::to_string(escort->power).c_str() : "");
    screens.SetPaneText(slot, "CAPTION_TXT_04", std::to_string(gold).c_str());
    screens.SetPaneText(slot, "CAPTION_TXT_05", std::to_string(rice).c_str());
    screens.SetPaneText(slot, "TITLE_02", GetMessageText(1787));
    screens.SetPaneText(slot, "CAPTION_TXT_06", CountryLabel(game, destination).c_str());
    // Two nulls are covered here: no destination, and a destination without a governor. Either one
    // leaves the caption empty.
    screens.SetPaneText(slot, "CAPTION_TXT_07",
                        EscortName(destination != nullptr ? destination->governor : nullptr).c_str());
    screens.SetPaneText(slot, "CAPTION_TXT_09", std::to_string(DestinationGold(game, destination)).c_str());
    screens.SetPaneText(slot, "CAPTION_TXT_10", std::to_string(DestinationRice(game, destination)).c_str());
}

// The callbacks capture this, so the wizard must not be copied or moved: a copy's pages would
// still read the choices of the first object.
CTransportWizard::CTransportWizard(CRunningGame& game, IScreenManager& screens)
    : CPropertySheet(kSheetSlot, 0), m_country(game, DestinationSpec(game, screens)), m_general(game, EscortSpec()),
      m_gold([&] {
          CAmountPage::SSpec spec;
          spec.messageLine = 1782;
          spec.amount = 0;
          spec.minimum = 0;
          spec.keypadCaptionLine = 1776;
          spec.keypadPlace = kKeypadPlace;
          spec.ok = CAmountPage::EOkAction::Next;
          // The maximum passed in is ignored, since the limit depends on the destination. Both
          // amounts are shown as 0 because none has been entered when the gold page asks.
          spec.limitMaximum = [this, &game, &screens](int32_t) {
              ShowTransportPanel(game, screens, m_country.GetChosen(), m_general.GetChosen(), 0, 0);
              return TransportGoldMaximum(game, m_country.GetChosen());
          };
          spec.onSetActive = [&screens] { ShowPanelBesideThePage(screens); };
          return spec;
      }()),
      m_rice(
          [&] {
              CAmountPage::SSpec spec;
              spec.messageLine = 1783;
              spec.amount = 0;
              spec.minimum = 0;
              spec.keypadCaptionLine = 1777;
              spec.keypadPlace = kKeypadPlace;
              spec.ok = CAmountPage::EOkAction::Finish;
              // Works as on the gold page, but passes the gold already entered, so that amount
              // stays on the panel while the rice is chosen.
              spec.limitMaximum = [this, &game, &screens](int32_t) {
                  ShowTransportPanel(game, screens, m_country.GetChosen(), m_general.GetChosen(), GetGold(), 0);
                  return TransportRiceMaximum(game, m_country.GetChosen());
              };
              spec.onSetActive = [&screens] { ShowPanelBesideThePage(screens); };
              return spec;
          }(),
          CAmountPage::kSecondPageKey) {
    EnableButtonTexts();
    // The order of these calls is the order of the pages. The gold page's OK goes to the next page
    // and the rice page's OK finishes, so rice has to stay last.
    AddPage(&m_country);
    AddPage(&m_general);
    AddPage(&m_gold);
    AddPage(&m_rice);
}

}  // namespace commands
