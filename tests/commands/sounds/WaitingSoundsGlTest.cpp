// Sounds that wait for one another on the demo layouts: the war's march and the abandoning ruler's setting
// out sound only once the command-open sound has ended (and a sound that never ends holds them only so
// long), and a letter's sound is not restarted while it still plays.
#include "app/screen/LayoutSlots.h"
#include "commands/basic/AbandonCommand.h"
#include "commands/basic/BasicCommands.h"
#include "commands/events/CDlgSecretLetter.h"
#include "commands/info/DemoGame.h"
#include "commands/war/WarCommand.h"
#include "game/AttackStart.h"
#include "game/CRecordingPresenter.h"
#include "game/GameDataOps.h"
#include "game/IFramePump.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"
#include "commands/wander/UiSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kSeCommandOpen = 0;
constexpr int kSeMarch = 70;
constexpr int kSeLetter = 29;
constexpr int kSeSetOut = 54;

// The demo game with the turn at state 2, which borders a rival (state 6).
std::unique_ptr<CRunningGame> MakeMarchGame(CRecordingPresenter& presenter) {
    auto game = infotest::MakeDemoGame();
    if (game == nullptr)
        return nullptr;
    // The game is given the presenter's address, so the presenter must outlive the game; the test
    // declares it first for that reason.
    game->SetPorts({.presenter = &presenter});
    game->turn.currentCountry = game->Country(2);
    return game;
}

struct SMarch {
    int checks = 0;             // times the command-open sound was asked about
    bool marchBeforeEnd = false;  // the march sounded while the open sound still played
    bool marched = false;
};

// A war of the state's last general, answered yes; the open sound plays for `playingFor` checks.
SMarch RunMarch(test_support::UiDriver& ui, CRunningGame& game, CRecordingPresenter& presenter, int playingFor) {
    // OnWar returns only when the war is settled, so everything is prepared beforehand: hooks
    // answer the keypads, the question and the sound checks, while the frame callback clicks
    // through the pages.
    SMarch march;
    commands::SWarCommandHooks hooks;
    int keypads = 0;
    hooks.wizard.runKeypad = [&](const std::string&, int32_t, int32_t, int32_t, int32_t, int32_t& value) {
        // The first keypad gets 100 and each later one 200.
        value = keypads++ == 0 ? 100 : 200;
        return static_cast<int32_t>(orvik_plume::IDOK);
    };
    hooks.askGoToBattle = [](const std::string&) { return true; };
    const auto marchSounded = [&] {
        return std::find(presenter.events.begin(), presenter.events.end(), "se:" + std::to_string(kSeMarch)) !=
               presenter.events.end();
    };
    hooks.isSePlaying = [&](int id) {
        // Other sounds count as quiet and are left out of the count, so checks holds only the
        // questions about the command-open sound.
        if (id != kSeCommandOpen)
            return false;
        // The count goes up after the comparison: with playingFor 3, the questions at 0, 1 and 2
        // answer true, the fourth answers false, and checks ends at 4.
        const bool playing = march.checks++ < playingFor;
        // Once set, the flag stays set. It catches a march that is already recorded when the open
        // sound is asked about and still plays.
        march.marchBeforeEnd = march.marchBeforeEnd || (playing && marchSounded());
        return playing;
    };
    int step = 0;
    int seenAt = -1;
    // True once the page has been visible for 20 frames after it was first seen: seen at 40, ready
    // at 60. Resetting seenAt on success lets the next page start its own wait.
    const auto settled = [&](int32_t slot, int frame) {
        if (!ui.IsLayoutVisible(slot))
            return false;
        if (seenAt < 0)
            seenAt = frame;
        if (frame - seenAt < 20)
            return false;
        seenAt = -1;
        return true;
    };
    int frames = 0;
    ui.onFrame = [&](int frame) {
        // Breaks off a run whose pages never come; the exception then fails the check around
        // OnWar.
        if (++frames > 2000)
            orvik_plume::ThrowUserException();
        if (step == 0 && settled(LAYOUT_MOVE_KUNI, frame)) {
            ui.ClickPane(LAYOUT_MOVE_KUNI, "NLIST_ROW_00");
            ++step;
        } else if (step == 1 && settled(LAYOUT_MOVE_BUSYOU_MUL, frame)) {
            // A lone general leads: no commander page.
            ui.ClickPane(LAYOUT_MOVE_BUSYOU_MUL, "NLIST_ROW_01");
            ui.ClickPane(LAYOUT_MOVE_BUSYOU_MUL, "BTN_WIZ_NEXT");
            ++step;
        }
    };
    commands::SCommandContext context{game, ui.Screens()};
    EXPECT_NO_THROW(commands::OnWar(context, hooks));
    // The callback refers to locals of this function, and the driver lives on, so it must be
    // removed before returning.
    ui.onFrame = nullptr;
    march.marched = marchSounded();
    return march;
}

TEST(WaitingSoundsGl, TheMarchWaitsForTheCommandOpenSoundButNotForEver) {
    struct SCase {
        const char* name;
        int playingFor;
        int checks;
    };
    // The last question is the one that finds the sound ended, so checks is one more than
    // playingFor: 0 gives 1 and 3 gives 4. A sound without end is asked about 120 times and then
    // no longer waited for.
    const SCase cases[] = {
        {"already quiet: asked once", 0, 1},
        {"three more waits", 3, 4},
        {"never ends: the march goes after the last wait", 1000000, 120},
    };
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Presenter and game are new for each case, because a march left in the events would count
        // for the next one.
        CRecordingPresenter presenter;
        std::unique_ptr<CRunningGame> game = MakeMarchGame(presenter);
        ASSERT_NE(game, nullptr);
        const SMarch march = RunMarch(ui, *game, presenter, c.playingFor);
        EXPECT_TRUE(march.marched);
        EXPECT_FALSE(march.marchBeforeEnd);
        EXPECT_EQ(march.checks, c.checks);
        EXPECT_NE(game->turn.turnFlags & TURN_FLAG_BATTLE_PENDING, 0);
    }
}

TEST(WaitingSoundsGl, ALetterDoesNotRestartItsSoundWhileItStillPlays) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    for (const bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "still playing" : "quiet");
        // The driver serves both rounds, so the sound of the first must not be counted in the
        // second.
        ui.sound.effects.clear();
        commands::CDlgSecretLetter letter;
        letter.SetText("A letter.");
        letter.SetSoundCheck([playing](int id) { return id == kSeLetter && playing; });
        int frames = 0;
        ui.onFrame = [&](int) {
            if (++frames == 20)
                letter.EndDialog(orvik_plume::IDCANCEL);
            if (frames > 300)
                orvik_plume::ThrowUserException();
        };
        EXPECT_NO_THROW(letter.DoModal());
        ui.onFrame = nullptr;
        const auto& effects = ui.sound.effects;
        EXPECT_EQ(std::count(effects.begin(), effects.end(), kSeLetter), playing ? 0 : 1);
    }
}

// Puts the command-open sound on the screens' sound when the game plays it, and notes whether it still
// sounded when the ruler set out.
class CSetOutPresenter : public CRecordingPresenter {
public:
    CSetOutPresenter(test_support::UiDriver& ui, bool openSounds) : m_ui(ui), m_openSounds(openSounds) {}
    void PlaySe(int id) override {
        // The base class still records the event, which the test counts at the end.
        CRecordingPresenter::PlaySe(id);
        if (id == kSeCommandOpen && m_openSounds)
            m_ui.sound.sounding.insert(kSeCommandOpen);
        // Noted at this very moment, since the set of sounding effects may change before the test
        // looks at it.
        if (id == kSeSetOut)
            openAtSetOut = m_ui.sound.sounding.count(kSeCommandOpen) > 0;
    }
    bool openAtSetOut = false;

private:
    test_support::UiDriver& m_ui;
    bool m_openSounds;
};

// Frames go on through every wait; the command-open sound ends after `openFor` waits.
class CSetOutPump : public IFramePump {
public:
    CSetOutPump(test_support::UiDriver& ui, int openFor) : m_ui(ui), m_openFor(openFor) {}
    void PumpFrame() override { m_ui.Frame(); }
    void WaitMilliseconds(uint32_t ms) override {
        // The wait is counted before the comparison, so with openFor 3 the sound ends within the
        // third wait, before its frame is drawn, and no fourth is needed. With 0 the comparison
        // never holds.
        waits.push_back(ms);
        if (static_cast<int>(waits.size()) == m_openFor)
            m_ui.sound.sounding.erase(kSeCommandOpen);
        m_ui.Advance(ms);
        PumpFrame();
    }
    std::vector<uint32_t> waits;

private:
    test_support::UiDriver& m_ui;
    int m_openFor;
};

TEST(WaitingSoundsGl, TheAbandoningRulerSetsOutOnceTheCommandOpenSoundHasEnded) {
    struct SCase {
        const char* name;
        bool openSounds;
        int openFor;
        size_t waits;
        bool openAtSetOut;
    };
    const SCase cases[] = {
        {"already quiet", false, 0, 0, false},
        {"three waits", true, 3, 3, false},
        {"never ends: the ruler sets out after the last wait", true, 1000000, 120, true},
    };
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui.sound.sounding.clear();
        CSetOutPresenter presenter(ui, c.openSounds);
        CSetOutPump pump(ui, c.openFor);
        std::unique_ptr<CRunningGame> game = infotest::MakeDemoGame();
        ASSERT_NE(game, nullptr);
        game->SetPorts({.pump = &pump, .presenter = &presenter});
        // Taken before the command runs, so the check afterwards looks at the influence that
        // abandoned, whatever the turn points to by then.
        SInfluenceData* influence = game->turn.currentInfluence;
        commands::SCommandContext context{*game, ui.Screens()};
        {
            // Two questions are answered yes; Finished then shows that both really came up.
            wandertest::CUiSteps steps(ui, {{CCommonYesNoSafeDialog::kSlot, "BTN_YES"},
                                            {CCommonYesNoSafeDialog::kSlot, "BTN_YES"}});
            steps.Install();
            EXPECT_NO_THROW(commands::OnAbandon(context));
            EXPECT_TRUE(steps.Finished());
        }
        ui.onFrame = nullptr;
        EXPECT_TRUE(IsWanderingInfluence(influence));
        EXPECT_EQ(std::count(presenter.events.begin(), presenter.events.end(), "se:" + std::to_string(kSeSetOut)), 1);
        EXPECT_EQ(presenter.openAtSetOut, c.openAtSetOut);
        // Two fixed ticks a wait.
        ASSERT_GE(pump.waits.size(), c.waits);
        // Only the first waits are compared, as more may follow the setting out. The size check
        // before it must stop the test, or the range could run past the end. For three waits the
        // expected list is three times the doubled tick; for none, both lists are empty.
        EXPECT_EQ(std::vector<uint32_t>(pump.waits.begin(), pump.waits.begin() + static_cast<long>(c.waits)),
                  std::vector<uint32_t>(c.waits, 2 * game->settings.fixWaitValue));
    }
}

}  // namespace
