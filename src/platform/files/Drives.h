#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Drive types as GetDriveType reports them.
enum DriveType : uint32_t {
    DRIVE_UNKNOWN = 0,
    DRIVE_NO_ROOT_DIR = 1,
    DRIVE_REMOVABLE = 2,
    DRIVE_FIXED = 3,
    DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5,
    DRIVE_RAMDISK = 6,
};

// Linux has no drive letters. A process-wide table stands in for them: each letter maps to a host folder
// (its root) and a drive type. "C:" is the host's root folder "/" with the fixed type, so that every host
// path has a Windows-style name ("/home/u/game" is "C:\home\u\game") and the current directory lies on
// drive C. Drive types cannot be learnt from Linux in a way that means what the engine wants (an optical
// drive that streams slowly, a share over the network), so they are whatever the table says: C is fixed,
// other letters exist only when mapped (tests map temporary folders with the type they need).
//
// Letters are case-insensitive. Mapping "C" again replaces the host root.
bool MapDrive(char letter, std::string hostRoot, DriveType type);
void UnmapDrive(char letter);

// GetDriveType of a root name such as "D:\" or "D:"; DRIVE_NO_ROOT_DIR for an unmapped letter or a name
// that is not a drive root.
DriveType GetDriveType(std::u16string_view rootName);

// The host folder a letter stands for; false when the letter is not mapped.
bool GetDriveHostRoot(char16_t letter, std::string* hostRoot);

// The drive whose host root is the longest prefix of an absolute host path, and the rest of the path
// after that root (starting with '/', or empty). False when no drive covers the path.
bool FindDriveOfHostPath(const std::string& hostPath, char* letter, std::string* rest);

}  // namespace platform
