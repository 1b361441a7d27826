#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Windows-style names ("C:\data\LINKDATA.IDX", either separator) mapped onto host paths. The drive letter
// selects a host folder (see Drives.h), '\' becomes '/', and names of existing files and folders are
// matched without regard to ASCII case, because data copied from a Windows disc may differ in case from
// the names the program asks for. Every function returns a Win32Error value (0 on success).

// The host path a name stands for. The name must be absolute on a mapped drive; "." segments and empty
// segments are skipped, ".." is refused (callers normalise names first, and a name must not leave its
// drive's folder). UNC names ("\\server\share") have no host equivalent: ERROR_BAD_NETPATH.
// Each segment that does not exist exactly is looked up without regard to case; from the first segment
// that matches nothing on, the rest is kept as given (an open then finds it missing, or creates it).
uint32_t ResolveHostPath(std::u16string_view name, std::string* hostPath);

// The same lookup on a host path: segments after `root` (an existing folder, taken as it is) that do not
// exist exactly are matched without regard to case. Returns the path unchanged where nothing matches.
std::string MatchCaseInsensitive(const std::string& root, const std::string& relative);

// GetCurrentDirectory: the process's working directory as a Windows-style name ("C:\home\u\game").
uint32_t GetCurrentDirectory(std::u16string* out);

// _wfullpath: makes a name absolute against the working directory ("x" and ".\x" relative to it, "\x" on
// the current drive, "D:x" relative to D's root) and removes "." and ".." segments. The result uses '\'
// and starts with a drive letter and colon, or with two backslashes for a UNC name (kept as given).
uint32_t GetFullPathName(std::u16string_view name, std::u16string* out);

}  // namespace platform
