/*
 * Makes a single read attempt and closes the file either way.
 */
#include "data/CWINDlcReader.h"

bool CWINDlcReader::Read(void* destination, uint64_t offset, uint64_t size) {
    const bool read = ReadOnce(destination, offset, size);
    Close();
    return read;
}
