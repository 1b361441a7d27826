#pragma once
#include <cstdint>
#include <vector>

// A picture the user chose, decoded on the main thread into memory: 4 bytes per pixel (blue, green, red,
// alpha), rows from the top, exactly width pixels a row.
struct SChosenPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgra;
    bool Empty() const { return width <= 0 || height <= 0 || bgra.empty(); }
};

// Decodes a JPEG or BMP file (by its extension, compared exactly). Returns the decoder's code: 0 when out
// holds the picture; 1 too large, 2 bad BMP depth, 3 compressed BMP, 4 broken progressive JPEG, 5 unreadable,
// 6 CMYK, 7 grey, -1 no decoder for the name. out is left empty on failure.
int32_t LoadChosenPicture(const char* path, SChosenPicture& out);

// The notice of a face picture that cannot be used (0: none).
uint32_t FacePictureNoticeMessage(int32_t code);
