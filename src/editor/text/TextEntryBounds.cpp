/*
 * Keeps entered text within what its destination can store: a byte limit per field, a cut to that
 * limit on a Shift-JIS character boundary, and a check for control bytes.
 */
#include "editor/text/TextEntryBounds.h"

#include "orvik_plume/ShiftJis.h"

#include <cstring>

size_t TextEntryByteLimit(ETextEntryField field) {
    switch (field) {
    case TEXT_FIELD_SCENARIO_NAME: return 32;    // char[33] in the scenario header and list
    case TEXT_FIELD_SCENARIO_STORY: return kTextEntryMaxBytes;
    case TEXT_FIELD_GENERAL_NAME: return 12;
    case TEXT_FIELD_GENERAL_READING: return 18;
    case TEXT_FIELD_COUNTRY_NAME: return 11;     // char[12]: the 13th byte belongs to the next field
    case TEXT_FIELD_ITEM_NAME: return 12;        // char[13]
    case TEXT_FIELD_ITEM_READING: return 18;     // char[19]
    case TEXT_FIELD_BATTLEFIELD_NAME: return 12;
    }
    return 0;
}

std::string CutTextForField(ETextEntryField field, const char* text) {
    if (text == nullptr)
        return {};
    // Looking one byte past the maximum lets an overlong text measure 1001, so it still counts as
    // too long for the story's 1000, while the scan stays bounded.
    const size_t length = strnlen(text, kTextEntryMaxBytes + 1);
    return std::string(text, orvik_plume::ShiftJisPrefixLength(text, length, TextEntryByteLimit(field)));
}

bool IsEnteredTextAcceptable(std::string_view text, bool lineBreaksAllowed) {
    for (const char c : text) {
        // Where char is signed, a lead byte such as 0x83 would be negative and fall below 0x20; as
        // unsigned it passes.
        const auto byte = static_cast<unsigned char>(c);
        if (lineBreaksAllowed && (byte == '\n' || byte == '\r'))
            continue;
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}
