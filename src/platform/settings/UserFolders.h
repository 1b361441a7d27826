#pragma once
#include <filesystem>

namespace platform {

// The user's home folder: $HOME, else the password database's entry. Empty when neither is known.
std::filesystem::path GetHomeFolder();

// $XDG_CONFIG_HOME when it is an absolute path, else <home>/.config.
std::filesystem::path GetConfigHome();

// The user's Documents folder: XDG_DOCUMENTS_DIR from <config home>/user-dirs.dirs, else <home>/Documents.
// With create, a missing folder is made (with its parents). Empty when there is no home folder, or when
// create is asked and the folder cannot be made.
std::filesystem::path GetDocumentsFolder(bool create);

// Makes one folder; an existing folder is fine. Errors are reported, not thrown.
bool CreateFolder(const std::filesystem::path& folder);

}  // namespace platform
