#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The screens the start-year check's birth-year shift runs through: the check list, the one-general pick,
// the keypad and the question. The settings view gives the real dialogs; tests give scripted answers.
class IStartYearShiftScreens {
public:
    virtual ~IStartYearShiftScreens() = default;
    // The scenario's generals with check boxes, the given ones ticked in advance: the ticked generals in row
    // order, nothing when the list was cancelled.
    virtual std::optional<std::vector<uint16_t>> PickGenerals(const std::vector<uint16_t>& ticked) = 0;
    // The reference general among those given; nothing when none was picked.
    virtual std::optional<uint16_t> PickReference(const std::vector<uint16_t>& generals) = 0;
    // A number from the keypad (caption message, range, first value); nothing when cancelled.
    virtual std::optional<uint32_t> AskNumber(int32_t captionLine, uint32_t minimum, uint32_t maximum,
                                              uint32_t initial) = 0;
    // A yes/no question: true for yes only.
    virtual bool Ask(const std::string& text) = 0;
    virtual std::string Message(int32_t line) = 0;
};
