/*
 * Drains SDL's events and, for each, updates the polled InputState, posts Win32-style messages to
 * the queue, or both. PeekMessage runs Pump, which hands each event to Translate, and then reads
 * the queue. Key and text events are offered to the text input service before a message is posted,
 * and what it takes posts none. The window, queue and input state are held by reference and must
 * outlive the pump.
 */
#include "platform/window/EventPump.h"

#include "platform/ime/ITextInputService.h"

#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"

#include <SDL2/SDL.h>

namespace platform::window {
namespace {

// Keyboard text goes to the text field being edited first, when there is one.
bool TextInputTakes(const SDL_Event& event) {
    ime::ITextInputService* text = ime::GetTextInputService();
    return text != nullptr && text->OnSdlEvent(event);
}

uintptr_t MouseKeyState(uint32_t buttons, uint16_t mod) {
    uintptr_t state = 0;
    if (buttons & SDL_BUTTON_LMASK) state |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) state |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK) state |= MK_MBUTTON;
    if (mod & KMOD_SHIFT) state |= MK_SHIFT;
    if (mod & KMOD_CTRL) state |= MK_CONTROL;
    return state;
}

// Engine button numbers: 0 left, 1 right, 2 middle, then the extra buttons.
int EngineButton(uint8_t sdlButton) {
    // SDL counts middle before right, so the numbers cannot be had by subtracting one.
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

// Decodes one UTF-8 sequence; returns its length, 0 at the end or on a broken sequence (which is
// skipped byte by byte).
size_t DecodeUtf8(const char* text, uint32_t* codePoint) {
    // Read as unsigned, since bytes from 0x80 up could be negative as char and pass for ASCII
    // below.
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    if (s[0] == 0) return 0;
    if (s[0] < 0x80) { *codePoint = s[0]; return 1; }
    size_t length = (s[0] & 0xE0) == 0xC0 ? 2 : (s[0] & 0xF0) == 0xE0 ? 3 : (s[0] & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0) { *codePoint = 0xFFFD; return 1; }
    // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2
    // 82 AC starts as 2, becomes 130, then 8364, which is U+20AC.
    uint32_t value = s[0] & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        // The closing NUL fails this test too, so a sequence cut short is not read past its end.
        // One byte is used up as U+FFFD and decoding goes on with the next.
        if ((s[i] & 0xC0) != 0x80) { *codePoint = 0xFFFD; return 1; }
        value = (value << 6) | (s[i] & 0x3F);
    }
    *codePoint = value;
    return length;
}

}  // namespace

EventPump::EventPump(Window& window, MessageQueue& queue, input::InputState& input)
    : m_window(window), m_queue(queue), m_input(input), m_thread(std::this_thread::get_id()) {}

bool EventPump::Pump() {
    if (std::this_thread::get_id() != m_thread) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Translate(event);
        // SDL allocates this text and leaves it to the receiver to free, so it is valid only
        // during Translate.
        if (event.type == SDL_TEXTEDITING_EXT) SDL_free(event.editExt.text);
    }
    return true;
}

bool EventPump::PeekMessage(Message* out, bool remove) {
    // On another thread this does nothing, and only messages already queued are seen.
    Pump();
    return m_queue.Peek(out, remove);
}

void EventPump::Translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        m_queue.Post(WM_CLOSE);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != m_window.Id()) break;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: m_queue.Post(WM_CLOSE); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Set before the post, so InputState already agrees when the message is read.
            m_input.SetActive(true);
            m_queue.Post(WM_ACTIVATEAPP, 1, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_input.SetActive(false);
            m_queue.Post(WM_ACTIVATEAPP, 0, 0);
            break;
        case SDL_WINDOWEVENT_MINIMIZED: m_queue.Post(WM_SIZE, SIZE_MINIMIZED, 0); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The size is asked of the window because a restore event carries none.
            m_queue.Post(WM_SIZE, SIZE_RESTORED, MakePointParam(m_window.ClientWidth(), m_window.ClientHeight()));
            break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        const int scancode = event.key.keysym.scancode;
        // Runs before the text service sees the key, so a release is recorded even while a text
        // field takes the keyboard. Repeats are left out, as the key is already down.
        if (!event.key.repeat) m_input.OnKey(scancode, down, event.key.timestamp);
        if (TextInputTakes(event)) break;
        // When Alt itself is released, the modifier state no longer includes it, so the scancode
        // is tested as well.
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0 || scancode == SDL_SCANCODE_LALT ||
                         scancode == SDL_SCANCODE_RALT;
        const uint32_t message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
        // The low word is a repeat count of 1 and bits 16 to 23 hold the SDL scancode, not a PC
        // scan code. Bit 29 means Alt, 30 that the key was down before, 31 a release. Releasing A
        // (scancode 4) without Alt gives 0xC0040001.
        intptr_t lParam = 1 | (static_cast<intptr_t>(scancode & 0xFF) << 16);
        if (alt) lParam |= intptr_t{1} << 29;
        if (event.key.repeat || !down) lParam |= intptr_t{1} << 30;
        if (!down) lParam |= intptr_t{1} << 31;
        m_queue.Post(message, VirtualKeyFromScancode(scancode), lParam);
        break;
    }
    case SDL_TEXTEDITING:
    case SDL_TEXTEDITING_EXT: TextInputTakes(event); break;
    case SDL_TEXTINPUT: {
        if (TextInputTakes(event)) break;
        const char* text = event.text.text;
        uint32_t codePoint = 0;
        // Ends at the NUL, where the length is 0. A character above U+FFFF goes out as one
        // message, not as a surrogate pair.
        while (size_t length = DecodeUtf8(text, &codePoint)) {
            m_queue.Post(WM_CHAR, codePoint, 1);
            text += length;
        }
        break;
    }
    case SDL_MOUSEMOTION:
        m_input.OnMouseMotion(event.motion.xrel, event.motion.yrel);
        m_input.OnCursorPosition(event.motion.x, event.motion.y);
        m_queue.Post(WM_MOUSEMOVE, MouseKeyState(event.motion.state, SDL_GetModState()),
                     MakePointParam(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        const int button = EngineButton(event.button.button);
        m_input.OnMouseButton(button, down);
        m_input.OnCursorPosition(event.button.x, event.button.y);
        // Stays 0 for the extra buttons, which reach InputState but post no message.
        uint32_t message = 0;
        if (button == 0) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        if (button == 1) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        if (button == 2) message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        if (message) {
            // The event names only its own button, so the full set of held buttons is asked of
            // SDL.
            const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
            m_queue.Post(message, MouseKeyState(buttons, SDL_GetModState()), MakePointParam(event.button.x, event.button.y));
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        int32_t notches = event.wheel.y;
        // Flipped events come with the sign reversed; this restores the usual direction.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        // Purely horizontal scrolling ends here, as y is 0.
        if (notches == 0) break;
        const int32_t delta = notches * WHEEL_DELTA;
        m_input.OnMouseWheel(delta);
        int32_t x = 0, y = 0;
        m_input.GetCursorPosition(&x, &y);
        // The position is the one InputState holds, fed by motion and button events. The delta
        // fills the high word; the 32-bit cast keeps a negative one from spreading into the upper
        // half: -120 gives 0xFF880000.
        m_queue.Post(WM_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint32_t>(delta) << 16), MakePointParam(x, y));
        break;
    }
    default: break;
    }
}

}  // namespace platform::window
