/*
 * Builds sound banks and streamsets with the writer tools, then checks that the readers return
 * what was written and refuse or isolate damage. A bank goes through Attach with a header blob and
 * a data blob, after which cues, layers and wave data can be asked for. A streamset goes through
 * Parse with its leading bytes and the full file size, and CheckTrackStarts then probes where the
 * entries point. The damage tests change a few bytes of a good image at fixed offsets, so they
 * depend on the record layouts staying as they are.
 */
#include "sound/CSoundBank.h"
#include "sound/CStreamsetTable.h"

#include "tools/lib/SoundBankWriter.h"
#include "tools/lib/StreamsetWriter.h"
#include "tools/lib/TestTone.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace sonel {
namespace {

using kvtools::SoundBankWriter;
using BankBytes = std::vector<uint8_t>;

// Copies bytes because the offsets need not be aligned for T. Nothing checks the range: at +
// sizeof(T) must lie within the vector. T also sets the width of the field, so callers name it; a
// bare 36 would be an int and overwrite four bytes where the field has two.
template <typename T>
void Poke(BankBytes& bytes, size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}
template <typename T>
T Peek(const BankBytes& bytes, size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

// A bank of three cues: a plain two-layer cue, an empty entry, and a cue whose layers are addressed by the
// layer table (first offset and stride) with a gap between the records.
SoundBankWriter::Built SampleBank() {
    SoundBankWriter writer(0.5f, 2, 7);
    SoundBankWriter::Cue plain;
    plain.record.priority = 40;
    plain.record.flags = CUE_VARIATIONS | 0x2000;
    plain.layers.push_back(SoundBankWriter::PcmLayer(kvtools::SineTone(48000, 1, 4800, 440, 0.5), 48000));
    plain.layers.push_back(SoundBankWriter::PcmLayer(kvtools::SineTone(22050, 2, 44100, 220, 0.25), 22050, 2));
    plain.layers[1].record.flags = LAYER_LOOP;
    plain.layers[1].record.pitch = -1.0f;
    writer.AddCue(plain);
    writer.AddEmptyCue();
    SoundBankWriter::Cue table;
    table.record.flags = CUE_LAYER_TABLE;
    table.firstLayerOffset = 64;
    // A layer record takes 72 bytes, so a stride of 80 leaves 8 unused bytes between records. A
    // reader that steps by the record size would miss the second layer.
    table.layerStride = 80;
    for (int i = 0; i < 3; ++i) {
        table.layers.push_back(SoundBankWriter::PcmLayer(kvtools::SineTone(8000, 1, 800 * (i + 1), 100, 0.1), 8000));
        table.layers.back().record.variation = static_cast<uint8_t>(i);
    }
    writer.AddCue(table);
    return writer.Build();
}

TEST(SoundBank, GeneratedBankReadsBack) {
    const SoundBankWriter::Built built = SampleBank();
    CSoundBank bank;
    std::string why;
    ASSERT_TRUE(bank.Attach(built.header, built.data, &why)) << why;
    EXPECT_EQ(bank.GetCueCount(), 3);
    EXPECT_EQ(bank.Header().priorityOffset, 7);
    EXPECT_EQ(bank.Header().output, 2u);
    EXPECT_FLOAT_EQ(bank.Header().volume, 0.5f);

    const auto cue0 = bank.GetCue(0);
    ASSERT_TRUE(cue0);
    EXPECT_EQ(cue0->layerCount, 2);
    EXPECT_EQ(cue0->priority, 40);
    const auto stereo = bank.GetLayer(0, 1);
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->SampleRate(), 22050u);
    EXPECT_EQ(stereo->Channels(), 2u);
    EXPECT_EQ(stereo->Codec(), uint32_t{CODEC_PCM16});
    EXPECT_EQ(stereo->flags, LAYER_LOOP);
    EXPECT_FLOAT_EQ(stereo->pitch, -1.0f);
    // The second layer's wave data is the stereo tone, right after the first layer's.
    const auto wave = bank.GetWaveData(*stereo);
    const auto tone = kvtools::SineTone(22050, 2, 44100, 220, 0.25);
    // The tone holds 16-bit samples with both channels counted, hence two bytes for each element.
    ASSERT_EQ(wave.size(), tone.size() * 2);
    EXPECT_EQ(std::memcmp(wave.data(), tone.data(), wave.size()), 0);
    EXPECT_EQ(stereo->dataOffset, 4800u * 2);

    EXPECT_FALSE(bank.GetCue(1)) << "an empty entry is no cue";
    EXPECT_FALSE(bank.GetCue(3)) << "past the table";
    EXPECT_FALSE(bank.GetLayer(0, 2));

    // Layers reached through the layer table carry their own variation index.
    for (uint32_t l = 0; l < 3; ++l) {
        const auto layer = bank.GetLayer(2, l);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->variation, l);
        EXPECT_EQ(layer->length, 800u * (l + 1));
    }
    // Cue length: the longest layer, samples / rate (the stereo layer's 2 s beats 0.1 s).
    EXPECT_DOUBLE_EQ(bank.GetCueLength(0), 2.0);
    // The layers hold 800, 1600 and 2400 samples at 8000 Hz, and the longest gives 2400 / 8000 =
    // 0.3 s.
    EXPECT_DOUBLE_EQ(bank.GetCueLength(2), 0.3);
    EXPECT_DOUBLE_EQ(bank.GetCueLength(1), 0.0);
}

TEST(SoundBank, DamagedBanksAreRefused) {
    const SoundBankWriter::Built good = SampleBank();
    // The cue table follows the 12-byte id and the 24-byte bank header, with four bytes per entry,
    // so cue 2 is 8 bytes after cue 0. The stored offsets count from the end of the id; adding 12
    // turns them into positions in the blob.
    const size_t cue0 = Peek<uint32_t>(good.header, 12 + 24) + 12;  // blob offset of cue 0
    const size_t cue2 = Peek<uint32_t>(good.header, 12 + 24 + 8) + 12;
    // Layer records follow the 44-byte cue record. Within a layer the cases use: format at 0,
    // block align at 4, samples per block at 6, length at 12, data offset at 16, data size at 20,
    // loop start at 24, flags at 28, and floats from 32 to 52.
    const size_t layer0 = cue0 + 44;  // mono PCM, 48000 Hz, 4800 samples in 9600 bytes
    const size_t layer1 = cue0 + 44 + 72;
    struct Case {
        const char* name;
        std::function<void(BankBytes& header, BankBytes& data)> damage;
    };
    // The id size at byte 8 is the real limit, even when the vector holds more: set to cue0 + 40,
    // it cuts the 44-byte cue record four bytes short. The format word packs channels from bit 24,
    // codec from bit 20 and the rate below, so 1u << 24 alone means one channel at rate 0. A mono
    // length of 4801 needs 9602 bytes where 9600 exist. In the float cases 0x7FC00000 and
    // 0xFFC00001 are NaNs, and 0x7F800000 and 0xFF800000 the infinities.
    const Case cases[] = {
        {"header blob shorter than its id", [](BankBytes& h, BankBytes&) { h.resize(8); }},
        {"header id size below 12", [](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, 8, 4); }},
        {"header id size past the blob", [](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, 8, uint32_t(h.size() + 1)); }},
        {"header id magic", [](BankBytes& h, BankBytes&) { h[0] = 'X'; }},
        {"header id zeros", [](BankBytes& h, BankBytes&) { h[5] = '1'; }},
        {"data id magic", [](BankBytes&, BankBytes& d) { d[1] = 'H'; }},
        {"data id size past the blob", [](BankBytes&, BankBytes& d) { Poke<uint32_t>(d, 8, uint32_t(d.size() + 1)); }},
        {"bank magic", [](BankBytes& h, BankBytes&) { h[12 + 3] = '3'; }},
        {"header body shorter than the bank header", [](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, 8, 12 + 20); }},
        {"cue table past the end", [](BankBytes& h, BankBytes&) { Poke<uint16_t>(h, 12 + 6, 0xFFFF); }},
        {"cue offset past the end", [](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, 12 + 24, uint32_t(h.size())); }},
        {"cue record cut by the id size",
         [&](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, 8, uint32_t(cue0 + 40)); }},
        {"cue without layers", [&](BankBytes& h, BankBytes&) { h[cue0 + 3] = 0; }},
        {"more layers than the records", [&](BankBytes& h, BankBytes&) { h[cue2 + 3] = 200; }},
        {"layer table stride past the end", [&](BankBytes& h, BankBytes&) { Poke<uint16_t>(h, cue2 + 46, 0xFFFF); }},
        {"layer table first offset past the end", [&](BankBytes& h, BankBytes&) { Poke<uint16_t>(h, cue2 + 44, 0xFFF0); }},
        {"wave data offset past the data blob",
         [&](BankBytes& h, BankBytes& d) { Poke<uint32_t>(h, layer1 + 16, uint32_t(d.size())); }},
        {"wave data size past the data blob",
         [&](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, layer1 + 20, 0xFFFFFFF0u); }},
        {"data blob cut short", [](BankBytes&, BankBytes& d) { Poke<uint32_t>(d, 8, uint32_t(d.size() - 2)); }},
        // Layers the audio engine would be handed: their fields must agree with their wave data.
        {"ADPCM block align 0",
         [&](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, layer0, (1u << 24) | (1u << 20) | 48000); }},
        {"ADPCM block align below a block header",
         [&](BankBytes& h, BankBytes&) {
             Poke<uint32_t>(h, layer0, (1u << 24) | (1u << 20) | 48000);
             // An ADPCM block opens with a 7-byte header per channel, so 6 bytes cannot hold even
             // that.
             Poke<uint16_t>(h, layer0 + 4, 6);
             Poke<uint16_t>(h, layer0 + 6, 0);
         }},
        {"ADPCM samples per block other than the block align gives",
         [&](BankBytes& h, BankBytes&) {
             Poke<uint32_t>(h, layer0, (1u << 24) | (1u << 20) | 48000);
             // A mono block of 36 bytes gives (36 - 7) * 2 + 2 = 60 samples: two per byte after
             // the header, plus two stored in the header itself. The 64 below contradicts that.
             Poke<uint16_t>(h, layer0 + 4, 36);
             Poke<uint16_t>(h, layer0 + 6, 64);
         }},
        {"ADPCM length past its whole blocks",
         [&](BankBytes& h, BankBytes&) {
             Poke<uint32_t>(h, layer0, (1u << 24) | (1u << 20) | 48000);
             Poke<uint16_t>(h, layer0 + 4, 36);
             Poke<uint16_t>(h, layer0 + 6, 60);
             // 9600 / 36 is 266 whole blocks, and the remaining 24 bytes do not count. 266 * 60 =
             // 15960 samples, and this asks for one more.
             Poke<uint32_t>(h, layer0 + 12, 9600 / 36 * 60 + 1);
         }},
        {"rate 0", [&](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, layer0, 1u << 24); }},
        {"rate above the engine's", [&](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, layer0, (1u << 24) | 200001); }},
        {"no channels", [&](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, layer0, 48000); }},
        {"nine channels", [&](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, layer0, (9u << 24) | 48000); }},
        {"PCM length past its wave data", [&](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, layer0 + 12, 4801); }},
        {"stereo PCM length past its wave data",
         [&](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, layer1 + 12, Peek<uint32_t>(h, layer1 + 12) + 1); }},
        {"loop start past the length",
         [&](BankBytes& h, BankBytes&) {
             // The flag goes in too because layer 0 does not loop in the sample bank. The loop
             // start of 4801 is then one past its 4800 samples.
             h[layer0 + 28] = LAYER_LOOP;
             Poke<uint32_t>(h, layer0 + 24, 4801);
         }},
        // Floating-point fields a voice turns into gains, rates and sample positions.
        {"bank volume NaN", [](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, 12 + 12, 0x7FC00000u); }},
        {"layer volume NaN", [&](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, layer0 + 32, 0x7FC00000u); }},
        {"layer random volume infinite",
         [&](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, layer1 + 36, 0x7F800000u); }},
        {"layer pitch NaN", [&](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, layer0 + 40, 0x7FC00000u); }},
        {"layer pitch minus infinity", [&](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, layer0 + 40, 0xFF800000u); }},
        {"layer random pitch NaN", [&](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, layer1 + 44, 0xFFC00001u); }},
        {"layer left-right pan NaN", [&](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, layer0 + 48, 0x7FC00000u); }},
        {"layer front-back pan infinite",
         [&](BankBytes& h, BankBytes&) { Poke<uint32_t>(h, layer0 + 52, 0x7F800000u); }},
    };
    for (const Case& c : cases) {
        // Each case gets fresh copies, so damage never adds up and a refusal belongs to the named
        // case alone.
        BankBytes header = good.header;
        BankBytes data = good.data;
        c.damage(header, data);
        CSoundBank bank;
        std::string why;
        EXPECT_FALSE(bank.Attach(header, data, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_FALSE(bank.IsAttached()) << c.name;
        EXPECT_FALSE(bank.GetCue(0)) << c.name;
    }
}

TEST(SoundBank, LayersThatCannotBePlayedAreKeptButMarked) {
    struct Case {
        uint32_t format;
        uint16_t blockAlign, samplesPerBlock;
        bool playable;
    };
    // Stereo ADPCM divides its block align by the channels: 72 / 2 = 36 bytes each, again 60
    // samples per block, while 37 does not split evenly. For PCM and ADPCM such a fault in a bank
    // makes Attach refuse it; a codec the engine does not know is only reported as not playable.
    const Case cases[] = {
        {(1u << 24) | 48000, 0, 0, true},                        // mono PCM
        {(8u << 24) | 44100, 0, 0, true},                        // 8 channels
        {(9u << 24) | 44100, 0, 0, false},                       // too many channels
        {(1u << 24) | (1u << 20) | 22050, 36, 60, true},         // ADPCM
        {(2u << 24) | (1u << 20) | 22050, 72, 60, true},         // stereo ADPCM: 36 bytes a channel
        {(1u << 24) | (1u << 20) | 22050, 36, 64, false},        // samples per block not from the block align
        {(1u << 24) | (1u << 20) | 22050, 36, 0, false},         // ADPCM without samples per block
        {(1u << 24) | (1u << 20) | 22050, 0, 64, false},         // ADPCM without block align
        {(2u << 24) | (1u << 20) | 22050, 37, 60, false},        // block align not a whole block a channel
        {(1u << 24) | (2u << 20) | 22050, 0, 0, false},          // unknown codec
        {(1u << 24) | 0, 0, 0, false},                           // rate 0
        {(1u << 24) | 999, 0, 0, false},                         // rate below the engine's
        {48000, 0, 0, false},                                    // no channels
    };
    for (const Case& c : cases) {
        SSoundBankLayer layer{};
        layer.format = c.format;
        layer.adpcmBlockAlign = c.blockAlign;
        layer.adpcmSamplesPerBlock = c.samplesPerBlock;
        EXPECT_EQ(CSoundBank::IsLayerPlayable(layer), c.playable) << std::hex << c.format;
    }
    // A layer of a codec never played is kept, whatever its fields say; it counts for the cue's length.
    SoundBankWriter writer;
    SoundBankWriter::Cue cue;
    cue.layers.push_back(SoundBankWriter::PcmLayer({1, 2, 3, 4}, 1000));
    cue.layers[0].record.format = (1u << 24) | (5u << 20) | 1000;
    // Four samples of wave data cannot hold 2000, and for PCM this length would be refused. With
    // codec 5 the length is not compared with the data, and 2000 / 1000 Hz gives the 2 s expected
    // below.
    cue.layers[0].record.length = 2000;
    writer.AddCue(cue);
    const auto built = writer.Build();
    CSoundBank bank;
    ASSERT_TRUE(bank.Attach(built.header, built.data));
    EXPECT_EQ(bank.GetCueLength(0), 2.0);
    EXPECT_FALSE(CSoundBank::IsLayerPlayable(*bank.GetLayer(0, 0)));
}

TEST(Streamset, GeneratedSetReadsBack) {
    const BankBytes first = kvtools::BuildWavePcm16(kvtools::SineTone(48000, 2, 100, 440, 0.5), 48000, 2);
    const BankBytes second(37, 0xAB);
    const BankBytes file = kvtools::BuildStreamset({first, second});
    CStreamsetTable table;
    std::string why;
    // A 24-byte header plus four bytes for each of two tracks. These 32 bytes are all that Parse
    // needs of the file; the full size is passed separately to check the sizes stored in the
    // header.
    EXPECT_EQ(CStreamsetTable::TableBytes(file, file.size()), 24u + 8u);
    ASSERT_TRUE(table.Parse(std::span(file).first(32), file.size(), &why)) << why;
    EXPECT_EQ(table.GetTrackCount(), 2u);
    uint32_t offset = 0;
    ASSERT_TRUE(table.GetTrackOffset(0, &offset));
    EXPECT_EQ(offset, 32u);
    EXPECT_EQ(std::memcmp(file.data() + offset, "RIFF", 4), 0);
    ASSERT_TRUE(table.GetTrackOffset(1, &offset));
    EXPECT_EQ(offset, 32u + first.size());
    EXPECT_FALSE(table.GetTrackOffset(2, &offset)) << "an index past the table";
}

TEST(Streamset, DamagedSetsAreRefused) {
    const BankBytes good = kvtools::BuildStreamset({BankBytes(50, 1), BankBytes(20, 2)});
    struct Case {
        const char* name;
        std::function<void(BankBytes&)> damage;
        uint64_t fileSizeChange;
    };
    // Bytes 8 and 12 hold the whole size and the table size. With two tracks the table size is 32:
    // 20 is less than the 24-byte header, and 30 leaves 6 bytes, not a multiple of 4. Cutting the
    // vector to 28 bytes leaves the reported file size alone, so the table is complete on disk but
    // not in the bytes given. In the last row, adding uint64_t(-1) wraps around and reports a file
    // one byte too short.
    const Case cases[] = {
        {"shorter than the header", [](BankBytes& f) { f.resize(20); }, 0},
        {"magic", [](BankBytes& f) { f[1] = 'X'; }, 0},
        {"zeros", [](BankBytes& f) { f[7] = 'x'; }, 0},
        {"table size below the header", [](BankBytes& f) { Poke<uint32_t>(f, 12, 20); }, 0},
        {"table size not 24 + 4n", [](BankBytes& f) { Poke<uint32_t>(f, 12, 30); }, 0},
        {"table size past the whole size", [](BankBytes& f) { Poke<uint32_t>(f, 12, Peek<uint32_t>(f, 8) + 4); }, 0},
        {"table past the bytes read", [](BankBytes& f) { f.resize(28); }, 0},
        {"whole size past the file", [](BankBytes&) {}, uint64_t(-1)},
    };
    for (const Case& c : cases) {
        BankBytes file = good;
        c.damage(file);
        CStreamsetTable table;
        std::string why;
        EXPECT_FALSE(table.Parse(file, good.size() + c.fileSizeChange, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_EQ(table.GetTrackCount(), 0u) << c.name;
    }
}

// A damaged entry fails alone: it is never played and never cuts short the track it points into.
TEST(Streamset, ADamagedEntryFailsAloneAndItsNeighboursPlayWhole) {
    const BankBytes wave = kvtools::BuildWavePcm16(kvtools::SineTone(8000, 1, 400, 440, 0.5), 8000, 1);
    const BankBytes set = kvtools::BuildStreamset({wave, wave, wave, wave, wave});
    // Tracks start after the header and five entries, at 44. They all have the same size, so track
    // k should start at 44 + k * size.
    const uint32_t first = 24 + 5 * 4;
    const uint32_t size = uint32_t(wave.size());
    struct Case {
        const char* what;
        uint32_t offset;  // given to entry 1
    };
    // If a bad offset counted as a boundary, the first case would end track 0 after 100 bytes and
    // the second would end track 4 after 10. Offset 28 is the slot of entry 1 itself, inside the
    // table.
    const Case cases[] = {
        {"inside the track before it", first + 100},
        {"inside the last track", first + 4 * size + 10},
        {"inside the track table", 28},
        {"at the whole size", uint32_t(set.size())},
        {"far past the end", 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BankBytes file = set;
        Poke<uint32_t>(file, 24 + 4, c.offset);
        CStreamsetTable table;
        std::string why;
        // Parse succeeds because the header and table are well formed; where an entry points is
        // judged only by CheckTrackStarts.
        ASSERT_TRUE(table.Parse(file, file.size(), &why)) << why;
        // Stands in for reading the file: it fills head and returns the byte count, or -1 when the
        // range leaves the file. The sum is 64 bits wide, so an offset of 0xFFFFFFFF cannot wrap
        // back into range.
        table.CheckTrackStarts([&](uint64_t offset, uint8_t* head, uint32_t bytes) -> int64_t {
            if (offset + bytes > file.size())
                return -1;
            std::memcpy(head, file.data() + offset, bytes);
            return bytes;
        });
        // The bad entry keeps its place, so tracks 2 to 4 are still reached by their own indices.
        EXPECT_EQ(table.GetTrackCount(), 5u);
        uint64_t offset = 0, end = 0;
        EXPECT_FALSE(table.GetTrackRange(1, &offset, &end));
        // Track 0 runs to the next entry that is a track (its own data ends before, as its header says).
        ASSERT_TRUE(table.GetTrackRange(0, &offset, &end));
        EXPECT_EQ(offset, first);
        // Entry 1 is skipped as a boundary, so track 0 ends where track 2 starts, two track sizes
        // on.
        EXPECT_EQ(end, first + 2 * uint64_t{size});
        for (uint32_t track : {2u, 3u, 4u}) {
            ASSERT_TRUE(table.GetTrackRange(track, &offset, &end)) << track;
            EXPECT_EQ(offset, first + uint64_t{track} * size) << track;
            EXPECT_EQ(end, offset + size) << track;
        }
    }
}

TEST(Streamset, TrackStartsAreTheReadersOwn) {
    struct Case {
        const char* what;
        BankBytes head;
        bool start;
    };
    // Byte 5 of an Ogg page holds its flags, and 0x02 marks the first page of a stream. The copy
    // clears it, because a later page also begins with OggS but is not where a track starts.
    const BankBytes ogg = {'O', 'g', 'g', 'S', 0, 0x02, 0, 0, 0, 0, 0, 0};
    BankBytes oggPage = ogg;
    oggPage[5] = 0x00;
    // A RIFF header names its form in bytes 8 to 11, so at least 12 bytes are needed to tell WAVE
    // or XWMA from other forms. The ten-byte row stops inside that name and is refused.
    const Case cases[] = {
        {"the first page of an Ogg stream", ogg, true},
        {"a later page of an Ogg stream", oggPage, false},
        {"a scrambled Ogg header", {'P', 'O', 'V', 'S', 1, 2, 3, 4}, true},
        {"RIFF WAVE", {'R', 'I', 'F', 'F', 1, 0, 0, 0, 'W', 'A', 'V', 'E'}, true},
        {"RIFF XWMA", {'R', 'I', 'F', 'F', 1, 0, 0, 0, 'X', 'W', 'M', 'A'}, true},
        {"RIFF of another form", {'R', 'I', 'F', 'F', 1, 0, 0, 0, 'A', 'V', 'I', ' '}, false},
        {"RIFF cut short", {'R', 'I', 'F', 'F', 1, 0, 0, 0, 'W', 'A'}, false},
        {"audio samples", BankBytes(12, 0x40), false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CStreamsetTable::IsTrackStart(c.head), c.start) << c.what;
}

}  // namespace
}  // namespace sonel
