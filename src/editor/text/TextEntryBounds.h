#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// How many bytes each caller of the text entry keeps of what was typed (the terminator not counted). The
// entry itself holds up to kTextEntryMaxBytes; a caller cuts the result to its own field, never inside a
// two-byte character, so a stored name always ends on a whole character and a terminator.
enum ETextEntryField {
    TEXT_FIELD_SCENARIO_NAME,
    TEXT_FIELD_SCENARIO_STORY,
    TEXT_FIELD_GENERAL_NAME,
    TEXT_FIELD_GENERAL_READING,
    TEXT_FIELD_COUNTRY_NAME,
    TEXT_FIELD_ITEM_NAME,
    TEXT_FIELD_ITEM_READING,
    TEXT_FIELD_BATTLEFIELD_NAME,
};

inline constexpr size_t kTextEntryMaxBytes = 1000;

// The byte limit of the field (what its record holds minus the terminator).
size_t TextEntryByteLimit(ETextEntryField field);

// The text cut to the field's limit at a character boundary.
std::string CutTextForField(ETextEntryField field, const char* text);

// Whether a text may be taken from the entry: control bytes (below 0x20, and 0x7F) would reach the text
// drawing as mark-up (0x1B starts a colour code), so they are refused; a multi-line text such as the story
// keeps its line breaks. No two-byte character holds such a byte, so each byte is looked at alone.
bool IsEnteredTextAcceptable(std::string_view text, bool lineBreaksAllowed);
