#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The screens the generals sub-menu's operations on many generals run through: the lists, the keypad, the
// pickers and the questions. The sub-menu's view gives the real dialogs; tests give scripted answers.
class IBatchGeneralScreens {
public:
    virtual ~IBatchGeneralScreens() = default;

    struct SPicked {
        bool cancelled = false;
        std::vector<uint16_t> generals;  // the ticked generals' numbers, in row order
    };
    // A list of the scenario's generals (or of the registered ones) with check boxes, the given ones ticked
    // when it opens; at most maxChecks may be ticked.
    virtual SPicked PickGenerals(int32_t titleKind, bool registered, int32_t maxChecks,
                                 const std::vector<uint16_t>& ticked = {}) = 0;
    // One general among those given; nothing when cancelled.
    virtual std::optional<uint16_t> PickOneOf(const std::vector<uint16_t>& generals, int32_t titleKind) = 0;
    // A number from the keypad (caption message, range, first value); nothing when cancelled.
    virtual std::optional<uint32_t> AskNumber(int32_t captionLine, uint32_t minimum, uint32_t maximum,
                                              uint32_t initial) = 0;
    // A yes/no question: true for yes only.
    virtual bool Ask(const std::string& text) = 0;
    // A notice that closes by itself.
    virtual void Notice(const std::string& text) = 0;
    // The batch menu: the position chosen (0-3), -1 when it was left.
    virtual int32_t PickBatchOperation() = 0;
    // The influence picker, which stays shown until closed; nothing when no influence was chosen.
    virtual std::optional<uint8_t> PickInfluence() = 0;
    virtual void CloseInfluencePicker() = 0;
    // The country picker; nothing unless a country was decided.
    virtual std::optional<uint8_t> PickCountry() = 0;
    // The main map (with its clouds and frame) under the country picker, shown while a country change runs.
    virtual void ShowCountryMap(bool show) = 0;
    // Message lines.
    virtual std::string Message(int32_t line) = 0;
};
