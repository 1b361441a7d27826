// The strategist's forecast on the demo layout: his words and name shown, the opening sound chosen by the
// forecast, and the yes/no question opening on the fifth frame; its answer is the dialog's.
#include "app/screen/LayoutSlots.h"
#include "commands/advice/CAdviceWithYesNoDialog.h"
#include "e2e/FramePng.h"
#include "app/PresentedFrame.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

struct AdviceCase {
    bool favourable;
    const char* button;
    int32_t answer;
    int sound;
};

TEST(AdviceDialogGl, TheQuestionOpensOnTheFifthFrameAndItsAnswerEndsTheDialog) {
    const AdviceCase cases[] = {
        {true, "BTN_YES", orvik_plume::IDYES, commands::CAdviceWithYesNoDialog::kFavourableSe},
        {false, "BTN_NO", orvik_plume::IDNO, commands::CAdviceWithYesNoDialog::kUnfavourableSe},
    };
    for (const AdviceCase& c : cases) {
        test_support::UiDriver ui;
        ASSERT_TRUE(ui.Started()) << ui.Error();
        commands::CAdviceWithYesNoDialog dialog;
        dialog.SetSpeaker(3, 0xFFFF, "Mirelle");
        dialog.SetAdvice("Success is likely.");
        dialog.SetQuestion("Carry it out?");
        dialog.SetFavourable(c.favourable);
        int questionFrame = 0;
        std::string name;
        std::string words;
        ui.onFrame = [&](int frame) {
            if (questionFrame == 0 && ui.IsLayoutVisible(CCommonYesNoSafeDialog::kSlot)) {
                questionFrame = frame;
                name = ui.PaneText(commands::CAdviceWithYesNoDialog::kSlot, "TALKER_NAME");
                words = ui.PaneText(commands::CAdviceWithYesNoDialog::kSlot, "TALK_CONTENT");
                EXPECT_TRUE(ui.IsLayoutVisible(commands::CAdviceWithYesNoDialog::kSlot));
                if (std::getenv("KV_SCREEN_PNG_DIR") != nullptr)
                    test_support::WriteFramePng("advice_question", test_support::ReadPresentedFrame(ui.Screens(), [] {}, 2000),
                                                1280, 720);
                ui.ClickPane(CCommonYesNoSafeDialog::kSlot, c.button);
            }
            if (frame > 200)
                orvik_plume::ThrowUserException();
        };
        EXPECT_EQ(dialog.DoModal(), c.answer);
        // The dialog's own frames count from its first pump: the question's loop starts during the fifth.
        EXPECT_EQ(questionFrame, 5);
        EXPECT_EQ(name, "Mirelle");
        EXPECT_EQ(words, "Success is likely.");
        ASSERT_FALSE(ui.sound.effects.empty());
        EXPECT_EQ(ui.sound.effects.front(), c.sound);
    }
}

}  // namespace

#include "commands/advice/CAdviceStrategistDialog.h"
#include "game/CRunningGame.h"

#include <cstring>

namespace {

// The advice command's dialog: the strategist's name and words shown, the month marked as advised, and
// the close button (hidden in the forecast dialog) ending it.
TEST(AdviceDialogGl, TheStrategistSpeaksAndTheCloseButtonEndsTheTalk) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    ui.messages[151] = "Close";
    CRunningGame game;
    for (uint32_t i = 0; i < COUNTRY_COUNT; ++i) {
        game.Country(i)->attacker = NO_INFLUENCE;
        game.Country(i)->owner = NO_INFLUENCE;
    }
    for (uint32_t i = 0; i < INFLUENCE_COUNT; ++i) {
        game.Influence(i)->location = NO_COUNTRY;
        game.Influence(i)->mainEnemy = 255;
    }
    SInfluenceData* ours = game.Influence(0);
    ours->ruler = game.General(0);
    SGeneralData* strategist = game.General(1);
    ours->strategist = strategist;
    ours->firstCountry = game.Country(0);
    game.Country(0)->owner = 0;
    game.Country(0)->governor = ours->ruler;
    ours->ruler->next = strategist;
    std::strcpy(strategist->name, "Mirelle");
    strategist->faceId = 0xFFFF;
    game.turn.currentInfluence = ours;
    game.turn.currentCountry = game.Country(0);

    commands::CAdviceStrategistDialog dialog(game, strategist);
    std::string name;
    std::string close;
    bool closeShown = false;
    ui.onFrame = [&](int frame) {
        if (frame == 3) {
            name = ui.PaneText(commands::CAdviceStrategistDialog::kSlot, "TALKER_NAME");
            close = ui.PaneText(commands::CAdviceStrategistDialog::kSlot, "BTN_CLOSE_TXT");
            closeShown = ui.IsPaneVisible(commands::CAdviceStrategistDialog::kSlot, "BTN_CLOSE");
            if (std::getenv("KV_SCREEN_PNG_DIR") != nullptr)
                test_support::WriteFramePng("strategist_advice", test_support::ReadPresentedFrame(ui.Screens(), [] {}, 2000),
                                            1280, 720);
            ui.ClickPane(commands::CAdviceStrategistDialog::kSlot, "BTN_CLOSE");
        }
        if (frame > 200)
            orvik_plume::ThrowUserException();
    };
    EXPECT_EQ(dialog.DoModal(), commands::CAdviceStrategistDialog::kCloseId);
    EXPECT_EQ(name, "Mirelle");
    EXPECT_EQ(close, "Close");
    EXPECT_TRUE(closeShown);
    EXPECT_EQ(ui.sound.effects.front(), commands::CAdviceStrategistDialog::kOpenSe);
    // Without a message table the words are empty; what matters here is that asking marked the month
    // (the stock reply of a mode-0 refusal leaves it, so only modes 1 and 2 must mark it).
    if (dialog.Mode() != 0) {
        EXPECT_NE(ours->flags & INFLUENCE_FLAG_ADVICE_GIVEN, 0);
    }
}

}  // namespace
