// Pictures from outside (face sources, title pictures, screenshots): the input is decoded as a BMP and, from
// a file of its own, as a JPEG, through the program's decoders.
#include "data/CBmpDecoder.h"
#include "data/CJpgDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Set up once: the work areas and the file the JPEG decoder reads, a memory file (no disk write per input)
// named through /proc, closed at exit.
struct Setup {
    Setup() {
        fd = ::memfd_create("kvfuzz-picture", MFD_CLOEXEC);
        if (fd >= 0)
            jpegPath = "/proc/self/fd/" + std::to_string(fd);
        bmp.AllocateWorkArea();
        jpg.AllocateWorkArea();
    }
    ~Setup() {
        if (fd >= 0)
            ::close(fd);
    }
    // The memory file holds exactly the input.
    bool Write(const uint8_t* data, size_t size) const {
        if (fd < 0 || ::ftruncate(fd, 0) != 0)
            return false;
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    int fd = -1;
    std::string jpegPath;
    CBmpDecoder bmp{nullptr};
    CJpgDecoder jpg{nullptr};
};

size_t Sum(const SDecodedPixels& decoded) {
    const size_t bytes = static_cast<size_t>(decoded.width) * static_cast<size_t>(decoded.height) * 4;
    return bytes == 0 ? 0 : decoded.pixels[0] + decoded.pixels[bytes - 1];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    size_t sink = 0;
    SDecodedPixels decoded;
    int32_t error = 0;
    if (setup.bmp.DecodeBytes(data, size, decoded, error))
        sink += Sum(decoded);

    if (setup.Write(data, size)) {
        decoded = SDecodedPixels{};
        if (setup.jpg.DecodePixels(setup.jpegPath.c_str(), decoded, error))
            sink += Sum(decoded);
    }
    return sink == 0xFFFFFFFF ? 1 : 0;
}
