#pragma once
#include "platform/ime/ITextInputService.h"

namespace platform::ime {

// A scripted input method for tests: compositions with clause ranges, candidate lists and results set
// by the test and delivered to the target as the SDL service would.
class FakeTextInputService final : public ITextInputService {
public:
    void SetTarget(ITextInputSink* sink) override { m_target = sink; }
    ITextInputSink* GetTarget() const override { return m_target; }
    void Open(int32_t mode) override;
    void Close() override;
    int32_t GetMode() const override { return m_mode; }
    const SComposition& GetComposition() const override { return m_composition; }
    bool GetCandidates(SCandidateList* out) const override;
    std::string TakeComposition() override;
    void SetCandidateRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    bool IsShiftHeld() const override { return m_shift; }

    // Test side.
    void SetShift(bool held) { m_shift = held; }
    // A composition (Shift-JIS) with its cursor and target clause; the target is told.
    void Compose(const std::string& text, uint32_t cursor, uint32_t clauseStart, uint32_t clauseEnd);
    void SetCandidates(const SCandidateList& list);
    // The input method's result: the composition and candidates end, the target gets the text.
    void Commit(const std::string& text);
    void Key(uint32_t virtualKey);
    // Typed text: every byte to the target.
    void Type(const std::string& bytes);
    bool IsOpen() const { return m_open; }
    int32_t candidateX = 0, candidateY = 0, candidateWidth = 0, candidateHeight = 0;

private:
    ITextInputSink* m_target = nullptr;
    SComposition m_composition;
    SCandidateList m_candidates;
    int32_t m_mode = 0;
    bool m_open = false;
    bool m_shift = false;
};

}  // namespace platform::ime
