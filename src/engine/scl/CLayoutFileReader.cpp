/*
 * Turns the bytes of a layout file into a filled CLayout. ReadHeader checks the identifier, finds
 * the version and stores the header in one common form, and CreateLayout then makes the layout and
 * reads a fixed number of chunks. Each chunk is loaded whole, indexed by Chunk and copied into the
 * layout by LayoutBuilder, after which its memory is freed. Curves and groups name panes by index
 * and sections name groups, so those have to come earlier in the file. The first error ends the
 * reading, discards the layout and is kept as the result.
 */
#include "engine/scl/CLayoutFileReader.h"

#include "engine/scl/CAnimationSectionInfo.h"
#include "engine/scl/CFunctionCurve.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CLayoutCreator.h"
#include "engine/scl/CLayoutSystem.h"
#include "engine/scl/CPaneGroup.h"
#include "engine/scl/CTextBoxPane.h"
#include "engine/scl/CWindowPane.h"
#include "engine/scl/SclMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plume::scl {

using lcsp::Load;

namespace {

// The place in the table gives the version: entry v stands for kFirstVersion + v, so the order
// must not change. The fifth char is the string's end and is not compared.
constexpr char kVersionStrings[8][5] = {"4200", "5200", "6200", "7200", "8200", "9200", "0300", "1300"};

// One item of a data block: its bytes.
struct Item {
    // Points into the chunk's memory, so an item is good only until CreateLayout frees that chunk.
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
};

// Alpha 0.0-1.0 of a file as a byte: the truncated value x 255, saturated so any float converts safely.
uint8_t AlphaByte(float alpha) {
    const float scaled = alpha * 255.0f;
    // Written as a negated test so that NaN, for which each comparison is false, also gives 0. For
    // 0.5 the product is 127.5, which is cut to 127.
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return static_cast<uint8_t>(scaled);
}

// A name item as a C string: at most 255 bytes, ending at the first zero byte.
void CopyNameItem(const Item& item, char (&out)[lcsp::kMaxNameBytes + 1]) {
    // Clearing the whole array first supplies the end mark: at most kMaxNameBytes are copied, so
    // the last byte stays zero.
    std::memset(out, 0, sizeof(out));
    const uint32_t n = std::min(item.length, lcsp::kMaxNameBytes);
    std::memcpy(out, item.bytes, n);
}

// One chunk being read: its bytes, its data blocks by kind and where its entries start.
class Chunk {
public:
    // Borrows the bytes. The header fields are loaded without a check here, which relies on
    // CreateLayout having refused sizes below kChunkHeaderBytes.
    Chunk(const uint8_t* bytes, uint32_t size) : m_bytes(bytes), m_size(size) {}

    uint32_t Type() const { return Load<uint32_t>(m_bytes); }
    uint32_t EntryCount() const { return Load<uint16_t>(m_bytes + 18); }

    // Walks the data blocks, which follow one another from the offset at byte 24, and notes where
    // each kind starts. It has to succeed before GetItem can find anything.
    E_LAYOUT_READ_RESULT IndexBlocks() {
        const uint32_t blockCount = Load<uint16_t>(m_bytes + 16);
        // The cursor has 64 bits, so adding 32-bit sizes from the file cannot wrap round the
        // bounds checks.
        uint64_t cursor = Load<uint32_t>(m_bytes + 24);
        for (uint32_t b = 0; b < blockCount; ++b) {
            if (cursor + lcsp::kBlockHeaderBytes > m_size)
                return LAYOUT_READ_BAD_BLOCK;
            const uint8_t* block = m_bytes + cursor;
            const uint32_t kind = Load<uint32_t>(block);
            const uint64_t items = Load<uint32_t>(block + 4);
            const uint64_t blockSize = Load<uint32_t>(block + 8);
            // A block must hold its header and a 4-byte offset per item, 12 bytes for 3 items, and
            // must end inside the chunk. As its size is then at least the header's, the cursor
            // moves forward on each turn.
            if (lcsp::kBlockHeaderBytes + 4 * items > blockSize || cursor + blockSize > m_size)
                return LAYOUT_READ_BAD_BLOCK;
            // Unknown kinds are stepped over. If a kind occurs twice, the later block replaces the
            // earlier one.
            if (kind < lcsp::BLOCK_KIND_COUNT)
                m_blocks[kind] = Block{block, static_cast<uint32_t>(items), static_cast<uint32_t>(blockSize)};
            cursor += blockSize;
        }
        return LAYOUT_READ_OK;
    }

    // Item index of a block kind; false when the index or the item's bytes lie outside the block.
    bool GetItem(uint32_t kind, int32_t index, Item* out) const {
        const Block& block = m_blocks[kind];
        // A null start means that the chunk has no block of this kind. Negative indices, including
        // the -1 that callers use for "no item", fail here too.
        if (block.start == nullptr || index < 0 || static_cast<uint32_t>(index) >= block.items)
            return false;
        // Offsets in the table count from its end. With 3 items the table ends 12 bytes after the
        // block header, so an offset of 0 names the bytes right there: a 4-byte length, then the
        // data.
        const uint64_t tableEnd = lcsp::kBlockHeaderBytes + 4 * uint64_t{block.items};
        const uint64_t at = tableEnd + Load<uint32_t>(block.start + lcsp::kBlockHeaderBytes + 4 * uint64_t(index));
        // The length field has to lie in the block before it can be loaded; the data it announces
        // is checked after that.
        if (at + 4 > block.size)
            return false;
        const uint64_t length = Load<uint32_t>(block.start + at);
        if (at + 4 + length > block.size)
            return false;
        out->bytes = block.start + at + 4;
        out->length = static_cast<uint32_t>(length);
        return true;
    }

    // The entry at cursor when `bytes` of it lie inside the chunk.
    const uint8_t* Entry(uint64_t cursor, uint32_t bytes) const {
        return cursor + bytes <= m_size ? m_bytes + cursor : nullptr;
    }
    uint64_t FirstEntry() const { return Load<uint32_t>(m_bytes + 20); }

private:
    // Sizes and starts recorded here were checked against the chunk, so GetItem only has to check
    // against the block.
    struct Block {
        const uint8_t* start = nullptr;
        uint32_t items = 0;
        uint32_t size = 0;
    };
    const uint8_t* m_bytes;
    uint32_t m_size;
    Block m_blocks[lcsp::BLOCK_KIND_COUNT];
};

// Fills a layout from the chunks of one file.
class LayoutBuilder {
public:
    // Borrows the layout and uses its allocator for the work arrays, so the builder must be gone
    // before the layout is released.
    LayoutBuilder(CLayout* layout, uint32_t version) : m_layout(layout), m_version(version) {
        m_panes.SetAllocator(layout->GetAllocator());
        m_stamps.SetAllocator(layout->GetAllocator());
    }

    // Called once per chunk, in file order. The pane index is kept from one call to the next,
    // which is how curves and groups find the panes of earlier chunks.
    E_LAYOUT_READ_RESULT Read(Chunk& chunk) {
        const uint32_t type = chunk.Type();
        if (type > lcsp::CHUNK_SETTINGS)
            return LAYOUT_READ_OK;  // unknown chunks are skipped (and still count)
        if (const E_LAYOUT_READ_RESULT result = chunk.IndexBlocks(); result != LAYOUT_READ_OK)
            return result;
        switch (type) {
        case lcsp::CHUNK_TEXTURES: return ReadTextures(chunk);
        case lcsp::CHUNK_PANES: return ReadPanes(chunk);
        case lcsp::CHUNK_CURVES: return ReadCurves(chunk);
        case lcsp::CHUNK_GROUPS: return ReadGroups(chunk);
        case lcsp::CHUNK_SECTIONS: return ReadSections(chunk);
        default: return ReadSettings(chunk);
        }
    }

private:
    // Registers one texture name per entry, without a texture yet: the two null arguments leave
    // that open.
    E_LAYOUT_READ_RESULT ReadTextures(const Chunk& chunk) {
        uint64_t cursor = chunk.FirstEntry();
        for (uint32_t e = 0; e < chunk.EntryCount(); ++e, cursor += lcsp::kTextureEntryBytes) {
            const uint8_t* entry = chunk.Entry(cursor, lcsp::kTextureEntryBytes);
            if (entry == nullptr)
                return LAYOUT_READ_BAD_ENTRY;
            Item item;
            if (!chunk.GetItem(lcsp::BLOCK_TEXTURE_NAMES, Load<int16_t>(entry + 2), &item))
                return LAYOUT_READ_BAD_ITEM;
            char name[lcsp::kMaxNameBytes + 1];
            CopyNameItem(item, name);
            // Cuts the name at its last dot: "icons.v2.png" becomes "icons.v2", and a name without
            // a dot stays whole.
            if (char* dot = std::strrchr(name, '.'))
                *dot = '\0';
            // Only the first info byte comes from the file, from entry byte 4; the rest stay zero.
            uint8_t info[CLayout::kInfoBytes] = {};
            info[0] = entry[4];
            // A name already registered stays as it is; slots beyond the capacity are not made.
            m_layout->RegisterTexture(name, nullptr, nullptr, info, false);
        }
        return LAYOUT_READ_OK;
    }

    // Reads a 12-byte record: blend state, alpha as a float, two alpha test bytes and two flag
    // bytes. A pane without a material for the part still gets its flags, and the result is
    // LAYOUT_READ_OK in either case.
    E_LAYOUT_READ_RESULT ReadMaterial(const uint8_t* m, CPaneBase* pane, uint32_t part, bool flagsToPane) {
        if (S_PANE_MATERIAL* material = pane->GetMaterial(part)) {
            material->blendState = Load<uint32_t>(m);
            material->alpha = AlphaByte(Load<float>(m + 4));
            material->alphaFunction = m[8];
            material->alphaReference = m[9];
        }
        if (flagsToPane) {
            pane->SetFlag(PANE_FLAG_INHERIT_ALPHA, m[10] != 0);
            pane->SetFlag(PANE_FLAG_OPAQUE, m[11] != 0);
        }
        return LAYOUT_READ_OK;
    }

    // The texture layers of a picture or a window part from a layer list item.
    E_LAYOUT_READ_RESULT ReadLayers(const Chunk& chunk, int16_t listItem, CPaneBase* pane, uint32_t part,
                                    uint32_t* layerCount) {
        *layerCount = 0;
        // A list index of -1 means no layers and is not an error.
        if (listItem == -1)
            return LAYOUT_READ_OK;
        Item list;
        if (!chunk.GetItem(lcsp::BLOCK_LAYER_LISTS, listItem, &list))
            return LAYOUT_READ_BAD_ITEM;
        // Whole records only: bytes left over at the end of the item are ignored.
        const uint32_t count = list.length / lcsp::kLayerRecordBytes;
        if (count > lcsp::kMaxLayers)
            return LAYOUT_READ_OVER_CAP;
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* record = list.bytes + i * lcsp::kLayerRecordBytes;
            S_TEXTURE_LAYER* layer = pane->GetTextureList(i, part);
            // The pane decides how many layers it has room for; a record beyond that fails the
            // file.
            if (layer == nullptr)
                return LAYOUT_READ_BAD_ENTRY;
            layer->currentSlot = Load<uint16_t>(record + 4);
            layer->mode0 = record[6];
            layer->mode1 = record[7];
            // The UV item is optional. With -1 the layer keeps the coordinates it already has.
            const int16_t uvItem = Load<int16_t>(record + 2);
            if (uvItem != -1) {
                Item uv;
                if (!chunk.GetItem(lcsp::BLOCK_UV_SETS, uvItem, &uv) || uv.length < lcsp::kUvSetBytes)
                    return LAYOUT_READ_BAD_ITEM;
                // Each corner takes 8 bytes, u and then v, so corner 3 is read from bytes 24 and
                // 28.
                for (uint32_t corner = 0; corner < 4; ++corner)
                    pane->SetUV(i, corner, Load<float>(uv.bytes + 8 * corner), Load<float>(uv.bytes + 8 * corner + 4),
                                part);
            }
            const int16_t slotItem = Load<int16_t>(record);
            if (slotItem != -1) {
                Item slots;
                if (!chunk.GetItem(lcsp::BLOCK_SLOT_LISTS, slotItem, &slots))
                    return LAYOUT_READ_BAD_ITEM;
                // The item holds 16-bit slot numbers, so 10 bytes give 5 patterns. The cap is
                // checked before room is asked for.
                const uint32_t n = slots.length / 2;
                if (n > lcsp::kMaxSlotList)
                    return LAYOUT_READ_OVER_CAP;
                if (!layer->patterns.Grow(n))
                    return LAYOUT_READ_CREATE_FAILED;
                // Room for all n was made by Grow, so the pushes are not checked.
                for (uint32_t s = 0; s < n; ++s)
                    layer->patterns.Push(Load<uint16_t>(slots.bytes + 2 * s));
            }
        }
        *layerCount = count;
        // The count is handed out only on full success; on an early return the caller sees 0.
        return LAYOUT_READ_OK;
    }

    // Sets what the four pane kinds share, from the first bytes of the entry. The parent index at
    // byte 46 is not used here; ReadPanes collects it for later.
    void ReadCommon(const uint8_t* entry, CPaneBase* pane) {
        pane->SetPaneId(Load<uint16_t>(entry));
        pane->SetOrigin(entry[44]);
        pane->SetParentAnchor(entry[45]);
        // Cleared because the position, rotation and scale set below make any world matrix out of
        // date.
        pane->SetFlag(PANE_FLAG_WORLD_VALID, false);
        pane->SetTranslate(Load<float>(entry + 4), Load<float>(entry + 8), Load<float>(entry + 12), 1.0f);
        // The file stores a quaternion while the pane takes angles in degrees, so it goes through
        // a matrix to Euler angles in radians and is then scaled.
        const Quaternion q{Load<float>(entry + 16), Load<float>(entry + 20), Load<float>(entry + 24),
                           Load<float>(entry + 28)};
        float x, y, z;
        EulerFromMatrix(MatrixFromQuaternion(q), &x, &y, &z);
        pane->SetRotation(x * kRadiansToDegrees, y * kRadiansToDegrees, z * kRadiansToDegrees);
        pane->SetScale(Load<float>(entry + 32), Load<float>(entry + 36));
        pane->SetVisible(entry[49] != 0);
    }

    E_LAYOUT_READ_RESULT ReadPicture(const Chunk& chunk, const uint8_t* entry, CPaneBase* pane) {
        for (uint32_t corner = 0; corner < 4; ++corner)
            pane->SetVertexColor(corner, Load<uint32_t>(entry + 56 + 4 * corner));
        ReadMaterial(entry + 72, pane, 0, true);
        // From version 27 on, two floats sit at bytes 84 and 88, which moves the layer list index
        // from 84 to 92 and the colour pair from 88 to 96. Older files get 1.0 for both floats.
        const bool withParams = m_version >= 27;
        S_SHADER_PARAMS* params = pane->GetShaderParams(0);
        params->value[0] = withParams ? Load<float>(entry + 84) : 1.0f;
        params->value[1] = withParams ? Load<float>(entry + 88) : 1.0f;
        const uint32_t layerAt = withParams ? 92 : 84;
        const uint32_t pairAt = withParams ? 96 : 88;
        S_COLOR_PAIR* pair = pane->GetColorPair(0);
        pair->a = Load<uint32_t>(entry + pairAt);
        pair->b = Load<uint32_t>(entry + pairAt + 4);
        uint32_t layers = 0;
        const E_LAYOUT_READ_RESULT result = ReadLayers(chunk, Load<int16_t>(entry + layerAt), pane, 0, &layers);
        // Set even when reading the layers failed; the count is then 0, and the error makes
        // CreateLayout drop the layout.
        pane->SetLayerCount(layers, 0);
        return result;
    }

    // Fills the material, the colour pair, the style and the text. Unlike a picture, the entry
    // gives no UVs or vertex colours, so fixed ones are set at the end.
    E_LAYOUT_READ_RESULT ReadTextBox(const Chunk& chunk, const uint8_t* entry, CPaneBase* pane) {
        ReadMaterial(entry + 56, pane, 0, true);
        S_COLOR_PAIR* pair = pane->GetColorPair(0);
        pair->a = Load<uint32_t>(entry + 68);
        pair->b = Load<uint32_t>(entry + 72);
        // The style offsets below count from here, so block + 28 is byte 104 of the entry.
        const uint8_t* block = entry + 76;
        S_TEXT_STYLE* style = pane->GetTextStyle();
        for (uint32_t i = 0; i < 4; ++i)
            style->mainColors[i] = Load<uint32_t>(block + 4 * i);
        style->glyphWidth = Load<float>(block + 16);
        style->glyphHeight = Load<float>(block + 20);
        style->letterSpacing = Load<int16_t>(block + 24);
        style->lineSpacing = Load<int16_t>(block + 26);
        style->alignment = block[30];
        style->styleIndex = block[31];
        style->paletteIndex = block[32];
        style->blockAlignment = block[33];
        style->shadowSwitch = block[34];
        // Byte 35 is used as the fit mode only from version 30 on; older files get 0. It is
        // signed, so 0xFF is read as -1.
        style->fitMode = m_version >= 30 ? static_cast<int8_t>(block[35]) : 0;
        const int16_t textItem = Load<int16_t>(block + 28);
        // With -1 no text is set at all, which differs from an item of length 0, where SetText is
        // called with 0 characters.
        if (textItem != -1) {
            Item text;
            if (!chunk.GetItem(lcsp::BLOCK_TEXTS, textItem, &text))
                return LAYOUT_READ_BAD_ITEM;
            // Copied out first: the item need not be aligned for char16_t.
            const uint32_t chars = text.length / 2;
            S_SCL_ARRAY_EX<char16_t> copy;
            copy.SetAllocator(m_layout->GetAllocator());
            // The extra place keeps the request above zero for an empty text.
            if (!copy.Reserve(chars + 1))
                return LAYOUT_READ_CREATE_FAILED;
            // Writes straight into the reserved storage, so the array's own count stays 0 and the
            // length is passed on separately. An odd last byte is not part of chars and is
            // dropped.
            std::memcpy(copy.Data(), text.bytes, size_t{chars} * 2);
            if (!pane->SetText(copy.Data(), chars))
                return LAYOUT_READ_CREATE_FAILED;
        }
        // The corners run left to right and then down, (0,0), (1,0), (0,1), (1,1), so the quad
        // shows the whole texture.
        pane->SetUV(0, 0, 0.0f, 0.0f, 0);
        pane->SetUV(0, 1, 1.0f, 0.0f, 0);
        pane->SetUV(0, 2, 0.0f, 1.0f, 0);
        pane->SetUV(0, 3, 1.0f, 1.0f, 0);
        for (uint32_t corner = 0; corner < 4; ++corner)
            pane->SetVertexColor(corner, 0xFFFFFFFF);
        return LAYOUT_READ_OK;
    }

    E_LAYOUT_READ_RESULT ReadWindow(const Chunk& chunk, const uint8_t* entry, CPaneBase* pane) {
        // The cast relies on the layout having made a CWindowPane for this kind; ReadPanes comes
        // here only for a kind that is not 0, 1 or 2 and that PaneEntryBytes accepts.
        auto* window = static_cast<CWindowPane*>(pane);
        for (uint32_t corner = 0; corner < 4; ++corner)
            window->SetVertexColor(corner, Load<uint32_t>(entry + 56 + 4 * corner));
        ReadMaterial(entry + 72, window, 0, true);
        S_FRAME_SIZE* frame = window->GetFrameSize();
        frame->top = Load<float>(entry + 372);
        frame->bottom = Load<float>(entry + 376);
        frame->left = Load<float>(entry + 380);
        frame->right = Load<float>(entry + 384);
        // The byte is widened with its sign, so 0xFF becomes 0xFFFFFFFF and not 255. Files before
        // version 29 get 0.
        window->SetBarMode(m_version >= 29 ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(entry[388])))
                                           : 0);
        // Part 0 is the window's own body, read above; the frame parts start at 1. Each part has
        // 12 bytes in two tables: for k = 2 the material is at 108, the two floats at 216 and 220
        // and the layer list index at 224.
        for (uint32_t k = 0; k < CWindowPane::kPartCount; ++k) {
            const uint32_t part = k + 1;
            // The flag bytes of every part land on the window itself: the last part's stay.
            ReadMaterial(entry + 84 + 12 * k, window, part, true);
            S_SHADER_PARAMS* params = window->GetShaderParams(part);
            params->value[0] = Load<float>(entry + 192 + 12 * k);
            params->value[1] = Load<float>(entry + 196 + 12 * k);
            uint32_t layers = 0;
            if (const auto result = ReadLayers(chunk, Load<int16_t>(entry + 200 + 12 * k), window, part, &layers);
                result != LAYOUT_READ_OK)
                return result;
            // A part without layers keeps the layer count it was created with.
            if (layers != 0)
                window->SetLayerCount(layers, part);
        }
        return LAYOUT_READ_OK;
    }

    // Reads the panes in two passes: the entries are created and filled in file order while their
    // parent indices are set aside, and the tree is built once all of them exist.
    E_LAYOUT_READ_RESULT ReadPanes(const Chunk& chunk) {
        const uint32_t entries = chunk.EntryCount();
        S_SCL_ARRAY_EX<int16_t> parents;
        parents.SetAllocator(m_layout->GetAllocator());
        if (!parents.Reserve(entries))
            return LAYOUT_READ_CREATE_FAILED;
        // Parent indices count from this chunk's first pane, so this offset is needed when the
        // layout already holds panes. It relies on CreatePane putting new panes at the end of the
        // list.
        const uint32_t first = m_layout->GetPaneCount();
        uint64_t cursor = chunk.FirstEntry();
        for (uint32_t e = 0; e < entries; ++e) {
            // Entries differ in size by kind and version. The common part is checked first,
            // because the kind is in it at byte 48, and then the full size.
            const uint8_t* entry = chunk.Entry(cursor, lcsp::kPaneCommonBytes);
            if (entry == nullptr)
                return LAYOUT_READ_BAD_ENTRY;
            const int kind = static_cast<int8_t>(entry[48]);
            const uint32_t entryBytes = lcsp::PaneEntryBytes(kind, m_version);
            // A size of 0 marks a kind that cannot be read, so no pane is made for it.
            if (entryBytes == 0 || chunk.Entry(cursor, entryBytes) == nullptr)
                return LAYOUT_READ_BAD_ENTRY;
            char name[lcsp::kMaxNameBytes + 1] = {};
            // A pane without a name item gets the empty name.
            const int16_t nameItem = Load<int16_t>(entry + 2);
            if (nameItem != -1) {
                Item item;
                if (!chunk.GetItem(lcsp::BLOCK_PANE_NAMES, nameItem, &item))
                    return LAYOUT_READ_BAD_ITEM;
                CopyNameItem(item, name);
            }
            // Joins two 16-bit values into one word, the one at byte 40 in the low half: 100 and
            // 50 give 0x00320064.
            const uint32_t sizeWord = Load<uint16_t>(entry + 40) | (uint32_t{Load<uint16_t>(entry + 42)} << 16);
            CPaneBase* pane = m_layout->CreatePane(name, static_cast<uint32_t>(kind), sizeWord, Load<uint16_t>(entry + 52));
            if (pane == nullptr)
                return LAYOUT_READ_CREATE_FAILED;
            pane->ReleaseRef();  // the layout's list keeps the pane
            ReadCommon(entry, pane);
            E_LAYOUT_READ_RESULT result = LAYOUT_READ_OK;
            switch (kind) {
            case 0: result = ReadMaterial(entry + 56, pane, 0, true); break;
            case 1: result = ReadPicture(chunk, entry, pane); break;
            case 2: result = ReadTextBox(chunk, entry, pane); break;
            default: result = ReadWindow(chunk, entry, pane); break;
            }
            if (result != LAYOUT_READ_OK)
                return result;
            // One push per created pane keeps parents[i] in step with pane first + i. Room for all
            // of them was reserved at the start.
            parents.Push(Load<int16_t>(entry + 46));
            cursor += entryBytes;
        }
        // Rebuilt after the loop, since the adoption below looks panes up by list index.
        if (!IndexPanes())
            return LAYOUT_READ_CREATE_FAILED;
        // Parents may follow their children in the file: adopt once every pane exists, after checking that
        // every index names a pane of this chunk and that no pane is its own ancestor.
        if (!ParentsFormATree(parents, entries))
            return LAYOUT_READ_BAD_INDEX;
        // A parent of -1 leaves the pane without one. Children are added in file order, so that
        // order decides how siblings follow one another.
        for (uint32_t i = 0; i < entries; ++i)
            if (parents[i] >= 0 && !m_panes[first + parents[i]]->AddChild(m_panes[first + i], false))
                return LAYOUT_READ_CREATE_FAILED;
        return LAYOUT_READ_OK;
    }

    // True when every parent index is -1 or names a pane of the chunk, the parent links hold no cycle and no
    // pane lies deeper than lcsp::kMaxPaneDepth (the per-frame steps walk the tree recursively).
    bool ParentsFormATree(const S_SCL_ARRAY_EX<int16_t>& parents, uint32_t count) {
        // The range of each index is checked before any walk, because the walk uses the indices
        // unchecked.
        for (uint32_t i = 0; i < count; ++i)
            if (parents[i] < -1 || (parents[i] >= 0 && static_cast<uint32_t>(parents[i]) >= count))
                return false;
        // depth[i]: 0 unknown, kOnWalk while on the current walk, else 1 + the pane's depth.
        constexpr uint16_t kOnWalk = 0xFFFF;
        // Holds a depth for each pane once it is known, so later walks stop at the first pane
        // already done and the whole check takes time in proportion to the count.
        S_SCL_ARRAY_EX<uint16_t> depth;
        depth.SetAllocator(m_layout->GetAllocator());
        if (!depth.Reserve(count))
            return false;
        for (uint32_t i = 0; i < count; ++i)
            depth.Push(0);
        for (uint32_t i = 0; i < count; ++i) {
            int32_t at = static_cast<int32_t>(i);
            // Climbs from pane i and marks the way until it passes a root, meets a pane with a
            // known depth or meets its own marks. For parents {1, 2, -1} the walk from 0 marks 0,
            // 1 and 2 and leaves at -1.
            while (at >= 0 && depth[at] == 0) {
                depth[at] = kOnWalk;
                at = parents[at];
            }
            // For parents {1, 0} the walk marks 0 and 1 and comes back to 0, still marked. Marks
            // of earlier walks cannot be met, as they were all replaced by depths.
            if (at >= 0 && depth[at] == kOnWalk)
                return false;  // the walk came back to itself
            // The stored depth of the pane where the walk stopped, or 0 when it ran past a root.
            uint32_t known = at >= 0 ? depth[at] : 0;
            // Assign depths down the walk: the topmost first.
            uint32_t steps = 0;
            // Counts only the panes marked in this walk; if pane i was already known there are
            // none and nothing is assigned.
            for (int32_t p = static_cast<int32_t>(i); p >= 0 && depth[p] == kOnWalk; p = parents[p])
                ++steps;
            // Checked before the values are stored, so no stored depth exceeds kMaxPaneDepth. That
            // limit has to stay below 0xFFFF, or a depth could be taken for the mark.
            if (known + steps > lcsp::kMaxPaneDepth)
                return false;
            // Goes up the same way again with falling values. For parents {1, 2, -1}, known is 0
            // and steps is 3, so panes 0, 1 and 2 get 3, 2 and 1.
            for (int32_t p = static_cast<int32_t>(i); p >= 0 && depth[p] == kOnWalk; p = parents[p])
                depth[p] = static_cast<uint16_t>(known + steps--);
        }
        return true;
    }

    // The layout's panes by list index.
    bool IndexPanes() {
        // The pointers are borrowed from the layout's list. The index has to be rebuilt whenever
        // panes were added, which the other readers notice by comparing counts.
        m_panes.Clear();
        if (!m_panes.Reserve(m_layout->GetPaneCount()))
            return false;
        for (auto* node = m_layout->GetPanes().First(); node != nullptr; node = m_layout->GetPanes().Next(node))
            m_panes.Push(node->element);
        return true;
    }

    // Makes one curve per entry and binds it to a pane. The pane index counts over the whole
    // layout, not from the first pane of a chunk.
    E_LAYOUT_READ_RESULT ReadCurves(const Chunk& chunk) {
        if (m_panes.GetCount() != m_layout->GetPaneCount() && !IndexPanes())
            return LAYOUT_READ_CREATE_FAILED;
        uint64_t cursor = chunk.FirstEntry();
        for (uint32_t e = 0; e < chunk.EntryCount(); ++e, cursor += lcsp::kCurveEntryBytes) {
            const uint8_t* entry = chunk.Entry(cursor, lcsp::kCurveEntryBytes);
            if (entry == nullptr)
                return LAYOUT_READ_BAD_ENTRY;
            const uint32_t paneIndex = Load<uint16_t>(entry + 26);
            if (paneIndex >= m_panes.GetCount())
                return LAYOUT_READ_BAD_INDEX;
            Item keys;
            const int16_t keyItem = Load<int16_t>(entry + 24);
            // With -1 the item keeps its length of 0, so the curve is made without keys and has
            // only its no-key value.
            if (keyItem != -1 && !chunk.GetItem(lcsp::BLOCK_KEYS, keyItem, &keys))
                return LAYOUT_READ_BAD_ITEM;
            const uint32_t keyCount = keys.length / lcsp::kKeyBytes;
            CFunctionCurve* curve = CFunctionCurve::Create(m_layout->GetAllocator(), keyCount);
            if (curve == nullptr)
                return LAYOUT_READ_CREATE_FAILED;
            for (uint32_t k = 0; k < keyCount; ++k) {
                S_PSCL_FCURVE_KEY_DATA key;
                // Copied out because the key data in the chunk need not be aligned for the
                // struct's members.
                std::memcpy(&key, keys.bytes + k * lcsp::kKeyBytes, sizeof(key));
                curve->AddKey(key);  // room reserved
            }
            curve->SetNoKeyValue(Load<double>(entry));
            curve->SetRange(Load<double>(entry + 8), Load<double>(entry + 16));
            // Widened with its sign before it becomes unsigned: byte 5 stays 5, while 0xFE becomes
            // 0xFFFE.
            const auto attribute = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(entry[29])));
            // Entry byte 30 counts as a bind set only from version 28 on; older files bind to set
            // 0.
            const uint32_t bindSet = m_version >= 28 ? entry[30] : 0;
            // A second curve for a bound attribute is refused: the first stays.
            m_panes[paneIndex]->BindCurve(attribute, curve, false, bindSet);
            // Gives up the reference from Create; from here on the curve lasts only as long as the
            // pane it is bound to holds it.
            curve->ReleaseRef();
        }
        return LAYOUT_READ_OK;
    }

    // A u16 index list item, checked against its cap and its target list's length.
    static E_LAYOUT_READ_RESULT IndexList(const Chunk& chunk, uint32_t kind, int16_t itemIndex, uint32_t cap,
                                          uint32_t limit, Item* out, uint32_t* count) {
        *count = 0;
        // No list is an empty list: the count stays 0 and out is left untouched, so callers must
        // not read its bytes then.
        if (itemIndex == -1)
            return LAYOUT_READ_OK;
        if (!chunk.GetItem(kind, itemIndex, out))
            return LAYOUT_READ_BAD_ITEM;
        *count = out->length / 2;
        if (*count > cap)
            return LAYOUT_READ_OVER_CAP;
        // Each index is checked here, before the caller makes its group or section, so the callers
        // can use the values without another check.
        for (uint32_t i = 0; i < *count; ++i)
            if (Load<uint16_t>(out->bytes + 2 * i) >= limit)
                return LAYOUT_READ_BAD_INDEX;
        return LAYOUT_READ_OK;
    }

    // Makes the groups and adds their panes, dropping repeated members with the help of one stamp
    // byte per pane.
    E_LAYOUT_READ_RESULT ReadGroups(const Chunk& chunk) {
        if (m_panes.GetCount() != m_layout->GetPaneCount() && !IndexPanes())
            return LAYOUT_READ_CREATE_FAILED;
        // One stamp per pane, set to 0 below, a value that no group uses as its stamp.
        if (!m_stamps.Reserve(m_panes.GetCount()))
            return LAYOUT_READ_CREATE_FAILED;
        m_stamps.Clear();
        for (uint32_t i = 0; i < m_panes.GetCount(); ++i)
            m_stamps.Push(0);
        uint64_t cursor = chunk.FirstEntry();
        for (uint32_t e = 0; e < chunk.EntryCount(); ++e, cursor += lcsp::kGroupEntryBytes) {
            const uint8_t* entry = chunk.Entry(cursor, lcsp::kGroupEntryBytes);
            if (entry == nullptr)
                return LAYOUT_READ_BAD_ENTRY;
            Item nameItem, members;
            char name[lcsp::kMaxNameBytes + 1] = {};
            const int16_t nameIndex = Load<int16_t>(entry);
            if (nameIndex != -1) {
                if (!chunk.GetItem(lcsp::BLOCK_GROUP_NAMES, nameIndex, &nameItem))
                    return LAYOUT_READ_BAD_ITEM;
                CopyNameItem(nameItem, name);
            }
            uint32_t count = 0;
            if (const auto result = IndexList(chunk, lcsp::BLOCK_MEMBER_LISTS, Load<int16_t>(entry + 2),
                                              lcsp::kMaxMembers, m_panes.GetCount(), &members, &count);
                result != LAYOUT_READ_OK)
                return result;
            // The count is taken before repeated members are dropped, so it can be larger than the
            // number of panes the group ends up with.
            CPaneGroup* group = m_layout->CreatePaneGroup(name, count);
            if (group == nullptr)
                continue;  // beyond the layout's group capacity: not made
            group->ReleaseRef();  // the layout keeps the group
            // Stamps run from 1 to 255 and then start again: entry 0 has 1, entry 254 has 255 and
            // entry 255 has 1 once more. An equal stamp may thus come from an older group, which
            // is why AlreadyMember has to confirm it.
            const uint8_t stamp = static_cast<uint8_t>(e % 255 + 1);
            for (uint32_t i = 0; i < count; ++i) {
                const uint16_t index = Load<uint16_t>(members.bytes + 2 * i);
                CPaneBase* pane = m_panes[index];
                // A pane already in the group is not added again.
                if (m_stamps[index] == stamp && AlreadyMember(*group, pane))
                    continue;
                // Without an equal stamp the pane cannot be in this group yet, so the slow search
                // is skipped for most lists without repeats.
                m_stamps[index] = stamp;
                if (!group->AddMember(pane))
                    return LAYOUT_READ_CREATE_FAILED;
            }
        }
        return LAYOUT_READ_OK;
    }

    // Searches the whole group; called only after the stamps matched.
    static bool AlreadyMember(const CPaneGroup& group, const CPaneBase* pane) {
        for (uint32_t i = 0; i < group.GetMemberCount(); ++i)
            if (group.GetMember(i) == pane)
                return true;
        return false;
    }

    // Group indices are checked against the groups the layout has at this point, so a section can
    // only name groups from chunks read before it.
    E_LAYOUT_READ_RESULT ReadSections(const Chunk& chunk) {
        uint64_t cursor = chunk.FirstEntry();
        for (uint32_t e = 0; e < chunk.EntryCount(); ++e, cursor += lcsp::kSectionEntryBytes) {
            const uint8_t* entry = chunk.Entry(cursor, lcsp::kSectionEntryBytes);
            if (entry == nullptr)
                return LAYOUT_READ_BAD_ENTRY;
            Item nameItem, groups;
            char name[lcsp::kMaxNameBytes + 1] = {};
            const int16_t nameIndex = Load<int16_t>(entry);
            if (nameIndex != -1) {
                if (!chunk.GetItem(lcsp::BLOCK_SECTION_NAMES, nameIndex, &nameItem))
                    return LAYOUT_READ_BAD_ITEM;
                CopyNameItem(nameItem, name);
            }
            uint32_t count = 0;
            if (const auto result = IndexList(chunk, lcsp::BLOCK_GROUP_LISTS, Load<int16_t>(entry + 2),
                                              lcsp::kMaxSectionGroups, m_layout->GetGroupCount(), &groups, &count);
                result != LAYOUT_READ_OK)
                return result;
            CAnimationSectionInfo* section = m_layout->CreateAnimationSection(name, count);
            if (section == nullptr)
                continue;  // beyond the layout's section capacity: not made
            section->ReleaseRef();  // the layout keeps the section
            section->start = Load<uint16_t>(entry + 4);
            section->end = Load<uint16_t>(entry + 6);
            // Bit 1 is set for each section, whatever the file says.
            uint32_t flags = 1u << 1;
            // Six bytes from entry byte 8 on each switch one flag, by their lowest bit alone: 3
            // counts as on and 2 as off. The table gives the flag's bit number.
            for (uint32_t b = 0; b < 6; ++b)
                if ((entry[8 + b] & 1) != 0)
                    flags |= 1u << lcsp::kSectionFlagBits[b];
            section->flags = flags;
            // Signed byte widened to 32 bits, so 0xFF gives 0xFFFFFFFF.
            section->count = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(entry[16])));
            for (uint32_t i = 0; i < count; ++i)
                if (!section->AddGroup(m_layout->GetGroup(Load<uint16_t>(groups.bytes + 2 * i))))
                    return LAYOUT_READ_CREATE_FAILED;
        }
        return LAYOUT_READ_OK;
    }

    // Uses the first entry only; a chunk without entries changes nothing.
    E_LAYOUT_READ_RESULT ReadSettings(const Chunk& chunk) {
        if (chunk.EntryCount() == 0)
            return LAYOUT_READ_OK;
        const uint8_t* entry = chunk.Entry(chunk.FirstEntry(), lcsp::kSettingsEntryBytes);
        if (entry == nullptr)
            return LAYOUT_READ_BAD_ENTRY;
        // The sense is turned round: a zero byte in the file passes 1, any other value passes 0.
        m_layout->SetFlag9ForAll(entry[12] == 0 ? 1 : 0);
        m_layout->settingsValue0 = Load<uint32_t>(entry + 4);
        m_layout->settingsValue1 = Load<uint32_t>(entry + 8);
        // Before version 25 the byte is not looked at, and the depth sort flag stays as the layout
        // was created with.
        if (m_version >= 25) {
            if ((entry[13] & 1) != 0)
                m_layout->flags |= CLayout::kFlagDepthSort;
            else
                m_layout->flags &= ~CLayout::kFlagDepthSort;
        }
        return LAYOUT_READ_OK;
    }

    CLayout* m_layout;
    uint32_t m_version;
    // In list order and not owned; the layout keeps the panes.
    S_SCL_ARRAY_EX<CPaneBase*> m_panes;
    S_SCL_ARRAY_EX<uint8_t> m_stamps;  // group reading: which panes the current group already holds
};

// Reads length bytes into buffer; false when the stream ends first.
bool ReadFully(IInputStream* stream, void* buffer, uint32_t length) {
    // A stream may deliver fewer bytes than asked for, so reading goes on until the length is
    // reached; a read of 0 bytes counts as the end.
    uint32_t got = 0;
    while (got < length) {
        const uint32_t n = stream->Read(buffer, got, length - got);
        if (n == 0)
            return false;
        got += n;
    }
    return true;
}

// Reads a chunk of size bytes whose header is already in hand into a block of the layout allocator. The
// block grows only as bytes actually arrive, so a damaged size cannot make the reader reserve memory the
// file does not have.
E_LAYOUT_READ_RESULT ReadChunk(IInputStream* stream, IMemoryAllocator* allocator, const uint8_t* header, uint32_t size,
                               uint8_t** out) {
    constexpr uint32_t kStep = 64u << 10;
    // At least the header has to fit, which holds because the caller refuses sizes below
    // kChunkHeaderBytes.
    uint32_t capacity = std::min(size, kStep);
    auto* block = static_cast<uint8_t*>(allocator->Allocate(capacity, LayoutAllocAttr()));
    if (block == nullptr)
        return LAYOUT_READ_CREATE_FAILED;
    std::memcpy(block, header, lcsp::kChunkHeaderBytes);
    uint32_t have = lcsp::kChunkHeaderBytes;
    while (have < size) {
        if (have == capacity) {
            // Doubles the block until the rest fits. A chunk of 200 KiB goes from 64 to 128, and
            // then, with 72 left, to exactly 200. Comparing the remainder keeps the doubling from
            // overflowing.
            const uint32_t grown = size - capacity > capacity ? capacity * 2 : size;
            auto* bigger = static_cast<uint8_t*>(allocator->Reallocate(block, grown, LayoutAllocAttr()));
            // The old block is still ours when growing fails, so it has to be freed.
            if (bigger == nullptr) {
                allocator->Free(block);
                return LAYOUT_READ_CREATE_FAILED;
            }
            block = bigger;
            capacity = grown;
        }
        // Asks for no more than the current capacity, so the bytes after this chunk stay in the
        // stream for the next one.
        const uint32_t n = stream->Read(block, have, capacity - have);
        if (n == 0) {
            allocator->Free(block);
            return LAYOUT_READ_SHORT_CHUNK;
        }
        have += n;
    }
    *out = block;
    return LAYOUT_READ_OK;
}

}  // namespace

CLayoutFileReader::CLayoutFileReader(IMemoryAllocator* allocator, CDX9GraphicsDevice* device, uint32_t creationOption)
    : m_allocator(allocator), m_device(device), m_creationOption(creationOption) {}

// Takes a reference on the system but only borrows the creator, which has to stay alive until
// CreateLayout is done.
CLayoutFileReader::CLayoutFileReader(const CLayoutCreator* creator, CLayoutSystem* system)
    : m_allocator(creator->GetAllocator()), m_device(creator->GetDevice()), m_creationOption(creator->GetOption()),
      m_creator(creator), m_system(system) {
    SafeAddRef(m_system);
}

CLayoutFileReader::~CLayoutFileReader() { Reset(); }

// Drops the creator and the system as well as the header. A later ReadHeader and CreateLayout on
// the same reader would therefore use CLayout::Create directly.
void CLayoutFileReader::Reset() {
    m_stream = nullptr;
    m_memory.Close();
    m_version = 0;
    std::memset(m_header, 0, sizeof(m_header));
    SafeRelease(m_system);
    m_creator = nullptr;
}

bool CLayoutFileReader::ReadHeader(const uint8_t* data, size_t size) {
    // The memory stream takes a 32-bit length, so larger inputs are refused instead of being cut
    // short.
    if (data == nullptr || size > UINT32_MAX) {
        m_result = LAYOUT_READ_SHORT_HEADER;
        return false;
    }
    // The stream is a member because CreateLayout goes on reading the chunks from it after this
    // call.
    m_memory.Open(data, 0, static_cast<uint32_t>(size));
    return ReadHeader(&m_memory);
}

// Leaves the stream just behind the header. The old state is cleared first and the new stream and
// version are set last, so after a failure CreateLayout finds no header.
bool CLayoutFileReader::ReadHeader(IInputStream* stream) {
    m_stream = nullptr;
    m_version = 0;
    std::memset(m_header, 0, sizeof(m_header));
    m_result = LAYOUT_READ_OK;
    uint8_t identifier[lcsp::kIdentifierBytes];
    if (stream == nullptr || !ReadFully(stream, identifier, lcsp::kIdentifierBytes)) {
        m_result = LAYOUT_READ_SHORT_HEADER;
        return false;
    }
    // 0 stands for "no match", and is turned into LAYOUT_READ_NOT_LAYOUT below, together with a
    // wrong first four bytes.
    uint32_t version = 0;
    for (uint32_t v = 0; v < 8; ++v)
        if (std::memcmp(identifier + 4, kVersionStrings[v], 4) == 0)
            version = lcsp::kFirstVersion + v;
    if (std::memcmp(identifier, "LCSP", 4) != 0 || version == 0) {
        m_result = LAYOUT_READ_NOT_LAYOUT;
        return false;
    }
    const uint32_t headerBytes = lcsp::HeaderBytes(version);
    uint8_t h[lcsp::kMaxHeaderBytes];
    if (!ReadFully(stream, h, headerBytes)) {
        m_result = LAYOUT_READ_SHORT_HEADER;
        return false;
    }
    std::memcpy(m_header, identifier, lcsp::kIdentifierBytes);
    // m_header has one arrangement for all versions, that of version 31, whose 68 bytes are copied
    // as they are. Older headers are moved into it piece by piece.
    if (version == 31) {
        std::memcpy(m_header + 8, h, 68);
    } else {
        std::memcpy(m_header + 8, h, 8);
        std::memcpy(m_header + 16, h + 32, 10);  // counts at header 32-41
        // Up to version 27 the last six bytes sit at 42, later at 44. Both end up at 28 to 33 of
        // m_header, and the bytes not filled stay zero.
        const uint32_t tail = version <= 27 ? 42 : 44;
        std::memcpy(m_header + 28, h + tail, 6);  // header 42/44 .. +5
    }
    m_stream = stream;
    m_version = version;
    return true;
}

// Needs a successful ReadHeader and uses up the stream from there, so another layout needs another
// header read. The caller receives the reference.
CLayout* CLayoutFileReader::CreateLayout(uint32_t minTextures, uint32_t minPanes, uint32_t minGroups,
                                         uint32_t minSections) {
    if (m_version == 0 || m_stream == nullptr) {
        m_result = LAYOUT_READ_NO_HEADER;
        return nullptr;
    }
    // The caller's minimum can raise a capacity above the header's count but not lower it: with a
    // minimum of 10 and a header count of 4 the layout gets room for 10.
    const uint32_t textures = std::max<uint32_t>(minTextures, HeaderTextureCount());
    const uint32_t panes = std::max<uint32_t>(minPanes, HeaderPaneCount());
    const uint32_t groups = std::max<uint32_t>(minGroups, HeaderGroupCount());
    const uint32_t sections = std::max<uint32_t>(minSections, HeaderSectionCount());
    CLayout* layout = m_creator != nullptr
                          ? m_creator->CreateLayout(m_system, textures, panes, groups, sections)
                          : CLayout::Create(m_allocator, m_device, m_creationOption, textures, panes, groups, sections);
    if (layout == nullptr) {
        m_result = LAYOUT_READ_CREATE_FAILED;
        return nullptr;
    }
    E_LAYOUT_READ_RESULT result = LAYOUT_READ_OK;
    {
        // The inner block ends the builder before the layout may be released below, since the
        // builder's arrays use the layout's allocator.
        LayoutBuilder builder(layout, m_version);
        // A file has to hold exactly kChunkCount chunks or more; running out earlier is an error,
        // and anything after them is not read.
        for (uint32_t c = 0; c < lcsp::kChunkCount && result == LAYOUT_READ_OK; ++c) {
            uint8_t header[lcsp::kChunkHeaderBytes];
            if (!ReadFully(m_stream, header, lcsp::kChunkHeaderBytes)) {
                result = LAYOUT_READ_SHORT_CHUNK_HEADER;
                break;
            }
            const uint32_t chunkSize = Load<uint32_t>(header + 4);
            // A smaller size could not hold the header already read, and both ReadChunk and Chunk
            // count on those bytes.
            if (chunkSize < lcsp::kChunkHeaderBytes) {
                result = LAYOUT_READ_BAD_CHUNK_SIZE;
                break;
            }
            uint8_t* bytes = nullptr;
            result = ReadChunk(m_stream, m_allocator, header, chunkSize, &bytes);
            if (result != LAYOUT_READ_OK)
                break;
            Chunk chunk(bytes, chunkSize);
            result = builder.Read(chunk);
            // Freed whether or not the chunk could be read, so nothing in the layout may point
            // into these bytes.
            m_allocator->Free(bytes);
        }
    }
    m_result = result;
    if (result != LAYOUT_READ_OK) {
        // A layout filled only in part is not handed out; the reason stays in m_result.
        layout->ReleaseRef();
        return nullptr;
    }
    // Animates the layout once at 0 so that bound curves have taken effect before the caller sees
    // it.
    layout->AnimateAll(0.0f);
    return layout;
}

// Reads header and layout in one go with a reader that lives only for this call. The hints, when
// given, are four minimum capacities: textures, panes, groups and sections. The result is reported
// for success and failure alike.
CLayout* LoadLayout(IInputStream* stream, IMemoryAllocator* allocator, CDX9GraphicsDevice* device,
                    uint32_t creationOption, const uint32_t* hints, E_LAYOUT_READ_RESULT* result) {
    CLayoutFileReader reader(allocator, device, creationOption);
    CLayout* layout = nullptr;
    if (reader.ReadHeader(stream))
        layout = hints != nullptr ? reader.CreateLayout(hints[0], hints[1], hints[2], hints[3])
                                  : reader.CreateLayout(0, 0, 0, 0);
    if (result != nullptr)
        *result = reader.GetResult();
    return layout;
}

CLayout* LoadLayout(const uint8_t* data, size_t size, IMemoryAllocator* allocator, CDX9GraphicsDevice* device,
                    uint32_t creationOption, const uint32_t* hints, E_LAYOUT_READ_RESULT* result) {
    // Refused before a stream is opened, because its length has only 32 bits; the caller sees the
    // same result as for a header that is too short.
    if (data == nullptr || size > UINT32_MAX) {
        if (result != nullptr)
            *result = LAYOUT_READ_SHORT_HEADER;
        return nullptr;
    }
    CByteArrayInputStream stream;
    stream.Open(data, 0, static_cast<uint32_t>(size));
    return LoadLayout(&stream, allocator, device, creationOption, hints, result);
}

}  // namespace plume::scl
