/*
 * Turns SDL keyboard and text events into calls on the target, keeping the current composition in
 * code page 932. OnSdlEvent is the entry: it sends keys to OnKeyDown, editing text to
 * SetComposition and finished text to OnText. Whether m_composition is empty decides how keys and
 * finished text are treated, and m_mode decides whether compositions and two-byte results are
 * accepted. A target may detach itself inside a callback, so code that calls it twice in a row
 * checks m_target again.
 */
#include "platform/ime/SdlTextInputService.h"

#include "platform/ime/Cp932Text.h"
#include "platform/window/VirtualKeys.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace platform::ime {
namespace {

constexpr uint32_t kProcessKey = 229;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

bool IsCaretKey(uint32_t key) {
    using namespace platform::window;
    return key == VK_END || key == VK_HOME || key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

}  // namespace

void SdlTextInputService::Open(int32_t mode) {
    m_mode = mode;
    if (!m_opened) {
        // Recorded on the first Open only. A later Open that just changes the mode would find the
        // text input started here and make Close leave it running.
        m_wasActive = SDL_IsTextInputActive() == SDL_TRUE;
        m_opened = true;
    }
    // Typed text arrives as SDL text even with the input method closed.
    SDL_StartTextInput();
    if (mode == TEXT_INPUT_CLOSED) SDL_ClearComposition();
}

void SdlTextInputService::Close() {
    // The composition is dropped without telling the target; text input stops only if Open was the
    // one that started it.
    if (!m_composition.text.empty()) SDL_ClearComposition();
    m_composition = {};
    m_mode = TEXT_INPUT_CLOSED;
    if (m_opened && !m_wasActive) SDL_StopTextInput();
    m_opened = false;
}

bool SdlTextInputService::GetCandidates(SCandidateList* out) const {
    *out = {};
    return false;
}

std::string SdlTextInputService::TakeComposition() {
    // Copied before the reset, since the caller takes this text as the result. The target gets no
    // callback, and without a composition the answer is an empty string.
    std::string text = m_composition.text;
    m_composition = {};
    SDL_ClearComposition();
    return text;
}

void SdlTextInputService::SetCandidateRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    SDL_Rect rect{x, y, width, height};
    if (SDL_Window* window = SDL_GetKeyboardFocus()) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) {
            // Scales from the 1280x720 screen to the real window, multiplying first so the integer
            // division loses less: in a 1920-wide window x = 640 gives 640 * 1920 / 1280 = 960.
            // Without a focused window the rectangle goes to SDL unscaled.
            rect.x = x * w / kScreenWidth;
            rect.y = y * h / kScreenHeight;
            rect.w = width * w / kScreenWidth;
            rect.h = height * h / kScreenHeight;
        }
    }
    SDL_SetTextInputRect(&rect);
}

bool SdlTextInputService::IsShiftHeld() const { return (SDL_GetModState() & KMOD_SHIFT) != 0; }

bool SdlTextInputService::OnSdlEvent(const SDL_Event& event) {
    // The handlers below use m_target without a check at their start and rely on this one.
    if (m_target == nullptr) return false;
    switch (event.type) {
    case SDL_KEYDOWN: return OnKeyDown(event.key.keysym.scancode, event.key.keysym.mod);
    case SDL_TEXTEDITING:
        SetComposition(event.edit.text, event.edit.start, event.edit.length);
        return true;
    case SDL_TEXTEDITING_EXT:
        SetComposition(event.editExt.text, event.editExt.start, event.editExt.length);
        return true;
    case SDL_TEXTINPUT: OnText(event.text.text); return true;
    default: return false;
    }
}

bool SdlTextInputService::OnKeyDown(int scancode, uint16_t modifiers) {
    using namespace platform::window;
    const uint32_t key = VirtualKeyFromScancode(scancode);
    if (!m_composition.text.empty()) {
        // The input method is composing: the caret keys are its own; Back, Tab and Delete still reach the
        // target, which looks at the composition itself (Tab takes it as the result).
        if (IsCaretKey(key))
            m_target->OnTextKey(kProcessKey);
        else if (key == VK_BACK || key == VK_TAB || key == VK_DELETE)
            m_target->OnTextKey(key);
        // Every other key is swallowed too, so Return while composing does not reach the target as
        // a line end.
        return true;
    }
    switch (key) {
    case VK_BACK:
        m_target->OnTextKey(VK_BACK);
        // The key callback may have cleared the target.
        if (m_target != nullptr) m_target->OnTextChar(8);
        return true;
    case VK_TAB:
        m_target->OnTextKey(VK_TAB);
        if (m_target != nullptr) m_target->OnTextChar(9);
        return true;
    case VK_RETURN: m_target->OnTextChar((modifiers & KMOD_CTRL) != 0 ? 10 : 13); return true;
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_DELETE: m_target->OnTextKey(key); return true;
    default: return false;
    }
}

void SdlTextInputService::SetComposition(const char* utf8, int32_t start, int32_t length) {
    if (m_mode == TEXT_INPUT_CLOSED) {
        SDL_ClearComposition();
        return;
    }
    std::string text = utf8 != nullptr ? utf8 : "";
    if (m_mode == TEXT_INPUT_KATAKANA) text = FoldKanaToHalfWidth(text);
    SComposition composition;
    // Conversion comes after the katakana folding, so the cursor and clause offsets below are
    // measured on the text that is stored.
    if (!Utf8ToCp932(text, &composition.text)) {
        // Shown as nothing rather than half; the result that follows is refused the same way.
        composition = {};
    } else if (!composition.text.empty()) {
        const int cursor = Cp932LengthOfUtf8Prefix(text, start);
        composition.cursor = cursor > 0 ? static_cast<uint32_t>(cursor) : 0;
        // SDL gives no clause attributes: the selected range when the input method names one, else the
        // whole composition is the clause being converted.
        if (length > 0) {
            // With start 2 and length 3 the clause runs from the converted length of the first 2
            // characters to that of the first 5. If the end cannot be measured, the clause is
            // empty at the cursor.
            composition.clauseStart = composition.cursor;
            const int end = Cp932LengthOfUtf8Prefix(text, start + length);
            composition.clauseEnd = end > 0 ? static_cast<uint32_t>(end) : composition.cursor;
        } else {
            composition.clauseStart = 0;
            composition.clauseEnd = static_cast<uint32_t>(composition.text.size());
        }
    }
    // Stored before the callback so that the target reads the new state. An empty composition is
    // announced as well, which lets the target remove the old one.
    m_composition = composition;
    if (m_target != nullptr) m_target->OnCompositionChanged();
}

void SdlTextInputService::OnText(const char* utf8) {
    // Remembered before the reset, because it tells a composition's result from plain typing
    // further down.
    const bool composing = !m_composition.text.empty();
    m_composition = {};
    std::string text = utf8 != nullptr ? utf8 : "";
    if (text.empty()) return;
    if (m_mode == TEXT_INPUT_KATAKANA) text = FoldKanaToHalfWidth(text);
    std::string converted;
    if (!Utf8ToCp932(text, &converted)) {
        ++m_refused;
        // The composition is already gone, so the target must hear of it even though no result
        // follows.
        if (composing && m_target != nullptr) m_target->OnCompositionChanged();
        return;
    }
    bool singleBytes = true;
    // Looks for lead bytes, 0x81-0x9F and 0xE0-0xFC. Half-width katakana lie between them and
    // count as single: 0xB1 passes, while the pair 0x82 0xA0 is caught by its first byte.
    for (char c : converted)
        if (static_cast<uint8_t>(c) >= 0x81 && static_cast<uint8_t>(c) <= 0xFC &&
            !(static_cast<uint8_t>(c) >= 0xA0 && static_cast<uint8_t>(c) <= 0xDF))
            singleBytes = false;
    if (!composing && singleBytes) {
        for (char c : converted) {
            if (m_target == nullptr) return;
            m_target->OnTextChar(static_cast<uint8_t>(c));
        }
        return;
    }
    if (m_mode == TEXT_INPUT_CLOSED) return;
    m_target->OnTextCommit(converted);
}

}  // namespace platform::ime
