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
