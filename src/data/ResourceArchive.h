#pragma once
#include <cstdint>
#include <string>

namespace plume {
class IMemoryAllocator;
}

// The game's built-in resources, addressed by index: "LINKDATA.IDX" and the data file "LINKDATA0.BIN" in the
// program's folder. Every read and size query runs under the archive lock, so one archive read is in flight
// at a time, from any thread.

// Reads the index from the program's folder (the executable's, never the working directory) and starts the
// "FileReader" worker. False when the index is missing or shorter than its 65,475 entries.
bool InitResourceArchive();
// The same with the archive's files in the given folder (tools and tests).
bool InitResourceArchive(const std::string& folder);
// Sets resource `index` of the open archive from a 32-byte entry in the index's format, and closes the data
// file so that the next read opens it again and takes its size anew. For tools and fuzzing, which read many
// archives that differ only in one entry and the data file, without reading the whole index each time.
// False before InitResourceArchive or for an index above 65,474.
bool ReplaceArchiveEntry(uint32_t index, const uint8_t* indexEntry);
// Stops the worker, ends any retries and closes the data file. Safe to call when not started.
void ShutdownResourceArchive();

// Resource `index` (from the archive, or from its content file when the content source redirects it), or
// the part of `size` bytes from `offset` (an offset at or beyond the size counts as 0;
// a size of 0 or beyond the rest means the rest). Into destination when given (it must hold the part),
// else into a new buffer from the allocator (16-byte aligned) or, without one, from the process heap (free
// it with FreeArchiveResource). Null for an index above 65,474, an absent resource, a partial read of a
// compressed one, a failed allocation, an entry that is damaged or lies outside its data file, or a read
// that fails; a buffer allocated here is freed again then.
void* LoadArchiveResource(uint32_t index, void* destination, uint32_t offset, uint32_t size,
                          plume::IMemoryAllocator* allocator);
// The resource's size once read; 0 when absent, out of range or before InitResourceArchive. For an index
// served by a content file (see IArchiveContentSource), the index's size or else the file's.
uint32_t GetArchiveResourceSize(uint32_t index);
