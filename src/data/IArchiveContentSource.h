#pragma once
#include <cstdint>
#include <string>

// Decides which archive indices are served from separate content files instead of the archive (the
// content bundles fill this in). Asked under the archive lock, for indices 475..65,474 only.
class IArchiveContentSource {
public:
    static constexpr uint32_t FIRST_CONTENT_INDEX = 475;

    virtual ~IArchiveContentSource() = default;
    // The path of the content file that serves the index, or false when the archive itself serves it.
    virtual bool GetContentFilePath(uint32_t index, std::string& path) = 0;
};

// Installs the source (null: no index is redirected, as before the content scan starts). Takes the archive
// lock, so no read is in flight while it changes.
void SetArchiveContentSource(IArchiveContentSource* source);
