// Every message line that the program's menu tables, dialog captions, tips and notices name is a line of the
// demo data set's message file with some text: a blank line reaches the screen as a button or caption
// without words. The lines are read from the code's own tables.
#include "runtime/CAppHeapManager.h"
#include "util/MessageTable.h"
#include "commands/view/MenuTables.h"
#include "data/ArchiveMemory.h"
#include "data/ResourceArchive.h"
#include "editor/countries/CDlgEditCountryEdit.h"
#include "editor/menus/CDlgEditVersatileMenu.h"
#include "editor/menus/EditMenu2Kinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMessageFile = 135;

// Message codes of the coded-message table whose lines stay empty, with the reason.
struct SBlankCode {
    uint32_t code;
    const char* reason;
};
// A code listed here is skipped before its text is looked at, so an entry whose line later gains
// text is not reported as out of date.
constexpr SBlankCode kBlankCodes[] = {
    {2001, "in the table only: no screen raises it"}, {2002, "in the table only: no screen raises it"},
    {2007, "in the table only: no screen raises it"}, {2008, "in the table only: no screen raises it"},
    {2010, "in the table only: no screen raises it"}, {3030, "in the table only: no screen raises it"},
    {3031, "in the table only: no screen raises it"},
};

bool BlankOnPurpose(uint32_t code) {
    for (const SBlankCode& blank : kBlankCodes)
        if (blank.code == code)
            return true;
    return false;
}

// SetUp opens the archive and loads the message table. The two menu tests then collect line
// numbers through Named and check them together at the end, while the coded-message test asks for
// its texts directly and leaves m_named empty.
class CaptionLinesTest : public ::testing::Test {
protected:
    static constexpr uint32_t kHeapBytes = 4u << 20;
    // Memory from the aligned new[] must go back through the delete[] of the same alignment; the
    // default deleter of unique_ptr would call the plain one.
    struct AlignedDelete {
        void operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t{16}); }
    };

    void SetUp() override {
        // The archive is looked for beside the test program, so the working directory does not
        // matter.
        const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        ASSERT_TRUE(InitResourceArchive(folder.string().c_str())) << "no demo archive in " << folder;
        // The raw file is freed when SetUp returns, also after a failed assertion, while the
        // message table stays in use until TearDown.
        std::unique_ptr<uint8_t, void (*)(void*)> file(
            static_cast<uint8_t*>(LoadArchiveResource(kMessageFile, nullptr, 0, 0, nullptr)), &FreeArchiveResource);
        ASSERT_TRUE(file);
        m_region.reset(new (std::align_val_t{16}) uint8_t[kHeapBytes]);
        GetAppHeapManager()->GetGameHeap().Init(m_region.get(), kHeapBytes);
        ASSERT_TRUE(LoadMessageTable(file.get(), GetArchiveResourceSize(kMessageFile)));
    }
    // The table goes first, while the heap still has its region; the region itself is freed later,
    // with the fixture. GoogleTest also calls this after a fatal failure in SetUp, so some of the
    // loads may not have happened.
    void TearDown() override {
        FreeMessageTable();
        GetAppHeapManager()->GetGameHeap().Init(nullptr, 0);
        ShutdownResourceArchive();
    }

    // Records a line a table names, with where it is named.
    void Named(int64_t line, const std::string& where) {
        // A negative number means that no line is named. The 64-bit parameter keeps -1 negative;
        // as uint32_t it would become 4294967295 and be reported as a line that does not exist.
        if (line < 0)
            return;
        m_named[static_cast<uint32_t>(line)].insert(where);
    }

    // Every named line exists and has text, unless it is blank on purpose.
    void ExpectEveryNamedLineFilled() const {
        // With nothing collected the loop would pass without checking a single line.
        ASSERT_FALSE(m_named.empty());
        for (const auto& [line, uses] : m_named) {
            std::string where;
            for (const std::string& use : uses)
                where += " " + use;
            // EXPECT rather than ASSERT, so one run reports all the bad lines, each with the
            // places that name it.
            EXPECT_LT(line, kMessageLineCount) << "line " << line << " does not exist; named by" << where;
            EXPECT_STRNE(GetMessageText(line), "") << "line " << line << " is empty; named by" << where;
        }
    }

    std::map<uint32_t, std::set<std::string>> m_named;
    std::unique_ptr<uint8_t[], AlignedDelete> m_region;
};

TEST_F(CaptionLinesTest, CommandMenusLabelsAndTips) {
    for (bool wander : {false, true})
        for (const commands::SMenuButton& button : commands::MainMenuButtons(wander)) {
            const std::string where = std::string(wander ? "wander menu " : "main menu ") + button.pane;
            Named(button.textLine, where);
            if (button.tipLine != 0)
                Named(button.tipLine, where + " tip");
            if (const commands::SMenuGroup* group = commands::FindMenuGroup(button.id))
                Named(group->helpLine, where + " help");
        }
    for (int32_t slot = 51; slot <= 68; ++slot)
        for (const commands::SMenuButton& button : commands::SubMenuButtons(slot)) {
            const std::string where = "sub-menu " + std::to_string(slot) + " " + button.pane;
            Named(button.textLine, where);
            if (button.tipLine != 0)
                Named(button.tipLine, where + " tip");
            if (const commands::SMenuGroup* group = commands::FindMenuGroup(button.id))
                Named(group->helpLine, where + " help");
        }
    ExpectEveryNamedLineFilled();
}

TEST_F(CaptionLinesTest, EditorMenusAndCountryPanel) {
    for (int32_t kind = 0; kind < EDIT_MENU2_KIND_COUNT; ++kind) {
        const SEditMenu2Kind* table = GetEditMenu2Kind(kind);
        // Stops the test before the null table is read below.
        ASSERT_NE(table, nullptr);
        const std::string where = "editor menu " + std::to_string(kind);
        Named(table->title, where + " title");
        Named(table->defaultHelp, where + " help");
        for (int i = 0; i < 6; ++i) {
            // A negative icon marks a position without a button, so its two help lines are not
            // checked.
            if (table->icons[i] < 0)
                continue;
            Named(table->enabledHelp[i], where + " button " + std::to_string(i));
            Named(table->disabledHelp[i], where + " button " + std::to_string(i) + " disabled");
        }
    }
    for (int32_t kind = 0; kind < 5; ++kind)
        for (int32_t line : CDlgEditVersatileMenu::LabelLines(kind))
            Named(line, "pop-up menu " + std::to_string(kind));
    for (int32_t line : CDlgEditCountryEdit::MessageLines())
        Named(line, "editor country panel");
    ExpectEveryNamedLineFilled();
}

// Every message code the notices use has a line with text, unless listed above.
TEST_F(CaptionLinesTest, CodedMessagesHaveText) {
    uint32_t codes = 0;
    // The counter is wider than 16 bits so that it can pass 0xFFFF and end the loop; a uint16_t
    // would wrap to 0.
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        // The buffer starts with text, so an empty string after the call is one that the call
        // wrote.
        char text[512] = "unchanged";
        if (!GetCodedMessage(code, text, sizeof(text)) || BlankOnPurpose(code))
            continue;
        ++codes;
        EXPECT_STRNE(text, "") << "message code " << code;
    }
    // Fails if no code was checked at all, which the loop alone would let pass.
    EXPECT_GT(codes, 0u);
}

}  // namespace
