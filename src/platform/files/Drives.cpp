/*
 * Keeps the process-wide table of 26 drive slots, indexed by letter, that the public functions
 * read and change under one mutex. IndexOf turns a letter into a slot or refuses it before the
 * table is touched. Lookups go both ways: from a letter to its type or host root, and from a host
 * path back to the letter whose root fits it best.
 */
#include "platform/files/Drives.h"

#include <array>
#include <mutex>

namespace platform {
namespace {

struct Drive {
    bool mapped = false;
    DriveType type = DRIVE_NO_ROOT_DIR;
    std::string root;  // without a trailing '/', except for "/" itself
};

struct DriveTable {
    std::mutex mutex;
    std::array<Drive, 26> drives;
    DriveTable() { drives['C' - 'A'] = Drive{true, DRIVE_FIXED, "/"}; }
};

// Built on first use, so C is mapped before any caller can see the table, even during static
// initialisation.
DriveTable& Table() {
    static DriveTable table;
    return table;
}

// 'd' (100) becomes 'D' (68) and gives 3; anything outside A to Z gives -1.
int IndexOf(char32_t letter) {
    if (letter >= 'a' && letter <= 'z')
        letter -= 'a' - 'A';
    if (letter < 'A' || letter > 'Z')
        return -1;
    return static_cast<int>(letter - 'A');
}

}  // namespace

bool MapDrive(char letter, std::string hostRoot, DriveType type) {
    const int index = IndexOf(static_cast<unsigned char>(letter));
    if (index < 0 || hostRoot.empty() || hostRoot[0] != '/')
        return false;
    // "/mnt/cd//" is stored as "/mnt/cd", which the prefix test in FindDriveOfHostPath relies on;
    // the size check keeps "/" itself.
    while (hostRoot.size() > 1 && hostRoot.back() == '/')
        hostRoot.pop_back();
    DriveTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.drives[index] = Drive{true, type, std::move(hostRoot)};
    return true;
}

void UnmapDrive(char letter) {
    const int index = IndexOf(static_cast<unsigned char>(letter));
    if (index < 0)
        return;
    DriveTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.drives[index] = Drive{};
}

DriveType GetDriveType(std::u16string_view rootName) {
    if (rootName.size() < 2 || rootName[1] != u':')
        return DRIVE_NO_ROOT_DIR;
    // "D:", "D:\" and "D:/" pass; "D:\x" is longer than a root and does not.
    if (rootName.size() > 3 || (rootName.size() == 3 && rootName[2] != u'\\' && rootName[2] != u'/'))
        return DRIVE_NO_ROOT_DIR;
    const int index = IndexOf(rootName[0]);
    if (index < 0)
        return DRIVE_NO_ROOT_DIR;
    DriveTable& table = Table();
    std::lock_guard lock(table.mutex);
    return table.drives[index].mapped ? table.drives[index].type : DRIVE_NO_ROOT_DIR;
}

bool GetDriveHostRoot(char16_t letter, std::string* hostRoot) {
    const int index = IndexOf(letter);
    if (index < 0)
        return false;
    DriveTable& table = Table();
    std::lock_guard lock(table.mutex);
    if (!table.drives[index].mapped)
        return false;
    *hostRoot = table.drives[index].root;
    return true;
}

// With C on "/" and D on "/mnt/cd", "/mnt/cd/a.dat" gives D and "/a.dat", while "/mnt/cdx" stays
// on C because the character after the root must be a slash.
bool FindDriveOfHostPath(const std::string& hostPath, char* letter, std::string* rest) {
    DriveTable& table = Table();
    std::lock_guard lock(table.mutex);
    int best = -1;
    size_t bestLength = 0;
    for (int i = 0; i < 26; ++i) {
        const Drive& drive = table.drives[i];
        if (!drive.mapped)
            continue;
        const std::string& root = drive.root;
        bool covers;
        if (root == "/")
            covers = !hostPath.empty() && hostPath[0] == '/';
        else
            covers = hostPath.compare(0, root.size(), root) == 0 &&
                     (hostPath.size() == root.size() || hostPath[root.size()] == '/');
        // The root "/" counts as length 0, so any longer root beats it and the rest keeps its
        // leading slash.
        const size_t length = root == "/" ? 0 : root.size();
        // On equal roots the strict comparison leaves the earlier letter in place.
        if (covers && (best < 0 || length > bestLength)) {
            best = i;
            bestLength = length;
        }
    }
    if (best < 0)
        return false;
    *letter = static_cast<char>('A' + best);
    *rest = hostPath.substr(bestLength);
    if (*rest == "/")
        rest->clear();
    return true;
}

}  // namespace platform
