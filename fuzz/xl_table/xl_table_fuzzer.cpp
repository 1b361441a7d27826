// Attaches the input as an XL table and reads every cell through every getter.
#include "data/CXLSBinary.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that any read past it is caught.
    std::vector<uint8_t> blob(data, data + size);
    CXLSBinary table;
    table.Attach(blob.data(), blob.size());
    size_t sink = 0;
    const uint32_t rows = table.GetRowCount();
    const uint32_t columns = table.GetColumnCount();
    // Bounded so that one input stays quick; one row and one column past the end are tried too.
    for (uint32_t row = 0; row <= rows && row < 512; ++row)
        for (uint32_t column = 0; column <= columns && column < 64; ++column) {
            sink += std::strlen(table.GetString(row, column));
            sink += table.GetInt(row, column) + table.GetInt4(row, column) + table.GetValue(row, column);
            if (const uint8_t* cell = table.GetCellAddress(row, column); cell != nullptr)
                sink += *cell;
        }
    table.Detach(false);
    return sink == 0xFFFFFFFF ? 1 : 0;
}
