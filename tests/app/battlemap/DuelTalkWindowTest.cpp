/*
 * Checks that a duel talk record reaches the right one of four talk windows with its speaker and
 * lines. CDuelTalkWindow takes the panes it shows and hides from a fixture layout, and passes
 * texts, faces and redraws to a fake host that records them. The single test opens the windows,
 * shows talks and hides them on one host, so each later check builds on the state left by earlier
 * talks.
 */
#include "app/battlemap/CDuelTalkWindow.h"
#include "app/mainmap/MapPaneFixture.h"
#include "data/SGeneralData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// The maps keep the last value written under each pane name, so a check sees the newest talk in a
// window.
class FakeTalkHost : public IDuelTalkHost {
public:
    plume::scl::CLayout* GetTalkLayout() override { return layout; }
    void ShowTalkSlot(bool show) override { slotShown = show; }
    void SetTalkText(const char* pane, const char* text) override { texts[pane] = text; }
    void SetTalkFace(const char* pane, uint16_t faceId, int32_t general) override {
        faces[pane] = faceId;
        faceGenerals[pane] = general;
    }
    void RedrawTalk() override { ++redraws; }

    plume::scl::CLayout* layout = nullptr;
    bool slotShown = false;
    int redraws = 0;
    std::map<std::string, std::string> texts;
    std::map<std::string, uint16_t> faces;
    std::map<std::string, int32_t> faceGenerals;
};

TEST(DuelTalkWindowTest, EachTalkGoesToTheWindowItsSelectorsChoose) {
    app_test::MapPaneLayout talk(8);
    for (const char* suffix : {"00", "01", "10", "11"})
        talk.Add(std::string("IMG_TALK") + suffix, 200, 80);
    FakeTalkHost host;
    host.layout = &talk.get();
    CDuelTalkWindow windows(host);
    windows.OpenDuelTalk();
    EXPECT_TRUE(host.slotShown);
    for (int w = 0; w < 4; ++w)
        EXPECT_FALSE(windows.GetWindow(w)->IsVisible());

    SGeneralData general{};
    general.faceId = 321;
    std::memcpy(general.name, "Hayato", 7);
    // The index is pair * 2 + window and the suffix is the two selectors as digits: pair 1 with
    // window 0 gives index 2 and panes named with "10".
    const struct {
        uint8_t pair, window;
        int index;
        const char* suffix;
    } cases[] = {{0, 0, 0, "00"}, {0, 1, 1, "01"}, {1, 0, 2, "10"}, {1, 1, 3, "11"}};
    for (const auto& c : cases) {
        SDuelTalk record;
        record.secondPair = c.pair;
        record.secondWindow = c.window;
        record.general = &general;
        record.generalNumber = 42;
        record.lines[0] = "Have at you!";
        record.lines[1] = c.suffix;
        windows.ShowDuelTalk(record);
        const std::string s = c.suffix;
        EXPECT_TRUE(windows.GetWindow(c.index)->IsVisible()) << s;
        EXPECT_EQ(host.faces["IMG_TALK" + s + "_FACE"], 321) << s;
        EXPECT_EQ(host.faceGenerals["IMG_TALK" + s + "_FACE"], 42) << s;
        EXPECT_EQ(host.texts["LBL_TALK" + s + "_NAME"], "Hayato") << s;
        EXPECT_EQ(host.texts["LBL_TALK" + s + "_LINE1"], "Have at you!") << s;
        EXPECT_EQ(host.texts["LBL_TALK" + s + "_LINE2"], s);
    }
    // Opening the windows and showing four talks add up to four redraws.
    EXPECT_EQ(host.redraws, 4);

    // Without a speaker only the lines change; an unterminated name is cut at its field.
    host.faces.clear();
    // With neither selector set, the record goes to window 00.
    SDuelTalk lines;
    lines.lines[0] = "...";
    windows.ShowDuelTalk(lines);
    EXPECT_TRUE(host.faces.empty());
    EXPECT_EQ(host.texts["LBL_TALK00_LINE1"], "...");
    // Filling the whole field leaves no terminator, so a plain C string copy would read past it.
    std::memset(general.name, 'A', sizeof general.name);
    SDuelTalk damaged;
    damaged.general = &general;
    windows.ShowDuelTalk(damaged);
    EXPECT_EQ(host.texts["LBL_TALK00_NAME"], std::string(13, 'A'));

    windows.HideDuelTalk();
    EXPECT_FALSE(host.slotShown);
    for (int w = 0; w < 4; ++w)
        EXPECT_FALSE(windows.GetWindow(w)->IsVisible());
}

}  // namespace
