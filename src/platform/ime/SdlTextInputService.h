#pragma once
#include "platform/ime/ITextInputService.h"

namespace platform::ime {

// The desktop's input method through SDL text input: the composition from SDL_TEXTEDITING(_EXT), the
// result from SDL_TEXTINPUT, both converted to code page 932. The desktop's input method shows its own
// candidate window (SDL reports no candidates), placed at the rectangle given by SetCandidateRect.
//
// While a target is set, the window's event pump hands keyboard and text events here (OnSdlEvent):
// - a key while a composition is open belongs to the input method; the caret keys reach the target as 229;
// - otherwise Back, Tab, End, Home, the arrows and Delete reach the target as keys, and Back, Tab and
//   Return (Ctrl+Return: line feed) also as the control characters the window would have typed;
// - text that follows a composition, or that holds two-byte characters, is a result (dropped while the
//   input method is closed); other text is typed bytes;
// - text that does not convert to code page 932 is refused whole (RefusedCount counts it).
// In the half-width katakana mode committed kana are folded to half width first.
class SdlTextInputService final : public ITextInputService {
public:
    SdlTextInputService() = default;
    SdlTextInputService(const SdlTextInputService&) = delete;
    SdlTextInputService& operator=(const SdlTextInputService&) = delete;

    void SetTarget(ITextInputSink* sink) override { m_target = sink; }
    ITextInputSink* GetTarget() const override { return m_target; }
    void Open(int32_t mode) override;
    void Close() override;
    int32_t GetMode() const override { return m_mode; }
    const SComposition& GetComposition() const override { return m_composition; }
    bool GetCandidates(SCandidateList* out) const override;
    std::string TakeComposition() override;
    void SetCandidateRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    bool IsShiftHeld() const override;
    bool OnSdlEvent(const SDL_Event& event) override;

    uint32_t RefusedCount() const { return m_refused; }

private:
    void SetComposition(const char* utf8, int32_t start, int32_t length);
    void OnText(const char* utf8);
    bool OnKeyDown(int scancode, uint16_t modifiers);

    ITextInputSink* m_target = nullptr;
    SComposition m_composition;
    int32_t m_mode = TEXT_INPUT_CLOSED;
    bool m_opened = false;
    bool m_wasActive = false;
    uint32_t m_refused = 0;
};

}  // namespace platform::ime
