#pragma once
// A readable description of a layout: what the layout compiler turns into layout files of any version and
// what the dumper prints back from a loaded layout.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Angles as the description text gives them: four decimals.
inline float RoundDegrees(float degrees) { return static_cast<float>(std::round(double(degrees) * 1e4) / 1e4); }

struct MaterialDesc {
    uint32_t blend = 0x00554400;
    uint8_t alpha = 255;
    uint8_t alphaFunction = 7;
    uint8_t alphaReference = 0;
    bool operator==(const MaterialDesc&) const = default;
};

struct LayerDesc {
    std::string texture = "none";  // slot name, "#N" for a raw slot index, "none"
    uint8_t mode0 = 4;
    uint8_t mode1 = 0;
    std::array<float, 8> uv = {0, 0, 1, 0, 0, 1, 1, 1};  // corners 0-3, (u, v) each
    std::vector<std::string> patterns;                   // slot names or "#N"
    bool operator==(const LayerDesc&) const = default;
};

struct PartDesc {
    MaterialDesc material;
    std::array<float, 2> params = {1.0f, 1.0f};
    std::vector<LayerDesc> layers;
    bool operator==(const PartDesc&) const = default;
};

enum class PaneKind : uint8_t { Null = 0, Picture = 1, Text = 2, Window = 3 };

struct PaneDesc {
    PaneKind kind = PaneKind::Null;
    std::string name;            // empty: unnamed
    int32_t parent = -1;         // index in the pane list
    int32_t id = -1;             // -1: the pane's index
    int32_t children = -1;       // child capacity; -1: the number of children
    int16_t width = 0;
    int16_t height = 0;
    std::array<float, 3> pos = {0, 0, 0};
    std::array<float, 3> rot = {0, 0, 0};  // degrees about X, Y, Z
    std::array<float, 2> scale = {1, 1};
    uint8_t origin = 0x11;
    uint8_t anchor = 0x11;
    bool visible = true;
    MaterialDesc material;
    bool inherit = false;  // children inherit alpha
    bool opaque = false;
    // picture and window
    std::array<uint32_t, 4> colors = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    // picture and text box
    uint32_t pairA = 0x00000000;
    uint32_t pairB = 0x01010101;
    // picture
    std::array<float, 2> params = {1.0f, 1.0f};
    std::vector<LayerDesc> layers;
    // text box
    bool hasText = false;
    std::u16string text;
    std::array<uint32_t, 4> textColors = {0x01010101, 0x01010101, 0x01010101, 0x01010101};
    std::array<float, 2> glyph = {1.0f, 1.0f};
    std::array<int16_t, 2> spacing = {0, 0};  // letter, line
    uint8_t align = 0x11;
    uint8_t style = 0;
    uint8_t palette = 0;
    uint8_t block = 0x01;
    uint8_t shadow = 0;
    int8_t fit = 0;
    // window
    std::array<float, 4> frame = {16, 16, 16, 16};  // top, bottom, left, right
    int8_t bar = 0;
    std::array<PartDesc, 9> parts;
};

struct KeyDesc {
    double time = 0;
    double outTime = 0, outValue = 0;
    double inTime = 0, inValue = 0;
    double leave = 0, arrive = 0;
    uint8_t interpolation = 2;
    bool operator==(const KeyDesc&) const = default;
};

struct CurveDesc {
    std::string pane;  // pane name or "#N"
    int8_t attribute = 0;
    uint8_t bindSet = 0;
    double noKey = 0;
    double minimum = -1e300;
    double maximum = 1e300;
    std::vector<KeyDesc> keys;
};

struct GroupDesc {
    std::string name;
    std::vector<std::string> members;  // pane names or "#N"
};

struct SectionDesc {
    std::string name;
    uint16_t start = 0;
    uint16_t end = 0;
    uint8_t flags = 0x7F;
    int8_t count = 1;
    std::vector<std::string> groups;  // group names or "#N"
};

struct TextureDesc {
    std::string name;  // file name; the layout keeps it without its extension
    uint8_t info = 0;
};

struct LayoutDesc {
    uint32_t version = 31;
    bool depthSort = false;
    bool flag9 = false;  // every pane takes the full world update path
    std::array<uint32_t, 2> settings = {0, 0};
    std::array<uint32_t, 4> spare = {0, 0, 0, 0};  // extra capacity: textures, panes, groups, sections
    std::vector<TextureDesc> textures;
    std::vector<PaneDesc> panes;  // in list (draw) order
    std::vector<CurveDesc> curves;
    std::vector<GroupDesc> groups;
    std::vector<SectionDesc> sections;
};

// Reads a description; false with a message naming the line on a mistake.
bool ParseLayoutDescription(const std::string& text, LayoutDesc* out, std::string* error);
// Prints a description in its one canonical form.
std::string FormatLayoutDescription(const LayoutDesc& layout);
// What a layout of `version` keeps of a description, in the form the dumper prints it: extensions cut from
// texture names, fields the version cannot store reset, rotations as the reader computes them, references
// in canonical form, curves in binding order. False when the description cannot be compiled.
bool NormaliseLayoutDescription(LayoutDesc* layout, uint32_t version, std::string* error);

// Index of the pane a reference names: the first pane with that name, or "#N". -1 when none.
int32_t ResolvePane(const LayoutDesc& layout, const std::string& reference);
// Group index a reference names (a group name or "#N"); -1 when none.
int32_t ResolveGroup(const LayoutDesc& layout, const std::string& reference);
// The reference the dumper prints for pane i: its name when no other pane has it, else "#i".
std::string PaneReference(const LayoutDesc& layout, int32_t index);

// UTF-8 and UTF-16 conversions of texts.
bool Utf8ToUtf16(const std::string& in, std::u16string* out);
std::string Utf16ToUtf8(const std::u16string& in);

}  // namespace tools
