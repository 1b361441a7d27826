#pragma once
#include "data/CDecoderBase.h"

// Decodes JPEG files through libjpeg into 32-bit pixels (blue, green, red, 255) in a 64 MB work area, enough
// for any picture up to 4,096 x 4,096.
class CJpgDecoder final : public CDecoderBase {
public:
    static constexpr size_t WORK_AREA_SIZE = 0x4000000;
    static constexpr size_t BUFFER_BYTES = 262144;

    using CDecoderBase::CDecoderBase;

    bool AllocateWorkArea() override;
    void FreeWorkArea() override;
    bool DecodePixels(const char* path, SDecodedPixels& out, int32_t& error) override;

    // Decodes the file and copies the first bytes of its pixels into the buffer: at most bufferSize, at most
    // 262,144 and never more than the picture holds. 0 on success, -1 otherwise.
    int32_t DecodeToBuffer(const char* path, void* buffer, size_t bufferSize, int32_t& width, int32_t& height);
};
