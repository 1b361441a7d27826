#pragma once
#include <cstdint>

// The game's text: the numbered lines of the message file (Shift-JIS, each line ending in CR LF), split in
// place into one buffer of the game heap.
inline constexpr uint32_t kMessageLineCount = 3109;

// (Re)loads the table from the bytes of the message file. The text goes into the game heap, so the heap
// must exist. False when the heap cannot hold it or the file is empty; the table then has no text and every
// line reads as "".
bool LoadMessageTable(const void* fileBytes, uint32_t size);
void FreeMessageTable();

// The line's text; "" when there is no table or text, or the id is above 3108. Ids that the file does not
// reach give line 0. The text stays valid until the table is freed or reloaded.
const char* GetMessageText(uint32_t lineId);

// Copies the message line of a message code into out (cut at a character boundary when it does not fit).
// False, with out unchanged, when the code has no line.
bool GetCodedMessage(uint32_t code, char* out, uint32_t size);
