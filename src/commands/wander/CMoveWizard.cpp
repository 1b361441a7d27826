/*
 * Collects the choices of a move in a four-page sheet: target country, generals, gold and rice.
 * The later pages depend on the earlier ones, since the amount limits and the summary panel are
 * worked out from the chosen target when they are asked for, not when the sheet is built. The
 * wizard changes no game data itself; the caller reads the choices through its accessors after the
 * sheet ends. The two maximum functions stand outside the class and need just a game and a target.
 */
#include "commands/wander/CMoveWizard.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/kit/CommandText.h"
#include "game/CRunningGame.h"
#include "game/FocusLists.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"
#include "game/GameLimits.h"
#include "game/SCarriedBattleData.h"
#include "orvik_plume/DialogIds.h"
#include "util/NumberedStateName.h"

#include <algorithm>
#include <cstdio>

namespace commands {

namespace {

constexpr uint32_t kMoveCountryLine = 1778;
constexpr uint32_t kMoveGeneralsLine = 1779;
constexpr uint32_t kSummaryFromLine = 1780;
constexpr uint32_t kSummaryToLine = 1781;
constexpr uint32_t kMoveGoldLine = 1782;
constexpr uint32_t kMoveRiceLine = 1783;
constexpr uint32_t kMoveUnknownLine = 1763;
constexpr uint32_t kMoveGoldCaptionLine = 1776;
constexpr uint32_t kMoveRiceCaptionLine = 1777;
constexpr int32_t kMoveTargetMode = 7;
constexpr uint32_t kServingFill = 0x61;
constexpr int32_t kMoveKeypadPlace = 2;
// The defending coalition's stock of a carried battle: the besieged country's own side.
constexpr int kDefenderCoalition = 0;

CCountryPage::SSpec MoveCountrySpec(CRunningGame& game, const SMoveWizardHooks& hooks) {
    CCountryPage::SSpec spec;
    spec.messageLine = kMoveCountryLine;
    spec.mode = kMoveTargetMode;
    // Without screens the hook stays empty and choosing a row leaves the map alone.
    if (CScreenManager* screens = hooks.screens)
        spec.selectOnMap = [screens, &game](const SCountryData* c) { screens->SelectRulerOnMap(game.IndexOf(c)); };
    return spec;
}

CMultiGeneralPage::SSpec MoveGeneralSpec() {
    CMultiGeneralPage::SSpec spec;
    spec.messageLine = kMoveGeneralsLine;
    spec.filter = kServingFill;
    // Any number of the country's generals may go.
    spec.maximum = CANDIDATE_LIST_SIZE;
    return spec;
}

// The number is the country's index plus one, so the country at index 4 is written as number 5.
void FormatNumberName(CRunningGame& game, char* out, size_t size, const SCountryData* country) {
    char name[32];
    CopyNameAsPlainText(name, sizeof(name), country->name, sizeof(country->name));
    std::snprintf(out, size, "%s", NumberedStateName(game.IndexOf(country) + 1, name).c_str());
}

}  // namespace

// A missing current country or target gives 0. For a besieged target the smaller of its room and
// the home stock counts: with 300 of room and 500 at home the maximum is 300, and with stocks
// already 50 over the cap the room is -50 and the maximum 0.
int32_t MoveGoldMaximum(CRunningGame& game, const SCountryData* target) {
    const SCountryData* home = game.turn.currentCountry;
    if (home == nullptr || target == nullptr)
        return 0;
    if (!IsCountryUnderAttack(target))
        return GetMaxGoldTransfer(game, target);
    // Carried battles are indexed by the besieged country's number, so the target's own index
    // finds its battle.
    const SCarriedBattleData& battle = game.CarriedBattles()[game.IndexOf(target)];
    const int32_t room = GOLD_CAP - int32_t{target->gold} - int32_t{battle.supplies.gold[kDefenderCoalition]};
    return std::max(0, std::min(room, int32_t{home->gold}));
}

int32_t MoveRiceMaximum(CRunningGame& game, const SCountryData* target) {
    const SCountryData* home = game.turn.currentCountry;
    if (home == nullptr || target == nullptr)
        return 0;
    if (!IsCountryUnderAttack(target))
        return GetMaxRiceTransfer(game, target);
    const SCarriedBattleData& battle = game.CarriedBattles()[game.IndexOf(target)];
    // Worked out in 64 bits so that the subtractions can go below zero without wrapping; the clamp
    // to 0 comes before the narrowing cast.
    const int64_t room = int64_t{RICE_CAP} - target->rice - battle.supplies.rice[kDefenderCoalition];
    return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(room, home->rice)));
}

CMoveGeneralPage::CMoveGeneralPage(CRunningGame& game) : CMultiGeneralPage(game, MoveGeneralSpec()) {}

// Takes over Next alone; other ids keep the base page's handling.
void CMoveGeneralPage::OnCommand(int32_t id) {
    if (id != orvik_plume::ID_WIZNEXT) {
        CMultiGeneralPage::OnCommand(id);
        return;
    }
    orvik_plume::CPropertySheet* sheet = GetSheet();
    const int32_t target = OnWizardNext();
    // Tested after OnWizardNext, so a sheet that stopped running during that call is not sent to
    // another page. kStay keeps the general page open.
    if (sheet != nullptr && sheet->IsRunning() && target != kStay)
        sheet->GoNext(target);
}

// The members are initialised in the order the class declares them, so m_game and m_hooks are
// ready before the pages that read them. The hooks parameter has been moved from by then, which is
// why the page specs use m_hooks. The page callbacks capture this, so the wizard must stay at one
// address while its pages live.
CMoveWizard::CMoveWizard(CRunningGame& game, SMoveWizardHooks hooks)
    : CPropertySheet(LAYOUT_MOVE_SHEET, 0), m_game(game), m_hooks(std::move(hooks)),
      m_country(game, MoveCountrySpec(game, m_hooks)), m_generals(game),
      m_gold([this] {
          CAmountPage::SSpec spec;
          spec.messageLine = kMoveGoldLine;
          spec.amount = 0;
          spec.minimum = 0;
          spec.keypadCaptionLine = kMoveGoldCaptionLine;
          spec.keypadPlace = kMoveKeypadPlace;
          // OK on the gold page goes on to the rice page; OK there finishes the sheet.
          spec.ok = CAmountPage::EOkAction::Next;
          // Asked for anew at each call, as no target is chosen yet while the page is being built.
          // The argument passed in is ignored.
          spec.limitMaximum = [this](int32_t) { return MoveGoldMaximum(m_game, Target()); };
          spec.onSetActive = [this] { FillSummary(false); };
          spec.runKeypad = m_hooks.runKeypad;
          return spec;
      }()),
      m_rice(
          [this] {
              CAmountPage::SSpec spec;
              spec.messageLine = kMoveRiceLine;
              spec.amount = 0;
              spec.minimum = 0;
              spec.keypadCaptionLine = kMoveRiceCaptionLine;
              spec.keypadPlace = kMoveKeypadPlace;
              spec.ok = CAmountPage::EOkAction::Finish;
              spec.limitMaximum = [this](int32_t) { return MoveRiceMaximum(m_game, Target()); };
              spec.onSetActive = [this] { FillSummary(true); };
              spec.runKeypad = m_hooks.runKeypad;
              return spec;
          }(),
          CAmountPage::kSecondPageKey) {
    EnableButtonTexts();
    // The order of these calls is the order of the pages, and the gold and rice pages need the
    // target and the generals chosen before them.
    AddPage(&m_country);
    AddPage(&m_generals);
    AddPage(&m_gold);
    AddPage(&m_rice);
}

// Called as either amount page becomes active. It swaps the two ordinary country panels for the
// move panel and then rewrites its texts from the current choices, so going back and changing a
// choice shows up on the next activation.
void CMoveWizard::FillSummary(bool ricePage) {
    CScreenManager* screens = m_hooks.screens;
    const SCountryData* home = m_game.turn.currentCountry;
    const SCountryData* target = Target();
    if (screens == nullptr || home == nullptr || target == nullptr)
        return;
    constexpr int32_t slot = LAYOUT_MAININFO_MOVE;
    screens->ShowLayout(slot, true, false);
    screens->ShowLayout(LAYOUT_MAININFO_CITY_01, false, false);
    screens->ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
    char text[96];
    std::snprintf(text, sizeof(text), "%d", m_game.IndexOf(home) + 1);
    screens->SetPaneText(slot, "TITLE_NUM", text);
    char name[32];
    CopyNameAsPlainText(name, sizeof(name), home->name, sizeof(home->name));
    screens->SetPaneText(slot, "TITLE_TXT", name);
    screens->SetPaneText(slot, "TITLE_01", GetMessageText(kSummaryFromLine));
    FormatNumberName(m_game, text, sizeof(text), home);
    screens->SetPaneText(slot, "CAPTION_TXT_01", text);
    // The chosen generals and their soldiers, read from the general page's rows.
    int32_t count = 0;
    uint32_t soldiers = 0;
    // A position is matched against each row's own index, not the row's place in the list. The
    // break ends the search at the first match, so one position adds one general at most; a
    // position with no matching row adds nothing.
    for (uint16_t position : m_generals.GetPositions())
        for (const auto& row : m_generals.List().Model().Rows())
            if (row.index == position && row.general != nullptr) {
                ++count;
                soldiers += row.general->soldiers;
                break;
            }
    std::snprintf(text, sizeof(text), "%d", count);
    screens->SetPaneText(slot, "CAPTION_TXT_02", text);
    std::snprintf(text, sizeof(text), "%u", soldiers);
    screens->SetPaneText(slot, "CAPTION_TXT_03", text);
    // The gold page shows 0 because its amount is still being chosen. The rice page shows the gold
    // taken, with a negative amount written as 0.
    std::snprintf(text, sizeof(text), "%d", ricePage ? std::max(Gold(), 0) : 0);
    screens->SetPaneText(slot, "CAPTION_TXT_04", text);
    screens->SetPaneText(slot, "CAPTION_TXT_05", "0");
    screens->SetPaneText(slot, "TITLE_02", GetMessageText(kSummaryToLine));
    FormatNumberName(m_game, text, sizeof(text), target);
    screens->SetPaneText(slot, "CAPTION_TXT_06", text);
    if (IsCountryUnowned(target) || target->governor == nullptr) {
        screens->SetPaneText(slot, "CAPTION_TXT_07", GetMessageText(kMoveUnknownLine));
    } else {
        CopyNameAsPlainText(name, sizeof(name), target->governor->name, sizeof(target->governor->name));
        screens->SetPaneText(slot, "CAPTION_TXT_07", name);
    }
    // The target's soldiers, gold and rice are given for a country of the same owner or one that
    // is known; otherwise all three panes show the unknown line.
    const bool shown = HaveSameOwner(target, home) || IsCountryKnown(m_game, m_game.IndexOf(target));
    const bool besieged = IsCountryUnderAttack(target);
    const SCarriedBattleData& battle = m_game.CarriedBattles()[m_game.IndexOf(target)];
    // A besieged target's stock is split between the country and its battle, so both parts are
    // added. With 200 gold in the country and 150 with the defenders the panel shows 350.
    const int64_t values[] = {
        static_cast<int64_t>(SumCountrySoldiers(target)),
        int64_t{target->gold} + (besieged ? battle.supplies.gold[kDefenderCoalition] : 0),
        int64_t{target->rice} + (besieged ? battle.supplies.rice[kDefenderCoalition] : 0),
    };
    for (int i = 0; i < 3; ++i) {
        char pane[24];
        // The three values go to the panes ending in 08, 09 and 10, in the order of the array.
        std::snprintf(pane, sizeof(pane), "CAPTION_TXT_%02d", 8 + i);
        std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(values[i]));
        screens->SetPaneText(slot, pane, shown ? text : GetMessageText(kMoveUnknownLine));
    }
}

}  // namespace commands
