#pragma once
#include "orvik_plume/CDialog.h"

#include <cstdint>
#include <string>

namespace commands {

// The strategist's forecast before a command takes effect (dialog key 290, slot 90 TALK): his face, name and
// words, then, on the fifth frame, the placed yes/no question over them. DoModal gives the question's answer
// (6 yes, 7 no). The caller fills it before DoModal.
class CAdviceWithYesNoDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 290;
    static constexpr int32_t kSlot = 90;
    static constexpr int32_t kQuestionPlacement = 36;
    static constexpr uint64_t kQuestionFrame = 5;
    static constexpr int kFavourableSe = 26;
    static constexpr int kUnfavourableSe = 28;

    CAdviceWithYesNoDialog() : CDialog(kDialogKey, nullptr, 0) {}

    // The name and words are shown as plain text (mark-up in a name is never read).
    void SetSpeaker(uint16_t general, uint16_t face, const char* name) {
        m_general = general;
        m_face = face;
        m_name = name != nullptr ? name : "";
    }
    void SetAdvice(const char* advice) { m_advice = advice != nullptr ? advice : ""; }
    void SetQuestion(const char* question) { m_question = question != nullptr ? question : ""; }
    // A favourable forecast opens with the brighter sound.
    void SetFavourable(bool favourable) { m_favourable = favourable; }

    bool OnInitDialog() override;
    void OnFrame(SMouseSnapshot* mouse) override;

private:
    std::string m_name;
    std::string m_advice;
    std::string m_question;
    bool m_favourable = false;
    uint16_t m_face = 0xFFFF;
    uint16_t m_general = 999;
    uint64_t m_frames = 0;
};

}  // namespace commands
