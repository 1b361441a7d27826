/*
 * Shoots the screens of a war: choosing generals, the question before the battle, the result and
 * the spoils. The pages and notices go through ShootModal, while the battle question opens inside
 * its dialog's own loop and is therefore shot from a replaced onFrame hook. The two result entries
 * share ShootWarResult and differ only in the flag that picks the texts.
 */
#include "WarShots.h"
#include "CGalleryWorld.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/services/CScreenRulesPresenter.h"
#include "commands/war/CGoToBattleDialog.h"
#include "commands/war/CWarEndDialog.h"
#include "commands/war/CWarfareWizard.h"
#include "game/ItemFound.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "platform/base/Clock.h"
#include "support/UiDriver.h"

#include <functional>
#include <string>

namespace gallery {

namespace war_shots {

// The demo world's state 2 borders a rival (state 6): the turn is put there.
constexpr int32_t kWarHome = 2;

void ShootWarResult(CGalleryStage& s, const char* name, bool won) {
    // Builds the result from message pieces. Won gives 827, 829 and 764 with 818 in the second
    // text; lost gives the state's name, 648, 826 and 764 with 819.
    commands::SWarResultInfo info;
    info.layoutKind = 1;
    info.won = won ? 1 : 0;
    // A battle's end in the demo data's message pieces, as the rules compose it.
    info.firstText = won ? s.Message(827) + s.Message(829) + s.Message(764)
                         : "Halvane" + s.Message(648) + s.Message(826) + s.Message(764);
    info.secondText = "Halvane" + s.Message(648) + s.Message(won ? 818 : 819);
    commands::SWarEndServices services;
    services.screens = &s.Screens();
    services.now = [] { return platform::MillisecondsSinceStart(); };
    // With a minute's wait the message does not run out by itself before the shot.
    services.messageWaitMs = 60000;
    commands::CWarEndDialog dialog(info, services);
    s.ShootModal(dialog, name, LAYOUT_BTLRESULT, {}, 40);
}

}  // namespace war_shots

std::vector<SGalleryEntry> WarEntries() {
    return {
        {"war_general_page",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             // Set before the wizard is built, so that it starts from a state with a rival at its
             // border.
             world.game.turn.currentCountry = world.game.Country(war_shots::kWarHome);
             commands::SWarfareWizardHooks hooks;
             hooks.screens = &s.Screens();
             commands::CWarfareWizard wizard(world.game, hooks);
             s.ShootModal(
                 wizard, "war_general_page", LAYOUT_MOVE_BUSYOU_MUL,
                 [&](int frame) {
                     // The state is chosen on the first page at frame 20, which brings up the
                     // general page; the first row there is clicked at 50, and the 80 below lies
                     // past both.
                     if (frame == 20)
                         s.Ui().ClickPane(LAYOUT_MOVE_KUNI, "NLIST_ROW_00");
                     if (frame == 50)
                         s.Ui().ClickPane(LAYOUT_MOVE_BUSYOU_MUL, "NLIST_ROW_00");
                 },
                 80);
         }},
        {"go_to_battle_question",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             commands::CGoToBattleDialog dialog(s.Screens(), commands::CGoToBattleDialog::kPicture, s.Message(1796));
             // The question runs inside the dialog's loop: shot once it has settled, then refused by a right click.
             std::function<void(int)> outer = s.Ui().onFrame;
             int questionFrames = 0;
             int frames = 0;
             s.Ui().onFrame = [&](int) {
                 // Cancels the dialog after 600 frames, so a question that never shows or never
                 // closes cannot hold up the gallery.
                 if (++frames > 600)
                     dialog.EndDialog(orvik_plume::IDCANCEL);
                 if (!s.Screens().IsLayoutVisible(CCommonYesNoSafeDialog::kSlot))
                     return;
                 // Counts only frames with the question visible: if it shows from frame 5, it is
                 // shot at frame 24 and right-clicked from frame 25 on.
                 if (++questionFrames == 20)
                     s.Shoot("go_to_battle_question", CCommonYesNoSafeDialog::kSlot, {LAYOUT_GOTO_BATTLE});
                 if (questionFrames > 20)
                     s.Ui().RightClickAt(640, 360);
             };
             dialog.DoModal();
             s.Ui().onFrame = outer;
         }},
        {"war_result_won", [](CGalleryStage& s) { war_shots::ShootWarResult(s, "war_result_won", true); }},
        {"war_result_lost", [](CGalleryStage& s) { war_shots::ShootWarResult(s, "war_result_lost", false); }},
        {"found_item_spoils",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             // The demo's first item (a power item) as the conquest finds it, with the finder's notice over
             // the spoils screen.
             CScreenRulesPresenter presenter(world.game, s.Screens(), s.Ui().sound);
             const SFoundItemScreen screen = BuildFoundItemScreen(world.game.Tables().items[0]);
             // The spoils screen is shown first and stays up behind the notice. It does not close
             // with the notice, so it is hidden separately after the shot.
             presenter.ShowFoundItemScreen(screen);
             const std::string text = std::string(world.game.Influence(0)->ruler->name) + Sjis("は") +
                                      screen.name.c_str() + Sjis("を手に入れた。");
             CCommonNotifyMessageDialog notice(text.c_str(), false, false, 0, 0, false);
             s.ShootModal(notice, "found_item_spoils", CCommonNotifyMessageDialog::kSlot, {}, 40,
                          {LAYOUT_SPOILS_NEW});
             presenter.HideFoundItemScreen();
         }},
    };
}

}  // namespace gallery
