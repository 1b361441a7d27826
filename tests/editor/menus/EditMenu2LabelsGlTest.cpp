// The six-button sub-menus as an author meets them: beside each shown icon a short name that stays on one
// line of its label, never the help sentence the help line gives at length; hidden buttons carry no label.
#include "editor/EditorScreenFixture.h"
#include "editor/menus/CDlgEditMenu2.h"
#include "editor/menus/EditMenu2Kinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class EditMenu2LabelsGlTest : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartScreens()); }
    void TearDown() override { StopScreens(); }
    static constexpr int32_t kSlot = 107;
    static constexpr int32_t kLabelWidth = 260;  // the label pane's width in the layout
};

// Width on screen of Shift-JIS text in the 24-pixel font: a double-byte character is 24 pixels, a single 12.
int32_t ShiftJisWidth(const std::string& text) {
    int32_t width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<uint8_t>(text[i]);
        const bool wide = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        width += wide ? 24 : 12;
        i += wide ? 1 : 0;
    }
    return width;
}

TEST_F(EditMenu2LabelsGlTest, EachShownButtonIsNamedInOneLineAndNotByItsHelpSentence) {
    // The help lines hold sentences, as a data set's help lines do.
    for (int32_t kind = 0; kind < EDIT_MENU2_KIND_COUNT; ++kind)
        for (int32_t line : GetEditMenu2Kind(kind)->enabledHelp)
            if (line >= 0)
                ui.messages[line] = "\x82\xb1\x82\xcc\x83\x7b\x83\x5e\x83\x93\x82\xcc\x90\xe0\x96\xbe\x82\xc5\x82\xb7\x81\x42";
    for (int32_t kind = 0; kind < EDIT_MENU2_KIND_COUNT; ++kind) {
        CDlgEditMenu2 menu(false);
        ASSERT_TRUE(menu.Show(kind, false)) << kind;
        const SEditMenu2Kind* table = GetEditMenu2Kind(kind);
        for (int32_t i = 0; i < 6; ++i) {
            const std::string pane = "BTN_MENU_00" + std::to_string(i) + "_LBL";
            const std::string label = ui.PaneText(kSlot, pane.c_str());
            if (table->icons[i] < 0) {
                EXPECT_EQ(label, "") << "kind " << kind << " hidden button " << i + 1;
                continue;
            }
            EXPECT_FALSE(label.empty()) << "kind " << kind << " button " << i + 1;
            EXPECT_NE(label, ui.messages[table->enabledHelp[i]]) << "kind " << kind << " button " << i + 1;
            EXPECT_EQ(label.find("\x81\x42"), std::string::npos) << "a sentence: kind " << kind << " button " << i + 1;
            EXPECT_LE(ShiftJisWidth(label), kLabelWidth) << "kind " << kind << " button " << i + 1;
        }
        menu.Close();
    }
}

}  // namespace
