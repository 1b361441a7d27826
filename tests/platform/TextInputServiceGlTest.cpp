// The SDL text input service behind the window's event pump: events pushed into SDL's queue reach the
// target as typed bytes, compositions, results and keys, in code page 932.
#include "platform/ime/SdlTextInputService.h"
#include "platform/input/InputState.h"
#include "platform/window/EventPump.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"

#include "support/HiddenWindowPump.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace platform::ime {
namespace {

using namespace platform::window;

// Records what reaches the text field.
class RecordingSink final : public ITextInputSink {
public:
    // The service is passed in because OnCompositionChanged carries no data and the sink has to
    // ask for the composition itself.
    explicit RecordingSink(const ITextInputService& service) : m_service(service) {}
    // Key codes go into one string, so a single comparison checks both their number and their
    // order: 37 then 8 gives "K37;K8;".
    void OnTextKey(uint32_t key) override { log += "K" + std::to_string(key) + ";"; }
    void OnTextChar(uint8_t byte) override { chars.push_back(static_cast<char>(byte)); }
    void OnTextCommit(const std::string& text) override { commits.push_back(text); }
    // Stores the composition as it stands at the moment of the call, so later changes or a commit
    // do not alter what was recorded.
    void OnCompositionChanged() override { compositions.push_back(m_service.GetComposition()); }

    std::string log;
    std::string chars;
    std::vector<std::string> commits;
    std::vector<SComposition> compositions;

private:
    const ITextInputService& m_service;
};

class TextInputServiceTest : public ::testing::Test, protected test_support::HiddenWindowPump {
protected:
    // A fatal assertion inside a helper returns only from that helper, so HasFatalFailure is asked
    // before the window is relied on.
    void SetUp() override {
        Open();
        ASSERT_FALSE(HasFatalFailure());
        SetTextInputService(&service);
        service.SetTarget(&sink);
    }
    // The service and the sink are fixture members handed out by address, so both registrations
    // are withdrawn here, before the members are destroyed. The target goes first, so closing the
    // service has no sink to report to.
    void TearDown() override {
        service.SetTarget(nullptr);
        service.Close();
        SetTextInputService(nullptr);
    }

    // The zeroed event and the size - 1 limit keep the text terminated; a longer string would be
    // cut off, possibly inside a UTF-8 character.
    void PushText(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = win->Id();
        std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // start and length count characters, as SDL does, while the composition the sink records
    // counts bytes.
    void PushEditing(const char* utf8, int start, int length) {
        SDL_Event event{};
        event.type = SDL_TEXTEDITING;
        event.edit.windowID = win->Id();
        std::strncpy(event.edit.text, utf8, sizeof(event.edit.text) - 1);
        event.edit.start = start;
        event.edit.length = length;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // Only the scancode and modifiers are filled in; keysym.sym stays 0, so these tests cover
    // translation from the scancode.
    void PushKey(SDL_Scancode scancode, uint16_t mod = 0) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = win->Id();
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // The loop ends only because Peek with true takes each message off the queue. Counting
    // therefore empties it, other kinds of message included, and a second call starts from
    // nothing.
    size_t CharMessages() {
        size_t count = 0;
        Message message;
        while (queue.Peek(&message, true))
            if (message.message == WM_CHAR) ++count;
        return count;
    }

    // Declared before the sink, which keeps a reference to it: members are built in this order and
    // destroyed in reverse.
    SdlTextInputService service;
    RecordingSink sink{service};
};

TEST_F(TextInputServiceTest, TypedTextAndResultsReachTheTargetInShiftJis) {
    service.Open(TEXT_INPUT_HIRAGANA);
    PushText("ab#");
    PushEditing("おだ", 1, 0);
    PushText("札苗");
    ASSERT_TRUE(pump->Pump());
    EXPECT_EQ(sink.chars, "ab#");
    ASSERT_EQ(sink.compositions.size(), 1u);
    // Each kana takes two bytes in code page 932, so the text is 4 bytes long and a cursor after
    // one character stands at byte 2.
    EXPECT_EQ(sink.compositions[0].text, "\x82\xA8\x82\xBE");
    EXPECT_EQ(sink.compositions[0].cursor, 2u);
    // SDL names no clause: the whole composition is the one being converted.
    EXPECT_EQ(sink.compositions[0].clauseStart, 0u);
    EXPECT_EQ(sink.compositions[0].clauseEnd, 4u);
    ASSERT_EQ(sink.commits.size(), 1u);
    // The kanji arrive as one commit, while the plain "ab#" came byte by byte through OnTextChar.
    EXPECT_EQ(sink.commits[0], "\x8E\x44\x95\x63");
    EXPECT_TRUE(service.GetComposition().text.empty());
    // Taken by the text field, so the window got no characters.
    EXPECT_EQ(CharMessages(), 0u);
}

// The first character of the result could be converted and the four-byte one after it could not.
// Nothing is passed on, not even the first, and the composition still ends.
TEST_F(TextInputServiceTest, UnconvertibleResultIsRefusedWhole) {
    service.Open(TEXT_INPUT_HIRAGANA);
    PushEditing("あ", 1, 0);
    PushText("あ\xF0\x9F\x98\x80");
    ASSERT_TRUE(pump->Pump());
    EXPECT_TRUE(sink.commits.empty());
    EXPECT_TRUE(sink.chars.empty());
    EXPECT_EQ(service.RefusedCount(), 1u);
    EXPECT_TRUE(service.GetComposition().text.empty());
}

// With input closed, the composition and the two-byte character are dropped, and only the
// single-byte "7" gets through.
TEST_F(TextInputServiceTest, ClosedModeKeepsTypedBytesOnly) {
    service.Open(TEXT_INPUT_CLOSED);
    PushEditing("あ", 1, 0);
    PushText("札");
    PushText("7");
    ASSERT_TRUE(pump->Pump());
    EXPECT_TRUE(sink.compositions.empty());
    EXPECT_TRUE(sink.commits.empty());
    EXPECT_EQ(sink.chars, "7");
}

TEST_F(TextInputServiceTest, ReadingModeFoldsCommittedKana) {
    service.Open(TEXT_INPUT_KATAKANA);
    PushEditing("のぶ", 2, 0);
    PushText("のぶ");
    ASSERT_TRUE(pump->Pump());
    ASSERT_EQ(sink.commits.size(), 1u);
    // Two hiragana become three bytes of half-width katakana, because the voiced mark of the
    // second is a byte of its own.
    EXPECT_EQ(sink.commits[0], "\xC9\xCC\xDE");
}

TEST_F(TextInputServiceTest, KeysBecomeKeysAndControlCharacters) {
    service.Open(TEXT_INPUT_HIRAGANA);
    PushKey(SDL_SCANCODE_LEFT);
    PushKey(SDL_SCANCODE_BACKSPACE);
    PushKey(SDL_SCANCODE_RETURN);
    PushKey(SDL_SCANCODE_RETURN, KMOD_LCTRL);
    PushKey(SDL_SCANCODE_A);  // not the text field's: typed text comes as text
    ASSERT_TRUE(pump->Pump());
    // Return and A are missing from the key log. Backspace appears both here and as the character
    // 0x08, while Return gives 0x0D, or 0x0A with Ctrl held.
    EXPECT_EQ(sink.log, "K37;K8;");
    EXPECT_EQ(sink.chars, std::string("\x08\x0D\x0A"));
    // While composing, the caret keys belong to the input method and arrive as 229; Tab still arrives.
    sink.log.clear();
    PushEditing("あ", 1, 0);
    PushKey(SDL_SCANCODE_LEFT);
    PushKey(SDL_SCANCODE_TAB);
    ASSERT_TRUE(pump->Pump());
    EXPECT_EQ(sink.log, "K229;K9;");
    // Neither key ended the composition, so its text can still be taken, as the two bytes of one
    // kana.
    EXPECT_EQ(service.TakeComposition(), "\x82\xA0");
}

TEST_F(TextInputServiceTest, WithoutTargetTextGoesToTheWindow) {
    service.SetTarget(nullptr);
    PushText("ab");
    ASSERT_TRUE(pump->Pump());
    // Without a target each typed byte becomes a WM_CHAR message for the window, so "ab" gives
    // two.
    EXPECT_EQ(CharMessages(), 2u);
    EXPECT_TRUE(sink.chars.empty());
}

}  // namespace
}  // namespace platform::ime
