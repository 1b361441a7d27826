/*
 * Answers both presence and size by opening the file through one shared probe.
 */
#include "data/CWINDlcChecker.h"

#include "data/CArchiveFile.h"

bool CWINDlcChecker::Probe(uint64_t& size) const {
    size = 0;
    CArchiveFile file;
    if (GetPath().empty() || !file.Open(GetPath())) {
        // A later successful probe does not clear this mark.
        m_contentError = true;
        return false;
    }
    size = file.GetSize();
    return true;
}

bool CWINDlcChecker::Exists() const {
    uint64_t size = 0;
    return Probe(size);
}

uint64_t CWINDlcChecker::GetSize() const {
    uint64_t size = 0;
    return Probe(size) ? size : 0;
}
