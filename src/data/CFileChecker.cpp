/*
 * Answers both existence and size through a file size query, treating an empty path as missing.
 */
#include "data/CFileChecker.h"

#include "data/CArchiveFile.h"

bool CFileChecker::Exists() const {
    uint64_t size = 0;
    return !m_path.empty() && CArchiveFile::QuerySize(m_path, size);
}

uint64_t CFileChecker::GetSize() const {
    uint64_t size = 0;
    return !m_path.empty() && CArchiveFile::QuerySize(m_path, size) ? size : 0;
}
