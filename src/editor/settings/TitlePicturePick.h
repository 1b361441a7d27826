#pragma once
#include <cstdint>

struct SChosenPicture;

// Where a chosen title picture comes from: the file is decoded into memory (code 0) or refused with the
// decoder's code.
class ITitlePictureSource {
public:
    virtual ~ITitlePictureSource() = default;
    virtual int32_t Load(const char* path, SChosenPicture& out) = 0;
};

// The program's source: the picture decoders.
class CDecodedTitlePictureSource : public ITitlePictureSource {
public:
    int32_t Load(const char* path, SChosenPicture& out) override;
};

// Puts the picture at path into the scenario copy as its title picture. Returns -1 when it was taken;
// otherwise the notice code (1 wrong size, else the decoder's code, 5 for a picture without pixels) and
// the scenario keeps the title picture it had, flag and pixels alike. modified is set when the picture was
// taken or when the scenario had a title picture before the try.
int32_t TakeTitlePicture(ITitlePictureSource& source, const char* path, bool& modified);
