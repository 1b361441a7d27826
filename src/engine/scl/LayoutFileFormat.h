#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace plume::scl {

// Byte layout of layout files ("LCSP", versions 24-31). Every number is little-endian.
static_assert(std::endian::native == std::endian::little, "layout files are read in place as little-endian");

namespace lcsp {

inline constexpr uint32_t kIdentifierBytes = 8;
inline constexpr uint32_t kNormalisedHeaderBytes = 76;
inline constexpr uint32_t kMaxHeaderBytes = 92;  // the longest header of a version
inline constexpr uint32_t kChunkHeaderBytes = 28;
inline constexpr uint32_t kChunkCount = 6;
inline constexpr uint32_t kBlockHeaderBytes = 12;
inline constexpr uint32_t kFirstVersion = 24;
inline constexpr uint32_t kLastVersion = 31;

// Header bytes that follow the identifier in each version.
constexpr uint32_t HeaderBytes(uint32_t version) { return version <= 27 ? 48 : version <= 30 ? 92 : 68; }

// The four version digits as stored: least significant digit first ("4200" is 24).
constexpr void VersionDigits(uint32_t version, char out[4]) {
    out[0] = static_cast<char>('0' + version % 10);
    out[1] = static_cast<char>('0' + version / 10);
    out[2] = '0';
    out[3] = '0';
}

enum E_CHUNK_TYPE : uint32_t {
    CHUNK_TEXTURES = 0,
    CHUNK_PANES = 1,
    CHUNK_CURVES = 2,
    CHUNK_GROUPS = 3,
    CHUNK_SECTIONS = 4,
    CHUNK_SETTINGS = 5,
};

enum E_BLOCK_KIND : uint32_t {
    BLOCK_TEXTURE_NAMES = 0,
    BLOCK_PANE_NAMES = 1,
    BLOCK_SLOT_LISTS = 2,
    BLOCK_KEYS = 3,
    BLOCK_LAYER_LISTS = 4,
    BLOCK_UV_SETS = 5,
    BLOCK_TEXTS = 6,
    BLOCK_GROUP_NAMES = 7,
    BLOCK_MEMBER_LISTS = 8,
    BLOCK_SECTION_NAMES = 9,
    BLOCK_GROUP_LISTS = 10,
    BLOCK_KIND_COUNT = 11,
};

// Entry sizes.
inline constexpr uint32_t kTextureEntryBytes = 8;
inline constexpr uint32_t kPaneCommonBytes = 56;
inline constexpr uint32_t kNullPaneBytes = 68;
inline constexpr uint32_t kPicturePaneBytes = 104;
inline constexpr uint32_t kOldPicturePaneBytes = 96;  // before version 27
inline constexpr uint32_t kTextBoxPaneBytes = 112;
inline constexpr uint32_t kWindowPaneBytes = 428;
inline constexpr uint32_t kCurveEntryBytes = 32;
inline constexpr uint32_t kKeyBytes = 64;
inline constexpr uint32_t kLayerRecordBytes = 8;
inline constexpr uint32_t kUvSetBytes = 32;
inline constexpr uint32_t kGroupEntryBytes = 4;
inline constexpr uint32_t kSectionEntryBytes = 20;
inline constexpr uint32_t kSettingsEntryBytes = 14;

// Caps of list items.
inline constexpr uint32_t kMaxSlotList = 256;
inline constexpr uint32_t kMaxLayers = 3;
inline constexpr uint32_t kMaxMembers = 1024;
inline constexpr uint32_t kMaxSectionGroups = 64;
inline constexpr uint32_t kMaxNameBytes = 255;
// Deepest pane tree a file may hold (a root pane has depth 1). Layouts nest a few levels; the limit keeps
// the recursive per-frame steps far from the end of the stack.
inline constexpr uint32_t kMaxPaneDepth = 256;

constexpr uint32_t PaneEntryBytes(int kind, uint32_t version) {
    switch (kind) {
    case 0: return kNullPaneBytes;
    case 1: return version >= 27 ? kPicturePaneBytes : kOldPicturePaneBytes;
    case 2: return kTextBoxPaneBytes;
    case 3: return kWindowPaneBytes;
    default: return 0;
    }
}

// Section flag bits taken from entry bytes 8-13, in byte order.
inline constexpr uint32_t kSectionFlagBits[6] = {0, 6, 3, 2, 5, 4};

// Little-endian access to bytes known to be in range.
template <class T>
T Load(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}
template <class T>
void Store(uint8_t* p, T value) {
    std::memcpy(p, &value, sizeof(T));
}

}  // namespace lcsp
}  // namespace plume::scl
