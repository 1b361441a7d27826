// The demo world description: the committed one builds, and descriptions a game could not run on are
// refused with the line or the fault named.
#include "data/CScenarioImage.h"
#include "data/ImageCheck.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Gives the committed description as one string, which both tests start from. The read is checked
// with EXPECT_TRUE because the ASSERT macros return without a value and so cannot be used in a
// function that returns one.
std::string WorldText() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/world.txt", bytes));
    return std::string(bytes.begin(), bytes.end());
}

TEST(DemoWorldTest, TheCommittedWorldBuildsEveryResource) {
    const kvtools::DemoWorld world = kvtools::ParseDemoWorld(WorldText());
    const std::vector<uint8_t> scenario = kvtools::BuildDemoScenario(world);
    // This has to stop the test on a mismatch, since the memcpy below copies as many bytes as the
    // scenario holds, not as many as the image has room for.
    ASSERT_EQ(scenario.size(), CScenarioImage::SIZE);
    auto image = std::make_unique<CScenarioImage>();
    std::memcpy(image->bytes, scenario.data(), scenario.size());
    EXPECT_EQ(CheckScenarioImage(*image), EImageFault::None);
    EXPECT_EQ(image->bytes[CScenarioImage::OPTIONS], 0x5f);
    EXPECT_EQ(image->bytes[CScenarioImage::LEVEL], 1);
    // A new game starts on one of the settings dialog's message waits, the common one.
    EXPECT_EQ(image->bytes[CScenarioImage::MESSAGE_WAIT], 5);
    // ... and with the common horse ride, not with the ride switched off.
    EXPECT_EQ(image->bytes[CScenarioImage::HORSE_SPEED], 2);
    EXPECT_EQ(kvtools::BuildDemoBattleFields(world).size(), 41u * 327);
    EXPECT_EQ(world.music.size(), 66u);
    EXPECT_FALSE(world.faces.empty());
    const std::string messages = kvtools::BuildDemoMessageSource(world);
    // The newline before and the tab after tie the match to a number that starts a line, so 2667
    // inside a message text or a longer number does not count.
    EXPECT_NE(messages.find("\n2667\t"), std::string::npos);
    const std::vector<uint8_t> face = kvtools::DrawDemoFace(7);
    EXPECT_EQ(face.size(), 34614u);
    // Two numbers must give different pictures, so a drawing that ignored its argument would fail
    // here.
    EXPECT_NE(face, kvtools::DrawDemoFace(8));
}

// Each case changes the committed world by one regular-expression replacement.
TEST(DemoWorldTest, WorldsAGameCannotRunOnAreRefused) {
    // In the replacements $1 puts back the captured text. Where a digit follows, the group is
    // written $01, because $13 could be read as group 13: "$013,1" gives the captured text and
    // then 3,1, and "$019" turns ruler=8 into ruler=9. The patterns use [^\n]* to stay within one
    // record's line.
    const struct {
        const char* what;
        const char* pattern;
        const char* replacement;
        const char* message;  // part of the error
    } cases[] = {
        {"a country left out", "\ncountry 40 [^\n]*", "", "country 40 is missing"},
        {"seven neighbour slots", "(country 1 Dellmoor cell=5,0 neighbours=2,5,-,-,-,0)", "$1,-", "takes 6 slots"},
        {"neighbours not mutual", "(country 1 Dellmoor cell=5,0 neighbours=2,5),-", "$1,7", "not mutual neighbours"},
        {"a cell taken twice", "(country 40 Quillam cell=)3,7", "$013,1", "taken twice"},
        {"a cell outside the grid", "(country 40 Quillam cell=)3,7", "$018,7", "cell="},
        {"a ruler who does not govern", "(influence 1 colour=[0-9]+ ruler=)8", "$019",
         "does not govern his first country"},
        {"a governor of another influence", "(country 1 Dellmoor[^\n]*governor=)4", "$018", "does not serve its owner"},
        {"a name too long", "general 0 AldricOst", "general 0 AldricOstAldric", "longer than 12 bytes"},
        {"a reading with a double-byte character", "reading=ALDRICOST", "reading=\xE5\xB1\xB1", "half-width"},
        {"an unknown record", "\nscenario ", "\nscenery ", "unknown record"},
        {"a number out of range", "month=0", "month=12", "outside 0..11"},
        {"a message wait no settings choice stands for", "messagewait=5", "messagewait=4", "takes 3, 5 or 8"},
        {"a horse speed no settings choice stands for", "horsespeed=2", "horsespeed=5", "outside 0..2"},
        {"a relative who is not given", "(status=pending[^\n]*)", "$1 with=998", "enters beside a general who is not given"},
        {"a serving general entering beside a relative", "(general 1 BernDun[^\n]*)", "$1 with=0",
         "only a pending general enters beside a relative"},
        {"a free general with soldiers", "(status=free[^\n]*)", "$1 soldiers=100", "only serving generals lead soldiers"},
    };
    const std::string text = WorldText();
    for (const auto& c : cases) {
        // Only the first match is replaced, so a pattern such as status=free changes a single
        // general even if several match. Each case starts again from the unchanged text, so faults
        // do not add up.
        const std::string changed = std::regex_replace(text, std::regex(c.pattern), c.replacement,
                                                       std::regex_constants::format_first_only);
        // When nothing matches, regex_replace returns the text as it was, and the valid world
        // would then be reported as wrongly accepted. After an edit to the world file, this points
        // at the pattern instead.
        ASSERT_NE(changed, text) << c.what << ": the pattern did not match";
        try {
            kvtools::ParseDemoWorld(changed);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::invalid_argument& error) {
            // Matching a part of the message is enough to show that the intended rule refused the
            // world, and not another one broken by the same change.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
        }
    }
}

}  // namespace
