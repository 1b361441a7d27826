/*
 * Holds the text rules for file-system paths and device names, and the copying of UTF-16 text to
 * and from fixed, zero-terminated fields. The functions keep no state. Path normalisation works on
 * its own copy of the input and writes its output only on success.
 */
#include "engine/fs/FsPath.h"

#include <vector>

namespace plume {
namespace {

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }
bool IsNameUnit(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}
char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

}  // namespace

int32_t NormalizeFsPath(std::u16string_view baseDirectory, std::u16string_view path, std::u16string* out) {
    std::u16string combined;
    if (!path.empty() && IsSeparator(path[0])) {
        combined = path;
    } else {
        // With base "/a/b", the path "../c" becomes "/a/b/../c" and ends as "/a/c". The base must
        // be empty or start with a separator, because the scan below skips the first unit unseen.
        combined = baseDirectory;
        combined += u'/';
        combined += path;
    }
    // These views point into combined, which must not change until the result is built.
    std::vector<std::u16string_view> segments;
    const std::u16string_view text(combined);
    // The text starts with a separator; each segment lies between two separators or runs to the end.
    size_t start = 1;
    bool trailing = false;
    // Runs one step past the last unit, so that the end of the text closes the final segment like
    // a separator.
    for (size_t i = 1; i <= text.size(); ++i) {
        if (i < text.size() && !IsSeparator(text[i])) {
            if (text[i] < 0x20 || text[i] == 0x7F)
                return FS_ERR_UNRESOLVED;
            continue;
        }
        const std::u16string_view segment = text.substr(start, i - start);
        start = i + 1;
        if (segment.empty()) {
            // In "/a/" the empty segment at the end only marks a trailing separator; in "/a//b" or
            // "/a//" an empty segment comes before the end and is refused.
            if (i == text.size() && i > 1 && IsSeparator(text[i - 1])) {
                trailing = true;  // the path ends with a separator
                break;
            }
            if (i == text.size() && text.size() == 1)
                break;  // the root alone
            return FS_ERR_UNRESOLVED;
        }
        if (segment == u".")
            continue;
        if (segment == u"..") {
            if (segments.empty())
                return FS_ERR_UNRESOLVED;
            segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    // With no segments left the result is empty rather than "/", as for "/" or "/a/..".
    std::u16string result;
    for (std::u16string_view segment : segments) {
        result += u'/';
        result += segment;
    }
    if (trailing)
        result += u'/';
    // At most 1,023 units pass, which leaves room for the terminator.
    if (result.size() >= FS_PATH_UNITS)
        return FS_ERR_NAME;
    *out = std::move(result);
    return FS_OK;
}

bool IsValidDeviceName(std::u16string_view name, bool slashStyle) {
    if (name.size() < 2)
        return false;
    if (slashStyle) {
        if (name[0] != u'/')
            return false;
        for (size_t i = 0; i < name.size(); ++i) {
            if (name[i] == u'/') {
                // Refuses "/a/" and "//a", while "/a/b" passes.
                if (i + 1 >= name.size() || !IsNameUnit(name[i + 1]))
                    return false;
            } else if (!IsNameUnit(name[i])) {
                return false;
            }
        }
        return true;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == u':') {
            // "C:" passes and "C:x" does not; a name without a colon is valid too.
            if (i + 1 != name.size())
                return false;
        } else if (!IsNameUnit(name[i])) {
            return false;
        }
    }
    return true;
}

bool DeviceNamesEqual(std::u16string_view a, std::u16string_view b, bool slashStyle) {
    if (a.size() != b.size())
        return false;
    if (slashStyle)
        return a == b;
    // Only A to Z are folded, so other letters must match exactly.
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

bool CopyToField(std::u16string_view text, char16_t* field, size_t units) {
    if (text.size() >= units)
        return false;
    text.copy(field, text.size());
    // copy() writes no terminator, and FieldView relies on this zero to find the end.
    field[text.size()] = 0;
    return true;
}

// The view refers to the field itself, so it holds only while the field exists unchanged.
std::u16string_view FieldView(const char16_t* field) { return std::u16string_view(field); }

}  // namespace plume
