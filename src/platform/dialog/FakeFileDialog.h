#pragma once
#include "platform/dialog/IFileDialog.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::dialog {

// A file dialog for tests: gives the answer set beforehand (nothing: the user cancels) and records what it
// was asked.
class FakeFileDialog final : public IFileDialog {
public:
    void SetAnswer(std::optional<std::string> answer) { m_answer = std::move(answer); }
    // As on a machine with no portal and no dialog program: nothing is shown.
    void SetMissing(bool missing) { m_missing = missing; }
    bool ChooserMissing() const override { return m_missing; }

    std::optional<std::string> ChooseFile(const std::string& title, const FileFilter& filter) override {
        titles.push_back(title);
        filters.push_back(filter);
        return m_missing ? std::nullopt : m_answer;
    }

    std::vector<std::string> titles;
    std::vector<FileFilter> filters;

private:
    std::optional<std::string> m_answer;
    bool m_missing = false;
};

}  // namespace platform::dialog
