/*
 * Assembles a save slot's header from the given comment, the running game's date and ruler, and
 * the current local time. It returns the header by value and stores nothing in the slots.
 */
#include "commands/saves/SaveSlotHeaderBuild.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"

#include <cstdio>

namespace commands {

namespace {

constexpr uint32_t kSlotDateLine = 534;
constexpr uint32_t kNoRulerLine = 1763;

}  // namespace

SSaveSlotHeader BuildSaveSlotHeader(int32_t slot, const char* comment, ISaveSlots& slots) {
    SSaveSlotHeader header{};
    // The index is narrowed to 8 bits, which holds 0 to 99 unchanged.
    header.slot = static_cast<uint8_t>(slot);
    CopySlotHeaderText(header.comment, sizeof(header.comment), comment);
    char text[256];
    FormatText(text, sizeof(text), GetMessageText(kSlotDateLine), static_cast<int>(slots.GameYear()),
               static_cast<int>(slots.GameMonth()));
    CopySlotHeaderText(header.date, sizeof(header.date), text);
    const std::string ruler = slots.RulerName();
    CopySlotHeaderText(header.rulerName, sizeof(header.rulerName),
                       ruler.empty() ? GetMessageText(kNoRulerLine) : ruler.c_str());
    const SSaveTime now = slots.Now();
    // Zero padding gives fixed-width fields from year to minute, as in "2024/03/07 09:05", so
    // comparing these texts character by character also orders them by time.
    std::snprintf(text, sizeof(text), "%04d/%02d/%02d %02d:%02d", static_cast<int>(now.year),
                  static_cast<int>(now.month), static_cast<int>(now.day), static_cast<int>(now.hour),
                  static_cast<int>(now.minute));
    CopySlotHeaderText(header.savedTime, sizeof(header.savedTime), text);
    return header;
}

}  // namespace commands
