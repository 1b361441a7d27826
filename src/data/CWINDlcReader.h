#pragma once
#include "data/CFileReader.h"

// Reads a content file that serves an archive index in place of the archive: one attempt (open, read,
// close) without retrying, since a missing content file is an answer, not a passing error.
class CWINDlcReader final : public CFileReader {
public:
    bool Read(void* destination, uint64_t offset, uint64_t size) override;
};
