#pragma once
// The demo world in the command view with a user's script: the steps wait for what the screen shows, then
// click as a user does. The rules' presentations (notices, sounds) are recorded.
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/info/DemoGame.h"
#include "commands/keypad/CDlgNumKeyboard.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/view/COrvikView.h"
#include "game/CRecordingPresenter.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace domestictest {

inline constexpr int32_t kKeypadSlot = commands::CDlgNumKeyboard::kSlot;
inline constexpr int32_t kQuestionSlot = CCommonYesNoSafeDialog::kSlot;

class DomesticWorld {
public:
    DomesticWorld() {
        if (!ui.Started())
            return;
        // The demo data's message file: the pages' texts and the reports the tests compare.
        std::vector<uint8_t> bytes;
        if (!ui.Screens().ReadResource(kMessageResource, bytes) ||
            !LoadMessageTable(bytes.data(), static_cast<uint32_t>(bytes.size())))
            return;
        m_messages = true;
        game = infotest::MakeDemoGame();
        if (game == nullptr)
            return;
        SRulesPorts ports;
        ports.presenter = &presenter;
        game->SetPorts(ports);
        view = std::make_unique<commands::COrvikView>(*game, ui.Screens());
    }
    ~DomesticWorld() {
        if (m_messages)
            FreeMessageTable();
    }
    DomesticWorld(const DomesticWorld&) = delete;
    DomesticWorld& operator=(const DomesticWorld&) = delete;

    bool Ready() const { return view != nullptr; }
    SCountryData& Home() { return *game->Country(0); }
    std::vector<SGeneralData*> HomeGenerals() {
        std::vector<SGeneralData*> list;
        for (SGeneralData* g = Home().governor; g != nullptr; g = g->next)
            list.push_back(g);
        return list;
    }
    void NoStrategist() { game->turn.currentInfluence->strategist = nullptr; }

    // A step: once `ready` has held for a few frames (the dialog has faded in), `act` runs once.
    void When(std::function<bool()> ready, std::function<void()> act) {
        m_steps.push_back({std::move(ready), std::move(act)});
    }
    void WhenShown(int32_t slot, std::function<void()> act) {
        When([this, slot] { return ui.IsLayoutVisible(slot); }, std::move(act));
    }
    // The keypad: the digits typed, then OK.
    void EnterOnKeypad(const std::string& digits) {
        WhenShown(kKeypadSlot, [this, digits] {
            ui.ClickPane(kKeypadSlot, "BTN_CLEAR");
            for (char d : digits) {
                const std::string pane = std::string("BTN_NUM") + d;
                ui.ClickPane(kKeypadSlot, pane.c_str());
            }
            ui.ClickPane(kKeypadSlot, "BTN_OK");
        });
    }
    // True when the keypad, open over a page of `slot`, leaves its caption box free and the caption fits
    // its box: the player reads the whole caption while he types.
    bool CaptionClearOfKeypad(int32_t slot) {
        SPaneRect keypad{}, box{};
        if (!ui.Screens().GetPaneRect(kKeypadSlot, "WndBG", &keypad) ||
            !ui.Screens().GetPaneRect(slot, "MSG_BOX_BASE", &box))
            return false;
        const auto overlap = [](int32_t a0, int32_t a1, int32_t b0, int32_t b1) {
            return std::max(std::min(a0, a1), std::min(b0, b1)) < std::min(std::max(a0, a1), std::max(b0, b1));
        };
        if (overlap(keypad.left, keypad.right, box.left, box.right) &&
            overlap(keypad.top, keypad.bottom, box.top, box.bottom))
            return false;
        SPaneRect text{};
        int32_t width = 0, height = 0;
        char caption[256] = {};
        if (!ui.Screens().GetPaneRect(slot, "MSG_BOX_TXT", &text) ||
            !ui.Screens().GetPaneTextByName(slot, "MSG_BOX_TXT", caption, sizeof(caption)))
            return false;
        ui.Screens().MeasureTextByName(slot, "MSG_BOX_TXT", caption, &width, &height);
        return height <= std::abs(text.bottom - text.top);
    }
    void Answer(bool yes) {
        WhenShown(kQuestionSlot, [this, yes] { ui.ClickPane(kQuestionSlot, yes ? "BTN_YES" : "BTN_NO"); });
    }
    void ClickWhenShown(int32_t slot, const char* pane) {
        const std::string name = pane;
        WhenShown(slot, [this, slot, name] { ui.ClickPane(slot, name.c_str()); });
    }

    // Runs the command from the view with the script; true when every step ran.
    bool Run(int32_t id, int frameBudget = 600) {
        return RunScript([this, id] { view->RunCommand(id); }, frameBudget);
    }
    // Runs what opens the dialogs (a wizard's DoModal) with the script; true when every step ran.
    bool RunScript(const std::function<void()>& open, int frameBudget = 600) {
        const int start = ui.Frames();
        size_t next = 0;
        int readySince = -1;
        int lastAct = -100;
        ui.onFrame = [&](int frame) {
            if (frame - start > frameBudget)
                orvik_plume::ThrowUserException();
            if (next >= m_steps.size() || ui.InputPending() || frame - lastAct < 6)
                return;
            if (!m_steps[next].ready()) {
                readySince = -1;
                return;
            }
            if (readySince < 0)
                readySince = frame;
            if (frame - readySince < 6)
                return;
            m_steps[next].act();
            ++next;
            readySince = -1;
            lastAct = frame;
        };
        try {
            open();
        } catch (orvik_plume::CUserException*) {
            ui.onFrame = nullptr;
            m_steps.clear();
            return false;
        }
        ui.onFrame = nullptr;
        const bool all = next == m_steps.size();
        m_steps.clear();
        return all;
    }

    // The last notice shown, empty when none.
    std::string LastNotice() const {
        for (auto it = presenter.events.rbegin(); it != presenter.events.rend(); ++it)
            if (it->rfind("notice:", 0) == 0)
                return it->substr(7);
        return {};
    }
    template <class... Args>
    static std::string Line(uint32_t line, const Args&... args) {
        char text[512];
        commands::FormatLine(text, sizeof(text), line, args...);
        // A line the message file lacks never matches a notice.
        return text[0] != '\0' ? std::string(text) : "<no line " + std::to_string(line) + ">";
    }

    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    CRecordingPresenter presenter;
    std::unique_ptr<CRunningGame> game;
    std::unique_ptr<commands::COrvikView> view;

private:
    static constexpr uint32_t kMessageResource = 135;
    bool m_messages = false;
    struct SStep {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    std::vector<SStep> m_steps;
};

}  // namespace domestictest
