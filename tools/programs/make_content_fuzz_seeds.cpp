// Writes the seed corpora of the fuzz targets for pictures and content bundles.
//
//   make_content_fuzz_seeds FUZZ_FOLDER
//
// fuzz/picture_file/corpus: small BMPs (8, 24, 32 bits, both row orders) and JPEGs (baseline, progressive).
// fuzz/content_bundle/corpus: bundles with music titles, scenarios, category names and faces.
#include "tools/lib/ArchiveWriter.h"
#include "tools/lib/ContentBundleWriter.h"
#include "tools/lib/PictureFileWriter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Reports a failed path itself and passes the result on, so that callers can chain writes with &&
// and stop at the first failure.
bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!kvtools::WriteWholeFile(path, bytes)) {
        std::fprintf(stderr, "make_content_fuzz_seeds: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Builds the seeds from fixed values, pictures first and then bundles; the exit code is 0 only if
// every write succeeded.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_content_fuzz_seeds FUZZ_FOLDER\n");
        return 2;
    }
    const std::string pictures = std::string(argv[1]) + "/picture_file/corpus/";
    // The width of 13 makes row padding matter, as BMP rows fill up to a multiple of 4 bytes: 13
    // bytes become 16 at 8 bits and 39 become 40 at 24 bits, while the 52 bytes at 32 bits need
    // none.
    const kvtools::RgbPicture picture = kvtools::MakePatternPicture(13, 9, 2);
    bool ok = Write(pictures + "bmp8", kvtools::WriteBmp(picture, 8, false)) &&
              Write(pictures + "bmp24", kvtools::WriteBmp(picture, 24, false)) &&
              Write(pictures + "bmp32_top_down", kvtools::WriteBmp(picture, 32, true)) &&
              Write(pictures + "jpeg", kvtools::WriteJpeg(picture, kvtools::JpegKind::Colour, 50)) &&
              Write(pictures + "jpeg_progressive", kvtools::WriteJpeg(picture, kvtools::JpegKind::Progressive, 50)) &&
              Write(pictures + "jpeg_gray", kvtools::WriteJpeg(picture, kvtools::JpegKind::Grayscale, 50));

    const std::string bundles = std::string(argv[1]) + "/content_bundle/corpus/";
    const kvtools::ContentFaceRow face{1234, 2, 40, 1615, "\x88\xA4", "\xB1\xB2"};
    // After a failed picture ok is false, and && then skips building the bundles as well as
    // writing them. The same face goes in twice, which gives the second bundle a pack with two
    // equal rows.
    ok = ok &&
         Write(bundles + "music_and_scenario",
               kvtools::BuildContentBundle({kvtools::BuildContentPack(kvtools::MusicContent(70, "Rain", "Night")),
                                            kvtools::BuildContentPack(kvtools::ScenarioContent(130))})) &&
         Write(bundles + "category_and_faces",
               kvtools::BuildContentBundle({kvtools::BuildContentPack(kvtools::CategoryContent(20001, 40, "Heroes")),
                                            kvtools::BuildContentPack(kvtools::FaceContent(12, {face, face}, 1615))}));
    return ok ? 0 : 1;
}
