/*
 * Turns a layout description into the bytes of a chunked binary layout file. WriteLayoutFile first
 * has the description validated, then collects textures, panes, curves, groups, sections and
 * settings in one ChunkWriter each, and finally emits the identifier, the version's header and the
 * serialised chunks. Entries have a fixed size per type; variable-length data such as names,
 * layers, keys and index lists goes into item blocks that entries refer to by index, with -1 for
 * none. References by name become list positions through the same resolvers in validation and in
 * writing, so the writing pass relies on validation having rejected the ones that don't resolve.
 * The target version shifts some offsets and zeroes fields that older versions do not carry.
 */
#include "LcspWriter.h"

#include "engine/scl/LayoutFileFormat.h"

#include <cmath>
#include <cstring>
#include <set>

namespace tools {

namespace lcsp = plume::scl::lcsp;

// Cuts at the last dot only, so "a.b.tga" gives "a.b" and a name without a dot is kept whole. A
// name like ".tga" gives an empty string, which validation rejects.
std::string TextureSlotName(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

namespace {

// Accepts "#" followed by a number below limit, and returns -1 for anything else. With limit 10,
// "#7" gives 7, while "#", "#7a", "#-1" and "#10" all give -1. A number too large for long is
// clamped by strtol and then fails the limit test.
int32_t ParseIndexReference(const std::string& reference, int32_t limit) {
    if (reference.size() < 2 || reference[0] != '#')
        return -1;
    char* end = nullptr;
    const long index = std::strtol(reference.c_str() + 1, &end, 10);
    return *end == '\0' && index >= 0 && index < limit ? int32_t(index) : -1;
}

}  // namespace

// Returns a value for a 16-bit slot field, or -1 when nothing matches. "none" gives 0xFFFF, which
// is not negative and therefore counts as resolved.
int32_t ResolveTexture(const LayoutDesc& layout, const std::string& reference) {
    if (reference == "none")
        return 0xFFFF;
    // The limit here is the range of the 16-bit field, not the number of textures, so "#500"
    // resolves even in a layout with three textures. Because this branch returns at once, a
    // texture whose name starts with "#" cannot be reached by name.
    if (!reference.empty() && reference[0] == '#')
        return ParseIndexReference(reference, 0x10000);
    // Both "logo" and "logo.tga" find the texture "logo.tga". The first match wins.
    for (size_t i = 0; i < layout.textures.size(); ++i)
        if (TextureSlotName(layout.textures[i].name) == reference || layout.textures[i].name == reference)
            return int32_t(i);
    return -1;
}

// Unlike texture references, "#n" must point at an existing group: "#3" needs at least four. An
// empty reference finds nothing, not even an unnamed group, and among groups with the same name
// the first wins.
int32_t ResolveGroup(const LayoutDesc& layout, const std::string& reference) {
    if (!reference.empty() && reference[0] == '#')
        return ParseIndexReference(reference, int32_t(layout.groups.size()));
    for (size_t i = 0; i < layout.groups.size(); ++i)
        if (!reference.empty() && layout.groups[i].name == reference)
            return int32_t(i);
    return -1;
}

// Converts angles in degrees to a quaternion in the order x, y, z, w. For {0, 0, 90} the matrix
// rows are {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}; the trace is 1, s is about 2.828, and the result is
// about {0, 0, 0.707, 0.707}. The work is done in double and narrowed to float only at the end.
void RotationQuaternion(const std::array<float, 3>& degrees, float (&out)[4]) {
    // Row-vector rotation Rx x Ry x Rz, then its quaternion.
    const double rad = 3.14159265358979323846 / 180.0;
    const double cx = std::cos(degrees[0] * rad), sx = std::sin(degrees[0] * rad);
    const double cy = std::cos(degrees[1] * rad), sy = std::sin(degrees[1] * rad);
    const double cz = std::cos(degrees[2] * rad), sz = std::sin(degrees[2] * rad);
    double m[3][3] = {
        {cy * cz, cy * sz, -sy},
        {sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy},
        {cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy},
    };
    double x, y, z, w;
    // For a rotation matrix the trace is 4w² - 1, so a positive trace keeps w, and with it the
    // divisor s = 4w, well away from zero. Otherwise the largest diagonal element picks the
    // largest of x, y and z as the divisor. A half turn about x has trace -1 and m[0][0] = 1, so s
    // = 4 and x = 1; dividing by w there would be a division by zero.
    const double trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0) {
        const double s = 2.0 * std::sqrt(trace + 1.0);
        w = 0.25 * s;
        x = (m[1][2] - m[2][1]) / s;
        y = (m[2][0] - m[0][2]) / s;
        z = (m[0][1] - m[1][0]) / s;
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const double s = 2.0 * std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]);
        x = 0.25 * s;
        y = (m[0][1] + m[1][0]) / s;
        z = (m[0][2] + m[2][0]) / s;
        w = (m[1][2] - m[2][1]) / s;
    } else if (m[1][1] > m[2][2]) {
        const double s = 2.0 * std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]);
        x = (m[0][1] + m[1][0]) / s;
        y = 0.25 * s;
        z = (m[1][2] + m[2][1]) / s;
        w = (m[2][0] - m[0][2]) / s;
    } else {
        const double s = 2.0 * std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]);
        x = (m[0][2] + m[2][0]) / s;
        y = (m[1][2] + m[2][1]) / s;
        z = 0.25 * s;
        w = (m[0][1] - m[1][0]) / s;
    }
    out[0] = float(x);
    out[1] = float(y);
    out[2] = float(z);
    out[3] = float(w);
}

// Stops at the first problem, leaves its message in *error and returns false. On success *error is
// not touched.
bool ValidateLayoutDescription(const LayoutDesc& layout, std::string* error) {
    auto fail = [&](const std::string& message) {
        *error = message;
        return false;
    };
    std::set<std::string> names;
    for (const TextureDesc& texture : layout.textures) {
        // Uniqueness is tested on the slot name, not the file name: "a.tga" and "a.png" clash,
        // because the reference "a" could mean either.
        const std::string name = TextureSlotName(texture.name);
        if (name.empty() || name.size() > lcsp::kMaxNameBytes)
            return fail("texture " + texture.name + ": a slot name is 1-255 bytes");
        if (!names.insert(name).second)
            return fail("texture " + texture.name + ": slot name " + name + " is used twice");
    }
    const size_t paneCount = layout.panes.size();
    // The header stores each list size plus its spare count in 16 bits, so the sum has to fit, not
    // just the list. 65530 panes with 10 spare make 65540 and are refused.
    if (paneCount + layout.spare[1] > 0xFFFF || layout.textures.size() + layout.spare[0] > 0xFFFF ||
        layout.groups.size() + layout.spare[2] > 0xFFFF || layout.sections.size() + layout.spare[3] > 0xFFFF)
        return fail("more than 65535 textures, panes, groups or sections");
    // Used for a pane's own layers and for those of its parts; where names the owner in the
    // message. When it returns false, fail has already filled *error, so callers only pass the
    // false on.
    auto checkLayers = [&](const std::vector<LayerDesc>& layers, const std::string& where) {
        if (layers.size() > lcsp::kMaxLayers)
            return fail(where + ": more than 3 layers");
        for (const LayerDesc& layer : layers) {
            if (ResolveTexture(layout, layer.texture) < 0)
                return fail(where + ": unknown texture " + layer.texture);
            if (layer.patterns.size() > lcsp::kMaxSlotList)
                return fail(where + ": more than 256 patterns");
            for (const std::string& pattern : layer.patterns)
                if (ResolveTexture(layout, pattern) < 0)
                    return fail(where + ": unknown texture " + pattern);
        }
        return true;
    };
    for (size_t i = 0; i < paneCount; ++i) {
        const PaneDesc& pane = layout.panes[i];
        const std::string where = "pane " + (pane.name.empty() ? "#" + std::to_string(i) : pane.name);
        if (pane.name.size() > lcsp::kMaxNameBytes)
            return fail(where + ": name longer than 255 bytes");
        // A negative parent marks a root pane and passes this test.
        if (pane.parent >= int32_t(paneCount) || pane.parent == int32_t(i))
            return fail(where + ": its parent is not another pane of the layout");
        // Walk up at most paneCount steps: more means a cycle.
        int32_t at = pane.parent;
        // The pane itself counts as one level: a root pane ends with depth 1, its direct child
        // with 2.
        size_t depth = 1;
        for (; at >= 0; ++depth, at = layout.panes[at].parent)
            if (depth > paneCount)
                return fail(where + ": its parents form a cycle");
        if (depth > lcsp::kMaxPaneDepth)
            return fail(where + ": nested deeper than 256 panes");
        if (pane.kind == PaneKind::Text && (pane.width <= 0 || pane.height <= 0))
            return fail(where + ": a text box needs a size (its render targets have it)");
        if (!checkLayers(pane.layers, where))
            return false;
        // The nine parts are checked for panes of every kind, although only windows write them, so
        // a bad texture reference in an unused part still fails the layout.
        for (size_t k = 0; k < 9; ++k)
            if (!checkLayers(pane.parts[k].layers, where + " part " + std::to_string(k + 1)))
                return false;
    }
    for (const CurveDesc& curve : layout.curves)
        if (ResolvePane(layout, curve.pane) < 0)
            return fail("curve for unknown pane " + curve.pane);
    for (const GroupDesc& group : layout.groups) {
        if (group.members.size() > lcsp::kMaxMembers)
            return fail("group " + group.name + ": more than 1024 members");
        for (const std::string& member : group.members)
            if (ResolvePane(layout, member) < 0)
                return fail("group " + group.name + ": unknown pane " + member);
    }
    for (const SectionDesc& section : layout.sections) {
        if (section.groups.size() > lcsp::kMaxSectionGroups)
            return fail("section " + section.name + ": more than 64 groups");
        for (const std::string& group : section.groups)
            if (ResolveGroup(layout, group) < 0)
                return fail("section " + section.name + ": unknown group " + group);
    }
    return true;
}

namespace {

// One chunk being written: fixed-size entries and data blocks of items.
class ChunkWriter {
public:
    // Entries and items are kept apart until Serialise, which allows items to be added while an
    // entry is still being filled in.
    explicit ChunkWriter(uint32_t type) : m_type(type) {}

    // Returns a pointer to a zero-filled entry, so bytes a caller does not store are written as
    // zero. The pointer is valid only until the next AddEntry, which may move the buffer; AddItem
    // and AddName do not disturb it. Finish one entry before adding another.
    uint8_t* AddEntry(uint32_t bytes) {
        const size_t at = m_entries.size();
        m_entries.resize(at + bytes, 0);
        ++m_entryCount;
        return m_entries.data() + at;
    }
    // Appends an item to the block of a kind; its index, or -1 past the s16 range.
    int16_t AddItem(uint32_t kind, const void* bytes, size_t length) {
        auto& items = m_items[kind];
        // Item indices are stored as signed 16-bit values. A refused item returns -1, which in an
        // entry looks just like "no item", so Overflowed must be consulted before the chunk is
        // used.
        if (items.size() >= 0x7FFF)
            return -1;
        const auto* p = static_cast<const uint8_t*>(bytes);
        items.emplace_back(p, p + length);
        return static_cast<int16_t>(items.size() - 1);
    }
    int16_t AddName(uint32_t kind, const std::string& name) {
        return name.empty() ? int16_t(-1) : AddItem(kind, name.data(), name.size());
    }
    // Reports a block as soon as it is full, even if no item has been refused yet, because a full
    // block cannot be told from one that turned items away. The usable maximum is therefore 32766
    // items per kind.
    bool Overflowed() const {
        for (const auto& items : m_items)
            if (items.size() >= 0x7FFF)
                return true;
        return false;
    }

    // Appends the chunk to out: chunk header, entries, then one block per kind that has items. A
    // block is its header, a table of 32-bit item offsets and the item data.
    void Serialise(std::vector<uint8_t>* out) const {
        std::vector<uint8_t> blocks;
        uint16_t blockCount = 0;
        for (uint32_t kind = 0; kind < lcsp::BLOCK_KIND_COUNT; ++kind) {
            const auto& items = m_items[kind];
            // Kinds without items leave no block and are not counted, so a block is identified by
            // the kind in its header, not by its position.
            if (items.empty())
                continue;
            ++blockCount;
            std::vector<uint8_t> block(lcsp::kBlockHeaderBytes + 4 * items.size(), 0);
            std::vector<uint8_t> data;
            for (size_t i = 0; i < items.size(); ++i) {
                // Offsets count from the start of the item data, after the table. An item is a
                // 32-bit length followed by its bytes, padded to a multiple of four. Items of 5
                // and 3 bytes get offsets 0 and 12 and take 12 and 8 bytes; the stored lengths
                // remain 5 and 3, without padding.
                lcsp::Store<uint32_t>(block.data() + lcsp::kBlockHeaderBytes + 4 * i, uint32_t(data.size()));
                const size_t at = data.size();
                data.resize(at + 4 + ((items[i].size() + 3) & ~size_t{3}), 0);
                lcsp::Store<uint32_t>(data.data() + at, uint32_t(items[i].size()));
                // An empty vector may return a null data pointer, which memcpy must not be given
                // even for zero bytes. The same holds for the two copies at the end.
                if (!items[i].empty())
                    std::memcpy(data.data() + at + 4, items[i].data(), items[i].size());
            }
            block.insert(block.end(), data.begin(), data.end());
            lcsp::Store<uint32_t>(block.data(), kind);
            lcsp::Store<uint32_t>(block.data() + 4, uint32_t(items.size()));
            lcsp::Store<uint32_t>(block.data() + 8, uint32_t(block.size()));
            blocks.insert(blocks.end(), block.begin(), block.end());
        }
        // Rounded up to a multiple of four so that the blocks start aligned within the chunk: 18
        // bytes of entries occupy 20.
        const size_t entryBytes = (m_entries.size() + 3) & ~size_t{3};
        const size_t total = lcsp::kChunkHeaderBytes + entryBytes + blocks.size();
        const size_t at = out->size();
        out->resize(at + total, 0);
        // Taken after the resize, which may move the buffer.
        uint8_t* chunk = out->data() + at;
        lcsp::Store<uint32_t>(chunk, m_type);
        // The size includes the chunk header. The two offsets stored below count from the start of
        // the chunk, and header bytes that are not stored here stay zero.
        lcsp::Store<uint32_t>(chunk + 4, uint32_t(total));
        lcsp::Store<uint16_t>(chunk + 16, blockCount);
        lcsp::Store<uint16_t>(chunk + 18, m_entryCount);
        lcsp::Store<uint32_t>(chunk + 20, lcsp::kChunkHeaderBytes);
        lcsp::Store<uint32_t>(chunk + 24, uint32_t(lcsp::kChunkHeaderBytes + entryBytes));
        if (!m_entries.empty())
            std::memcpy(chunk + lcsp::kChunkHeaderBytes, m_entries.data(), m_entries.size());
        if (!blocks.empty())
            std::memcpy(chunk + lcsp::kChunkHeaderBytes + entryBytes, blocks.data(), blocks.size());
    }

private:
    uint32_t m_type;
    std::vector<uint8_t> m_entries;
    uint16_t m_entryCount = 0;
    std::vector<std::vector<uint8_t>> m_items[lcsp::BLOCK_KIND_COUNT];
};

template <class T>
void PutField(uint8_t* p, T value) {
    lcsp::Store<T>(p, value);
}

// Alpha byte as the float whose truncated value x 255 gives it back.
float AlphaFloat(uint8_t alpha) { return alpha == 255 ? 1.0f : (alpha + 0.5f) / 255.0f; }

// Fills a 12-byte material record; callers place several of them back to back, so its size is part
// of their offsets.
void PutMaterial(uint8_t* m, const MaterialDesc& material, bool inherit, bool opaque) {
    PutField<uint32_t>(m, material.blend);
    // Alpha 128 is stored as 128.5 / 255, which gives about 128.5 when multiplied back and
    // truncates to 128. The half step keeps float rounding from dropping it to 127.
    PutField<float>(m + 4, AlphaFloat(material.alpha));
    m[8] = material.alphaFunction;
    m[9] = material.alphaReference;
    m[10] = inherit ? 1 : 0;
    m[11] = opaque ? 1 : 0;
}

// Returns the index of one item holding the records of all layers, or -1 for no layers. Each
// layer's pattern list and UV set are added first, because their indices are part of its record.
int16_t AddLayers(ChunkWriter& chunk, const LayoutDesc& layout, const std::vector<LayerDesc>& layers) {
    if (layers.empty())
        return -1;
    std::vector<uint8_t> records(lcsp::kLayerRecordBytes * layers.size(), 0);
    for (size_t i = 0; i < layers.size(); ++i) {
        const LayerDesc& layer = layers[i];
        uint8_t* r = records.data() + lcsp::kLayerRecordBytes * i;
        int16_t slotList = -1;
        if (!layer.patterns.empty()) {
            std::vector<uint16_t> slots;
            for (const std::string& pattern : layer.patterns)
                slots.push_back(static_cast<uint16_t>(ResolveTexture(layout, pattern)));
            // The length is in bytes, two per slot index. A layer without patterns keeps -1 as its
            // list.
            slotList = chunk.AddItem(lcsp::BLOCK_SLOT_LISTS, slots.data(), slots.size() * 2);
        }
        PutField<int16_t>(r, slotList);
        PutField<int16_t>(r + 2, chunk.AddItem(lcsp::BLOCK_UV_SETS, layer.uv.data(), sizeof(float) * 8));
        PutField<uint16_t>(r + 4, static_cast<uint16_t>(ResolveTexture(layout, layer.texture)));
        r[6] = layer.mode0;
        r[7] = layer.mode1;
    }
    return chunk.AddItem(lcsp::BLOCK_LAYER_LISTS, records.data(), records.size());
}

// Writes one pane entry: bytes up to 55 are common to all kinds, and from byte 56 on the layout
// depends on the kind. The pointer e stays valid throughout because only items are added after it.
void WritePane(ChunkWriter& chunk, const LayoutDesc& layout, size_t index, uint32_t version,
               const std::vector<int32_t>& childCounts) {
    const PaneDesc& pane = layout.panes[index];
    const int kind = static_cast<int>(pane.kind);
    uint8_t* e = chunk.AddEntry(lcsp::PaneEntryBytes(kind, version));
    // A negative id means the pane's position in the list serves as its id.
    PutField<uint16_t>(e, static_cast<uint16_t>(pane.id < 0 ? int32_t(index) : pane.id));
    PutField<int16_t>(e + 2, chunk.AddName(lcsp::BLOCK_PANE_NAMES, pane.name));
    PutField<float>(e + 4, pane.pos[0]);
    PutField<float>(e + 8, pane.pos[1]);
    PutField<float>(e + 12, pane.pos[2]);
    float q[4];
    RotationQuaternion(pane.rot, q);
    for (int i = 0; i < 4; ++i)
        PutField<float>(e + 16 + 4 * i, q[i]);
    PutField<float>(e + 32, pane.scale[0]);
    PutField<float>(e + 36, pane.scale[1]);
    PutField<uint16_t>(e + 40, static_cast<uint16_t>(pane.width));
    PutField<uint16_t>(e + 42, static_cast<uint16_t>(pane.height));
    e[44] = pane.origin;
    e[45] = pane.anchor;
    PutField<int16_t>(e + 46, static_cast<int16_t>(pane.parent));
    e[48] = static_cast<uint8_t>(kind);
    e[49] = pane.visible ? 1 : 0;
    // A child count given in the description takes precedence; a negative one is replaced by the
    // number of panes that name this one as parent.
    PutField<uint16_t>(e + 52, static_cast<uint16_t>(pane.children < 0 ? childCounts[index] : pane.children));

    switch (pane.kind) {
    case PaneKind::Null:
        PutMaterial(e + 56, pane.material, pane.inherit, pane.opaque);
        break;
    case PaneKind::Picture: {
        for (int c = 0; c < 4; ++c)
            PutField<uint32_t>(e + 56 + 4 * c, pane.colors[c]);
        PutMaterial(e + 72, pane.material, pane.inherit, pane.opaque);
        const int16_t layers = AddLayers(chunk, layout, pane.layers);
        // From version 27 two floats come before the layer index, which pushes the following
        // fields back by eight bytes: the layer index moves from 84 to 92 and pairA from 88 to 96.
        if (version >= 27) {
            PutField<float>(e + 84, pane.params[0]);
            PutField<float>(e + 88, pane.params[1]);
            PutField<int16_t>(e + 92, layers);
            PutField<uint32_t>(e + 96, pane.pairA);
            PutField<uint32_t>(e + 100, pane.pairB);
        } else {
            PutField<int16_t>(e + 84, layers);
            PutField<uint32_t>(e + 88, pane.pairA);
            PutField<uint32_t>(e + 92, pane.pairB);
        }
        break;
    }
    case PaneKind::Text: {
        PutMaterial(e + 56, pane.material, pane.inherit, pane.opaque);
        PutField<uint32_t>(e + 68, pane.pairA);
        PutField<uint32_t>(e + 72, pane.pairB);
        // The offsets below are relative to byte 76 of the entry, so s + 28 is entry byte 104.
        uint8_t* s = e + 76;
        for (int c = 0; c < 4; ++c)
            PutField<uint32_t>(s + 4 * c, pane.textColors[c]);
        PutField<float>(s + 16, pane.glyph[0]);
        PutField<float>(s + 20, pane.glyph[1]);
        PutField<int16_t>(s + 24, pane.spacing[0]);
        PutField<int16_t>(s + 26, pane.spacing[1]);
        // hasText separates an empty text, stored as an item of length zero, from no text at all,
        // stored as -1.
        PutField<int16_t>(s + 28, pane.hasText ? chunk.AddItem(lcsp::BLOCK_TEXTS, pane.text.data(), pane.text.size() * 2)
                                          : int16_t(-1));
        s[30] = pane.align;
        s[31] = pane.style;
        s[32] = pane.palette;
        s[33] = pane.block;
        s[34] = pane.shadow;
        s[35] = version >= 30 ? static_cast<uint8_t>(pane.fit) : 0;
        break;
    }
    case PaneKind::Window: {
        for (int c = 0; c < 4; ++c)
            PutField<uint32_t>(e + 56 + 4 * c, pane.colors[c]);
        PutMaterial(e + 72, pane.material, pane.inherit, pane.opaque);
        // The parts are split over two tables with a stride of 12: materials from byte 84 to 191,
        // then parameters and layer index from 192. Part k = 2 has its material at 108 and its
        // parameters at 216. The bytes between the second table and the frame at 372 stay zero.
        for (size_t k = 0; k < 9; ++k) {
            const PartDesc& part = pane.parts[k];
            // The reader applies every part's flag bytes to the window: they carry the window's flags.
            PutMaterial(e + 84 + 12 * k, part.material, pane.inherit, pane.opaque);
            PutField<float>(e + 192 + 12 * k, part.params[0]);
            PutField<float>(e + 196 + 12 * k, part.params[1]);
            PutField<int16_t>(e + 200 + 12 * k, AddLayers(chunk, layout, part.layers));
        }
        for (int f = 0; f < 4; ++f)
            PutField<float>(e + 372 + 4 * f, pane.frame[f]);
        e[388] = version >= 29 ? static_cast<uint8_t>(pane.bar) : 0;
        break;
    }
    }
}

}  // namespace

// Replaces the contents of *out on success. On failure it returns false with a message in *error
// and leaves *out as it was, since nothing is stored there before the last check. Without
// validation, a reference that does not resolve is written as 0xFFFF, for textures the same value
// as "none".
bool WriteLayoutFile(const LayoutDesc& layout, uint32_t version, std::vector<uint8_t>* out, std::string* error,
                     bool validate) {
    if (version < lcsp::kFirstVersion || version > lcsp::kLastVersion) {
        *error = "versions 24 to 31 can be written";
        return false;
    }
    if (validate && !ValidateLayoutDescription(layout, error))
        return false;

    ChunkWriter textures(lcsp::CHUNK_TEXTURES);
    for (const TextureDesc& texture : layout.textures) {
        uint8_t* e = textures.AddEntry(lcsp::kTextureEntryBytes);
        PutField<int16_t>(e + 2, textures.AddName(lcsp::BLOCK_TEXTURE_NAMES, texture.name));
        e[4] = texture.info;
    }

    // Counted before the panes are written because a child may come after its parent in the list.
    // The range test matters when validation is switched off.
    std::vector<int32_t> childCounts(layout.panes.size(), 0);
    for (const PaneDesc& pane : layout.panes)
        if (pane.parent >= 0 && size_t(pane.parent) < childCounts.size())
            ++childCounts[pane.parent];
    ChunkWriter panes(lcsp::CHUNK_PANES);
    // List order must be kept: parents, curves and groups refer to panes by their position here.
    for (size_t i = 0; i < layout.panes.size(); ++i)
        WritePane(panes, layout, i, version, childCounts);

    ChunkWriter curves(lcsp::CHUNK_CURVES);
    for (const CurveDesc& curve : layout.curves) {
        uint8_t* e = curves.AddEntry(lcsp::kCurveEntryBytes);
        PutField<double>(e, curve.noKey);
        PutField<double>(e + 8, curve.minimum);
        PutField<double>(e + 16, curve.maximum);
        int16_t keys = -1;
        if (!curve.keys.empty()) {
            std::vector<uint8_t> bytes(lcsp::kKeyBytes * curve.keys.size(), 0);
            for (size_t k = 0; k < curve.keys.size(); ++k) {
                const KeyDesc& key = curve.keys[k];
                uint8_t* r = bytes.data() + lcsp::kKeyBytes * k;
                // Seven doubles fill bytes 0 to 55 of the key, which puts the interpolation byte
                // at 56. The order of this array is the order in the file.
                const double values[7] = {key.time,  key.outTime, key.outValue, key.inTime,
                                          key.inValue, key.leave,  key.arrive};
                std::memcpy(r, values, sizeof(values));
                r[56] = key.interpolation;
            }
            keys = curves.AddItem(lcsp::BLOCK_KEYS, bytes.data(), bytes.size());
        }
        PutField<int16_t>(e + 24, keys);
        PutField<uint16_t>(e + 26, static_cast<uint16_t>(ResolvePane(layout, curve.pane)));
        e[29] = static_cast<uint8_t>(curve.attribute);
        e[30] = version >= 28 ? curve.bindSet : 0;
    }

    ChunkWriter groups(lcsp::CHUNK_GROUPS);
    for (const GroupDesc& group : layout.groups) {
        uint8_t* e = groups.AddEntry(lcsp::kGroupEntryBytes);
        PutField<int16_t>(e, groups.AddName(lcsp::BLOCK_GROUP_NAMES, group.name));
        int16_t members = -1;
        if (!group.members.empty()) {
            std::vector<uint16_t> indices;
            for (const std::string& member : group.members)
                indices.push_back(static_cast<uint16_t>(ResolvePane(layout, member)));
            members = groups.AddItem(lcsp::BLOCK_MEMBER_LISTS, indices.data(), indices.size() * 2);
        }
        PutField<int16_t>(e + 2, members);
    }

    ChunkWriter sections(lcsp::CHUNK_SECTIONS);
    for (const SectionDesc& section : layout.sections) {
        uint8_t* e = sections.AddEntry(lcsp::kSectionEntryBytes);
        PutField<int16_t>(e, sections.AddName(lcsp::BLOCK_SECTION_NAMES, section.name));
        int16_t list = -1;
        if (!section.groups.empty()) {
            std::vector<uint16_t> indices;
            for (const std::string& group : section.groups)
                indices.push_back(static_cast<uint16_t>(ResolveGroup(layout, group)));
            list = sections.AddItem(lcsp::BLOCK_GROUP_LISTS, indices.data(), indices.size() * 2);
        }
        PutField<int16_t>(e + 2, list);
        PutField<uint16_t>(e + 4, section.start);
        PutField<uint16_t>(e + 6, section.end);
        // Spreads six bits of flags over bytes 8 to 13, one byte of 0 or 1 each; the table gives
        // the bit number for each byte.
        for (uint32_t b = 0; b < 6; ++b)
            e[8 + b] = (section.flags >> lcsp::kSectionFlagBits[b]) & 1;
        e[16] = static_cast<uint8_t>(section.count);
    }

    // A single 16-byte entry without items, which is why this chunk is left out of the overflow
    // check below.
    ChunkWriter settings(lcsp::CHUNK_SETTINGS);
    uint8_t* s = settings.AddEntry(16);
    PutField<uint32_t>(s + 4, layout.settings[0]);
    PutField<uint32_t>(s + 8, layout.settings[1]);
    s[12] = layout.flag9 ? 1 : 0;
    s[13] = layout.depthSort ? 1 : 0;

    // Has to come before out is touched: past the limit, entries already hold -1 in place of real
    // item indices, and the chunks must be dropped.
    for (const ChunkWriter* chunk : {&textures, &panes, &curves, &groups, &sections})
        if (chunk->Overflowed()) {
            *error = "more than 32766 items of one kind in a chunk";
            return false;
        }

    char digits[4];
    lcsp::VersionDigits(version, digits);
    const uint8_t identifier[lcsp::kIdentifierBytes] = {'L', 'C', 'S', 'P', uint8_t(digits[0]), uint8_t(digits[1]),
                                                        uint8_t(digits[2]), uint8_t(digits[3])};
    out->assign(identifier, identifier + lcsp::kIdentifierBytes);
    // Apart from the four counts stored below, the header is left zero.
    std::vector<uint8_t> header(lcsp::HeaderBytes(version), 0);
    const uint32_t textureAt = version == 31 ? 8 : 32;
    const uint32_t paneAt = version == 31 ? 10 : 34;
    // The group and section counts sit next to each other, at 44 up to version 27, at 46 for
    // versions 28 to 30 and at 22 in version 31.
    const uint32_t groupAt = version == 31 ? 22 : version <= 27 ? 44 : 46;
    // Header counts include the spare slots, so they can exceed the number of entries in the
    // chunk: three textures with two spare store 5 here, while the texture chunk holds three
    // entries.
    PutField<uint16_t>(header.data() + textureAt, uint16_t(layout.textures.size() + layout.spare[0]));
    PutField<uint16_t>(header.data() + paneAt, uint16_t(layout.panes.size() + layout.spare[1]));
    PutField<uint16_t>(header.data() + groupAt, uint16_t(layout.groups.size() + layout.spare[2]));
    PutField<uint16_t>(header.data() + groupAt + 2, uint16_t(layout.sections.size() + layout.spare[3]));
    out->insert(out->end(), header.begin(), header.end());
    // This sets the order of the chunks in the file, with the settings last.
    for (const ChunkWriter* chunk : {&textures, &panes, &curves, &groups, &sections, &settings})
        chunk->Serialise(out);
    return true;
}

}  // namespace tools
