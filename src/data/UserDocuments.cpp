/*
 * Locates the program's folders below the user's documents folder and reads, writes, copies and
 * deletes files in them. The folder functions return an empty path when no root can be formed, and
 * the file functions refuse an empty or relative folder, so that failure passes through without a
 * check in between. File names are held to a single path component, which keeps each access
 * directly inside the given folder. Copies and the unsynced write build a ".tmp" file beside the
 * target and rename it into place.
 */
#include "data/UserDocuments.h"

#include "util/AppStrings.h"
#include "platform/files/File.h"
#include "platform/files/FileStatus.h"
#include "platform/files/Win32Error.h"
#include "platform/settings/UserFolders.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>
#include <string>
#include <system_error>

namespace {

// The file "<folder>/<name>" when both are acceptable; empty otherwise.
std::filesystem::path DocumentPath(const std::filesystem::path& folder, std::string_view name) {
    // A relative folder is refused because its meaning would change with the current directory.
    if (folder.empty() || !folder.is_absolute() || !IsPlainFileName(name))
        return {};
    return folder / std::string(name);
}

std::filesystem::path UserSubfolder(const char* name) {
    const std::filesystem::path root = GetUserRoot();
    // An empty root must stay empty: joined with the name it would become a relative path such as
    // "Savedata".
    return root.empty() ? root : root / name;
}

// "Face0001.dat" .. "Face9999.dat": what the program writes into the face folders.
bool IsFaceFileName(const std::string& name) {
    // Twelve characters are "Face", four digits and ".dat", so the digits stand at positions 4 to
    // 7. "Face0042.dat" passes, "Face42.dat" fails by its length.
    if (name.size() != 12 || name.compare(0, 4, "Face") != 0 || name.compare(8, 4, ".dat") != 0)
        return false;
    for (size_t i = 4; i < 8; ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return name.compare(4, 4, "0000") != 0;
}

}  // namespace

std::filesystem::path GetUserRoot() {
    const std::string company = GetAppString(APP_STRING_COMPANY_FOLDER);
    const std::string product = GetAppString(APP_STRING_PRODUCT_FOLDER);
    // Both names become path components, so an empty one, or one holding a separator, yields no
    // root at all.
    if (!IsPlainFileName(company) || !IsPlainFileName(product))
        return {};
    const std::filesystem::path documents = platform::GetDocumentsFolder(false);
    if (documents.empty() || !documents.is_absolute())
        return {};
    return documents / company / product;
}

std::filesystem::path GetSaveFolderPath() { return UserSubfolder("Savedata"); }
std::filesystem::path GetFaceFolderPath(bool backup) { return UserSubfolder(backup ? "Face_Backup" : "Face"); }
std::filesystem::path GetScreenshotFolderPath() { return UserSubfolder("ScreenShot"); }

bool EnsureUserFolder(const std::filesystem::path& folder) {
    if (folder.empty() || !folder.is_absolute())
        return false;
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    std::filesystem::create_directories(folder, error);
    // The folder is looked up again because create_directories also returns false when the folder
    // already exists, for instance when another process made it just after the first test.
    return std::filesystem::is_directory(folder, error);
}

bool EnsureFaceFolder(bool backup) { return EnsureUserFolder(GetFaceFolderPath(backup)); }
bool EnsureScreenshotFolder() { return EnsureUserFolder(GetScreenshotFolderPath()); }

bool FaceFolderExists(bool backup) {
    const std::filesystem::path folder = GetFaceFolderPath(backup);
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder, error);
}

// Only the backup folder can be deleted; the flag for the working face folder is refused outright.
// A backup folder that does not exist counts as deleted.
bool DeleteFaceBackupFolder(bool backup) {
    if (!backup)
        return false;
    const std::filesystem::path folder = GetFaceFolderPath(true);
    if (folder.empty())
        return false;
    std::error_code error;
    const auto status = std::filesystem::symlink_status(folder, error);
    if (!std::filesystem::exists(status))
        return true;
    // A link in place of the folder is not followed: its target was not made by the program.
    if (!std::filesystem::is_directory(status))
        return false;
    std::vector<platform::FolderEntry> entries;
    if (platform::ListFolder(folder.string(), &entries) != platform::ERROR_SUCCESS)
        return false;
    for (const platform::FolderEntry& entry : entries) {
        if (entry.status.isDirectory || !IsFaceFileName(entry.name))
            continue;
        const std::filesystem::path file = folder / entry.name;
        // The status is taken without following links, so a link that merely bears a face file's
        // name is left alone.
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error)))
            continue;
        platform::DeleteFile(file.string());
    }
    // Failures to delete single files are not reported on their own; the result is that of
    // removing the folder itself.
    return platform::RemoveFolder(folder.string()) == platform::ERROR_SUCCESS;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..")
        return false;
    // The explicit length of 3 makes the zero character part of the set; without it the view would
    // end after the backslash. A name with an embedded zero would otherwise be cut short when
    // passed on as a C string.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool DocumentFileExists(const std::filesystem::path& folder, std::string_view name, const uint64_t* expectedSize) {
    const std::filesystem::path path = DocumentPath(folder, name);
    if (path.empty())
        return false;
    // Existence is tested by opening for reading, so a file that cannot be opened counts as
    // missing.
    platform::File file;
    if (file.Open(path.string(), platform::FILE_ACCESS_READ, platform::FileCreation::OpenExisting) != platform::ERROR_SUCCESS)
        return false;
    if (expectedSize == nullptr)
        return true;
    uint64_t size = 0;
    return file.GetSize(&size) == platform::ERROR_SUCCESS && size == *expectedSize;
}

bool ReadDocumentFile(const std::filesystem::path& folder, std::string_view name, std::vector<uint8_t>& out,
                      uint64_t maxSize, bool* tooLarge) {
    out.clear();
    if (tooLarge != nullptr)
        *tooLarge = false;
    const std::filesystem::path path = DocumentPath(folder, name);
    if (path.empty())
        return false;
    platform::File file;
    if (file.Open(path.string(), platform::FILE_ACCESS_READ, platform::FileCreation::OpenExisting) != platform::ERROR_SUCCESS)
        return false;
    uint64_t size = 0;
    if (file.GetSize(&size) != platform::ERROR_SUCCESS)
        return false;
    // The limit is checked before the buffer is allocated, so an oversized file costs no memory. A
    // file of exactly maxSize bytes is accepted.
    if (size > maxSize) {
        if (tooLarge != nullptr)
            *tooLarge = true;
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    size_t done = 0;
    // An empty file succeeds without a read. A short read is a failure, and since out is assigned
    // only afterwards, the caller never gets part of a file.
    if (size != 0 && (file.ReadAt(0, bytes.data(), bytes.size(), &done) != platform::ERROR_SUCCESS || done != bytes.size()))
        return false;
    out = std::move(bytes);
    return true;
}

bool WriteDocumentFile(const std::filesystem::path& folder, std::string_view name, const void* data, size_t size) {
    const std::filesystem::path path = DocumentPath(folder, name);
    // Null data is accepted only with size 0. The folder is created last, so a refused name or
    // buffer leaves no new folder behind.
    if (path.empty() || (data == nullptr && size != 0) || !EnsureUserFolder(folder))
        return false;
    return platform::WriteFileAtomically(path.string(), data, size) == platform::ERROR_SUCCESS;
}

// Writes and flushes the temporary, then renames it over the target, so a failed write leaves the
// previous file in place. The folder entry is not synced here: call SyncDocumentFolder afterwards
// to make the rename durable. One such call can serve several writes to the same folder.
bool WriteDocumentFileLeavingFolderUnsynced(const std::filesystem::path& folder, std::string_view name,
                                            const void* data, size_t size) {
    const std::filesystem::path path = DocumentPath(folder, name);
    if (path.empty() || (data == nullptr && size != 0) || !EnsureUserFolder(folder))
        return false;
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    platform::File file;
    bool ok = file.Open(temporary.string(), platform::FILE_ACCESS_WRITE, platform::FileCreation::CreateAlways) ==
              platform::ERROR_SUCCESS;
    size_t done = 0;
    ok = ok && file.WriteAt(0, data, size, &done) == platform::ERROR_SUCCESS && done == size &&
         file.Flush() == platform::ERROR_SUCCESS;
    // Close stands first so that it runs even after a failed write; its own failure also prevents
    // the rename.
    ok = file.Close() && ok;
    std::error_code error;
    if (ok)
        std::filesystem::rename(temporary, path, error);
    if (!ok || error) {
        // A folder in the temporary's place is not removed: it was not made here.
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(temporary, error)))
            std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool SyncDocumentFolder(const std::filesystem::path& folder) {
    if (folder.empty() || !folder.is_absolute())
        return false;
    // O_DIRECTORY makes the open fail when the path is not a folder.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The copy is made under the temporary name, so an existing target is replaced only by a complete
// copy.
bool CopyDocumentFile(const std::filesystem::path& folder, std::string_view from, std::string_view to) {
    const std::filesystem::path source = DocumentPath(folder, from);
    const std::filesystem::path target = DocumentPath(folder, to);
    if (source.empty() || target.empty())
        return false;
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    std::error_code error;
    if (!std::filesystem::copy_file(source, temporary, std::filesystem::copy_options::overwrite_existing, error) ||
        error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

// Gives the contents a second name through a hard link, without copying data. Both names then
// share one file, so later changes to the source must replace it by rename, as the unsynced write
// does; writing in place would change the kept file too.
bool KeepDocumentFileAs(const std::filesystem::path& folder, std::string_view from, std::string_view to) {
    const std::filesystem::path source = DocumentPath(folder, from);
    const std::filesystem::path target = DocumentPath(folder, to);
    if (source.empty() || target.empty())
        return false;
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    std::error_code error;
    // A leftover temporary has to go first, because a hard link cannot be created over an existing
    // name. For the same reason the link is not made directly at the target, which the rename can
    // replace.
    std::filesystem::remove(temporary, error);
    std::filesystem::create_hard_link(source, temporary, error);
    // Where linking fails, as on file systems without hard links, a real copy is made instead.
    if (error)
        return CopyDocumentFile(folder, from, to);
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool DeleteDocumentFile(const std::filesystem::path& folder, std::string_view name) {
    const std::filesystem::path path = DocumentPath(folder, name);
    return !path.empty() && platform::DeleteFile(path.string()) == platform::ERROR_SUCCESS;
}
