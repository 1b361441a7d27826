/*
 * Tries the dialog programs in order until one runs, then turns what it printed into a checked
 * path. The constructor pairs each program with a function that builds its arguments; ChooseFile
 * hands both to Run, which collects the child's standard output through a pipe and then reaps it.
 * Run's result decides whether the next program is tried, the exit status whether there is a
 * choice to read.
 */
#include "platform/dialog/SpawnedFileDialog.h"

#include <cerrno>
#include <fcntl.h>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::dialog {

namespace {

// Patterns "*.png" and "*.jpg" with a space between give "*.png *.jpg"; no patterns give an empty
// string.
std::string JoinPatterns(const FileFilter& filter, const char* separator) {
    std::string joined;
    for (const std::string& pattern : filter.patterns) {
        if (!joined.empty())
            joined += separator;
        joined += pattern;
    }
    return joined;
}

// RAII for a pipe's two ends.
struct Pipe {
    int fd[2] = {-1, -1};
    ~Pipe() {
        for (int f : fd)
            if (f >= 0)
                ::close(f);
    }
    void Close(int end) {
        if (fd[end] >= 0)
            ::close(fd[end]);
        fd[end] = -1;
    }
};

}  // namespace

SpawnedFileDialog::SpawnedFileDialog() {
    m_programs.push_back({"zenity", [](const std::string& title, const FileFilter& filter) {
                              return std::vector<std::string>{
                                  "zenity", "--file-selection", "--title=" + title,
                                  "--file-filter=" + filter.name + " | " + JoinPatterns(filter, " ")};
                          }});
    // kdialog wants the patterns before the name, as in "*.png|Images", where zenity takes "Images
    // | *.png". The "." is the folder it starts in.
    m_programs.push_back({"kdialog", [](const std::string& title, const FileFilter& filter) {
                              return std::vector<std::string>{"kdialog", "--title", title, "--getopenfilename", ".",
                                                              JoinPatterns(filter, " ") + "|" + filter.name};
                          }});
}

bool SpawnedFileDialog::Run(const std::string& program, const std::vector<std::string>& arguments,
                            std::string& output, int& status) {
    output.clear();
    status = -1;
    Pipe out;
    // Close-on-exec keeps both pipe ends out of the child; only the copy that dup2 puts on its
    // standard output survives the exec.
    if (::pipe2(out.fd, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    posix_spawn_file_actions_adddup2(&actions, out.fd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before the loop below: while it is open, read would never
    // report the end of the output.
    out.Close(1);
    if (started != 0)
        return false;

    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(out.fd[0], buffer, sizeof(buffer));
        if (got > 0) {
            output.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        break;
    }
    // Waiting comes after the pipe is drained, since a child blocked on a full pipe would never
    // exit.
    int waitStatus = 0;
    while (::waitpid(child, &waitStatus, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    // A child ended by a signal has no exit code and gives -1, which ChooseFile treats like a
    // cancel.
    status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    return true;
}

std::optional<std::string> SpawnedFileDialog::ChooseFile(const std::string& title, const FileFilter& filter) {
    m_missing = false;
    for (const Program& program : m_programs) {
        std::string output;
        int status = -1;
        if (!Run(program.path, program.arguments(title, filter), output, status))
            continue;  // not installed: try the next one
        if (status != 0)
            return std::nullopt;  // cancelled (or the dialog failed): the user has answered
        // The program ends its answer with a line break that is not part of the path; a line break
        // left inside after this means the answer is refused.
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
            output.pop_back();
        std::error_code error;
        if (output.empty() || output.find('\n') != std::string::npos ||
            !std::filesystem::is_regular_file(output, error))
            return std::nullopt;
        return std::filesystem::absolute(output, error).string();
    }
    m_missing = true;
    return std::nullopt;
}

}  // namespace platform::dialog
