/*
 * Loads a file in binary mode, so no line-end translation alters the bytes; a failed open leaves
 * the output vector untouched.
 */
#include "tools/lib/ReadWholeFile.h"

#include <fstream>
#include <iterator>

namespace kvtools {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace kvtools
