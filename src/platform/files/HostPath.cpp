/*
 * Maps Windows-style names onto host paths and back. ResolveHostPath checks the form of a name,
 * takes the root of its drive, rebuilds the segments as a UTF-8 path and lets MatchCaseInsensitive
 * correct their case against the disc. GetFullPathName works on the text alone, apart from asking
 * GetCurrentDirectory for the starting folder; it removes the ".." segments that ResolveHostPath
 * refuses, so it has to run first on such names. The output strings are written only on success.
 */
#include "platform/files/HostPath.h"

#include "platform/files/Drives.h"
#include "platform/files/TextConvert.h"
#include "platform/files/Win32Error.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform {
namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// The pieces are views into `text`, which must outlive them. Empty pieces are dropped: "\a\\b\"
// gives "a" and "b".
std::vector<std::u16string_view> SplitSegments(std::u16string_view text) {
    std::vector<std::u16string_view> segments;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // The loop runs one step past the end so that a last segment with no separator after it is
        // still stored.
        if (i == text.size() || IsSeparator(text[i])) {
            if (i > start)
                segments.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return segments;
}

// Only A to Z are folded. The bytes of a non-ASCII UTF-8 character must match exactly, so an
// accented capital differs from its small letter.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// lstat looks at a link itself, so a link whose target is gone still counts as existing. Any
// failure of the call counts as absent.
bool Exists(const std::string& path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

// The entry of a folder whose name equals `name` without regard to case; the first in byte order when
// several do, so that the choice does not depend on the order the folder lists them in.
bool FindEntryIgnoringCase(const std::string& folder, const std::string& name, std::string* found) {
    // An empty folder string stands for the host's root. The unique_ptr closes the directory on
    // each way out.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "/" : folder.c_str()), ::closedir);
    if (!dir)
        return false;
    bool any = false;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view entryName(entry->d_name);
        // For "data" with both "Data" and "DATA" present, "DATA" wins, since 'A' sorts before 'a'
        // in bytes. `*found` is compared only once `any` says it holds a match.
        if (EqualIgnoringAsciiCase(entryName, name) && (!any || entryName < *found)) {
            *found = std::string(entryName);
            any = true;
        }
    }
    return any;
}

std::string JoinHost(const std::string& folder, const std::string& segment) {
    if (folder.empty() || folder.back() != '/')
        return folder + "/" + segment;
    return folder + segment;
}

}  // namespace

// The whole path is tried as given first, so a correctly spelled name needs a single lstat.
// Otherwise the walk fixes one segment at a time: root "/g" with "/data/a.idx" first finds
// "/g/Data", then looks for "a.idx" inside that folder and ends at "/g/Data/A.IDX".
std::string MatchCaseInsensitive(const std::string& root, const std::string& relative) {
    const std::string exact = relative.empty() ? root : JoinHost(root, relative[0] == '/' ? relative.substr(1) : relative);
    if (relative.empty() || Exists(exact))
        return exact;
    std::vector<std::string> segments;
    size_t start = 0;
    for (size_t i = 0; i <= relative.size(); ++i) {
        if (i == relative.size() || relative[i] == '/') {
            if (i > start)
                segments.push_back(relative.substr(start, i - start));
            start = i + 1;
        }
    }
    std::string current = root;
    for (size_t k = 0; k < segments.size(); ++k) {
        const std::string candidate = JoinHost(current, segments[k]);
        std::string found;
        // An exact name is preferred to one that differs in case, whatever the byte order says.
        if (Exists(candidate)) {
            current = candidate;
        } else if (FindEntryIgnoringCase(current, segments[k], &found)) {
            current = JoinHost(current, found);
        } else {
            // Nothing matches: the rest is kept as given (the open then reports it missing, or creates the leaf).
            for (size_t rest = k; rest < segments.size(); ++rest)
                current = JoinHost(current, segments[rest]);
            return current;
        }
    }
    return current;
}

uint32_t ResolveHostPath(std::u16string_view name, std::string* hostPath) {
    if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1]))
        return ERROR_BAD_NETPATH;
    if (name.size() < 2 || name[1] != u':')
        return ERROR_BAD_PATHNAME;
    std::string root;
    if (!GetDriveHostRoot(name[0], &root))
        return ERROR_PATH_NOT_FOUND;
    std::string relative;
    // "C:\data\.\x" builds the relative path "/data/x"; a bare "C:\" leaves it empty, which yields
    // the root itself.
    for (std::u16string_view segment : SplitSegments(name.substr(2))) {
        if (segment == u".")
            continue;
        if (segment == u"..")
            return ERROR_BAD_PATHNAME;
        // A NUL inside the name would end the path early at c_str() and so reach a different file.
        if (std::find(segment.begin(), segment.end(), u'\0') != segment.end())
            return ERROR_INVALID_NAME;
        std::string utf8;
        if (!Utf16ToUtf8(segment, &utf8))
            return ERROR_INVALID_NAME;
        relative += "/";
        relative += utf8;
    }
    *hostPath = MatchCaseInsensitive(root, relative);
    return ERROR_SUCCESS;
}

uint32_t GetCurrentDirectory(std::u16string* out) {
    std::vector<char> buffer(4096);
    // A directory longer than the buffer fails with ERANGE, which the errno mapping turns into
    // ERROR_GEN_FAILURE.
    if (::getcwd(buffer.data(), buffer.size()) == nullptr)
        return Win32ErrorFromErrno(errno);
    char letter = 0;
    std::string rest;
    if (!FindDriveOfHostPath(buffer.data(), &letter, &rest))
        return ERROR_PATH_NOT_FOUND;
    // Replacing before the conversion is sound because the byte '/' never occurs inside a
    // multi-byte UTF-8 character.
    std::replace(rest.begin(), rest.end(), '/', '\\');
    std::u16string wide;
    if (!Utf8ToUtf16(rest, &wide))
        return ERROR_INVALID_NAME;
    *out = std::u16string{static_cast<char16_t>(letter), u':'} + (wide.empty() ? u"\\" : wide);
    return ERROR_SUCCESS;
}

uint32_t GetFullPathName(std::u16string_view name, std::u16string* out) {
    if (name.empty())
        return ERROR_BAD_ARGUMENTS;
    if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1])) {
        std::u16string unc(name);
        std::replace(unc.begin(), unc.end(), u'/', u'\\');
        *out = std::move(unc);
        return ERROR_SUCCESS;
    }
    std::u16string current;
    const uint32_t error = GetCurrentDirectory(&current);
    if (error != ERROR_SUCCESS)
        return error;

    char16_t drive;
    std::u16string_view base;   // the folder a relative name starts from (after the drive and colon)
    std::u16string_view rest;   // the name's own segments
    if (name.size() >= 2 && name[1] == u':') {
        drive = name[0];
        rest = name.substr(2);
        // Setting bit 0x20 makes ASCII letters lower case for the comparison. Characters that are
        // not letters are refused further down.
        const bool sameDrive = (drive | 0x20) == (current[0] | 0x20);
        base = sameDrive ? std::u16string_view(current).substr(2) : std::u16string_view();
    } else {
        drive = current[0];
        rest = name;
        base = std::u16string_view(current).substr(2);
    }
    if (drive >= u'a' && drive <= u'z')
        drive = static_cast<char16_t>(drive - u'a' + u'A');
    if (drive < u'A' || drive > u'Z')
        return ERROR_INVALID_NAME;

    std::vector<std::u16string_view> segments;
    // `base` counts only for a name that does not start with a separator; "\x" and "C:\x" begin at
    // the drive's root.
    if (rest.empty() || !IsSeparator(rest[0]))
        segments = SplitSegments(base);
    for (std::u16string_view segment : SplitSegments(rest)) {
        if (segment == u".")
            continue;
        if (segment == u"..") {
            // A ".." at the root is dropped, so the result cannot climb above the drive.
            if (!segments.empty())
                segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    std::u16string result{drive, u':'};
    for (std::u16string_view segment : segments) {
        result += u'\\';
        result += segment;
    }
    // Without segments the result would be just "C:", which is not absolute; the backslash makes
    // it "C:\".
    if (segments.empty())
        result += u'\\';
    *out = std::move(result);
    return ERROR_SUCCESS;
}

}  // namespace platform
