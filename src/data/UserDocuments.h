#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

// The user's own folders under the Documents folder, "<Documents>/<company>/<product>/" (application strings
// 5 and 6), and the small file operations other code uses on files in them. Paths are built from the user
// root with std::filesystem; the working directory is never used or changed. A name handed to these
// operations must be a plain file name: one that could reach outside its folder is refused.

// "<Documents>/<company>/<product>"; empty when there is no Documents folder or the application strings
// are not loaded.
std::filesystem::path GetUserRoot();

// Folders below the user root; empty when the root is.
std::filesystem::path GetSaveFolderPath();                 // Savedata
std::filesystem::path GetFaceFolderPath(bool backup);      // Face, or Face_Backup with backup
std::filesystem::path GetScreenshotFolderPath();           // ScreenShot

// Makes the folder (with its parents) when it is missing; true when it exists afterwards.
bool EnsureUserFolder(const std::filesystem::path& folder);
bool EnsureFaceFolder(bool backup);
bool EnsureScreenshotFolder();
bool FaceFolderExists(bool backup);

// Removes the face backup folder and the face files the program put there ("Face%04d.dat"); nothing else
// is deleted, so a folder that holds anything more stays and the result is false. False when backup is
// false; true when the folder does not exist.
bool DeleteFaceBackupFolder(bool backup);

// A name that stays inside its folder: not empty, not "." or "..", no '/', '\\' or NUL, at most 255 bytes.
bool IsPlainFileName(std::string_view name);

// Document-file operations on "<folder>/<name>". The folder must be absolute.
// True when the file is a regular file that can be opened for reading and, with expectedSize, has that size.
bool DocumentFileExists(const std::filesystem::path& folder, std::string_view name, const uint64_t* expectedSize);
// The whole file; false (and out emptied) when it cannot be read or is larger than maxSize bytes, which
// is found from the file's size before anything is read (tooLarge, when given, tells that case apart).
bool ReadDocumentFile(const std::filesystem::path& folder, std::string_view name, std::vector<uint8_t>& out,
                      uint64_t maxSize, bool* tooLarge = nullptr);
// Copies the file to another name in the same folder without reading it into memory; the copy replaces
// an existing one atomically. False when anything fails.
bool CopyDocumentFile(const std::filesystem::path& folder, std::string_view from, std::string_view to);
// Keeps the file's present contents under another name before it is replaced: a second name of the same
// file (no data copied), or a copy where the file system has no second names. Sound because every write of a
// document makes a new file and renames it over the old name, so the kept one never changes.
bool KeepDocumentFileAs(const std::filesystem::path& folder, std::string_view from, std::string_view to);
// Replaces the file atomically (temporary file beside it, flushed, renamed over it); the folder is made when
// missing. False when anything fails: the old file is then left whole.
bool WriteDocumentFile(const std::filesystem::path& folder, std::string_view name, const void* data, size_t size);
// As WriteDocumentFile, but the folder is not synced after the rename: under its name the file is always
// whole (the old one or the new one), and the rename becomes durable once the folder is synced
// (SyncDocumentFolder), which the caller may do off its own critical path.
bool WriteDocumentFileLeavingFolderUnsynced(const std::filesystem::path& folder, std::string_view name,
                                            const void* data, size_t size);
// Makes the renames and links done in the folder durable; false when the folder cannot be synced.
bool SyncDocumentFolder(const std::filesystem::path& folder);
// True when the file was deleted.
bool DeleteDocumentFile(const std::filesystem::path& folder, std::string_view name);
