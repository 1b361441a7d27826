#pragma once
#include "support/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kvtest {

// A temporary folder for one test (see TempFolder), with helpers to write and read the files in it.
class ScratchFolder {
public:
    ScratchFolder() : m_path(m_folder.Path().string()) {
        if (m_path.empty())
            throw std::runtime_error("cannot make a scratch folder");
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

    // Writes a file (making its folders) and returns its host path.
    std::string Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        const std::string path = *this / relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string Write(const std::string& relative, const std::string& text) const {
        return Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }

    std::vector<uint8_t> Read(const std::string& relative) const {
        std::ifstream in(*this / relative, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool Exists(const std::string& relative) const { return std::filesystem::exists(*this / relative); }

private:
    test_support::TempFolder m_folder;
    std::string m_path;
};

// Bytes 0, 1, 2, ... (mod 251, so that no pattern repeats at a power of two).
inline std::vector<uint8_t> PatternBytes(size_t size, uint32_t seed = 0) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i + seed) % 251);
    return bytes;
}

}  // namespace kvtest
