#include "data/SSaveSlotHeader.h"

#include "orvik_plume/ShiftJis.h"

#include <cstring>

namespace {

// The bytes of text that fit in `limit`: whole characters up to the first zero byte, a two-byte character
// kept only with its second byte inside the limit and not zero.
size_t SlotTextLength(const char* text, size_t limit) {
    size_t position = 0;
    while (position < limit && text[position] != '\0') {
        const bool lead = orvik_plume::IsShiftJisLeadByte(static_cast<uint8_t>(text[position]));
        if (lead && (position + 2 > limit || text[position + 1] == '\0'))
            break;
        position += lead ? 2 : 1;
    }
    return position;
}

void BoundSlotField(char* field, size_t size) {
    const size_t kept = SlotTextLength(field, size - 1);
    std::memset(field + kept, 0, size - kept);
}

}  // namespace

void BoundSlotHeaderTexts(SSaveSlotHeader& header) {
    BoundSlotField(header.comment, sizeof(header.comment));
    BoundSlotField(header.date, sizeof(header.date));
    BoundSlotField(header.rulerName, sizeof(header.rulerName));
    BoundSlotField(header.savedTime, sizeof(header.savedTime));
}

void CopySlotHeaderText(char* field, size_t size, const char* text) {
    if (size == 0)
        return;
    const size_t kept = text != nullptr ? SlotTextLength(text, size - 1) : 0;
    std::memmove(field, text != nullptr ? text : "", kept);
    std::memset(field + kept, 0, size - kept);
}
