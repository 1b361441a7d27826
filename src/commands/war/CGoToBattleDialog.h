#pragma once
#include "commands/pickers/CDeferredModal.h"
#include "orvik_plume/CDialog.h"

#include <cstdint>
#include <functional>
#include <string>

class CScreenManager;

namespace commands {

// The last word before an army marches: a still picture over the map and, once it has faded in, the yes/no
// question; the dialog ends with the question's answer (IDYES or IDNO).
class CGoToBattleDialog : public orvik_plume::CDialog {
public:
    static constexpr int32_t kPicture = 7;
    static constexpr int32_t kQuestionPlacement = 10;

    // ask: the question itself (tests give a scripted one; null asks the placed yes/no question).
    CGoToBattleDialog(CScreenManager& screens, int32_t picture, std::string text,
                      std::function<bool(const std::string&)> ask = nullptr);

    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnFrame(SMouseSnapshot* mouse) override;

    uint64_t Frames() const { return m_question.Count(); }

private:
    void Ask();

    CScreenManager& m_screens;
    int32_t m_picture;
    std::string m_text;
    std::function<bool(const std::string&)> m_ask;
    CDeferredModal m_question;
};

}  // namespace commands
