#pragma once
// A temporary home folder for tests of the user's folders: HOME and XDG_CONFIG_HOME point into it, so the
// Documents folder is <temp>/Documents, and the application strings that name the user root are loaded.
#include "util/AppStrings.h"
#include "data/UserDocuments.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kvtest {

class UserHomeTest : public ::testing::Test {
protected:
    UserHomeTest()
        : m_home("HOME", m_temp.Path().string()), m_config("XDG_CONFIG_HOME", (m_temp.Path() / ".config").string()) {}

    void SetUp() override { ASSERT_TRUE(LoadAppStrings()); }

    std::filesystem::path Home() const { return m_temp.Path(); }

    static void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    test_support::TempFolder m_temp;
    test_support::ScopedEnvironment m_home;
    test_support::ScopedEnvironment m_config;
};

}  // namespace kvtest
