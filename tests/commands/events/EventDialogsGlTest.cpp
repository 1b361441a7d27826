// Another ruler's envoy before the human ruler, clicked through the event dialogs on the demo layouts: the
// messenger's codes with and without reading his letter, rob and catch only once it was read, each button's
// answer, the prisoner's fate and face, and the dialogs that only show themselves in a game without human rulers.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/events/CDlgFoundMessanger.h"
#include "commands/events/CDlgFoundTransport.h"
#include "commands/events/CDlgPrisoner.h"
#include "commands/events/CDlgSecretLetter.h"
#include "commands/events/EventPrompts.h"
#include "commands/info/DemoGame.h"
#include "data/SFaceBlock.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"
#include "game/GeneralFace.h"
#include "game/CRecordingPresenter.h"
#include "game/SEnvoyMission.h"
#include "game/ScopedMessageTable.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each dialog class owns its layout slot number; taking it from there keeps the tests looking at
// the layout the dialog opens.
constexpr int32_t kMessengerSlot = commands::CDlgFoundMessanger::kSlot;
constexpr int32_t kTransportSlot = commands::CDlgFoundTransport::kSlot;
constexpr int32_t kLetterSlot = commands::CDlgSecretLetter::kSlot;
constexpr int32_t kPrisonerSlot = commands::CDlgPrisoner::kSlot;

// Fixture for calling the Prompt functions directly. No decisions port is set, and the mission is
// the fixture's own rather than game->mission, so a test sees the returned answer code and none of
// the rules that would act on it.
class EventDialogsGl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.Started()) << ui.Error();
        game = infotest::MakeDemoGame();
        ASSERT_NE(game, nullptr);
        game->SetPorts({.presenter = &presenter});
        // Influence 1's general rides through the human ruler's (influence 0) lands.
        game->turn.currentInfluence = game->Influence(1);
        game->turn.currentRuler = game->Influence(1)->ruler;
        mission.envoy = game->Country(9)->governor;
        mission.facedInfluence = game->Influence(0);
        mission.gold = 300;
        mission.rice = 2000;
    }

    // The heap is declared before the game and so outlives it; the presenter too is destroyed only
    // after the game whose ports point to it.
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    CRecordingPresenter presenter;
    std::unique_ptr<CRunningGame> game;
    SEnvoyMission mission;
};

// Runs the clicks while fn asks; true when all were made.
template <class Fn>
bool RunClicks(test_support::UiDriver& ui, int32_t slot, const std::vector<std::string>& panes, Fn fn,
               const std::function<void(size_t)>& before = nullptr) {
    // Index of the pane to click next. It is shared by the frame callback, which advances it, and
    // the final return, which compares it with the number of panes.
    size_t next = 0;
    int seenAt = -1;
    int frames = 0;
    ui.onFrame = [&](int frame) {
        // A prompt blocks until its dialog closes, so a dialog that ignores the clicks would hang
        // the test; the throw out of the frame callback breaks that wait after 600 frames.
        if (++frames > 600)
            orvik_plume::ThrowUserException();
        // Nothing is clicked once the list is used up, while the dialog is not on screen, or while
        // earlier input is still waiting to be handled, so two clicks never overlap.
        if (next == panes.size() || !ui.IsLayoutVisible(slot) || ui.InputPending())
            return;
        if (seenAt < 0)
            seenAt = frame;
        // A dialog first seen at frame 40 is clicked at frame 55, which leaves it time to settle
        // before panes are read or hit.
        if (frame - seenAt < 15)
            return;
        // Forgetting the frame makes the next pane wait its own 15 frames, counted from the first
        // frame on which the input is handled and the layout still shows.
        seenAt = -1;
        // The hook gets the index of the click about to be made and sees the screen as the
        // previous click left it. Step 0 is therefore the untouched dialog.
        if (before)
            before(next);
        // The step counts as soon as the click is sent, whether or not the pane reacts, so a test
        // can also click a hidden button and go on to the next one.
        ui.ClickPane(slot, panes[next++].c_str());
    };
    fn();
    ui.onFrame = nullptr;
    // False means the dialog closed before every pane had its turn. True says nothing about the
    // answer, which the callers compare themselves.
    return next == panes.size();
}

TEST_F(EventDialogsGl, TheMessengerPassingUnreadAndAfterReadingGiveDifferentCodes) {
    struct SCase {
        std::vector<std::string> clicks;
        EMessengerAnswer answer;
    };
    // BTN_PASS belongs to the unread state and BTN_PASS_2 to the state after BTN_VERIFY. Both let
    // the messenger go, but the codes must differ so that the caller knows whether the letter was
    // read.
    const SCase cases[] = {
        {{"BTN_PASS"}, MESSENGER_PASS},
        {{"BTN_VERIFY", "BTN_PASS_2"}, MESSENGER_READ_AND_PASS},
        {{"BTN_VERIFY", "BTN_ROBLETTER"}, MESSENGER_TAKE_LETTER},
        {{"BTN_VERIFY", "BTN_CATCH"}, MESSENGER_CATCH},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.clicks.back());
        EMessengerAnswer answer{};
        EXPECT_TRUE(RunClicks(ui, kMessengerSlot, c.clicks, [&] { answer = commands::PromptMessenger(*game, mission); }));
        EXPECT_EQ(answer, c.answer);
        EXPECT_FALSE(ui.IsLayoutVisible(kMessengerSlot));
        EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_INFO_LETTER)) << "the letter read stays over the map";
    }
}

TEST_F(EventDialogsGl, RobAndCatchExistOnlyOnceTheLetterWasRead) {
    // The hook only records what it sees, and the checks follow after the dialog has closed. Each
    // flag starts false, so a step that is never reached fails its check.
    bool hiddenBeforeReading = false;
    bool stillOpenAfterClickingThere = false;
    bool shownAfterReading = false;
    bool readButtonsGone = false;
    int32_t catchX = 0;
    int32_t catchY = 0;
    EMessengerAnswer answer{};
    // Three clicks walk through both states: BTN_PASS_2 while it is still hidden, which must do
    // nothing, then BTN_VERIFY to read the letter, then BTN_CATCH, which exists only now.
    const bool clicked = RunClicks(
        ui, kMessengerSlot, {"BTN_PASS_2", "BTN_VERIFY", "BTN_CATCH"},
        [&] { answer = commands::PromptMessenger(*game, mission); },
        [&](size_t step) {
            if (step == 0) {
                hiddenBeforeReading = !ui.IsPaneVisible(kMessengerSlot, "BTN_ROBLETTER") &&
                                      !ui.IsPaneVisible(kMessengerSlot, "BTN_CATCH") &&
                                      !ui.IsPaneVisible(kMessengerSlot, "BTN_PASS_2");
            } else if (step == 1) {
                // This runs at least 15 frames after the click on the hidden button. Had that
                // click closed the dialog, step 1 would not be reached and the flag would stay
                // false.
                stillOpenAfterClickingThere = ui.IsLayoutVisible(kMessengerSlot);
            } else {
                // Besides being visible, the catch button must have a centre to click on; the
                // coordinates themselves are not compared.
                shownAfterReading = ui.IsPaneVisible(kMessengerSlot, "BTN_ROBLETTER") &&
                                    ui.IsPaneVisible(kMessengerSlot, "BTN_CATCH") &&
                                    ui.PaneCentre(kMessengerSlot, "BTN_CATCH", &catchX, &catchY);
                // Reading swaps the button sets, so the two buttons of the unread state must be
                // gone as well.
                readButtonsGone = !ui.IsPaneVisible(kMessengerSlot, "BTN_VERIFY") &&
                                  !ui.IsPaneVisible(kMessengerSlot, "BTN_PASS");
            }
        });
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(hiddenBeforeReading);
    EXPECT_TRUE(stillOpenAfterClickingThere);
    EXPECT_TRUE(shownAfterReading);
    EXPECT_TRUE(readButtonsGone);
    EXPECT_EQ(answer, MESSENGER_CATCH);
}

TEST_F(EventDialogsGl, EachButtonOfTheTransportLetterAndPrisonerGivesItsAnswer) {
    struct STransportCase {
        const char* button;
        ETransportAnswer answer;
    };
    // Each case opens a fresh dialog and closes it with a single click, so no state carries over
    // from one button to the next.
    for (const STransportCase& c : {STransportCase{"BTN_PASS", TRANSPORT_PASS}, STransportCase{"BTN_ROB", TRANSPORT_ROB},
                                    STransportCase{"BTN_CATCH", TRANSPORT_CATCH}}) {
        SCOPED_TRACE(c.button);
        ETransportAnswer answer{};
        EXPECT_TRUE(RunClicks(ui, kTransportSlot, {c.button}, [&] { answer = commands::PromptTransport(*game, mission); }));
        EXPECT_EQ(answer, c.answer);
    }
    struct SLetterCase {
        const char* button;
        ELetterAnswer answer;
    };
    for (const SLetterCase& c : {SLetterCase{"BTN_OK", LETTER_ACCEPT}, SLetterCase{"BTN_REFUSE", LETTER_REFUSE},
                                 SLetterCase{"BTN_CATCH", LETTER_CATCH}}) {
        SCOPED_TRACE(c.button);
        ELetterAnswer answer{};
        EXPECT_TRUE(RunClicks(ui, kLetterSlot, {c.button}, [&] { answer = commands::PromptSecretLetter(*game, mission); }));
        EXPECT_EQ(answer, c.answer);
        // The letter screen is a layout of its own beside the dialog, so its closing is checked
        // separately from the answer.
        EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_INFO_LETTER));
    }
    struct SPrisonerCase {
        const char* button;
        EPrisonerAnswer answer;
    };
    for (const SPrisonerCase& c : {SPrisonerCase{"BTN_EMPLOYORFREE", PRISONER_EMPLOY_OR_RELEASE},
                                   SPrisonerCase{"BTN_KILL", PRISONER_KILL}}) {
        SCOPED_TRACE(c.button);
        EPrisonerAnswer answer{};
        EXPECT_TRUE(RunClicks(ui, kPrisonerSlot, {c.button}, [&] { answer = commands::PromptPrisoner(*game, mission); }));
        EXPECT_EQ(answer, c.answer);
        EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_INFO_LETTER));
    }
}

TEST_F(EventDialogsGl, ARightClickClosesThePrisonerWithoutAChoice) {
    // The dialog is built directly instead of through PromptPrisoner, because the test needs the
    // modal result and the raw choice, and the prompt returns only an answer.
    commands::CDlgPrisoner dialog(mission.envoy, false);
    int frames = 0;
    ui.onFrame = [&](int) {
        // Exactly one right click is sent, on the 20th frame; the counter passes 20 only once.
        if (++frames == 20)
            ui.RightClickAt(640, 200);
        if (frames > 200)
            orvik_plume::ThrowUserException();
    };
    EXPECT_EQ(dialog.DoModal(), orvik_plume::IDCANCEL);
    EXPECT_EQ(dialog.GetChoice(), commands::CDlgPrisoner::kNoChoice);
    // The click comes at frame 20, so fewer than 60 frames in all means the dialog closed because
    // of it and soon after.
    EXPECT_LT(frames, 60);
}

// The texture the pane is drawn with (null when none).
const plume::S_DX9_TEX_BINDING* PaneBinding(CScreenManager& screens, int32_t slot, const char* name) {
    plume::scl::CPaneBase* pane = screens.FindPane(slot, name);
    // A missing pane gives a null layer, and the test below returns on that before it reaches
    // pane->GetLayout(), so an unknown name yields null instead of a crash.
    const plume::scl::S_TEXTURE_LAYER* layer = pane != nullptr ? pane->GetTextureList(0, 0) : nullptr;
    const plume::S_DX9_TEX_BINDING* binding = nullptr;
    // The layer holds only a slot number; the layout that owns the pane turns it into the binding.
    if (layer == nullptr || !pane->GetLayout()->FindTextureBinding(&binding, layer->currentSlot))
        return nullptr;
    return binding;
}

TEST_F(EventDialogsGl, ThePrisonersFaceShowsBesideTheQuestion) {
    std::vector<uint16_t> read;
    // The reader stands in for the picture files: it logs the face asked for and fills the whole
    // picture with one byte value, so the test depends on no real portrait.
    ui.Screens().SetFacePictureReader([&](uint16_t face, uint8_t* pixels) {
        read.push_back(face);
        std::memset(pixels, 0x60, FACE_PIXEL_BYTES);
        return true;
    });
    // A face already in the cache would be shown without calling the reader, and the log would
    // stay empty.
    ui.Screens().ReleaseFaceTextures();
    const uint16_t general = game->IndexOf(mission.envoy);
    // Two numbers are in play: the reader is asked by face id, while the cache is asked by the
    // general's index. The id is checked to be non-negative before it is narrowed to 16 bits for
    // the comparison.
    const int32_t face = GeneralFaceId(*game, general);
    ASSERT_GE(face, 0);
    const plume::S_DX9_TEX_BINDING* shown = nullptr;
    const plume::S_DX9_TEX_BINDING* cached = nullptr;
    EPrisonerAnswer answer{};
    EXPECT_TRUE(RunClicks(
        ui, kPrisonerSlot, {"BTN_KILL"}, [&] { answer = commands::PromptPrisoner(*game, mission, &ui.Screens()); },
        [&](size_t) {
            // Both bindings are taken while the dialog is open, just before the click that closes
            // it.
            shown = PaneBinding(ui.Screens(), kPrisonerSlot, "FACE");
            if (plume::CDX9Texture* texture = ui.Screens().GetCachedFace(general))
                cached = &texture->Binding();
        }));
    EXPECT_EQ(answer, PRISONER_KILL);
    // The log must hold exactly one entry, so the right face was read, and read once.
    EXPECT_EQ(read, std::vector<uint16_t>{static_cast<uint16_t>(face)});
    ASSERT_NE(cached, nullptr);
    // Comparing addresses proves that the pane draws the cached texture itself, not another one
    // with equal contents.
    EXPECT_EQ(shown, cached);
    ui.Screens().ReleaseFaceTextures();
}

TEST_F(EventDialogsGl, TheTalkWindowStepsAsideWhileAskingAndComesBackAfterTheChoice) {
    // The talk window has to be up before the prompt starts, or there would be nothing to hide and
    // bring back.
    ui.Screens().ShowLayout(LAYOUT_TALK, true, false);
    bool talkHidden = false;
    ETransportAnswer answer{};
    EXPECT_TRUE(RunClicks(
        ui, kTransportSlot, {"BTN_PASS"}, [&] { answer = commands::PromptTransport(*game, mission); },
        [&](size_t) { talkHidden = !ui.IsLayoutVisible(LAYOUT_TALK); }));
    EXPECT_TRUE(talkHidden);
    EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_TALK));
    EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_INFO_LETTER));
    EXPECT_EQ(answer, TRANSPORT_PASS);
    ui.Screens().ShowLayout(LAYOUT_TALK, false, false);
}

TEST_F(EventDialogsGl, WithoutHumanRulersTheDialogsOnlyShowAndCloseOnTheirTimeOrAClick) {
    // Influence 0 is the human ruler of the demo game; clearing his flag leaves the faced ruler
    // without a human to answer for him.
    game->turn.humanFlags[0] = 0;
    constexpr uint32_t kWaitMs = 2000;
    CScreenFrameworkHost::SGameQueries queries;
    queries.messageWaitMs = [] { return kWaitMs; };
    ui.Host().SetGameQueries(queries);
    struct SCase {
        const char* name;
        int32_t slot;
        std::vector<const char*> buttons;
        std::function<int()> prompt;
        int answer;
    };
    // With nobody to choose, each prompt returns a fixed answer, and it is not the same for all:
    // read and pass, rob, accept. The button lists name the panes that must stay hidden meanwhile.
    const SCase cases[] = {
        {"messenger", kMessengerSlot, {"BTN_VERIFY", "BTN_PASS", "BTN_PASS_2", "BTN_ROBLETTER", "BTN_CATCH"},
         [&] { return static_cast<int>(commands::PromptMessenger(*game, mission)); }, MESSENGER_READ_AND_PASS},
        {"transport", kTransportSlot, {"BTN_PASS", "BTN_ROB", "BTN_CATCH"},
         [&] { return static_cast<int>(commands::PromptTransport(*game, mission)); }, TRANSPORT_ROB},
        {"letter", kLetterSlot, {"BTN_OK", "BTN_REFUSE", "BTN_CATCH"},
         [&] { return static_cast<int>(commands::PromptSecretLetter(*game, mission)); }, LETTER_ACCEPT},
    };
    for (const SCase& c : cases) {
        // Each dialog runs twice, once left to its timer and once clicked away; the answer must be
        // the same both times.
        for (const bool click : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (click ? " clicked" : " on its time"));
            int frames = 0;
            int shownAt = -1;
            bool anyButton = false;
            ui.onFrame = [&](int) {
                // The count is kept here, not taken from the driver's frame number, so it starts
                // again with each run.
                ++frames;
                if (shownAt < 0 && ui.IsLayoutVisible(c.slot))
                    shownAt = frames;
                // Five frames after the dialog appears the buttons are looked at once and, in the
                // clicked run, the click is sent. The count starts at 1, so a dialog seen at once
                // still passes the shownAt > 0 test.
                if (shownAt > 0 && frames == shownAt + 5) {
                    for (const char* button : c.buttons)
                        anyButton = anyButton || ui.IsPaneVisible(c.slot, button);
                    if (click)
                        ui.ClickAt(640, 200);
                }
                if (frames > 400)
                    orvik_plume::ThrowUserException();
            };
            EXPECT_EQ(c.prompt(), c.answer);
            ui.onFrame = nullptr;
            EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_INFO_LETTER));
            EXPECT_FALSE(anyButton);
            EXPECT_GT(shownAt, 0);
            if (click) {
                // The click goes out at shownAt + 5, so the dialog has less than 25 frames to
                // close, far short of its 125-frame wait.
                EXPECT_LT(frames, shownAt + 30);
            } else {
                // 2 s at 16 ms a frame.
                EXPECT_GE(frames, shownAt + static_cast<int>(kWaitMs / 16) - 5);
                // 2000 / 16 is 125 frames, so the dialog must close between shownAt + 120 and
                // shownAt + 154. The upper limit shows that the timer works and is not merely
                // slow.
                EXPECT_LT(frames, shownAt + static_cast<int>(kWaitMs / 16) + 30);
            }
            EXPECT_FALSE(ui.IsLayoutVisible(c.slot));
            // The click's release reaches no dialog of the next case.
            for (int i = 0; i < 10 || ui.InputPending(); ++i)
                ui.Frame();
        }
    }
}

}  // namespace

namespace {

// A name may fill its array to the last byte with no terminator, so the length is bounded by the
// array size.
std::string NameText(const SGeneralData* general) {
    return std::string(general->name, strnlen(general->name, sizeof(general->name)));
}

// A letter's words are on the letter screen while the ruler answers it, and a transport's sender, envoy and
// cargo are on it while he decides on the transport.
TEST(LetterScreenGl, TheLetterAndTheTransportNoticeShowTheirWordsWhileTheRulerAnswers) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    // Short texts of the test's own make the expected words easy to derive: with "to %s" the
    // heading must read "to " followed by the ruler's name.
    kvtest::ScopedMessageTable table(
        {{311, "alliance"}, {319, "to %s"}, {1873, "cargo"}, {1872, "messenger %s"}, {327, "%s %s %d %d"}});
    ASSERT_TRUE(table.Loaded());
    const std::unique_ptr<CRunningGame> game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    CRecordingPresenter presenter;
    game->SetPorts({.presenter = &presenter});
    game->turn.currentInfluence = game->Influence(1);
    game->turn.currentRuler = game->Influence(1)->ruler;
    SEnvoyMission mission;
    mission.kind = ENVOY_ALLIANCE;
    mission.envoy = game->Country(9)->governor;
    mission.facedInfluence = game->Influence(0);
    mission.targetInfluence = game->Influence(0);
    mission.gold = 300;
    mission.rice = 2000;
    // A hidden pane gives a marker text, which keeps it apart from a pane that is shown but empty.
    const auto read = [&](const char* pane) {
        return ui.IsPaneVisible(LAYOUT_INFO_LETTER, pane) ? ui.ShownPaneText(LAYOUT_INFO_LETTER, pane) : "(hidden)";
    };
    std::string to, body, from;
    bool shown = false;
    EXPECT_TRUE(RunClicks(ui, kLetterSlot, {"BTN_REFUSE"}, [&] { commands::PromptSecretLetter(*game, mission); },
                          [&](size_t) {
                              // The words are copied just before the click, since the letter
                              // screen disappears together with the dialog.
                              shown = ui.IsLayoutVisible(LAYOUT_INFO_LETTER);
                              to = read("LETTER_TO");
                              body = read("LETTER_BODY");
                              from = read("LETTER_FROM");
                          }));
    EXPECT_TRUE(shown);
    EXPECT_EQ(to, "to " + NameText(game->Influence(0)->ruler));
    EXPECT_EQ(body, "alliance");
    EXPECT_EQ(from, NameText(game->Influence(1)->ruler));

    std::string title, sender, envoy, gold, rice;
    // The same mission is shown again as a transport, so the letter's panes must give way to the
    // cargo's on the shared screen.
    EXPECT_TRUE(RunClicks(ui, kTransportSlot, {"BTN_PASS"}, [&] { commands::PromptTransport(*game, mission); },
                          [&](size_t) {
                              title = read("INFO_TITLE");
                              sender = read("INFO_TXT_01");
                              envoy = read("INFO_TXT_02");
                              gold = read("INFO_TXT_03");
                              rice = read("INFO_TXT_04");
                              // This overwrites the "alliance" kept from the letter, so the check
                              // below sees the transport's screen.
                              body = read("LETTER_BODY");
                          }));
    EXPECT_EQ(title, "cargo");
    EXPECT_EQ(sender, NameText(game->Influence(1)->ruler));
    EXPECT_EQ(envoy, NameText(mission.envoy));
    EXPECT_EQ(gold, "300");
    EXPECT_EQ(rice, "2000");
    EXPECT_EQ(body, "(hidden)") << "the transport notice has no letter";
    EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_INFO_LETTER)) << "the screen goes with the dialog";
}

}  // namespace
