#pragma once
#include "data/CFileChecker.h"

// Probes a content file that serves an archive index in place of the archive. The file counts as present
// only when it opens for reading, and its size is that of the opened file, so the answer agrees with what
// CWINDlcReader can read. A failed probe sets the content-error mark.
class CWINDlcChecker final : public CFileChecker {
public:
    bool Exists() const override;
    // The opened file's size, 0 when it cannot be opened.
    uint64_t GetSize() const override;

    bool HasContentError() const { return m_contentError; }

private:
    bool Probe(uint64_t& size) const;

    mutable bool m_contentError = false;
};
