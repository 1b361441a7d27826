/*
 * Tests the helpers a menu command runs with: the scope that changes the command view's layouts,
 * the guard against re-entry, the refusal checks and the text copying. The scope tests start from
 * a prepared view, let a scope change it, and compare the slots during its life and after its end.
 * The fake screen manager keeps that state in maps by slot, so a change left behind shows up as a
 * wrong entry. The other tests need no screen and check return values and buffers directly.
 */
#include "app/IScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/kit/CCommandScope.h"
#include "commands/kit/CMenuDispatcher.h"
#include "commands/kit/CommandText.h"
#include "commands/kit/Refusals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

using namespace commands;

namespace {

// The command view's slots as shown and hidden, with their alphas.
class SlotScreens : public CUnavailableScreenManager {
public:
    void ShowLayout(int32_t slot, bool show, bool) override { shown[slot] = show; }
    // Reading through operator[] adds a missing slot as false, so a slot nobody has shown counts
    // as hidden.
    bool IsLayoutVisible(int32_t slot) override { return shown[slot]; }
    void SetLayoutAlpha(int32_t slot, uint8_t alpha) override { alphas[slot] = alpha; }
    std::map<int32_t, bool> shown;
    std::map<int32_t, uint8_t> alphas;
};

SlotScreens CommandViewScreens() {
    SlotScreens screens;
    for (int32_t slot : {LAYOUT_MAINCOMMAND_NEW, LAYOUT_MAININFO_CITY_01, LAYOUT_MAININFO_MSG_LINE_01})
        screens.shown[slot] = true;
    screens.shown[LAYOUT_MAININFO_CITY_02] = false;
    // The menu starts at 216 so that the 255 expected afterwards can come only from a call made by
    // the scope.
    screens.alphas[LAYOUT_MAINCOMMAND_NEW] = 216;
    return screens;
}

// The reference is not const because operator[] may insert; the text says which way out failed.
void ExpectCommandView(SlotScreens& screens, const char* when) {
    EXPECT_TRUE(screens.shown[LAYOUT_MAINCOMMAND_NEW]) << when;
    EXPECT_TRUE(screens.shown[LAYOUT_MAININFO_MSG_LINE_01]) << when;
    EXPECT_EQ(screens.alphas[LAYOUT_MAINCOMMAND_NEW], 255) << when;
}

TEST(CommandScope, HidesThePanelsAndGivesThemBackOnEveryWayOut) {
    for (const EScopeKind kind : {EScopeKind::Panels, EScopeKind::MenuAndLine}) {
        SlotScreens screens = CommandViewScreens();
        {
            CCommandScope scope(screens, kind);
            EXPECT_FALSE(screens.shown[LAYOUT_MAINCOMMAND_NEW]);
            EXPECT_FALSE(screens.shown[LAYOUT_MAININFO_MSG_LINE_01]);
            // CITY_02 starts hidden: Panels shows it for the life of the scope, MenuAndLine leaves
            // it hidden.
            EXPECT_EQ(screens.shown[LAYOUT_MAININFO_CITY_02], kind == EScopeKind::Panels);
        }
        ExpectCommandView(screens, "a normal return");
        EXPECT_FALSE(screens.shown[LAYOUT_MAININFO_CITY_02]);
    }
}

// The scope is declared inside the throwing block, so its destructor has run by the time the
// exception is caught and the slots are read.
TEST(CommandScope, GivesThePanelsBackWhenTheHandlerUnwinds) {
    SlotScreens screens = CommandViewScreens();
    // The frame pump unwinds a running command with an exception (a load, a return to the title).
    EXPECT_THROW(
        {
            CCommandScope scope(screens, EScopeKind::Panels);
            throw std::runtime_error("unwind");
        },
        std::runtime_error);
    ExpectCommandView(screens, "an unwinding handler");
    EXPECT_TRUE(screens.shown[LAYOUT_MAININFO_CITY_01]);
    EXPECT_FALSE(screens.shown[LAYOUT_MAININFO_CITY_02]);
}

// An early Restore must make the destructor do nothing; a second restore would bring back the menu
// that was hidden in between.
TEST(CommandScope, RestoresOnceWhenTheHandlerGaveThePanelsBackItself) {
    SlotScreens screens = CommandViewScreens();
    {
        CCommandScope scope(screens, EScopeKind::MenuAndLine);
        scope.Restore();
        ExpectCommandView(screens, "restored early");
        // Something the handler shows afterwards hides the menu again; the scope's end leaves it so.
        screens.shown[LAYOUT_MAINCOMMAND_NEW] = false;
    }
    EXPECT_FALSE(screens.shown[LAYOUT_MAINCOMMAND_NEW]);
}

TEST(MenuDispatcher, TheGuardRefusesReentryAndClearsOnUnwinding) {
    CMenuDispatcher dispatcher;
    try {
        CMenuDispatcher::CGuard outer(dispatcher);
        ASSERT_TRUE(outer);
        // The refused guard is destroyed along with the outer one during unwinding, and the
        // dispatcher must be free after both.
        CMenuDispatcher::CGuard inner(dispatcher);
        EXPECT_FALSE(inner) << "a frame pumped inside a command does not dispatch again";
        throw std::runtime_error("unwind");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(dispatcher.IsBusy());
    CMenuDispatcher::CGuard again(dispatcher);
    EXPECT_TRUE(again);
}

TEST(MenuDispatcher, APendingSubMenuIsTakenOnce) {
    CMenuDispatcher dispatcher;
    EXPECT_FALSE(dispatcher.HasPendingSubMenu());
    dispatcher.SetPendingSubMenu(52);
    // Taking returns the slot and clears it, so a second take gives kNoSubMenu.
    EXPECT_EQ(dispatcher.TakePendingSubMenu(), 52);
    EXPECT_FALSE(dispatcher.HasPendingSubMenu());
    EXPECT_EQ(dispatcher.TakePendingSubMenu(), CMenuDispatcher::kNoSubMenu);
}

TEST(Refusals, TheFirstFailingCheckRefusesAndLaterChecksAreNotAsked) {
    int asked = 0;
    const auto pass = [&] { ++asked; return true; };
    const auto fail = [&] { ++asked; return false; };
    const SRefusal refusal = FirstRefusal({{pass, SRefusal::Coded(1)},
                                           {fail, SRefusal::Coded(kRefuseNoAvailableGeneral)},
                                           {fail, SRefusal::Message(635)}});
    EXPECT_EQ(refusal.kind, SRefusal::EKind::Coded);
    EXPECT_EQ(refusal.id, kRefuseNoAvailableGeneral);
    // One passing and one failing check make two calls; a third would mean the search went on past
    // the refusal.
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(FirstRefusal({{pass, SRefusal::Coded(1)}}).Refused());
    EXPECT_TRUE(FirstRefusal({{nullptr, SRefusal::Message(7)}}).Refused()) << "a check without a test refuses";
}

// Each markup character becomes one space and the letters after it stay: ESC goes but C01 remains.
// The literal is split after \x1b because the compiler would otherwise read C01B as more hex
// digits.
TEST(CommandText, NamesAreCopiedWithoutMarkup) {
    char out[32];
    // ESC "C01" colours a text, "\n" breaks it, '^' opens a layout tag: none survives from a name.
    CopyNameAsPlainText(out, sizeof(out), "A\x1b" "C01B\\n^01~", 32);
    EXPECT_STREQ(out, "A C01B n 01~");
    // A Shift-JIS character whose second byte is 0x5C ('\\') stays whole.
    CopyNameAsPlainText(out, sizeof(out), "\x95\x5c", 2);
    EXPECT_STREQ(out, "\x95\x5c");
    // A record's field need not be terminated: only its length is read.
    const char field[4] = {'A', 'B', 'C', 'D'};
    CopyNameAsPlainText(out, sizeof(out), field, sizeof(field));
    EXPECT_STREQ(out, "ABCD");
    // Cut at a character boundary to fit.
    CopyNameAsPlainText(out, 4, "A\x82\xa0\x82\xa0", 5);
    // Four bytes hold A, one two-byte character and the terminator; half of the second character
    // would not be valid text.
    EXPECT_STREQ(out, "A\x82\xa0");
}

TEST(CommandText, AppendingCutsAtACharacterBoundary) {
    char buffer[6] = "ab";
    // False reports the cut, yet the part that fits is kept: two bytes, plus c and one two-byte
    // character, plus the terminator fill all six.
    EXPECT_FALSE(AppendText(buffer, sizeof(buffer), "c\x82\xa0\x82\xa0"));
    EXPECT_STREQ(buffer, "abc\x82\xa0");
    char full[4] = "abc";
    EXPECT_FALSE(AppendText(full, sizeof(full), "d"));
    EXPECT_STREQ(full, "abc");
}

}  // namespace
