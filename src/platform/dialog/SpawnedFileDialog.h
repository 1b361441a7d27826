#pragma once
#include "platform/dialog/IFileDialog.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::dialog {

// A file-open dialog shown by a dialog program (zenity, else kdialog) that prints the chosen path. The
// program is started with an argument vector (posix_spawn), never through a shell, so no title, pattern or
// path is ever read as a command. Cancelling, a program that is missing or fails, or an answer that is
// not an existing regular file all give nothing.
// The fallback of the portal's file chooser (PortalFileDialog) when no portal answers.
class SpawnedFileDialog final : public IFileDialog {
public:
    // A dialog program and how to make its arguments (argv[0] included) from the title and the filter.
    struct Program {
        std::string path;  // found on PATH when it has no '/'
        std::function<std::vector<std::string>(const std::string& title, const FileFilter& filter)> arguments;
    };

    // zenity, then kdialog.
    SpawnedFileDialog();
    explicit SpawnedFileDialog(std::vector<Program> programs) : m_programs(std::move(programs)) {}

    std::optional<std::string> ChooseFile(const std::string& title, const FileFilter& filter) override;
    // None of the programs could be started on the last ChooseFile.
    bool ChooserMissing() const override { return m_missing; }

    // Runs the program with the arguments and gives what it printed on its standard output and its exit
    // status; false when it could not be started.
    static bool Run(const std::string& program, const std::vector<std::string>& arguments, std::string& output,
                    int& status);

private:
    std::vector<Program> m_programs;
    bool m_missing = false;
};

}  // namespace platform::dialog
