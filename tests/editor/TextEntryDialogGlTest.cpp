// The text entry as a user meets it: the name typed through SDL's text events into the field, decide and
// cancel, and a character from the extended-character panel, all on the real screen stack.
#include "app/screen/CScreenPaneScreen.h"
#include "app/screen/LayoutSlots.h"
#include "app/PresentedFrame.h"
#include "app/screen/CScreenManager.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/TextStyle.h"
#include "editor/text/CDlgEditAnyName.h"
#include "editor/text/ExFontCharacters.h"
#include "editor/text/ITweetPictures.h"
#include "orvik_plume/CDlgItemBase.h"
#include "editor/text/TextEntryRun.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/DialogIds.h"
#include "orvik_plume/IPaneScreen.h"
#include "orvik_plume/PanePool.h"
#include "platform/ime/SdlTextInputService.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace orvik_plume;

constexpr int32_t kSlot = LAYOUT_EDIT_CONFIG_SCE_FONT;
const char* const kKanjiName = "\x8E\x44\x95\x63\x8B\x4D\x90\xB7";

// The screen stack with SDL's text input in place, as the program has it.
class TextEntryDialogGlTest : public ::testing::Test {
protected:
    // The driver comes first because the pane screen is built on its screens. A failed ASSERT here
    // makes GoogleTest skip the test body, so no test runs without a screen.
    void SetUp() override {
        ASSERT_TRUE(ui.Started()) << ui.Error();
        paneScreen = std::make_unique<CScreenPaneScreen>(ui.Screens());
        SetPaneScreen(paneScreen.get());
        platform::ime::SetTextInputService(&service);
        ui.messages[1771] = "Decide";
        ui.messages[1772] = "Back";
    }
    // Both globals are cleared while the objects they point to still exist; the fixture's members
    // are destroyed only after this.
    void TearDown() override {
        platform::ime::SetTextInputService(nullptr);
        SetPaneScreen(nullptr);
    }

    void PushText(const char* utf8) { ui.PushText(utf8); }

    // Runs the user's steps one per quiet frame: each returns true when done, false to be tried again.
    void Steps(std::vector<std::function<bool()>> steps) {
        // Nothing runs yet: this only installs the script, and the steps are called from the
        // frames of the modal run that follows. Whatever the steps capture by reference must
        // therefore live until DoModal or RunTextEntry returns. A second call replaces the script
        // and starts again at step 0.
        m_steps = std::move(steps);
        m_next = 0;
        ui.onFrame = [this](int frame) {
            // A step that keeps returning false would leave the modal loop running for ever. After
            // 1500 frames the test names the step it hangs on and throws to get out.
            if (frame > 1500) {
                ADD_FAILURE() << "stuck at step " << m_next;
                ThrowUserException();
            }
            // Waiting for pending input, and then acting only on every fourth frame, gives the
            // dialog time to react to one step before the next looks at the result.
            if (ui.InputPending() || m_next >= m_steps.size() || frame % 4 != 0)
                return;
            if (m_steps[m_next]())
                ++m_next;
        };
    }
    // The service has a target only while a field is taking text, so this tells the steps when
    // typing may begin and when it has really ended.
    bool InputRunning() const { return service.GetTarget() != nullptr; }

    // With KV_EDITOR_SHOTS naming a folder, the screen is kept there as a PPM picture to be looked at.
    void KeepScreen(const char* name) {
        const char* folder = std::getenv("KV_EDITOR_SHOTS");
        if (folder == nullptr)
            return;
        // The header below states 1280 by 720, so a frame with any other number of pixels is
        // dropped rather than written as a broken picture.
        const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(ui.Screens(), [] { SDL_Delay(5); }, 3000);
        if (frame.size() != 1280u * 720u)
            return;
        std::ofstream out(std::filesystem::path(folder) / (std::string(name) + ".ppm"), std::ios::binary);
        out << "P6\n1280 720\n255\n";
        for (uint32_t pixel : frame) {
            // Each pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, and the
            // top byte is left out. 0x00FF8000 is written as FF 80 00.
            const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
            out.write(rgb, 3);
        }
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // pane screen goes before the driver whose screens it was built on.
    test_support::UiDriver ui;
    std::unique_ptr<CScreenPaneScreen> paneScreen;
    platform::ime::SdlTextInputService service;

private:
    std::vector<std::function<bool()>> m_steps;
    size_t m_next = 0;
};

TEST_F(TextEntryDialogGlTest, DecideTakesTheTypedNameAndCancelLeavesTheOldOne) {
    struct SCase {
        const char* button;
        bool decided;
        std::string expected;
    };
    // The typed name goes in at the cursor, after the old one.
    const SCase cases[] = {{"BTN_DECIDE", true, std::string("Old name") + kKanjiName}, {"BTN_CANCEL", false, "Old name"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.button);
        // The button can only be clicked once the field has let go of the keyboard. Return ends
        // the input but leaves the dialog open, and the last step is tried again until the input
        // is gone.
        Steps({
            [&] { return ui.ClickPane(kSlot, "ED_NAME"); },
            [&] {
                if (!InputRunning())
                    return false;
                // SDL delivers text as UTF-8, while the dialog keeps Shift-JIS. The four
                // characters typed here are expected back as the eight bytes of kKanjiName.
                PushText("札苗貴盛");
                return true;
            },
            [&] {
                ui.TypeKey(SDL_SCANCODE_RETURN);
                return true;
            },
            [&] { return !InputRunning() && ui.ClickPane(kSlot, c.button); },
        });
        // The string goes in as the old name and comes out as the result. After a cancel it must
        // still read "Old name", although new text had been typed into the field.
        std::string name = "Old name";
        EXPECT_EQ(RunTextEntry(CDlgEditAnyName::KIND_SCENARIO_NAME, "Scenario name", TEXT_FIELD_SCENARIO_NAME, name),
                  c.decided);
        EXPECT_EQ(name, c.expected);
    }
}

TEST_F(TextEntryDialogGlTest, RightClickCancelsAndClosesTheOpenPanel) {
    CDlgEditAnyName entry(CDlgEditAnyName::KIND_SCENARIO_NAME, "Old name", nullptr, 0);
    bool panelWasShown = false;
    Steps({
        [&] { return ui.ClickPane(kSlot, "BTN_EXFONT"); },
        [&] {
            // Read before the right click, because the panel is expected to be hidden by the time
            // DoModal returns. Without this the later checks would also pass if the panel had
            // never opened.
            panelWasShown = entry.IsExFontShown() && ui.IsLayoutVisible(LAYOUT_EDIT_EX_FONT);
            int32_t x = 0, y = 0;
            // Returning false when the pane has no position yet makes the driver try the whole
            // step again, including the reading above.
            if (!ui.PaneCentre(kSlot, "PANEL", &x, &y))
                return false;
            ui.RightClickAt(x, y);
            return true;
        },
    });
    EXPECT_EQ(entry.DoModal(), IDCANCEL);
    EXPECT_TRUE(panelWasShown);
    EXPECT_FALSE(entry.IsExFontShown());
    EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_EDIT_EX_FONT));
}

TEST_F(TextEntryDialogGlTest, PanelCharacterGoesInAtTheCursorWhileTyping) {
    CDlgEditAnyName entry(CDlgEditAnyName::KIND_SCENARIO_NAME, "", nullptr, 0);
    entry.SetCaption("Scenario name");
    bool kept = false;
    Steps({
        [&] { return ui.ClickPane(kSlot, "ED_NAME"); },
        [&] {
            // Text pushed before the input has started would have no field to go to, so the step
            // waits for it.
            if (!InputRunning())
                return false;
            PushText("札苗");
            return true;
        },
        // The panel opens from its button while the input holds the keyboard; the input keeps running.
        [&] { return ui.ClickPane(kSlot, "BTN_EXFONT"); },
        [&] { return InputRunning() && ui.IsLayoutVisible(LAYOUT_EDIT_EX_FONT) && ui.ClickPane(LAYOUT_EDIT_EX_FONT, "BTN_005"); },
        [&] {
            // By now the panel's button has been clicked, so the picture shows the panel together
            // with the typed text. Only then does Return end the input.
            if (!kept) {
                KeepScreen("text_entry_panel");
                kept = true;
            }
            ui.TypeKey(SDL_SCANCODE_RETURN);
            return true;
        },
        [&] { return !InputRunning() && ui.ClickPane(kSlot, "BTN_DECIDE"); },
    });
    EXPECT_EQ(entry.DoModal(), IDOK);
    // The first four bytes are the two typed characters in Shift-JIS. Button 005 stands for index
    // 5, and as the trail bytes start at 0x40, the character after them is F0 45.
    EXPECT_EQ(entry.GetText(), std::string("\x8E\x44\x95\x63") + GetExFontCharacter(kExFontCommandFirst + 5));
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_EX_FONT, "BTN_005_TXT"), GetExFontCharacter(kExFontCommandFirst + 5));
    EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_EDIT_EX_FONT)) << "decide closes the panel";
}

TEST_F(TextEntryDialogGlTest, DecideIsRefusedWhileATextHoldsControlBytes) {
    struct SCase {
        CDlgEditAnyName::EKind kind;
        int32_t slot;
        const char* text;
        const char* second;
        bool taken;
    };
    // The literals are split after \x1B because a hex escape takes in every hex digit that
    // follows: "\x1BC05" would be read as one oversized escape. A line break is refused in a name
    // but accepted in a story, so the two texts with "Two" differ by kind.
    const SCase cases[] = {
        {CDlgEditAnyName::KIND_SCENARIO_NAME, kSlot, "Red\x1B" "C05", nullptr, false},
        {CDlgEditAnyName::KIND_SCENARIO_NAME, kSlot, "Two\nlines", nullptr, false},
        {CDlgEditAnyName::KIND_COUNTRY_NAME, LAYOUT_EDIT_ANYNAME_3, "Wa\x1B", nullptr, false},
        // An item's name with its reading: the reading is held to the same rule.
        {CDlgEditAnyName::KIND_NAME_READING, LAYOUT_EDIT_ANYNAME_3, kKanjiName, "oda\x7F", false},
        {CDlgEditAnyName::KIND_NAME_READING, LAYOUT_EDIT_ANYNAME_3, kKanjiName, "oda", true},
        {CDlgEditAnyName::KIND_SCENARIO_STORY, LAYOUT_EDIT_CONFIG_STO_FONT, "Two\n\x1B" "C05lines", nullptr, false},
        {CDlgEditAnyName::KIND_SCENARIO_STORY, LAYOUT_EDIT_CONFIG_STO_FONT, "Two\nlines", nullptr, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        CDlgEditAnyName entry(c.kind, c.text, c.second, 0);
        // A refused decide leaves the entry open for the cancel that follows.
        std::vector<std::function<bool()>> steps = {[&] { return ui.ClickPane(c.slot, "BTN_DECIDE"); }};
        // The cancel step is what ends a refused entry. If decide were taken by mistake, DoModal
        // would return IDOK before this step ran; if a good text were refused, no step would close
        // the dialog and the frame limit would report it.
        if (!c.taken)
            steps.push_back([&] { return ui.ClickPane(c.slot, "BTN_CANCEL"); });
        Steps(std::move(steps));
        EXPECT_EQ(entry.DoModal(), c.taken ? IDOK : IDCANCEL);
        // The text must come back unchanged in both outcomes: a refusal does not strip the control
        // bytes from it.
        EXPECT_EQ(entry.GetText(), std::string(c.text));
    }
}

TEST_F(TextEntryDialogGlTest, TextsLongerThanTheEntryHoldsAreCutOnACharacterBoundary) {
    // The single byte in front shifts every two-byte character to start on an even byte, counting
    // from 1. The last whole one fills bytes 998 and 999, and byte 1000 would be a lead byte on
    // its own.
    std::string story = "a";
    while (story.size() < 1200)
        story += kKanjiName;
    CDlgEditAnyName entry(CDlgEditAnyName::KIND_SCENARIO_STORY, story.c_str(), nullptr, 0);
    EXPECT_EQ(std::strlen(entry.GetText()), 999u) << "a cut at 1,000 bytes would keep a lone lead byte";
    // Text is data and never a format: the percent signs must come through as they were given.
    CDlgEditAnyName percent(CDlgEditAnyName::KIND_SCENARIO_NAME, "100%s %d", nullptr, 0);
    EXPECT_STREQ(percent.GetText(), "100%s %d");
}

// The tweet's picture selection as the sharing side answers it: a count and nothing to show.
class FakeTweetPictures : public ITweetPictures {
public:
    // The count comes straight from a public field, so a test can change the number of pictures
    // between two updates of the counter.
    int32_t GetSelectedPictureCount() override { return selected; }
    bool IsAttachPictures() override { return false; }
    bool IsSlotSelected(int32_t) override { return false; }
    plume::CDX9Texture* GetThumbnail(int32_t, uint32_t*, uint32_t*) override { return nullptr; }
    void UnselectPicture(int32_t n) override { unselected.push_back(n); }
    void ChoosePictures() override {}
    int32_t selected = 0;
    std::vector<int32_t> unselected;
};

TEST_F(TextEntryDialogGlTest, StoryScrollsWithItsBarInTheDialogAndWhileTypingAndComesBackWhenShortened) {
    constexpr int32_t kStory = LAYOUT_EDIT_CONFIG_STO_FONT;
    std::string story;
    for (int i = 0; i < 20; ++i)
        story += "line\n";
    CDlgEditAnyName entry(CDlgEditAnyName::KIND_SCENARIO_STORY, story.c_str(), nullptr, 0);
    entry.SetCoverScreens(&ui.Screens());
    // afterShortening starts at 99 because the expected value is 0: if the step that sets it never
    // ran, the check could not pass by accident.
    uint32_t lines = 0, afterDialogClick = 0, whenTypingStarted = 0, afterTypingClick = 0, afterShortening = 99;
    bool inputKeptRunning = false;
    Steps({
        [&] {
            // The line count is taken before anything scrolls. Twenty "line\n" pieces give at
            // least 20 lines, and the check allows for the empty one after the last break.
            lines = entry.ScrollBar().GetCount();
            return ui.ClickPane(kStory, "SCR_BTM");
        },
        [&] {
            // The position may change some frames after the click, so this step polls. It gives up
            // once the frame count passes 200, which lets the check below report the value instead
            // of the script getting stuck.
            afterDialogClick = entry.ScrollBar().GetPos();
            return afterDialogClick > 0 || ui.Frames() > 200;
        },
        [&] { return ui.ClickPane(kStory, "ED_NAME"); },
        [&] {
            if (!InputRunning())
                return false;
            // The position is read afresh once typing has begun, so the check asks only for one
            // more line than here and does not depend on where opening the input left the text.
            whenTypingStarted = entry.ScrollBar().GetPos();
            return ui.ClickPane(kStory, "SCR_BTM");
        },
        [&] {
            afterTypingClick = entry.ScrollBar().GetPos();
            // Recorded before the Tab key below, which ends the input on purpose.
            inputKeptRunning = InputRunning();
            ui.TypeKey(SDL_SCANCODE_TAB);
            return true;
        },
        [&] {
            if (InputRunning())
                return false;
            // What the field holds after an edit that shortened the story.
            entry.GetDlgItem(CDlgEditAnyName::kIdName)->SetWindowText("short");
            // The text was set directly, so the change is reported by hand. The dialog then has to
            // work out its lines again and bring the position back to 0, as the earlier scrolling
            // would point past a story of one line.
            entry.OnEditChange(CDlgEditAnyName::kIdName);
            afterShortening = entry.ScrollBar().GetPos();
            return ui.ClickPane(kStory, "BTN_DECIDE");
        },
    });
    EXPECT_EQ(entry.DoModal(), IDOK);
    EXPECT_TRUE(entry.IsScrollBarActive());
    EXPECT_GE(lines, 20u);
    EXPECT_EQ(afterDialogClick, 1u) << "one click on the down button scrolls one line";
    EXPECT_TRUE(inputKeptRunning) << "a click on the scroll bar does not end the typing";
    EXPECT_EQ(afterTypingClick, whenTypingStarted + 1) << "the bar scrolls the text while typing";
    EXPECT_EQ(afterShortening, 0u);
    EXPECT_STREQ(entry.GetText(), "short");
}

// A story is prose: its punctuation survives the field being touched, and punctuation can be typed into it.
TEST_F(TextEntryDialogGlTest, TheStoryKeepsAndTakesPunctuation) {
    constexpr int32_t kStory = LAYOUT_EDIT_CONFIG_STO_FONT;
    const std::string story = "Forty-one lands, and eight lords; it's war!?";
    CDlgEditAnyName entry(CDlgEditAnyName::KIND_SCENARIO_STORY, story.c_str(), nullptr, 0);
    entry.SetCoverScreens(&ui.Screens());
    Steps({
        [&] { return ui.ClickPane(kStory, "ED_NAME"); },
        [&] {
            if (!InputRunning())
                return false;
            // End puts the cursor behind the last character, so the typed text is expected after
            // the whole story and not somewhere inside it.
            ui.TypeKey(SDL_SCANCODE_END);
            return true;
        },
        [&] {
            PushText(" \"Yes.\" (1-2) @end");
            return true;
        },
        [&] {
            ui.TypeKey(SDL_SCANCODE_TAB);
            return true;
        },
        [&] { return !InputRunning() && ui.ClickPane(kStory, "BTN_DECIDE"); },
    });
    EXPECT_EQ(entry.DoModal(), IDOK);
    // One comparison covers both halves: the commas, hyphen, semicolon and apostrophe that were
    // already there, and the quotes, brackets and @ typed afterwards.
    EXPECT_EQ(std::string(entry.GetText()), story + " \"Yes.\" (1-2) @end");
}

TEST_F(TextEntryDialogGlTest, TweetCountsCharactersAndPicturesAgainstTheLimit) {
    struct SCase {
        int32_t pictures;
        std::string text;
        int32_t count;
        bool decideEnabled;
        const char* shown;
    };
    // 140 is the limit. Each character counts as one however many bytes it has, and having a
    // picture selected adds 24: 116 kanji take 232 bytes but count 116 + 24 = 140, which leaves 0.
    // One half-width character more gives 141 and shows -1.
    const std::string a140(140, 'a');
    std::string kanji116;
    for (int i = 0; i < 116; ++i)
        kanji116 += "\x8E\x44";
    // Decide needs a count from 1 to 140. An empty text is refused without a picture and accepted
    // with one, since the picture alone already counts 24.
    const SCase cases[] = {
        {0, "", 0, false, "140"},
        {0, a140, 140, true, "0"},
        {0, a140 + "a", 141, false, "-1"},
        {1, "", 24, true, "116"},
        {1, kanji116, 140, true, "0"},
        {1, kanji116 + "\xB1", 141, false, "-1"},
    };
    FakeTweetPictures pictures;
    CDlgEditAnyName entry(CDlgEditAnyName::KIND_TWEET, "", nullptr, 0);
    EXPECT_EQ(entry.UpdateTweetCount("abc"), 3) << "without a picture list the characters still count";
    entry.SetTweetPictures(&pictures);
    std::vector<std::string> failures;
    Steps({
        [&] {
            // All the cases fit in a single step because UpdateTweetCount is called directly and
            // its effect on the button and the counter is read straight afterwards. Mismatches are
            // collected and reported after the dialog has closed.
            for (const SCase& c : cases) {
                pictures.selected = c.pictures;
                const int32_t count = entry.UpdateTweetCount(c.text.c_str());
                const bool enabled = entry.GetDlgItem(CDlgEditAnyName::kIdDecide)->IsWindowEnabled();
                // Only the end of the pane's text is compared, so characters in front of the
                // number do not matter.
                const std::string shown = ui.PaneText(LAYOUT_TWITTER_POST, "Text_COUNT");
                const bool shownOk = shown.size() >= std::strlen(c.shown) &&
                                     shown.compare(shown.size() - std::strlen(c.shown), std::string::npos, c.shown) == 0;
                if (count != c.count || enabled != c.decideEnabled || !shownOk)
                    failures.push_back(std::to_string(c.count) + " gave " + std::to_string(count) + " shown " + shown);
            }
            return true;
        },
        [&] { return ui.ClickPane(LAYOUT_TWITTER_POST, "BTN_CANCEL"); },
    });
    EXPECT_EQ(entry.DoModal(), IDCANCEL);
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_EDIT_EX_FONT)) << "the tweet has no panel";
}

// The counter follows the text while it is typed, not only once the box is left; with or without a
// picture list (then no picture counts).
TEST_F(TextEntryDialogGlTest, TheTweetCounterCountsWhileTyping) {
    const auto endsWith = [](const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    for (const bool withList : {false, true}) {
        SCOPED_TRACE(withList ? "with a picture list" : "without a picture list");
        FakeTweetPictures pictures;
        CDlgEditAnyName entry(CDlgEditAnyName::KIND_TWEET, "", nullptr, 0);
        if (withList)
            entry.SetTweetPictures(&pictures);
        std::string beforeTyping;
        std::string whileTyping;
        bool typing = false;
        Steps({
            [&] {
                // Taken before the click, while the field is still empty, so the whole 140 must be
                // left.
                beforeTyping = ui.PaneText(LAYOUT_TWITTER_POST, "Text_COUNT");
                return ui.ClickPane(LAYOUT_TWITTER_POST, "ED_NAME");
            },
            [&] {
                if (!InputRunning())
                    return false;
                PushText("hello");
                return true;
            },
            [&] {
                // Both values are taken in the same pass, so a counter of 135 together with a
                // running input shows that the count changed during the typing. Five letters leave
                // 140 - 5 = 135.
                whileTyping = ui.PaneText(LAYOUT_TWITTER_POST, "Text_COUNT");
                typing = InputRunning();
                // Some frames for the typed text to arrive.
                return endsWith(whileTyping, "135") || ui.Frames() > 300;
            },
            [&] {
                ui.TypeKey(SDL_SCANCODE_TAB);
                return true;
            },
            [&] { return !InputRunning() && ui.ClickPane(LAYOUT_TWITTER_POST, "BTN_CANCEL"); },
        });
        EXPECT_EQ(entry.DoModal(), IDCANCEL);
        EXPECT_TRUE(endsWith(beforeTyping, "140")) << beforeTyping;
        EXPECT_TRUE(endsWith(whileTyping, "135")) << whileTyping;
        EXPECT_TRUE(typing) << "the count was read after the typing ended";
    }
}

}  // namespace

// A click on the reading while the name is being typed ends the name's input and starts the reading's: the
// first input is gone before the second opens (its box and text no longer cover the name), so the sprite
// panes in use are one input's, and both texts land in their own fields.
TEST_F(TextEntryDialogGlTest, ClickingFromNameToReadingEndsTheFirstInputAndKeepsBothTexts) {
    constexpr int32_t kNameSlot = LAYOUT_EDIT_ANYNAME_3;
    CDlgEditAnyName entry(CDlgEditAnyName::KIND_NAME_READING, "", "", 0);
    entry.SetCoverScreens(&ui.Screens());
    // Counts the text and box panes marked as used in the shared pool. An input that was not
    // released would still be counted when the next one opens.
    const auto panesInUse = [] {
        int count = 0;
        for (int i = 0; i < kPoolPaneCount; ++i)
            count += (GetPanePool().textInUse[i] ? 1 : 0) + (GetPanePool().boxInUse[i] ? 1 : 0);
        return count;
    };
    int firstInput = -1, secondInput = -1;
    std::string nameWhileReading;
    Steps({
        [&] { return ui.ClickPane(kNameSlot, "ED_NAME"); },
        [&] {
            if (!InputRunning())
                return false;
            // This is what one input takes. The same count is read again for the reading and must
            // be equal; it would be higher if the name's input were still holding its panes.
            firstInput = panesInUse();
            // The hyphen is there to be refused: the name is expected to end as "Abc", with
            // exactly one refusal sound played.
            PushText("Abc-");
            return true;
        },
        [&] { return ui.ClickPane(kNameSlot, "ED_KANA"); },
        [&] {
            if (!InputRunning())
                return false;
            secondInput = panesInUse();
            // Read while the reading has the keyboard, to show that the name's own pane is visible
            // again with its text and is not left blank until the dialog closes.
            nameWhileReading = ui.ShownPaneText(kNameSlot, "ED_NAME_TXT");
            PushText("Def");
            return true;
        },
        [&] {
            ui.TypeKey(SDL_SCANCODE_RETURN);
            return true;
        },
        [&] { return !InputRunning() && ui.ClickPane(kNameSlot, "BTN_DECIDE"); },
    });
    EXPECT_EQ(entry.DoModal(), IDOK);
    EXPECT_GT(firstInput, 0);
    EXPECT_EQ(secondInput, firstInput) << "the name's input still held its sprites while the reading was typed";
    EXPECT_EQ(nameWhileReading, "Abc") << "the name shows its text while the reading is typed";
    EXPECT_EQ(std::string(entry.GetText()), "Abc");
    EXPECT_EQ(std::string(entry.GetSecondText()), "Def");
    // The '-' the name rule refuses is heard, not silently lost.
    EXPECT_EQ(std::count(ui.sound.effects.begin(), ui.sound.effects.end(), kSeDisabledPress), 1);
}

// In the story the typed text is drawn on the caret's lines, 30 pixels apart, and the story shown in the
// dialog breaks between words as the typing does; a one-line name keeps the plain pitch.
TEST_F(TextEntryDialogGlTest, TheStorysTextLinesAreTheCaretsLines) {
    // Gathers the line spacing of the text panes the input is using at that moment. It has to be
    // called while the input runs, and panes without a text style are passed over.
    const auto inputSpacings = [] {
        std::vector<int> spacings;
        for (int i = 0; i < kPoolPaneCount; ++i) {
            plume::scl::S_TEXT_STYLE* style = GetPanePool().textInUse[i] ? GetPanePool().textPanes[i]->GetTextStyle() : nullptr;
            if (style != nullptr)
                spacings.push_back(style->lineSpacing);
        }
        return spacings;
    };
    struct SCase {
        uint32_t kind;
        int32_t slot;
        int spacing;
    } cases[] = {{CDlgEditAnyName::KIND_SCENARIO_STORY, LAYOUT_EDIT_CONFIG_STO_FONT, 6},
                 {CDlgEditAnyName::KIND_SCENARIO_NAME, LAYOUT_EDIT_CONFIG_SCE_FONT, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        CDlgEditAnyName entry(c.kind, "Forty-one lands lie between the mountains", nullptr, 0);
        entry.SetCoverScreens(&ui.Screens());
        std::vector<int> spacings;
        int wrap = -1;
        Steps({
            [&] {
                // The wrap mode comes from the dialog's own text pane, so it is read before the
                // click opens the input. It stays at -1 if the pane is not found, which fails the
                // story's check.
                if (plume::scl::CPaneBase* pane = ui.Screens().FindPane(c.slot, "ED_NAME_TXT"))
                    wrap = pane->GetTextStyle()->wrapMode;
                return ui.ClickPane(c.slot, "ED_NAME");
            },
            [&] {
                if (!InputRunning())
                    return false;
                // The spacings are copied before Tab ends the input, because the panes are only in
                // use until then.
                spacings = inputSpacings();
                ui.TypeKey(SDL_SCANCODE_TAB);
                return true;
            },
            [&] { return !InputRunning() && ui.ClickPane(c.slot, "BTN_DECIDE"); },
        });
        EXPECT_EQ(entry.DoModal(), IDOK);
        // The typed text and the composition over it (the candidate list's own texts keep theirs).
        EXPECT_EQ(std::count(spacings.begin(), spacings.end(), 6), c.spacing == 6 ? 2 : 0);
        // Only the story is held to a wrap mode; for the one-line name the value is read but not
        // checked.
        if (c.kind == CDlgEditAnyName::KIND_SCENARIO_STORY) {
            EXPECT_EQ(wrap, 1) << "the story shown in the dialog breaks between words";
        }
    }
}
