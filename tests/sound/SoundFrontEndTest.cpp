// The engine's sound objects over the recording audio system, inside an engine system: shared devices,
// bank blobs and their bindings, stream sets and the stream player, each in engine memory that goes back
// to the allocator with its last reference.
#include "sound/CSoundBankData.h"
#include "sound/CSoundDevice.h"
#include "sound/CSoundEffectManager.h"
#include "sound/CSoundStreamPlayer.h"
#include "sound/CSoundStreamset.h"
#include "sound/SonelApi.h"

#include "engine/fs/CByteArrayInputStream.h"
#include "platform/audio/RecordingAudioSystem.h"
#include "support/ScopedEngineSystem.h"
#include "tools/lib/SoundBankWriter.h"
#include "tools/lib/StreamsetWriter.h"
#include "tools/lib/TestTone.h"

#include <gtest/gtest.h>

#include <cstring>

#include <vector>

namespace plume {
namespace {

using platform::audio::RecordingAudioSystem;

// An engine system with a file system (stream files read through it, memory blocks too).
const S_SYSTEM_CONFIG& WithFileSystem() {
    // A local static is built once, on first use, and its address stays valid, which the fixture
    // needs because it passes a pointer to it.
    static const S_SYSTEM_CONFIG config = [] {
        S_SYSTEM_CONFIG c;
        c.fileSystem.flags = FS_CONFIG_HARD_DISK_WORKER;
        c.fileSystem.mountSlots = 1;
        return c;
    }();
    return config;
}

// Each test gets its own engine system of 8 MiB and a device at index 0. The system is declared
// first and so destroyed last, after the objects that live in its memory.
struct FrontEnd : ::testing::Test {
    test_support::ScopedEngineSystem system{8u << 20, &WithFileSystem()};
    RecordingAudioSystem fake;
    CSoundDevice* device = nullptr;
    int32_t blocksBefore = 0;

    void SetUp() override {
        ASSERT_NE(system.get(), nullptr);
        // Counted once the engine system stands but before the device exists, so TearDown compares
        // just what the device and the test allocated.
        blocksBefore = system.allocator()->GetUsedBlockCount();
        S_SOUND_DEVICE_CONFIG config;
        config.audioSystem = &fake;
        device = CSoundDevice::Create(0, config, nullptr);
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override {
        // A test that has released the device itself sets the pointer to null, so it is not
        // released twice.
        if (device != nullptr)
            device->Release();
        // The index is still taken if a test kept a reference, so this catches a missing Release
        // as well as a leak.
        EXPECT_EQ(CSoundDevice::Find(0), nullptr);
        EXPECT_EQ(system.allocator()->GetUsedBlockCount(), blocksBefore) << "every block went back";
    }
    // The blob type follows from the member function passed in, so header and data loaders share
    // this helper. The null allocator leaves the choice of memory to the device.
    template <typename T>
    static T* Load(const std::vector<uint8_t>& bytes, T* (CSoundDevice::*load)(IInputStream*, IMemoryAllocator*),
                   CSoundDevice* device) {
        CByteArrayInputStream stream;
        stream.Open(bytes.data(), 0, uint32_t(bytes.size()));
        return (device->*load)(&stream, nullptr);
    }
    // A bank of one cue with a 100 ms tone (4800 frames at 48 kHz). Different frequencies give
    // banks with different data.
    static kvtools::SoundBankWriter::Built Bank(double frequency) {
        kvtools::SoundBankWriter writer;
        kvtools::SoundBankWriter::Cue cue;
        cue.layers = {kvtools::SoundBankWriter::PcmLayer(kvtools::SineTone(48000, 1, 4800, frequency, 0.5), 48000)};
        writer.AddCue(cue);
        return writer.Build();
    }
};

TEST_F(FrontEnd, ADeviceIndexIsSharedAndItsLibraryDeviceGoesWithTheLastReference) {
    S_SOUND_DEVICE_CONFIG config;
    config.audioSystem = &fake;
    CSoundDevice* again = CSoundDevice::Create(0, config, nullptr);
    // A second Create for the same index returns the same object with one more reference, so each
    // Create needs its own Release.
    EXPECT_EQ(again, device);
    EXPECT_EQ(device->GetRefCount(), 2);
    // A living mastering voice in the fake stands for a living library device.
    const auto masters = [&] { return fake.Living(RecordingAudioSystem::Kind::Mastering).size(); };
    EXPECT_EQ(masters(), 1u);
    again->Release();
    EXPECT_EQ(masters(), 1u) << "one reference is left";
    device->Release();
    // The reference is gone, and TearDown must not touch the device again.
    device = nullptr;
    EXPECT_EQ(masters(), 0u);

    // Without an audio system no device is made, and nothing is left behind.
    config.audioSystem = nullptr;
    EXPECT_EQ(CSoundDevice::Create(1, config, nullptr), nullptr);
    // A failed Create must not leave its index registered either.
    EXPECT_EQ(CSoundDevice::Find(1), nullptr);
}

TEST_F(FrontEnd, BankBlobsAreCheckedAndASecondBindingReleasesTheFirstPairOnce) {
    const auto first = Bank(1000.0), second = Bank(250.0);
    // A header blob under the data id, and one cut short, give nothing.
    EXPECT_EQ(Load(first.data, &CSoundDevice::LoadBankHeader, device), nullptr);
    // One byte short is the smallest cut, so the length has to be checked exactly.
    std::vector<uint8_t> cut(first.header.begin(), first.header.end() - 1);
    EXPECT_EQ(Load(cut, &CSoundDevice::LoadBankHeader, device), nullptr);

    CSoundBankHeaderData* header1 = Load(first.header, &CSoundDevice::LoadBankHeader, device);
    CSoundBankData* data1 = Load(first.data, &CSoundDevice::LoadBankData, device);
    CSoundBankHeaderData* header2 = Load(second.header, &CSoundDevice::LoadBankHeader, device);
    CSoundBankData* data2 = Load(second.data, &CSoundDevice::LoadBankData, device);
    ASSERT_TRUE(header1 && data1 && header2 && data2);
    // The samples must start on a 16-byte boundary inside the engine block.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data1->GetData()) % 16, 0u);
    CSoundEffectManager* se = device->CreateSoundEffectManager({0, 1, 1, 8, 8, 0}, nullptr);
    ASSERT_NE(se, nullptr);

    ASSERT_TRUE(se->SetBank(0, 0, header1, data1));
    // One reference is the test's, the other the slot's.
    EXPECT_EQ(header1->GetRefCount(), 2);
    ASSERT_TRUE(se->SetBank(0, 0, header2, data2));
    // Binding the second pair drops the slot's references to the first. A count of 1 shows each
    // was dropped once: 2 would be a leak, and a second release would have freed a blob the test
    // still holds.
    EXPECT_EQ(header1->GetRefCount(), 1);
    EXPECT_EQ(data1->GetRefCount(), 1);
    EXPECT_EQ(header2->GetRefCount(), 2);
    sonel::SSePlayRequest request;
    uint32_t handle = 0;
    EXPECT_EQ(sonel::PlaySeCue(se->GetHandle(), 0, &request, &handle), 0) << "the bound bank plays";

    // A bank the library refuses (a data blob given as the header's body) leaves the slot empty.
    std::vector<uint8_t> notABank = first.header;
    // Byte 12 lies beyond what LoadBankHeader examines, so the blob still loads and the refusal
    // comes later, from SetBank.
    notABank[12] = 'X';
    CSoundBankHeaderData* bad = Load(notABank, &CSoundDevice::LoadBankHeader, device);
    ASSERT_NE(bad, nullptr);
    EXPECT_FALSE(se->SetBank(0, 0, bad, data1));
    EXPECT_EQ(bad->GetRefCount(), 1);
    // SetBank lets the old pair go even when the new one is refused, so a caller cannot count on
    // the earlier bank still playing after a failure.
    EXPECT_EQ(header2->GetRefCount(), 1) << "the old pair was let go";
    EXPECT_FALSE(se->SetBank(1, 0, header1, data1)) << "no such row";

    // The manager goes first, so that the test holds the last reference to each blob and Release
    // can return 0.
    se->Release();
    for (CSoundBankBlob* blob : {static_cast<CSoundBankBlob*>(header1), static_cast<CSoundBankBlob*>(data1),
                                 static_cast<CSoundBankBlob*>(header2), static_cast<CSoundBankBlob*>(data2),
                                 static_cast<CSoundBankBlob*>(bad)})
        EXPECT_EQ(blob->Release(), 0);
}

TEST_F(FrontEnd, AStreamSetEntryThatIsNoTrackFailsAloneAndCutsNoNeighbour) {
    const std::vector<uint8_t> track = kvtools::BuildWavePcm16(kvtools::SineTone(48000, 1, 4800, 500.0, 0.5), 48000, 1);
    std::vector<uint8_t> file = kvtools::BuildStreamset({track, track, track});
    // The set begins with 24 bytes and three 4-byte offsets, so the first track starts at 36 and
    // the entry for track 1 is at byte 28.
    const uint32_t first = 24 + 3 * 4;
    const uint32_t inside = first + 2 * uint32_t(track.size()) + 100;  // entry 1 points into the last track
    std::memcpy(file.data() + 28, &inside, 4);
    CByteArrayInputStream stream;
    stream.Open(file.data(), 0, uint32_t(file.size()));
    CSoundStreamset* set = device->CreateStreamset(&stream, nullptr, nullptr, 0, 0, 0, nullptr);
    ASSERT_NE(set, nullptr);
    uint64_t offset = 0, end = 0;
    EXPECT_FALSE(set->GetTrack(1, &offset, &end));
    // Entry 1 now points 100 bytes past the start of track 2. An end taken simply from the next
    // higher offset would cut track 2 down to those 100 bytes.
    ASSERT_TRUE(set->GetTrack(2, &offset, &end));
    EXPECT_EQ(offset, first + 2 * track.size());
    EXPECT_EQ(end, file.size()) << "the last track plays whole";
    EXPECT_EQ(set->Release(), 0);
}

TEST_F(FrontEnd, AStreamSetFromAStreamPlaysFromItsCopyAndLivesWhileATrackReadsIt) {
    // Two tracks of different length, so a mixed-up offset or end cannot pass unnoticed.
    const std::vector<uint8_t> file = kvtools::BuildStreamset(
        {kvtools::BuildWavePcm16(kvtools::SineTone(48000, 1, 4800, 500.0, 0.5), 48000, 1),
         kvtools::BuildWavePcm16(kvtools::SineTone(48000, 1, 9600, 700.0, 0.5), 48000, 1)});
    CByteArrayInputStream stream;
    stream.Open(file.data(), 0, uint32_t(file.size()));
    CSoundStreamset* set = device->CreateStreamset(&stream, nullptr, nullptr, 0, 0, 0, nullptr);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetFile()->GetSize(), file.size()) << "the whole file is held";
    ASSERT_EQ(set->GetTrackCount(), 2u);
    uint64_t offset = 0, end = 0;
    ASSERT_TRUE(set->GetTrack(0, &offset, &end));
    uint64_t second = 0, last = 0;
    ASSERT_TRUE(set->GetTrack(1, &second, &last));
    // A track ends where the next one begins, and the last ends with the file.
    EXPECT_EQ(end, second);
    EXPECT_EQ(last, file.size());

    CSoundStreamPlayer* player = device->CreateStreamPlayer(nullptr);
    ASSERT_NE(player, nullptr);
    // The track is picked by its byte range: offset is where it starts and end where it stops
    // inside the shared file.
    ASSERT_EQ(sonel::PlayStream(player->GetHandle(), set->GetFile(), offset, true, 0, 0, end), 0);
    // The play call queues the track; the device update starts it.
    sonel::UpdateDevice(device->GetHandle(), 0xFFFFFFFF);
    EXPECT_EQ(sonel::GetStreamState(player->GetHandle()) & sonel::STREAM_STARTED, uint32_t{sonel::STREAM_STARTED});
    // The caller lets go; the playing track still holds the set.
    const int32_t blocks = system.allocator()->GetUsedBlockCount();
    // Release returns the references left; more than zero means the player holds one of its own.
    EXPECT_GT(set->Release(), 0);
    EXPECT_EQ(system.allocator()->GetUsedBlockCount(), blocks);
    // Destroying the player stops the track, and the set goes with it.
    player->Release();
    // At least two blocks must have gone, so more than a single block for the player was freed and
    // the set did not stay behind.
    EXPECT_LT(system.allocator()->GetUsedBlockCount(), blocks - 1);

    // Damaged sets, short reads and a path that cannot be opened give nothing.
    std::vector<uint8_t> damaged = file;
    damaged[0] = 'X';
    // The three cases are a wrong first byte, a file one byte short, and sound bytes beside a path
    // that does not open. The last shows that the stream does not stand in for a failed path.
    // TearDown checks that none of them leaves a block behind.
    for (const auto& [bytes, path] : {std::pair{damaged, (const char*)nullptr},
                                      std::pair{std::vector<uint8_t>(file.begin(), file.end() - 1), (const char*)nullptr},
                                      std::pair{file, "RES/B000.bin"}}) {
        CByteArrayInputStream s;
        s.Open(bytes.data(), 0, uint32_t(bytes.size()));
        EXPECT_EQ(device->CreateStreamset(&s, path, nullptr, 0, 0, 0, nullptr), nullptr);
    }
}

}  // namespace
}  // namespace plume
