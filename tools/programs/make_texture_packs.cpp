// Writes the demo data set's texture packs (resources 140-146), one file per pack, from a list of the
// textures the screens put on panes by id or name:
//
//   make_texture_packs LIST OUT_FOLDER
//
// LIST: one texture a line, `<id> <name> <width>x<height> <art> [values]`, '#' starting a comment:
//   flat AARRGGBB                 one colour
//   gradient AARRGGBB AARRGGBB    top colour to bottom colour
//   button AARRGGBB               a raised button face: lighter at the top, a dark border
//   still SEED                    a landscape: sky, hills and a sun, its colours from the seed
//   rider AARRGGBB                a gallop strip of eight cells: a horse and rider on a clear ground
//   clouds AARRGGBB               a sheet of 2 x 4 cells, each a soft puff of cloud fading out to clear
//   chip KIND                     the battle map's hex chip of terrain KIND 0-6
//   weather N / wind DIRECTION    the battle panel's weather icon (0-3) and wind icon (0-5, 6 calm)
//   digits / markers              the map's digit strip and the unit marker sheet
//   radio / plate                 a chosen radio button's mark, the plate numbers stand on
//   fire VARIANT                  a burning hex's sheet of 8 x 8 flickering frames (variant 0 or 1)
//   scene N / ending              event still N, the won ending's tall scroll
//   birds COLS ROWS / glow COLS ROWS  the won ending's effect sheets (hex values)
// Every id of a pack's range gets a texture: a skin row's ids are named after the skin (the normal id by the
// skin's own name, the others with "#hover", "#pressed", "#disabled"; 320 x 52 for the rows that give their
// size to the button, the title menu's), any other id not listed is a small
// grey texture "kv_tex_<id>". Writes OUT_FOLDER/texture_pack_<resource>.bin.
#include "app/screen/CScreenManager.h"
#include "data/LittleEndian.h"
#include "tools/lib/BattleIconArt.h"
#include "tools/lib/ReadWholeFile.h"
#include "tools/lib/StillArt.h"
#include "tools/lib/TerrainChipArt.h"
#include "tools/lib/TexturePackWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SRange {
    uint32_t resource, first, last;
};
constexpr SRange kRanges[] = {{140, 0, 132},   {141, 133, 165}, {142, 166, 401}, {143, 402, 469},
                              {144, 470, 474}, {145, 475, 490}, {146, 491, 493}};

uint8_t Channel(uint32_t argb, int shift) { return static_cast<uint8_t>((argb >> shift) & 0xFF); }

void Put(std::vector<uint8_t>& bgra, size_t i, uint32_t argb) { StoreLe32(&bgra[i * 4], argb); }

uint32_t Mix(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double v = Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * t;
        out |= static_cast<uint32_t>(std::lround(v)) << shift;
    }
    return out;
}

kvtools::PackTexture Gradient(const std::string& name, int16_t w, int16_t h, uint32_t top, uint32_t bottom) {
    std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Put(bgra, static_cast<size_t>(y) * w + x, Mix(top, bottom, h > 1 ? double(y) / (h - 1) : 0.0));
    return kvtools::MakeTexelTexture(name, w, h, std::move(bgra));
}

kvtools::PackTexture Button(const std::string& name, int16_t w, int16_t h, uint32_t face) {
    kvtools::PackTexture t = Gradient(name, w, h, Mix(face, 0xFFFFFFFF, 0.35), Mix(face, 0xFF000000, 0.25));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                Put(t.data, static_cast<size_t>(y) * w + x, Mix(face, 0xFF000000, 0.6));
    return t;
}

kvtools::PackTexture Still(const std::string& name, int16_t w, int16_t h, uint32_t seed) {
    const uint32_t skyTop = 0xFF000000 | ((seed * 0x2F1B37u) & 0x3F3F7F);
    const uint32_t skyLow = Mix(skyTop, 0xFFE0C090, 0.7);
    const uint32_t hill = 0xFF000000 | ((seed * 0x1D3B11u + 0x204010u) & 0x3F7F3F);
    std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
    const double sunX = w * (0.2 + 0.6 * ((seed * 37) % 100) / 100.0), sunY = h * 0.3, sunR = h * 0.08;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double ridge = h * (0.62 + 0.08 * std::sin(x * 0.03 + seed) + 0.04 * std::sin(x * 0.11 + 2 * seed));
            uint32_t c = Mix(skyTop, skyLow, double(y) / h);
            if (std::hypot(x - sunX, y - sunY) < sunR)
                c = 0xFFF8E8A0;
            if (y > ridge)
                c = Mix(hill, 0xFF000000, (y - ridge) / h);
            Put(bgra, static_cast<size_t>(y) * w + x, c);
        }
    }
    return kvtools::MakeTexelTexture(name, w, h, std::move(bgra));
}

// A gallop strip: eight cells side by side, each a horse facing left on a clear ground, its legs reaching
// further out or closer in from cell to cell, with the rider a shade lighter.
kvtools::PackTexture RiderStrip(const std::string& name, int16_t w, int16_t h, uint32_t body) {
    std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
    const int cell = w / 8 > 0 ? w / 8 : 1;
    const uint32_t rider = Mix(body, 0xFFFFFFFF, 0.4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int frame = x / cell;
            const double cx = (x % cell) / double(cell), cy = y / double(h);
            const double reach = 0.08 + 0.1 * std::fabs(std::sin(frame * 3.14159265 / 4.0));
            uint32_t c = 0x00000000;
            if (std::hypot((cx - 0.5) / 0.3, (cy - 0.55) / 0.14) < 1.0)  // the body
                c = body;
            if (std::hypot((cx - 0.18) / 0.1, (cy - 0.38) / 0.1) < 1.0)  // the head
                c = body;
            if (cy > 0.6 && cy < 0.95 && (std::fabs(cx - (0.5 - reach - 0.1)) < 0.04 ||
                                          std::fabs(cx - (0.5 + reach + 0.1)) < 0.04))  // the legs
                c = body;
            if (std::hypot((cx - 0.52) / 0.09, (cy - 0.3) / 0.14) < 1.0)  // the rider
                c = rider;
            Put(bgra, static_cast<size_t>(y) * w + x, c);
        }
    }
    return kvtools::MakeTexelTexture(name, w, h, std::move(bgra));
}

// The main map's cloud sheet: 2 columns by 4 rows of cells, each a few overlapping round puffs whose
// opacity falls off smoothly towards their edges, so that a drifting cloud has no visible outline.
kvtools::PackTexture CloudSheet(const std::string& name, int16_t w, int16_t h, uint32_t colour) {
    std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
    const int cellW = std::max(w / 2, 1), cellH = std::max(h / 4, 1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int cell = (y / cellH) * 2 + x / cellW;
            const double cx = (x % cellW) / double(cellW), cy = (y % cellH) / double(cellH);
            double density = 0.0;
            for (int puff = 0; puff < 4; ++puff) {
                const double px = 0.25 + 0.17 * puff + 0.04 * std::sin(cell * 1.7 + puff);
                const double py = 0.55 - 0.12 * std::sin(puff * 1.3 + cell);
                const double r = 0.16 + 0.05 * std::cos(cell + puff * 2.1);
                const double d = std::hypot((cx - px) / r, (cy - py) / (r * 1.9));
                density = std::max(density, std::exp(-d * d * 1.5));
            }
            const double edge = std::min({cx, 1.0 - cx, cy, 1.0 - cy}) * 8.0;  // clear at the cell's border
            density *= std::min(edge, 1.0);
            const auto alpha = static_cast<uint32_t>(std::lround(Channel(colour, 24) * density));
            Put(bgra, static_cast<size_t>(y) * w + x, (alpha << 24) | (colour & 0x00FFFFFF));
        }
    }
    return kvtools::MakeTexelTexture(name, w, h, std::move(bgra));
}

// A drawn picture as a texture; false (an empty name) when the art came out another size than the line's.
kvtools::PackTexture Drawn(const std::string& name, const kvtools::CCanvas& canvas, int16_t w, int16_t h) {
    if (canvas.Width() != w || canvas.Height() != h)
        return kvtools::PackTexture{};
    return kvtools::MakeTexelTexture(name, w, h, canvas.Bgra());
}

bool ParseTexture(const std::string& line, uint32_t* id, kvtools::PackTexture* out, std::string* error) {
    std::istringstream in(line);
    std::string name, size, art;
    int w = 0, h = 0;
    if (!(in >> *id >> name >> size >> art) || std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 ||
        h <= 0 || w > 2048 || h > 2048) {
        *error = "expected <id> <name> <width>x<height> <art>";
        return false;
    }
    std::vector<uint32_t> values;
    for (std::string v; in >> v;)
        values.push_back(static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 16)));
    const auto need = [&](size_t n) {
        if (values.size() == n)
            return true;
        *error = art + " takes " + std::to_string(n) + " value(s)";
        return false;
    };
    const auto sw = static_cast<int16_t>(w), sh = static_cast<int16_t>(h);
    if (art == "flat" && need(1))
        *out = kvtools::MakeFlatTexture(name, sw, sh, values[0]);
    else if (art == "gradient" && need(2))
        *out = Gradient(name, sw, sh, values[0], values[1]);
    else if (art == "button" && need(1))
        *out = Button(name, sw, sh, values[0]);
    else if (art == "still" && need(1))
        *out = Still(name, sw, sh, values[0]);
    else if (art == "rider" && need(1))
        *out = RiderStrip(name, sw, sh, values[0]);
    else if (art == "clouds" && need(1))
        *out = CloudSheet(name, sw, sh, values[0]);
    else if (art == "chip" && need(1))
        *out = Drawn(name, kvtools::DrawTerrainChip(static_cast<int>(values[0]), sw), sw, sh);
    else if (art == "weather" && need(1))
        *out = Drawn(name, kvtools::DrawWeatherIcon(static_cast<int>(values[0]), sw), sw, sh);
    else if (art == "wind" && need(1))
        *out = Drawn(name, kvtools::DrawWindIcon(static_cast<int>(values[0]), sw), sw, sh);
    else if (art == "digits" && need(0))
        *out = Drawn(name, kvtools::DrawDigitStrip(sw / 10, sh), sw, sh);
    else if (art == "markers" && need(0))
        *out = Drawn(name, kvtools::DrawUnitMarkerSheet(sw / 3), sw, sh);
    else if (art == "plate" && need(0))
        *out = Drawn(name, kvtools::DrawNumberPlate(sw, sh), sw, sh);
    else if (art == "radio" && need(0))
        *out = Drawn(name, kvtools::DrawRadioMark(sw), sw, sh);
    else if (art == "fire" && need(1))
        *out = Drawn(name, kvtools::DrawFireSheet(sw / 8, sh / 8, static_cast<int>(values[0])), sw, sh);
    else if (art == "scene" && need(1))
        *out = Drawn(name, kvtools::DrawEventStill(static_cast<int>(values[0]), sw, sh), sw, sh);
    else if (art == "ending" && need(0))
        *out = Drawn(name, kvtools::DrawEndingScroll(sw, sh), sw, sh);
    else if ((art == "birds" || art == "glow") && need(2) && values[0] > 0 && values[1] > 0)
        *out = Drawn(name,
                     kvtools::DrawEndingSheet(sw / static_cast<int32_t>(values[0]), static_cast<int32_t>(values[0]),
                                              static_cast<int32_t>(values[1]), art == "birds"),
                     sw, sh);
    else {
        if (error->empty())
            *error = "unknown art " + art;
        return false;
    }
    if (out->name.empty()) {
        *error = art + " needs a size its art divides evenly";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_texture_packs LIST OUT_FOLDER\n");
        return 2;
    }
    std::vector<uint8_t> list;
    if (!kvtools::ReadWholeFile(argv[1], list)) {
        std::fprintf(stderr, "make_texture_packs: cannot read %s\n", argv[1]);
        return 1;
    }
    std::map<uint32_t, kvtools::PackTexture> textures;
    std::istringstream lines(std::string(list.begin(), list.end()));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        uint32_t id = 0;
        kvtools::PackTexture texture;
        std::string error;
        if (!ParseTexture(line, &id, &texture, &error) || id > kRanges[6].last || textures.count(id) != 0) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], number, error.empty() ? "bad or repeated id" : error.c_str());
            return 1;
        }
        textures[id] = std::move(texture);
    }
    // The skin rows name their textures unless the list did.
    static const char* const kStates[] = {"", "#hover", "#pressed", "#disabled"};
    for (int32_t row = 0; row < CScreenManager::kButtonSkinCount; ++row) {
        const CScreenManager::SButtonSkin* skin = CScreenManager::GetButtonSkin(row);
        for (int i = 0; i < 4; ++i) {
            const uint32_t id = skin->textures[i];
            if (id <= kRanges[6].last && textures.count(id) == 0)
                textures[id] = Button(std::string(skin->name) + kStates[i], skin->copySize ? 320 : 64,
                                      skin->copySize ? 52 : 32, 0xFF40586C + 0x101010u * i);
        }
    }
    std::set<std::string> names;
    for (const SRange& range : kRanges) {
        std::vector<kvtools::PackTexture> pack;
        for (uint32_t id = range.first; id <= range.last; ++id) {
            auto found = textures.find(id);
            pack.push_back(found != textures.end() ? found->second
                                                   : kvtools::MakeFlatTexture("kv_tex_" + std::to_string(id), 4, 4,
                                                                              0xFF808080));
            std::string lower = pack.back().name;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (!names.insert(lower).second) {
                std::fprintf(stderr, "make_texture_packs: the name %s is given twice\n", pack.back().name.c_str());
                return 1;
            }
        }
        const std::string path = std::string(argv[2]) + "/texture_pack_" + std::to_string(range.resource) + ".bin";
        const std::vector<uint8_t> bytes = kvtools::WriteTexturePack(pack);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "make_texture_packs: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
