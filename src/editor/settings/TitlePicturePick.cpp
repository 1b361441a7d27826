#include "editor/settings/TitlePicturePick.h"

#include "data/ScenarioCopy.h"
#include "editor/faces/ChosenPicture.h"

int32_t CDecodedTitlePictureSource::Load(const char* path, SChosenPicture& out) { return LoadChosenPicture(path, out); }

int32_t TakeTitlePicture(ITitlePictureSource& source, const char* path, bool& modified) {
    const uint8_t had = GetScenarioHasTitleImage();
    if (had != 0)
        modified = true;
    SChosenPicture picture;
    const int32_t status = source.Load(path, picture);
    // Any picture that is not taken leaves the earlier one in place: its pixels were never touched, so its
    // flag stays as it was.
    if (status != 0)
        return status;
    if (picture.width != static_cast<int32_t>(TITLE_IMAGE_WIDTH) ||
        picture.height != static_cast<int32_t>(TITLE_IMAGE_HEIGHT))
        return picture.Empty() ? 5 : 1;
    if (picture.bgra.size() < static_cast<size_t>(TITLE_IMAGE_WIDTH) * TITLE_IMAGE_HEIGHT * 4)
        return 5;
    uint8_t* target = GetScenarioTitleImage();
    const uint8_t* from = picture.bgra.data();
    for (uint32_t i = 0; i < TITLE_IMAGE_WIDTH * TITLE_IMAGE_HEIGHT; ++i) {
        target[i * 3 + 0] = from[i * 4 + 0];
        target[i * 3 + 1] = from[i * 4 + 1];
        target[i * 3 + 2] = from[i * 4 + 2];
    }
    SetScenarioHasTitleImage(1);
    modified = true;
    return -1;
}
