// BMP pictures put on panes (stills, item pictures, faces): the input is converted to texels.
#include "app/screen/BmpTexels.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SBmpTexels texels;
    size_t sink = 0;
    if (ConvertBmpToTexels(data, size, &texels) == EBmpTexels::Ok && !texels.bgra.empty())
        sink = texels.bgra.front() + texels.bgra.back();
    return sink == 0xFFFFFFFF ? 1 : 0;
}
