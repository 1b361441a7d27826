#pragma once
#include "data/CDecoderBase.h"

// Decodes uncompressed BMP files of 8, 24 or 32 bits per pixel. One work area holds the file (its first
// 0x4000080 bytes) and the decoded pixels after it. Rows are widened to a multiple of 4 pixels; the added
// columns stay transparent black.
//
// The pixels are always taken from the fixed offsets 54 (24 and 32 bits) or 1,078 (8 bits, after a palette
// of 256 entries), whatever the header's pixel-data offset says; the file must hold every row from there.
class CBmpDecoder final : public CDecoderBase {
public:
    static constexpr size_t FILE_AREA_SIZE = 0x4000080;
    static constexpr size_t WORK_AREA_SIZE = 0x8000080;

    using CDecoderBase::CDecoderBase;

    bool AllocateWorkArea() override;
    void FreeWorkArea() override;
    bool DecodePixels(const char* path, SDecodedPixels& out, int32_t& error) override;

    // The same for a file already in memory (it is copied into the work area first).
    bool DecodeBytes(const uint8_t* file, size_t size, SDecodedPixels& out, int32_t& error);

private:
    bool DecodeLoaded(size_t size, SDecodedPixels& out, int32_t& error);
};
