#pragma once
#include "platform/input/SMouseSnapshot.h"
#include "orvik_plume/IFrameworkHost.h"

#include <cstdint>
#include <string>

namespace orvik_plume {

class CDlgItemBase;
class CImeInput;

// What a name-editing dialog (the edits of layout slots 143-145 and 162) adds to the text input that runs
// over one of its edits: its scroll bar, its own buttons and its extended-character panel stay live while
// the input holds the keyboard.
class IImeInputOwner {
public:
    virtual ~IImeInputOwner() = default;

    // The input opened over one of the owner's edits; the owner may hand over its scroll bar
    // (CImeInput::SetScrollBar).
    virtual void AttachIme(CImeInput& input) = 0;
    // A left press while the input runs; true when it lies on the owner's own buttons or panel, so the
    // input ignores it.
    virtual bool OnImeMouseDown(CImeInput& input, CDlgItemBase* edit, SPoint point) = 0;
    // One frame of the owner's own buttons and panel while the input runs over that edit.
    virtual void OnImeFrame(CImeInput& input, CDlgItemBase* edit, SMouseSnapshot* mouse) = 0;
    // Shows or hides the extended-character panel and records the state.
    virtual void ShowExFont(bool show) = 0;
    virtual bool IsExFontShown() const = 0;
    // The two-byte Shift-JIS character of command 0x10001002 + n (n = 0-123); "" for other ids.
    virtual std::string GetExtCharText(int32_t command) const = 0;
};

}  // namespace orvik_plume
