// The demo data set's screens as a player reads them: each state's cell of the main map carries its name,
// the rulers' colours differ at a glance, the drifting clouds are soft translucent puffs, not rectangles,
// and the panes that show a general's face can show a picture.
#include "app/mainmap/MapColours.h"
#include "app/screen/CTexturePackReader.h"
#include "data/GameTables.h"
#include "data/ArchiveMemory.h"
#include "data/ResourceArchive.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/LayoutDescription.h"
#include "tools/lib/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::string AssetsFolder() { return std::string(KV_SOURCE_DIR) + "/assets"; }

std::string ReadText(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(kvtools::ReadWholeFile(path, bytes)) << path;
    return std::string(bytes.begin(), bytes.end());
}

tools::LayoutDesc ReadLayout(const std::string& stem) {
    tools::LayoutDesc layout;
    std::string error;
    EXPECT_TRUE(tools::ParseLayoutDescription(ReadText(AssetsFolder() + "/layouts/" + stem + ".layout"),
                                              &layout, &error))
        << error;
    return layout;
}

const tools::PaneDesc* FindPane(const tools::LayoutDesc& layout, const std::string& name) {
    for (const tools::PaneDesc& pane : layout.panes)
        if (pane.name == name)
            return &pane;
    return nullptr;
}

std::string Utf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Every state's cell shows the name the demo world gives the state, inside the cell.
TEST(DemoScreenPicturesTest, EveryStateCellCarriesItsName) {
    const kvtools::DemoWorld world = kvtools::ParseDemoWorld(ReadText(AssetsFolder() + "/world.txt"));
    const tools::LayoutDesc map = ReadLayout("mainmap");
    for (size_t n = 0; n < COUNTRY_COUNT; ++n) {
        char land[16], name[16];
        std::snprintf(land, sizeof land, "Land%02zu", n + 1);
        std::snprintf(name, sizeof name, "Name%02zu", n + 1);
        const tools::PaneDesc* cell = FindPane(map, land);
        const tools::PaneDesc* label = FindPane(map, name);
        ASSERT_NE(cell, nullptr) << land;
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->kind, tools::PaneKind::Text) << name;
        const SCountryData& country = world.tables->countries[n];
        EXPECT_EQ(Utf8(label->text), std::string(country.name, strnlen(country.name, sizeof country.name))) << name;
        EXPECT_TRUE(label->visible) << name;
        EXPECT_LE(std::fabs(label->pos[0] - cell->pos[0]) + label->width / 2.0, cell->width / 2.0) << name;
        EXPECT_LE(std::fabs(label->pos[1] - cell->pos[1]) + label->height / 2.0, cell->height / 2.0) << name;
    }
}

// The rulers' colours (red, green, blue) lie far apart from each other and from the unowned land's cream.
TEST(DemoScreenPicturesTest, RulerColoursDifferAtAGlance) {
    const kvtools::DemoWorld world = kvtools::ParseDemoWorld(ReadText(AssetsFolder() + "/world.txt"));
    const tools::LayoutDesc map = ReadLayout("mainmap");
    const tools::PaneDesc* land = FindPane(map, "Land01");
    ASSERT_NE(land, nullptr);
    std::vector<uint32_t> colours{land->colors[0]};  // the unowned land, 0xAABBGGRR as the palette
    for (const SInfluenceData& influence : world.tables->influences)
        if (influence.colour != 255 && influence.ruler != nullptr)
            colours.push_back(GetRulerPaletteColour(influence.colour));
    ASSERT_GE(colours.size(), 9u);
    auto distance = [](uint32_t a, uint32_t b) {
        double sum = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const double d = double((a >> shift) & 0xFF) - double((b >> shift) & 0xFF);
            sum += d * d;
        }
        return std::sqrt(sum);
    };
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t j = i + 1; j < colours.size(); ++j)
            EXPECT_GE(distance(colours[i], colours[j]), 110.0)
                << std::hex << "colours " << colours[i] << " and " << colours[j] << " (entries " << std::dec << i
                << ", " << j << "; entry 0 is the unowned land)";
}

// Each cloud shows the cloud sheet, whose puffs fade out to clear at their edges: no cloud has a visible
// outline, and none is an opaque block.
TEST(DemoScreenPicturesTest, CloudsAreSoftTranslucentPuffs) {
    const tools::LayoutDesc clouds = ReadLayout("mainmap_cloud");
    int cloudPanes = 0;
    for (const tools::PaneDesc& pane : clouds.panes) {
        if (pane.name.rfind("CLOUD_", 0) != 0)
            continue;
        ++cloudPanes;
        ASSERT_FALSE(pane.layers.empty()) << pane.name << " shows no picture: a flat rectangle";
        EXPECT_EQ(pane.layers[0].texture, "kv_map_clouds") << pane.name;
    }
    EXPECT_EQ(cloudPanes, 64);

    const std::filesystem::path programFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    ASSERT_TRUE(InitResourceArchive(programFolder.string().c_str()));
    constexpr uint32_t kPack = 143;  // ids 402-469
    std::unique_ptr<uint8_t, void (*)(void*)> pack(static_cast<uint8_t*>(LoadArchiveResource(kPack, nullptr, 0, 0, nullptr)),
                                                  &FreeArchiveResource);
    ASSERT_TRUE(pack);
    CTexturePackReader reader;
    ASSERT_EQ(reader.Open(pack.get(), GetArchiveResourceSize(kPack), 469 - 402 + 1), CTexturePackReader::OPEN_OK);
    const STexturePackEntry* sheet = nullptr;
    for (const STexturePackEntry& entry : reader.Entries())
        if (entry.name == "kv_map_clouds")
            sheet = &entry;
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->type, 0u);
    const uint8_t* texels = reader.Data(*sheet);
    std::set<int> alphas;
    int maximum = 0;
    for (int y = 0; y < sheet->height; ++y)
        for (int x = 0; x < sheet->width; ++x) {
            const int alpha = texels[static_cast<size_t>(y) * sheet->rowSize + static_cast<size_t>(x) * 4 + 3];
            alphas.insert(alpha / 16);
            maximum = std::max(maximum, alpha);
            const bool cellBorder = x % (sheet->width / 2) == 0 || y % (sheet->height / 4) == 0;
            if (cellBorder) {
                ASSERT_EQ(alpha, 0) << "at " << x << ", " << y << ": a cell's edge is clear";
            }
        }
    EXPECT_GE(maximum, 0x80) << "the puffs can be seen";
    EXPECT_LT(maximum, 0xFF) << "even a puff's middle lets the map show through";
    EXPECT_GE(alphas.size(), 8u) << "the opacity falls off in steps too small to see";
    ShutdownResourceArchive();
}

// A face is put on a picture pane's texture maps; a pane without any shows its flat colour instead (the
// country panels' face boxes stayed a grey or white rectangle).
TEST(DemoScreenPicturesTest, FacePanesCanShowAPicture) {
    const struct {
        const char* layout;
        const char* pane;
    } faces[] = {
        {"maininfo_city_01", "ICON_FACE"},   {"maininfo_city_02", "ICON_FACE"},   {"maininfo_city_03", "ICON_FACE"},
        {"wander_bushou_info", "ICON_FACE"}, {"wander_city_info", "ICON_FACE"},   {"strategist_help", "FACE_STILL"},
        {"edit_country_win", "FACE_STILL"},  {"scenario_kunsyu_info", "cmn_face_still"},
    };
    for (const auto& face : faces) {
        const tools::LayoutDesc layout = ReadLayout(face.layout);
        const tools::PaneDesc* pane = FindPane(layout, face.pane);
        ASSERT_NE(pane, nullptr) << face.layout << " " << face.pane;
        EXPECT_EQ(pane->kind, tools::PaneKind::Picture) << face.layout << " " << face.pane;
        EXPECT_FALSE(pane->layers.empty()) << face.layout << " " << face.pane << " has no texture map";
        EXPECT_EQ(pane->colors[0], 0xFFFFFFFFu) << face.layout << " " << face.pane << ": the face is drawn untinted";
    }
}

// A dialog's background, a message box and a question box are opaque: the map's numbers, labels and panel
// figures behind them must not show through their text.
TEST(DemoScreenPicturesTest, DialogBackgroundsAreOpaque) {
    int backgrounds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(AssetsFolder() + "/layouts")) {
        const std::string stem = entry.path().stem().string();
        if (stem.rfind("mainmap", 0) == 0)
            continue;  // the map's own badges sit on the map
        const tools::LayoutDesc layout = ReadLayout(stem);
        for (const tools::PaneDesc& pane : layout.panes) {
            if (pane.name != "PANEL" && pane.name != "MSG_BOX_BASE" && pane.name != "ICON_BG_LINE")
                continue;
            if (std::all_of(pane.colors.begin(), pane.colors.end(), [](uint32_t c) { return c >> 24 == 0; }))
                continue;  // a clear placeholder draws nothing
            ++backgrounds;
            for (uint32_t colour : pane.colors)
                EXPECT_EQ(colour >> 24, 0xFFu) << stem << " " << pane.name;
        }
    }
    EXPECT_GT(backgrounds, 50);
}

}  // namespace
