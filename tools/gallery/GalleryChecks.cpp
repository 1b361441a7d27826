#include "GalleryChecks.h"

#include <algorithm>
#include <cstdio>

namespace gallery {

namespace {

std::string BoxText(const SBox& b) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d)-(%d,%d)", static_cast<int>(b.left), static_cast<int>(b.top),
                  static_cast<int>(b.right), static_cast<int>(b.bottom));
    return text;
}

bool IsUnder(const SShownPane& pane, const std::string& ancestor) {
    return std::find(pane.ancestors.begin(), pane.ancestors.end(), ancestor) != pane.ancestors.end();
}

// A button's own label: a text under it, or its sibling named after it ("BTN_X_TXT", or "LBL_X" beside
// "BTN_X", as the command menus lay their captions over their buttons).
bool IsOwnLabel(const SShownPane& text, const std::string& button) {
    if (IsUnder(text, button) || text.name == button + "_TXT")
        return true;
    return button.rfind("BTN_", 0) == 0 && text.name == "LBL_" + button.substr(4);
}

// "NLIST_HEAD_00", "CGNLIST_HEAD_000": a list's column header (not its sort marks).
bool IsListHeader(const std::string& name) {
    for (const char* prefix : {"NLIST_HEAD_", "CGNLIST_HEAD_"}) {
        const std::string p = prefix;
        if (name.rfind(p, 0) != 0)
            continue;
        const std::string rest = name.substr(p.size());
        return !rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos;
    }
    return false;
}

// `filled`: the slot was opened by its screen, which gives its lists their headers; a layout shown on its own
// has only what its file holds.
void CheckSlot(const SShownSlot& slot, std::vector<std::string>& faults, bool filled) {
    const SShownPane* frame = nullptr;
    for (const SShownPane& pane : slot.panes)
        if (pane.name == "ICON_BG_LINE")
            frame = &pane;
    const SBox screen{0, 0, 1280, 720};
    for (const SShownPane& pane : slot.panes) {
        const std::string where = slot.name + "/" + pane.name;
        if (pane.text && pane.textHeight > 0) {
            if (pane.textHeight > pane.box.bottom - pane.box.top)
                faults.push_back(where + ": text of " + std::to_string(pane.textHeight) + " px cut by its box " +
                                 BoxText(pane.box));
            if (!slot.layout.Contains(pane.drawn))
                faults.push_back(where + ": text " + BoxText(pane.drawn) + " cut by its layout " + BoxText(slot.layout));
            if (!screen.Contains(pane.drawn))
                faults.push_back(where + ": text off the screen at " + BoxText(pane.drawn));
            if (frame != nullptr && !frame->box.Contains(pane.drawn))
                faults.push_back(where + ": text " + BoxText(pane.drawn) + " outside the box's frame " +
                                 BoxText(frame->box));
        }
        if ((pane.button || &pane == frame) && !slot.layout.Contains(pane.box))
            faults.push_back(where + ": " + BoxText(pane.box) + " cut by its layout " + BoxText(slot.layout));
        if (pane.button && frame != nullptr && !frame->box.Contains(pane.box))
            faults.push_back(where + ": button " + BoxText(pane.box) + " outside the box's frame " +
                             BoxText(frame->box));
        // A list's column header says what its column holds.
        if (filled && IsListHeader(pane.name)) {
            bool labelled = false;
            for (const SShownPane& text : slot.panes)
                labelled = labelled || (text.text && text.textHeight > 0 && pane.box.Intersects(text.drawn));
            if (!labelled)
                faults.push_back(where + ": a column header without a label");
        }
        if (!pane.button)
            continue;
        for (const SShownPane& text : slot.panes) {
            if (!text.text || text.textHeight <= 0 || IsOwnLabel(text, pane.name))
                continue;
            if (pane.box.Intersects(text.drawn))
                faults.push_back(where + ": button " + BoxText(pane.box) + " lies on the text of " + text.name + " " +
                                 BoxText(text.drawn));
        }
    }
}

}  // namespace

std::vector<std::string> CheckShot(const std::vector<SShownSlot>& slots, int32_t top,
                                   const std::vector<int32_t>& beside) {
    std::vector<std::string> faults;
    const SShownSlot* topSlot = nullptr;
    for (const SShownSlot& slot : slots)
        if (slot.slot == top)
            topSlot = &slot;
    if (top >= 0 && topSlot == nullptr)
        faults.push_back("the opened slot " + std::to_string(top) + " is not shown");
    // A question (a box of its own frame, "ICON_BG_LINE") asks about what lies beside it: it covers no
    // button of the screens beneath, which the player could then neither see nor press.
    const SShownPane* questionFrame = nullptr;
    if (topSlot != nullptr)
        for (const SShownPane& pane : topSlot->panes)
            if (pane.name == "ICON_BG_LINE")
                questionFrame = &pane;
    for (const SShownSlot& slot : slots) {
        if (questionFrame == nullptr || &slot == topSlot)
            continue;
        for (const SShownPane& pane : slot.panes)
            if (pane.button && slot.layout.Intersects(pane.box) && questionFrame->box.Intersects(pane.box))
                faults.push_back(topSlot->name + ": the question covers the button " + slot.name + "/" + pane.name +
                                 " " + BoxText(pane.box));
    }
    for (const SShownSlot& slot : slots) {
        CheckSlot(slot, faults, top >= 0);
        const bool besideTop = std::find(beside.begin(), beside.end(), slot.slot) != beside.end();
        if (topSlot != nullptr && &slot != topSlot && !besideTop && slot.depth > topSlot->depth)
            faults.push_back(topSlot->name + " is drawn under " + slot.name);
    }
    return faults;
}

}  // namespace gallery
