#pragma once
#include "engine/fs/FileSystemTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace plume {

// Normalises a path against a mount-relative base directory: segments split at '/' and '\'; "." is
// dropped; ".." removes the last segment; the result is "/seg/seg" (a trailing separator kept).
// A path starting with a separator starts from the root, any other from baseDirectory ("" or "/a/b").
// -6 for an empty segment, a ".." with nothing to remove or a control character; -15 when the result
// would not fit in FS_PATH_UNITS units (with its terminator).
int32_t NormalizeFsPath(std::u16string_view baseDirectory, std::u16string_view path, std::u16string* out);

// Device-name syntax: drive style allows letters, digits, '_' and at most one ':' as the last unit;
// '/name' style starts with '/', and every '/' is followed by a letter, digit or '_'. At least 2 units.
bool IsValidDeviceName(std::u16string_view name, bool slashStyle);

// Equality of device names: without regard to ASCII case in drive style, exact in '/name' style.
bool DeviceNamesEqual(std::u16string_view a, std::u16string_view b, bool slashStyle);

// Copies a UTF-16 string into a fixed record field; false (nothing copied) when it does not fit.
bool CopyToField(std::u16string_view text, char16_t* field, size_t units);
std::u16string_view FieldView(const char16_t* field);

}  // namespace plume
