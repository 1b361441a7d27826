// kv_screen_gallery OUT_FOLDER [NAME_PART]
// Starts the program's screen stack on the demo data set beside this program (headless with
// SDL_VIDEODRIVER=offscreen), opens every screen and dialog of the gallery (those whose name contains
// NAME_PART, when given), writes one PNG per shot into OUT_FOLDER and prints what a person would see wrong.
// Exits with 1 when any shot has a fault, 2 when the screens cannot start.
#include "gallery/CScreenGallery.h"
#include "gallery/PngFile.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER [NAME_PART]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::string part = argc > 2 ? argv[2] : "";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    gallery::CGalleryStage stage(true);
    if (!stage.Started()) {
        std::fprintf(stderr, "the screens did not start: %s\n", stage.Error().c_str());
        return 2;
    }
    for (const gallery::SGalleryEntry& entry : gallery::GalleryEntries(stage)) {
        if (!part.empty() && entry.name.find(part) == std::string::npos)
            continue;
        entry.run(stage);
        stage.Clear();
    }
    int faults = 0;
    int number = 0;
    for (const gallery::SGalleryShot& shot : stage.Shots()) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%03d_", ++number);
        const std::filesystem::path file = folder / (prefix + shot.name + ".png");
        if (!gallery::WritePng(file.string(), shot.pixels, 1280, 720))
            std::fprintf(stderr, "%s: not written\n", file.c_str());
        for (const std::string& fault : shot.faults) {
            std::printf("%s: %s\n", shot.name.c_str(), fault.c_str());
            ++faults;
        }
    }
    std::printf("%d shots, %d faults\n", number, faults);
    return faults == 0 ? 0 : 1;
}
