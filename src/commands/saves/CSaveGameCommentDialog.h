#pragma once
#include "orvik_plume/CDialog.h"

#include <cstdint>
#include <string>

namespace commands {

// Asks for the comment of a save: the slot's number, an edit of at most 40 bytes (the running game's
// scenario name when no comment is given), Decide while the comment holds 1 to 40 bytes, Cancel.
class CSaveGameCommentDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 308;
    static constexpr int32_t kIdDecide = 1617;
    static constexpr int32_t kIdComment = 1619;
    static constexpr int32_t kMaxCommentBytes = 40;

    // slot: 0..99 (shown as slot + 1); comment: the first comment, scenarioName: what an empty one becomes.
    CSaveGameCommentDialog(int32_t slot, const std::string& comment, const std::string& scenarioName);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnEditChange(int32_t id) override;

    const char* GetComment() const { return m_comment; }
    // Whether a comment of that many bytes may be confirmed.
    static bool IsCommentLengthAllowed(size_t bytes) { return bytes >= 1 && bytes <= kMaxCommentBytes; }

private:
    void EnableDecide();

    int32_t m_shownSlot;
    char m_comment[256] = {};
};

}  // namespace commands
