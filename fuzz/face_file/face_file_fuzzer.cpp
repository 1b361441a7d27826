// Face files from outside: the input is put in the user's face folder under a face file name, scanned and
// read back as a user face, and also read as a face catalogue pack (one XL table per sub-blob).
#include "util/AppStrings.h"
#include "data/CFaceCatalog.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/UserDocuments.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Set up once: a private home folder (removed at exit), the application strings, the store and catalogue.
struct Setup {
    Setup() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kvfuzz-face-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            home = pattern;
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        LoadAppStrings();
        EnsureFaceFolder(false);
    }
    ~Setup() {
        std::error_code error;
        if (!home.empty())
            std::filesystem::remove_all(home, error);
    }
    std::filesystem::path home;
    CRegisteredGeneralStore store;
    CFaceCatalog catalog;
    SFaceBlock block{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    size_t sink = 0;

    if (WriteDocumentFile(GetFaceFolderPath(false), "Face0001.dat", data, size)) {
        setup.store.ScanUserFaceFiles();
        if (setup.store.ReadUserFace(0, setup.block))
            sink += setup.block.pixels[FACE_PIXEL_BYTES - 1];
    }

    // A copy of exactly the input's size, so that any read past it is caught.
    std::vector<uint8_t> blob(data, data + size);
    setup.catalog.Reset();
    setup.catalog.LoadFromPack(blob.data(), blob.size());
    // Summed in 64 bits: a row and a picture read from the input may each be near the int limits.
    for (uint32_t face = 0; face < 64; ++face)
        sink += static_cast<size_t>(static_cast<int64_t>(setup.catalog.GetEntry(face)->GetKanaRow()) +
                                    static_cast<int64_t>(setup.catalog.GetEntry(face)->picture));
    for (uint32_t category = 0; category < FACE_CATEGORY_COUNT; ++category)
        sink += setup.catalog.IsCategoryUsed(category) ? 1 : 0;
    return sink == 0xFFFFFFFF ? 1 : 0;
}
