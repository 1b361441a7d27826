/*
 * Puts the demo world into the situations of help requests, caught envoys and month events, opens
 * the matching dialog and has the stage shoot it. An entry builds its own CGalleryWorld and ends
 * without a shot when that is not ready. The helpers change that world in place, so they run
 * before the dialog that reads it is built. Plain dialogs go through ShootModal, with a frame
 * callback where clicks are needed; the refusal question and the riot message replace the Ui's
 * onFrame hook instead and put the old one back afterwards.
 */
#include "RequestEventShots.h"
#include "CGalleryWorld.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/events/CDlgFoundMessanger.h"
#include "commands/events/CDlgFoundTransport.h"
#include "commands/events/CDlgPrisoner.h"
#include "commands/events/CDlgSecretLetter.h"
#include "commands/events/LetterScreen.h"
#include "commands/kit/CommandQuestions.h"
#include "data/CFaceCatalog.h"
#include "data/FacePictures.h"
#include "commands/requests/CBattleHelpCountryDialog.h"
#include "commands/requests/CBattleHelpGeneralDialog.h"
#include "commands/services/CScreenRulesPresenter.h"
#include "game/CRunningGame.h"
#include "game/GeneralFace.h"
#include "game/StatusPanels.h"
#include "game/SEnvoyMission.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CEventDialog.h"
#include "util/FormatText.h"
#include "support/UiDriver.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace gallery {

namespace request_event_shots {

// The state panels as a month's events find them: the current state's values, through the game's own
// presenter (the event screen shows the compact panel under its still).
void FillStatePanels(CGalleryWorld& world, CScreenRulesPresenter& presenter) {
    // The ports carry a pointer to the caller's presenter, so the presenter has to stay alive
    // while the game may still call it. They are set before the refresh, which reaches the panels
    // through them.
    SRulesPorts ports;
    ports.presenter = &presenter;
    world.game.SetPorts(ports);
    RefreshCountryPanels(world.game, world.game.turn.currentCountry);
}

// The letter screen as the envoy prompts fill it: influence 1's governor of Karnwy carries the letter or the
// cargo to influence 0.
void FillLetterScreen(CGalleryWorld& world, commands::ELetterScreen kind) {
    SEnvoyMission mission;
    // Only the Transport screen gets a transport mission; the intercepted and the received letter
    // both stand for an alliance envoy.
    mission.kind = kind == commands::ELetterScreen::Transport ? ENVOY_TRANSPORT : ENVOY_ALLIANCE;
    mission.envoy = world.game.Country(9)->governor;
    mission.facedInfluence = world.game.Influence(0);
    mission.targetInfluence = world.game.Influence(0);
    // The same 300 gold and 2000 rice are written into the text of the found_transport entry, so
    // change both together or the panel and the sentence disagree.
    mission.gold = 300;
    mission.rice = 2000;
    // The turn is handed to influence 1 and its ruler, the sender's side, because the letter goes
    // from them to influence 0.
    world.game.turn.currentInfluence = world.game.Influence(1);
    world.game.turn.currentRuler = world.game.Influence(1)->ruler;
    commands::ShowLetterScreen(world.game, mission, kind);
}

// The demo world's state 5 borders the first ruler's states 1 and 2: the battle is put there, its owner
// the ally who asks.
constexpr uint8_t kBattleState = 5;

// Gives the battle state an owner and an attacker and makes it the game's current battle. The help
// dialogs are built on the same game afterwards, so this must come first.
void StageBattle(CGalleryWorld& world) {
    SCountryData* target = world.game.Country(kBattleState);
    target->owner = 3;
    target->attacker = 4;
    world.game.battle.country = target;
}

// Lists the generals of state 0 in list order without the governor, since the walk starts at his
// next. The result is empty when he has no one behind him.
std::vector<SGeneralData*> HomeGenerals(CRunningGame& game) {
    std::vector<SGeneralData*> generals;
    for (SGeneralData* g = game.Country(0)->governor->next; g != nullptr; g = g->next)
        generals.push_back(g);
    return generals;
}

}  // namespace request_event_shots

std::vector<SGalleryEntry> RequestEventEntries() {
    using namespace request_event_shots;
    return {
        {"help_request_state",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             StageBattle(world);
             // States 1 and 2 are the first ruler's neighbours of the battle state, so they are
             // the ones he can offer help from.
             SCountryData* offered[] = {world.game.Country(1), world.game.Country(2)};
             commands::CBattleProtectCountryDialog dialog(world.game, world.game.Influence(0), offered);
             s.ShootModal(dialog, "help_request_state", commands::CBattleHelpCountryDialog::kSlot);
         }},
        {"help_request_generals",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             const std::vector<SGeneralData*> generals = HomeGenerals(world.game);
             // Index 2 is written just below, so at least three generals besides the governor are
             // needed; with fewer the entry ends without a shot.
             if (generals.size() < 3)
                 return;
             // Marked before the dialog is built, so that the list already finds the third general
             // busy and shows him locked.
             generals[2]->busy = 1;
             commands::CBattleTogetherGeneralDialog dialog(world.game, world.game.Country(0), generals);
             s.ShootModal(
                 dialog, "help_request_generals", commands::CBattleHelpGeneralDialog::kSlot,
                 [&](int frame) {
                     // Two generals are picked 25 frames apart, at 20 and 45, which leaves the
                     // list time to take the first click before the second. The 75 given below
                     // lies past both.
                     if (frame == 20)
                         s.Ui().ClickPane(commands::CBattleHelpGeneralDialog::kSlot, "NLIST_ROW_00");
                     if (frame == 45)
                         s.Ui().ClickPane(commands::CBattleHelpGeneralDialog::kSlot, "NLIST_ROW_01");
                 },
                 75);
         }},
        {"help_refusal_question",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             StageBattle(world);
             SCountryData* offered[] = {world.game.Country(1), world.game.Country(2)};
             commands::CBattleTogetherCountryDialog dialog(world.game, world.game.Influence(0), offered);
             // The refusal question runs inside the dialog's loop: shot once it has settled, then answered Yes.
             int frames = 0;
             int questionFrames = 0;
             // The hook is kept aside because the new one replaces it altogether: it does not call
             // the old one while the dialog runs.
             std::function<void(int)> outer = s.Ui().onFrame;
             s.Ui().onFrame = [&](int) {
                 // A way out if the question never appears or its button does not answer: after
                 // 600 frames the dialog is cancelled, so the gallery cannot hang here.
                 if (++frames > 600)
                     dialog.EndDialog(orvik_plume::IDCANCEL);
                 if (frames == 20)
                     s.Ui().ClickPane(commands::CBattleHelpCountryDialog::kSlot, "BTN_CANCEL");
                 // Frames are counted for the question only while it is visible. If it first shows
                 // on frame 22, the shot falls on frame 41 and the Yes on frame 42.
                 if (!s.Screens().IsLayoutVisible(CCommonYesNoSafeDialog::kSlot))
                     return;
                 if (++questionFrames == 20)
                     s.Shoot("help_refusal_question", CCommonYesNoSafeDialog::kSlot,
                             {commands::CBattleHelpCountryDialog::kSlot, LAYOUT_BLACK_MASK});
                 if (questionFrames == 21)
                     s.Ui().ClickPane(CCommonYesNoSafeDialog::kSlot, "BTN_YES");
             };
             dialog.DoModal();
             // The replacement hook refers to this entry's local counters and dialog, so it must
             // be gone before they are.
             s.Ui().onFrame = outer;
         }},
        {"found_messenger",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             char text[256];
             // Message 1864 takes three names in this order: the ruler of influence 0, the ruler
             // of influence 1, and the governor who carries the letter.
             commands::FormatLine(text, sizeof(text), 1864, world.game.Influence(0)->ruler->name,
                                  world.game.Influence(1)->ruler->name, world.game.Country(9)->governor->name);
             commands::CDlgFoundMessanger dialog;
             dialog.SetText(text);
             s.ShootModal(dialog, "found_messenger", commands::CDlgFoundMessanger::kSlot);
         }},
        {"found_messenger_read",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             // The letter panel is filled before the dialog opens, so it has its contents when the
             // click below asks for it.
             FillLetterScreen(world, commands::ELetterScreen::Intercepted);
             commands::CDlgFoundMessanger dialog;
             s.ShootModal(
                 dialog, "found_messenger_read", commands::CDlgFoundMessanger::kSlot,
                 [&](int frame) {
                     // The letter is asked for at frame 15; the 45 below leaves 30 frames for the
                     // panel to come up beside the messenger.
                     if (frame == 15)
                         s.Ui().ClickPane(commands::CDlgFoundMessanger::kSlot, "BTN_VERIFY");
                 },
                 45, {LAYOUT_INFO_LETTER});
         }},
        {"found_transport",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             char line[128];
             // The text is made in two steps: message 326 joins the sender's and the carrier's
             // names, and the finished line goes into message 327 as an argument before the gold
             // and rice.
             commands::FormatLine(line, sizeof(line), 326, world.game.Influence(1)->ruler->name,
                                  world.game.Country(9)->governor->name);
             char text[256];
             commands::FormatLine(text, sizeof(text), 327, world.game.Influence(0)->ruler->name, line, 300u, 2000u);
             FillLetterScreen(world, commands::ELetterScreen::Transport);
             commands::CDlgFoundTransport dialog;
             dialog.SetText(text);
             s.ShootModal(dialog, "found_transport", commands::CDlgFoundTransport::kSlot, {}, 40, {LAYOUT_INFO_LETTER});
         }},
        {"secret_letter",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             char text[256];
             commands::FormatLine(text, sizeof(text), 1872, world.game.Country(9)->governor->name);
             FillLetterScreen(world, commands::ELetterScreen::Received);
             commands::CDlgSecretLetter dialog;
             dialog.SetText(text);
             s.ShootModal(dialog, "secret_letter", commands::CDlgSecretLetter::kSlot, {}, 40, {LAYOUT_INFO_LETTER});
         }},
        {"prisoner",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             // His face from the demo catalogue, as the program reads faces.
             s.Screens().SetFacePictureReader([](uint16_t face, uint8_t* pixels) { return ReadFacePicture(face, pixels); });
             CFaceCatalog& catalog = GetFaceCatalog();
             // The catalogue is shared, so an earlier entry may have filled it already. It is
             // loaded only when its first entry is missing or has no picture.
             const SFaceCatalogEntry* first = catalog.GetEntry(0);
             if (first == nullptr || first->picture < 0)
                 LoadFaceCatalog(catalog);
             SGeneralData* prisoner = world.game.Country(9)->governor;
             FillLetterScreen(world, commands::ELetterScreen::Intercepted);
             commands::CDlgPrisoner dialog(prisoner, false);
             const uint16_t general = world.game.IndexOf(prisoner);
             const int32_t face = GeneralFaceId(world.game, general);
             // A negative id is caught before it is narrowed to 16 bits, as the cast alone would
             // turn -2 into 65534 and pass it on as a face.
             dialog.ShowFace(s.Screens(), general, face < 0 ? CWndKao::kNoFace : static_cast<uint16_t>(face));
             s.ShootModal(dialog, "prisoner", commands::CDlgPrisoner::kSlot, {}, 40, {LAYOUT_INFO_LETTER});
         }},
        {"event_still",
         [](CGalleryStage& s) {
             // Every still of the pack on the event screen, one picture each, with the text the game shows
             // under it (the still of a war's end, a sortie or a fallen realm with that scene's line): the
             // caption's frame sized around it as the event dialog sizes it.
             if (s.Screens().GetLayout(LAYOUT_EVENT_NEW) == nullptr)
                 return;
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             CScreenRulesPresenter presenter(world.game, s.Screens(), s.Ui().sound);
             FillStatePanels(world, presenter);
             const std::string ruler = Sjis("霜谷 景房");
             const std::string rebel = Sjis("岩棚 義澄");
             const std::string elder = Sjis("青淵 晴安");
             const std::string home = "Halvane";
             // Formats one message of the table with its arguments. The buffer belongs to the
             // call, so the text is returned as a string of its own.
             const auto line = [&s](uint32_t id, std::initializer_list<orvik_plume::SFormatArg> args) {
                 char text[256];
                 FormatTextArgs(text, sizeof text, s.Message(id).c_str(), args.begin(), args.size());
                 return std::string(text);
             };
             using orvik_plume::MakeFormatArg;
             // The position in this list is the still's number: message 504 stands at index 3 and
             // goes under still 3. A new still needs its line at the same index, or the later
             // captions slide to the wrong pictures.
             const std::string captions[CScreenManager::kStillCount] = {
                 line(494, {MakeFormatArg(ruler.c_str())}),
                 line(515, {MakeFormatArg(uint32_t{12})}),
                 line(40, {MakeFormatArg(ruler.c_str()), MakeFormatArg(uint32_t{1}), MakeFormatArg(home.c_str())}),
                 line(504, {}),
                 line(514, {MakeFormatArg(uint32_t{3})}),
                 line(510, {}),
                 line(512, {}),
                 line(1796, {}),
                 line(502, {MakeFormatArg(uint32_t{5}), MakeFormatArg(rebel.c_str()), MakeFormatArg(ruler.c_str())}),
                 line(523, {MakeFormatArg(elder.c_str())}),
                 line(818, {}),
                 line(819, {}),
                 line(2378, {MakeFormatArg(uint32_t{1503}), MakeFormatArg(ruler.c_str())}),
             };
             for (int32_t still = 0; still < static_cast<int32_t>(CScreenManager::kStillCount); ++still) {
                 char name[32];
                 // One entry makes a shot per still, named event_still_00, event_still_01 and so
                 // on. The gallery's name filter compares entry names, so event_still selects
                 // them, while event_still_04 finds no entry.
                 std::snprintf(name, sizeof name, "event_still_%02d", static_cast<int>(still));
                 // Kinds 2 and 9 run the map's flags and a sprite, which need the main map: their stills are
                 // shown through a quiet kind and set afterwards.
                 const bool quiet = still == CEventDialog::kKindWithFlags || still == CEventDialog::kKindWithSprite;
                 // Only the kind is exchanged. Still 9 opens as kind 3 but keeps captions[9], so
                 // the frame is sized around the right text.
                 CEventDialog dialog(quiet ? 3 : still, captions[still].c_str(), -1, -1, false, nullptr);
                 s.ShootModal(dialog, name, LAYOUT_EVENT_NEW, [&](int frame) {
                     // The picture is set on frame 1, when the dialog is already running; set any
                     // earlier, the opening dialog could put the still of kind 3 over it.
                     if (quiet && frame == 1)
                         s.Screens().SetPaneStillImage(LAYOUT_EVENT_NEW, "IMG_STILL", still);
                 });
             }
         }},
        {"event_message_riot",
         [](CGalleryStage& s) {
             CGalleryWorld world(s);
             if (!world.Ready())
                 return;
             // A riot's message stays with its second text while the rules mark the states.
             CScreenRulesPresenter presenter(world.game, s.Screens(), s.Ui().sound);
             FillStatePanels(world, presenter);
             int frames = 0;
             // ShowEventDialog runs its own frames and gives this entry no dialog object to end,
             // so the guard leaves by an exception after 600 frames.
             std::function<void(int)> outer = s.Ui().onFrame;
             s.Ui().onFrame = [&](int) {
                 if (++frames > 600)
                     orvik_plume::ThrowUserException();
             };
             presenter.ShowEventDialog(3, 18, s.Message(504).c_str(), s.Message(505).c_str());
             s.Ui().onFrame = outer;
             // The event screen stays up after ShowEventDialog returns. The shot has to fall
             // between that return and CloseEventDialog, which takes the screen away.
             s.Shoot("event_message_riot", LAYOUT_EVENT_NEW);
             presenter.CloseEventDialog();
         }},
    };
}

}  // namespace gallery
