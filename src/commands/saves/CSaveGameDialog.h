#pragma once
#include "commands/saves/CSaveLoadListCtrl.h"
#include "orvik_plume/CDialog.h"

#include <functional>

namespace commands {

// The save dialog: the 100 game slots, all selectable; choosing one asks before overwriting a slot with a
// comment, asks for the comment and saves. The dialog stays open for further saves until Cancel.
class CSaveGameDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 307;
    static constexpr int32_t kListId = 1615;
    static constexpr uint32_t kOverwriteQuestionLine = 256;
    static constexpr int32_t kOverwritePlacement = 25;
    static constexpr uint32_t kSaveFailedCode = 1;

    // The overwrite question (true: yes) and the comment dialog (IDOK and the comment, or another result);
    // by default the placed question and CSaveGameCommentDialog.
    using AskOverwrite = std::function<bool(const char* text)>;
    using AskComment = std::function<int(int32_t slot, const std::string& comment, std::string& out)>;

    explicit CSaveGameDialog(ISaveSlots& slots, AskOverwrite ask = {}, AskComment comment = {});

    bool OnInitDialog() override;
    void OnDestroy() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnSelChange(int32_t id) override;
    void OnHeaderClick(int32_t id, int32_t column) override;
    void OnCommand(int32_t id) override;

    CSaveLoadListCtrl& List() { return m_list; }
    // Whether a save was written while the dialog ran.
    bool Saved() const { return m_saved; }

private:
    void SaveInto(SSaveSlotHeader& header);

    ISaveSlots& m_slots;
    CSaveLoadListCtrl m_list;
    SSaveSlotHeader* m_selected = nullptr;
    AskOverwrite m_ask;
    AskComment m_comment;
    bool m_saved = false;
};

}  // namespace commands
