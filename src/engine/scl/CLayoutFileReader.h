#pragma once
#include "engine/fs/CByteArrayInputStream.h"
#include "engine/memory/IMemoryAllocator.h"
#include "engine/scl/LayoutFileFormat.h"

#include <cstddef>
#include <cstdint>

namespace plume {
class CDX9GraphicsDevice;
}  // namespace plume

namespace plume::scl {

class CLayout;
class CLayoutCreator;
class CLayoutSystem;

// Why a layout file was refused.
enum E_LAYOUT_READ_RESULT : uint32_t {
    LAYOUT_READ_OK = 0,
    LAYOUT_READ_NOT_LAYOUT,        // wrong magic or a version other than the eight known ones
    LAYOUT_READ_SHORT_HEADER,
    LAYOUT_READ_NO_HEADER,         // CreateLayout before an accepted header
    LAYOUT_READ_SHORT_CHUNK_HEADER,
    LAYOUT_READ_BAD_CHUNK_SIZE,    // smaller than its own header
    LAYOUT_READ_SHORT_CHUNK,       // chunk runs past the end of the file
    LAYOUT_READ_BAD_BLOCK,         // data block outside its chunk
    LAYOUT_READ_BAD_ITEM,          // item index or item bytes outside their block
    LAYOUT_READ_BAD_ENTRY,         // entry outside its chunk, or an unknown pane kind
    LAYOUT_READ_BAD_INDEX,         // pane, group or parent index outside its list; a parent cycle or a
                                   // pane tree deeper than 256
    LAYOUT_READ_OVER_CAP,          // a list item longer than its cap
    LAYOUT_READ_CREATE_FAILED,     // memory, or a pane beyond the layout's capacity
};

// Reads a layout file from an input stream into a new layout: the identifier, the version's header, then
// exactly six chunks, each read whole into a block of the layout allocator and checked there. Every size,
// offset, count and index of the file is checked against the bytes it lies in before use; a file that fails
// a check is refused whole.
class CLayoutFileReader {
public:
    // Layouts of their own (tools, tests): made with allocator, device and creation option directly.
    CLayoutFileReader(IMemoryAllocator* allocator, CDX9GraphicsDevice* device, uint32_t creationOption);
    // Layouts of a layout system: made by its creator, each holding a reference on system (the reader holds
    // one until Reset).
    CLayoutFileReader(const CLayoutCreator* creator, CLayoutSystem* system);
    ~CLayoutFileReader();
    CLayoutFileReader(const CLayoutFileReader&) = delete;
    CLayoutFileReader& operator=(const CLayoutFileReader&) = delete;

    // Checks the identifier and reads the version's header from the stream (kept for CreateLayout). False when
    // the bytes are no layout file or end early.
    bool ReadHeader(IInputStream* stream);
    // The same over a file held in memory (the caller keeps it alive until CreateLayout is done).
    bool ReadHeader(const uint8_t* data, size_t size);
    // Makes the layout with capacities max(minimum, header count) and reads the six chunks; null (and
    // nothing left behind) when the file is refused. The new layout has been animated at time 0.
    CLayout* CreateLayout(uint32_t minTextures, uint32_t minPanes, uint32_t minGroups, uint32_t minSections);
    // Drops the stream, the header and the reference on the layout system.
    void Reset();

    uint32_t GetVersion() const { return m_version; }
    const uint8_t* GetNormalisedHeader() const { return m_header; }
    E_LAYOUT_READ_RESULT GetResult() const { return m_result; }

    uint16_t HeaderTextureCount() const { return lcsp::Load<uint16_t>(m_header + 16); }
    uint16_t HeaderPaneCount() const { return lcsp::Load<uint16_t>(m_header + 18); }
    uint16_t HeaderGroupCount() const { return lcsp::Load<uint16_t>(m_header + 30); }
    uint16_t HeaderSectionCount() const { return lcsp::Load<uint16_t>(m_header + 32); }

private:
    IMemoryAllocator* m_allocator;
    CDX9GraphicsDevice* m_device;
    uint32_t m_creationOption;
    const CLayoutCreator* m_creator = nullptr;
    CLayoutSystem* m_system = nullptr;
    IInputStream* m_stream = nullptr;
    CByteArrayInputStream m_memory;
    uint32_t m_version = 0;
    E_LAYOUT_READ_RESULT m_result = LAYOUT_READ_OK;
    uint8_t m_header[lcsp::kNormalisedHeaderBytes] = {};
};

// Loads a layout of its own from a stream. hints (4 minimum capacities: textures, panes, groups, sections) may
// be null. Null when the file is refused; result (may be null) receives why.
CLayout* LoadLayout(IInputStream* stream, IMemoryAllocator* allocator, CDX9GraphicsDevice* device,
                    uint32_t creationOption, const uint32_t* hints = nullptr, E_LAYOUT_READ_RESULT* result = nullptr);
// The same from a file held in memory.
CLayout* LoadLayout(const uint8_t* data, size_t size, IMemoryAllocator* allocator, CDX9GraphicsDevice* device,
                    uint32_t creationOption, const uint32_t* hints = nullptr,
                    E_LAYOUT_READ_RESULT* result = nullptr);

}  // namespace plume::scl
