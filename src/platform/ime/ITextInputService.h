#pragma once
#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;

namespace platform::ime {

// The composition the input method is building, in Shift-JIS (code page 932): the text, the cursor and
// the clause being converted (byte offsets into the text; an empty clause when there is none).
struct SComposition {
    std::string text;
    uint32_t cursor = 0;
    uint32_t clauseStart = 0;
    uint32_t clauseEnd = 0;
};

// The input method's candidate list: Shift-JIS candidates, the selected one and the page size.
struct SCandidateList {
    std::vector<std::string> candidates;
    uint32_t selection = 0;
    uint32_t pageSize = 0;
};

// Input modes of a text field: 0 input method closed (typed single bytes only), 1 hiragana, 2 half-width
// katakana (readings).
enum ETextInputMode : int32_t { TEXT_INPUT_CLOSED = 0, TEXT_INPUT_HIRAGANA = 1, TEXT_INPUT_KATAKANA = 2 };

// Receives keyboard text while it is the service's target. Key codes are Win32 virtual keys; keys the
// input method uses while a composition is open arrive as 229 (VK_PROCESSKEY).
class ITextInputSink {
public:
    virtual ~ITextInputSink() = default;
    // Navigation and editing keys (Back, Tab, End, Home, arrows, Delete).
    virtual void OnTextKey(uint32_t virtualKey) = 0;
    // One typed Shift-JIS byte; also the control characters 8 (Back), 9 (Tab), 10 (Ctrl+Enter) and 13 (Enter).
    virtual void OnTextChar(uint8_t byte) = 0;
    // The input method's result string (Shift-JIS), never empty.
    virtual void OnTextCommit(const std::string& text) = 0;
    // The composition or the candidate list changed.
    virtual void OnCompositionChanged() = 0;
};

// The desktop's text input as the text fields use it. One process-wide service (SetTextInputService);
// the program makes the SDL one, tests a fake.
class ITextInputService {
public:
    virtual ~ITextInputService() = default;
    // The sink that gets keys, characters and results (null: none; keyboard text goes to the window).
    virtual void SetTarget(ITextInputSink* sink) = 0;
    virtual ITextInputSink* GetTarget() const = 0;
    // Opens the input method in the mode (0 keeps it closed) / closes it and drops any composition.
    virtual void Open(int32_t mode) = 0;
    virtual void Close() = 0;
    virtual int32_t GetMode() const = 0;
    virtual const SComposition& GetComposition() const = 0;
    // False (list emptied) when the input method shows its own candidate list or has none.
    virtual bool GetCandidates(SCandidateList* out) const = 0;
    // Takes the composition as if it were the result (Tab): returns it and clears it.
    virtual std::string TakeComposition() = 0;
    // Where the input method's own windows go: the rectangle of the clause or caret on the 1280 x 720 screen.
    virtual void SetCandidateRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    // Whether a Shift key is held.
    virtual bool IsShiftHeld() const = 0;
    // The window's event pump offers each keyboard and text event here first; true when it was taken.
    virtual bool OnSdlEvent(const SDL_Event& /*event*/) { return false; }
};

// The process-wide service (null when none was set).
ITextInputService* GetTextInputService();
void SetTextInputService(ITextInputService* service);

}  // namespace platform::ime
