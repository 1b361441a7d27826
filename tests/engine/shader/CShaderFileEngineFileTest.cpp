// Shader files read through the engine's streams and file system.
#include "engine/fs/CByteArrayInputStream.h"
#include "engine/shader/CShaderFile.h"

#include "engine/fs/FsTestFixture.h"
#include "tools/lib/ShaderFileSamples.h"

#include <gtest/gtest.h>

namespace {

using ShaderFileOnDisk = kvtest::FileSystemFixture;

// The two sources must hold the same bytes: the tables come through the stream, while the programs
// are fetched later through the handle. That is why the sample is both written to disk and opened
// as a byte array.
TEST_F(ShaderFileOnDisk, BytecodeLeftInTheFileIsReadFromTheOpenHandle) {
    StartSystem();
    const auto bytes = kvtools::WriteShaderFile(kvtools::FullShaderSample());
    m_hd.Write("shaders/fixture.lhsp", bytes);
    plume::FS_HANDLE handle = OpenRead("T:\\shaders\\fixture.lhsp");
    ASSERT_NE(handle, 0u);

    plume::CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(bytes.data(), 0, static_cast<uint32_t>(bytes.size())));
    plume::IMemoryAllocator* allocator = m_system->GetAllocator();
    plume::CShaderFile* file = plume::CShaderFile::ReadKeepingFile(&stream, handle, allocator, allocator);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->KeepsBytecodeInFile());
    // The order pixel 2, vertex 0, pixel 1 jumps back and forth in the file, so a fetch that
    // merely continued from the last read position would return the wrong first byte.
    for (const auto& [pixel, index, expected] : {std::tuple{true, 2u, uint8_t{0xE0}}, std::tuple{false, 0u, uint8_t{0xA0}},
                                                 std::tuple{true, 1u, uint8_t{0xD0}}}) {
        uint32_t size = 0;
        const uint8_t* program = file->ProgramBytes(pixel, index, &size);
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program[0], expected);
    }
    file->ReleaseBytecode();
    uint32_t size = 0;
    // After the release a program is no longer fetched, even though its bytes are still on disk.
    EXPECT_EQ(file->ProgramBytes(true, 0, &size), nullptr);
    file->Release();
}

// The whole file, programs included, is taken from the stream at load time, so no file handle is
// involved.
TEST_F(ShaderFileOnDisk, LoadThroughAStreamKeepsTheBytecodeInMemory) {
    StartSystem();
    const auto bytes = kvtools::WriteShaderFile(kvtools::MinimalShaderSample());
    plume::CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(bytes.data(), 0, static_cast<uint32_t>(bytes.size())));
    plume::CShaderFile* file = plume::CShaderFile::Load(&stream, m_system->GetAllocator(), m_system->GetAllocator());
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->KeepsBytecodeInFile());
    uint32_t size = 0;
    const uint8_t* program = file->ProgramBytes(true, 0, &size);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(size, 2u);
    file->Release();

    // The missing byte is the last one of the file, behind the tables, so the load has to fail on
    // the bytecode although the first part is complete.
    plume::CByteArrayInputStream shortStream;
    ASSERT_TRUE(shortStream.Open(bytes.data(), 0, static_cast<uint32_t>(bytes.size() - 1)));
    EXPECT_EQ(plume::CShaderFile::Load(&shortStream, m_system->GetAllocator(), m_system->GetAllocator()), nullptr);
}

}  // namespace
