/*
 * Runs PortalFileDialog against a fake file portal on a private message bus, so that no desktop is
 * needed. ChooseFile asks the portal first and turns the URI it answers with into a path; when no
 * portal can be reached, a FakeFileDialog answers in its place. The tests keep these outcomes
 * apart: a portal that was asked but gave no usable file ends the question, and the fallback stays
 * untouched.
 */
#include "platform/dialog/FakeFileDialog.h"
#include "platform/dialog/PortalFileDialog.h"
#include "support/FakeFilePortal.h"
#include "support/PrivateMessageBus.h"
#include "support/TempFolder.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using platform::dialog::FakeFileDialog;
using platform::dialog::FileFilter;
using platform::dialog::PortalFileDialog;

using test_support::FakePortal;
using test_support::PortalAnswer;
using test_support::PortalCall;

// Holds the private bus, a real file to choose and the means to build a dialog. The folder is
// declared before the bus because the bus is built from its path, and members are destroyed in
// reverse order, so the bus goes first.
class PortalFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name has a space and a '#', which a URI has to escape. The file must exist, since a
        // choice that is not there is refused.
        chosen = folder.Path() / "my face #1.jpg";
        std::ofstream(chosen) << "x";
        ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
    }
    // A dialog on the private bus whose fallback answers with fallbackAnswer.
    PortalFileDialog Dialog(const std::string& address) {
        auto fake = std::make_unique<FakeFileDialog>();
        // The dialog takes ownership of the fake, so this plain pointer is good only while the
        // latest dialog lives. Each call to Dialog points it at a new fake with empty records.
        fallback = fake.get();
        fallback->SetAnswer(fallbackAnswer);
        return PortalFileDialog(address, std::move(fake));
    }
    std::string ChosenUri() const {
        // The space and '#' escaped, as portals give them.
        std::string uri = "file://" + folder.Path().string() + "/my%20face%20%231.jpg";
        return uri;
    }

    test_support::TempFolder folder;
    test_support::PrivateMessageBus bus{folder.Path()};
    std::filesystem::path chosen;
    FakeFileDialog* fallback = nullptr;
    std::string fallbackAnswer = "/from/the/fallback.jpg";
    const FileFilter filter{"pictures", {"*.jpg", "*.bmp"}};
};

TEST_F(PortalFileDialogTest, ThePortalsChoiceIsTheAnswerAndTheCallCarriesTitleAndFilter) {
    // Response 0 means that a choice was made. Two URIs are offered and the first is the answer.
    FakePortal portal(bus.Address(), {0, {ChosenUri(), "file:///second/choice.jpg"}});
    ASSERT_TRUE(portal.ready);
    PortalFileDialog dialog = Dialog(bus.Address());
    // Words a shell would act on arrive as plain text.
    const std::string title = "a; touch pwned $(id) 'q\" *";
    // The answer is a plain path, with %20 and %23 turned back into the space and '#'.
    EXPECT_EQ(dialog.ChooseFile(title, filter), chosen.string());
    EXPECT_TRUE(fallback->titles.empty()) << "the portal answered: no fallback";

    const std::vector<PortalCall> calls = portal.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].parent, "");
    EXPECT_EQ(calls[0].title, title);
    EXPECT_FALSE(calls[0].token.empty());
    EXPECT_EQ(calls[0].filterName, "pictures");
    EXPECT_EQ(calls[0].patterns, filter.patterns);
    EXPECT_EQ(calls[0].currentFilterName, "pictures");
    // A second question is a new request with a token of its own.
    EXPECT_EQ(dialog.ChooseFile(title, filter), chosen.string());
    ASSERT_EQ(portal.Calls().size(), 2u);
    EXPECT_NE(portal.Calls()[1].token, calls[0].token);
}

TEST_F(PortalFileDialogTest, CancelOtherEndsAndBadChoicesGiveNothingWithoutTheFallback) {
    // One portal answer and whether it should yield the chosen file. In the answers below, the
    // first number is the response (0 chosen, 1 cancelled, 2 ended otherwise), followed by the
    // URIs, then the flags for an older portal's request path and for a portal that leaves the
    // bus.
    struct Case {
        const char* what;
        PortalAnswer answer;
        bool chosen;
    };
    const std::string missing = "file://" + folder.Path().string() + "/gone.jpg";
    const std::string folderUri = "file://" + folder.Path().string();
    const std::vector<Case> cases{
        {"older portal: its own request path", {0, {ChosenUri()}, true}, true},
        {"cancelled", {1, {ChosenUri()}}, false},
        {"ended otherwise", {2, {}}, false},
        {"no URI", {0, {}}, false},
        {"a file that is not there", {0, {missing}}, false},
        {"a folder", {0, {folderUri}}, false},
        {"not a local file", {0, {"https://example.org/face.jpg"}}, false},
        {"another host's file", {0, {"file://elsewhere" + chosen.string()}}, false},
        {"the portal went away with its dialog", {0, {ChosenUri()}, false, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a portal of its own, gone again at the end of the turn. It must be ready
        // before the dialog asks, or the fallback would answer and the case would test something
        // else.
        FakePortal portal(bus.Address(), c.answer);
        ASSERT_TRUE(portal.ready);
        PortalFileDialog dialog = Dialog(bus.Address());
        const auto answer = dialog.ChooseFile("t", filter);
        // The value streamed after EXPECT_FALSE is read only when that check fails, that is, when
        // there is an answer to read.
        if (c.chosen)
            EXPECT_EQ(answer, chosen.string());
        else
            EXPECT_FALSE(answer.has_value()) << *answer;
        // One call shows that the portal really was asked, so an empty result comes from its
        // answer. The unused fallback matters most for a cancel: the user would otherwise be shown
        // a second dialog after closing the first.
        EXPECT_EQ(portal.Calls().size(), 1u);
        EXPECT_TRUE(fallback->titles.empty());
    }
}

TEST_F(PortalFileDialogTest, WithNoPortalOrNoBusTheDialogProgramsAnswer) {
    // A bus without a portal on it.
    {
        PortalFileDialog dialog = Dialog(bus.Address());
        EXPECT_EQ(dialog.ChooseFile("t", filter), fallbackAnswer);
        ASSERT_EQ(fallback->titles.size(), 1u);
        EXPECT_EQ(fallback->filters[0].patterns, filter.patterns);
    }
    // No bus at that address.
    {
        // Nothing listens on this path, so the connection itself fails, whereas the case above
        // connects and finds no portal.
        PortalFileDialog dialog = Dialog("unix:path=" + (folder.Path() / "no-bus").string());
        EXPECT_EQ(dialog.ChooseFile("t", filter), fallbackAnswer);
        EXPECT_EQ(fallback->titles.size(), 1u);
        // A missing portal alone does not count as a missing chooser, because the fallback could
        // still ask.
        EXPECT_FALSE(dialog.ChooserMissing());
        // ... and when the fallback has no program to show either, the dialog says that none could be shown.
        fallback->SetMissing(true);
        EXPECT_FALSE(dialog.ChooseFile("t", filter));
        EXPECT_TRUE(dialog.ChooserMissing());
    }
    // The session bus of the user's runtime folder when the environment names none.
    {
        test_support::ScopedEnvironment address("DBUS_SESSION_BUS_ADDRESS", "");
        test_support::ScopedEnvironment runtime("XDG_RUNTIME_DIR", folder.Path().string());
        EXPECT_EQ(PortalFileDialog::SessionBusAddress(), "unix:path=" + (folder.Path() / "bus").string());
    }
    // No session bus at all: nothing is started to find one.
    {
        // The runtime folder is new and empty, so there is no bus in it to name and the address
        // comes back empty. An empty address then leads straight to the fallback.
        std::filesystem::create_directory(folder.Path() / "runtime");
        test_support::ScopedEnvironment address("DBUS_SESSION_BUS_ADDRESS", "");
        test_support::ScopedEnvironment runtime("XDG_RUNTIME_DIR", (folder.Path() / "runtime").string());
        EXPECT_EQ(PortalFileDialog::SessionBusAddress(), "");
        PortalFileDialog dialog = Dialog("");
        EXPECT_EQ(dialog.ChooseFile("t", filter), fallbackAnswer);
    }
}

// Pins down which URIs PathFromFileUri accepts: the file scheme, with no host or localhost, and a
// path whose escapes are complete. Escapes decode to raw bytes, so %E9%A1%94 becomes the three
// bytes of one UTF-8 character. Refused are a cut escape (%2), one that is not hexadecimal (%zz),
// %00, which would end the path early in C calls, a query, a missing path, another host and text
// without the file scheme.
TEST(PortalFileUri, LocalFileUrisBecomePathsAndOthersNothing) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"file:///home/u/face.jpg", "/home/u/face.jpg"},
        {"file:///home/u/my%20face%20%231.jpg", "/home/u/my face #1.jpg"},
        {"file://localhost/tmp/a.bmp", "/tmp/a.bmp"},
        {"file:///%E9%A1%94.jpg", "/\xE9\xA1\x94.jpg"},
        {"file://host/tmp/a.bmp", std::nullopt},
        {"file:///a%2", std::nullopt},
        {"file:///a%zz", std::nullopt},
        {"file:///a%00b", std::nullopt},
        {"file:///a?b", std::nullopt},
        {"file://", std::nullopt},
        {"https://example.org/a.jpg", std::nullopt},
        {"/tmp/a.jpg", std::nullopt},
    };
    for (const auto& [uri, path] : cases)
        EXPECT_EQ(PortalFileDialog::PathFromFileUri(uri), path) << uri;
}

}  // namespace
