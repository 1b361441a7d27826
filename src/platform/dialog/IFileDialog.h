#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform::dialog {

// What the user may choose: a type name and its name patterns ("*.jpg").
struct FileFilter {
    std::string name;                  // UTF-8
    std::vector<std::string> patterns;
};

// The desktop's file-open dialog: lets the user choose one existing file. Main thread.
class IFileDialog {
public:
    virtual ~IFileDialog() = default;
    // The chosen file's full path (UTF-8, a path of this system), or nothing when the user cancelled or no
    // dialog could be shown.
    virtual std::optional<std::string> ChooseFile(const std::string& title, const FileFilter& filter) = 0;
    // True when the last ChooseFile gave nothing because no dialog could be shown at all (no portal and
    // no dialog program), so that the caller can say so instead of taking it for a cancel.
    virtual bool ChooserMissing() const { return false; }
};

}  // namespace platform::dialog
