/*
 * Builds short Shift-JIS texts in fixed buffers, keeping them terminated and never cutting a
 * two-byte character when copying a name.
 */
#include "commands/kit/CommandText.h"

#include "orvik_plume/ShiftJis.h"

#include <cstring>

namespace commands {

void CopyNameAsPlainText(char* out, size_t capacity, const char* name, size_t nameLength) {
    if (capacity == 0)
        return;
    out[0] = '\0';
    if (name == nullptr)
        return;
    size_t written = 0;
    const size_t length = strnlen(name, nameLength);
    // A pair is copied whole and unfiltered, since its second byte may equal a backslash or caret.
    for (size_t i = 0; i < length;) {
        const uint8_t byte = static_cast<uint8_t>(name[i]);
        const bool twoBytes = orvik_plume::IsShiftJisLeadByte(byte) && i + 1 < length;
        const size_t width = twoBytes ? 2 : 1;
        // Leaves room for the terminator: with capacity 4 and 2 bytes written, another pair does
        // not fit.
        if (written + width >= capacity)
            break;
        if (twoBytes) {
            out[written++] = name[i];
            out[written++] = name[i + 1];
        } else {
            out[written++] = (byte < 0x20 || byte == '\\' || byte == '^' || byte == 0x7F) ? ' ' : name[i];
        }
        i += width;
    }
    out[written] = '\0';
}

// The local buffer limits the result to 79 bytes.
std::string PlainName(const char* name, size_t nameLength) {
    char out[80];
    CopyNameAsPlainText(out, sizeof(out), name, nameLength);
    return out;
}

bool AppendText(char* buffer, size_t capacity, const char* text) {
    if (capacity == 0)
        return false;
    // A buffer with no terminator is cut at its last byte, so the append always starts inside it.
    const size_t used = strnlen(buffer, capacity - 1);
    buffer[used] = '\0';
    return orvik_plume::CopyShiftJisText(buffer + used, capacity - used, text);
}

const char* NotBuiltYetText() {
    // "This command cannot be used yet." in Shift-JIS.
    return "\x82\xb1\x82\xcc\x83\x52\x83\x7d\x83\x93\x83\x68\x82\xcd\x82\xdc\x82\xbe\x8e\x67\x82\xa6\x82\xdc\x82\xb9\x82\xf1\x81\x42";
}

}  // namespace commands
