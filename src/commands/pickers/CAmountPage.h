#pragma once
#include "commands/pickers/CDeferredModal.h"
#include "orvik_plume/CPropertyPage.h"

#include <cstdint>
#include <functional>
#include <string>

namespace commands {

// The amount page of the command wizards (layout MOVE_MSG_LINE): on its fifth frame it opens the keypad
// between its minimum and maximum; the keypad's OK ends the wizard (or goes on) by the page's rule, any
// other answer ends the wizard with -1.
class CAmountPage : public orvik_plume::CPropertyPage {
public:
    static constexpr uint32_t kPageKey = 284;
    static constexpr uint32_t kSecondPageKey = 304;

    enum class EOkAction : uint8_t { FinishWhenPositive, Next, Finish };

    struct SSpec {
        uint32_t messageLine = 0;
        std::string messageText;       // a formatted message instead of the line (empty: the line)
        int32_t amount = 1;
        int32_t minimum = 1;
        int32_t maximum = 0;
        uint32_t keypadCaptionLine = 1777;
        int32_t keypadPlace = 1;
        bool keypadStartsAtMaximum = false;
        EOkAction ok = EOkAction::FinishWhenPositive;
        // Called when the page opens: the maximum it may offer (the stock at hand), or null to keep it.
        std::function<int32_t(int32_t maximum)> limitMaximum;
        // The screen step of OnSetActive (the panels beside the page).
        std::function<void()> onSetActive;
        // The keypad itself; tests give a scripted one. Returns the keypad's result and its value.
        std::function<int32_t(const std::string& caption, int32_t minimum, int32_t maximum, int32_t initial,
                              int32_t place, int32_t& value)>
            runKeypad;
    };

    explicit CAmountPage(SSpec spec, uint32_t pageKey = kPageKey);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnFrame(SMouseSnapshot* mouse) override;

    // The amount chosen; -1 after a cancel.
    int32_t GetAmount() const { return m_spec.amount; }
    int32_t GetMaximum() const { return m_spec.maximum; }

private:
    void OpenKeypad();

    SSpec m_spec;
    CDeferredModal m_keypad;
};

}  // namespace commands
