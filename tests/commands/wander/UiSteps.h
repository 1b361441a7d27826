#pragma once
// A scripted user for the command screens' tests: clicks one pane after another, each once its slot has been
// on screen for a while, and (unless the slot stays, as a menu does) only after the slot it clicked before has
// gone again (or long enough for its fade), so that two questions in the same slot are told apart.
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wandertest {

struct SUiStep {
    SUiStep(int32_t slot_, std::string pane_, bool slotStays_ = false, std::function<void()> onReady_ = {})
        : slot(slot_), pane(std::move(pane_)), slotStays(slotStays_), onReady(std::move(onReady_)) {}

    int32_t slot = 0;
    std::string pane;
    bool slotStays = false;
    // Runs when the step's slot has settled, before the click (a check of what the screen shows).
    std::function<void()> onReady;
};

class CUiSteps {
public:
    CUiSteps(test_support::UiDriver& ui, std::vector<SUiStep> steps, int frameBudget = 1500)
        : m_ui(ui), m_steps(std::move(steps)), m_budget(frameBudget) {}

    // Installs the script as the driver's frame hook.
    void Install() {
        m_ui.onFrame = [this](int) { OnFrame(); };
    }
    size_t Done() const { return m_next; }
    bool Finished() const { return m_next == m_steps.size(); }

private:
    void OnFrame() {
        if (++m_frames > m_budget) {
            // Never hang on a screen the script did not expect: say which step waited, then unwind.
            ADD_FAILURE() << "the scripted user waited too long at step " << m_next
                          << (m_next < m_steps.size() ? " for " + m_steps[m_next].pane : std::string());
            orvik_plume::ThrowUserException();
        }
        if (m_next >= m_steps.size() || m_ui.InputPending())
            return;
        if (m_waitHidden >= 0) {
            // A question may follow in the same slot at once: then the slot never shows hidden, and the
            // clicked dialog has surely gone after its fade.
            if (m_ui.IsLayoutVisible(m_waitHidden) && ++m_waited < 45)
                return;
            m_waitHidden = -1;
            m_waited = 0;
        }
        const SUiStep& step = m_steps[m_next];
        if (!m_ui.IsLayoutVisible(step.slot) || !m_ui.IsPaneVisible(step.slot, step.pane.c_str())) {
            m_seen = 0;
            return;
        }
        if (++m_seen < 20)
            return;
        m_seen = 0;
        if (step.onReady)
            step.onReady();
        m_ui.ClickPane(step.slot, step.pane.c_str());
        if (!step.slotStays)
            m_waitHidden = step.slot;
        ++m_next;
    }

    test_support::UiDriver& m_ui;
    std::vector<SUiStep> m_steps;
    int m_budget;
    int m_frames = 0;
    size_t m_next = 0;
    int m_seen = 0;
    int32_t m_waitHidden = -1;
    int m_waited = 0;
};

}  // namespace wandertest
