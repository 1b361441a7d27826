#pragma once
// What the whole-program tests of saving and loading share: the program's parts with a running game side that
// notes a digest of what it packs into a save and of the game it took from a loaded one, and the save list's
// slot order.
#include "app/program/CProgramQuestionDialogs.h"
#include "app/program/ProgramMain.h"
#include "app/screen/CScreenHostInstallation.h"
#include "commands/services/CProgramCampaign.h"
#include "commands/services/CProgramCommandScreens.h"
#include "data/CGameDataServices.h"
#include "data/CProgramContentScan.h"
#include "data/CSaveDataManager.h"
#include "game/CRunningGame.h"
#include "game/CRunningGameSaveSide.h"
#include "game/CTitleScenarioChoice.h"
#include "game/GameImages.h"
#include "support/HeadlessProgramPlatform.h"
#include "e2e/ProgramUser.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace program_user {

// FNV-1a over the game state as a save carries it, without the slot's header.
inline uint64_t StateDigest(const CGameStateImage& image) {
    uint64_t hash = 1469598103934665603ull;
    const auto add = [&](const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    add(image.scenario.bytes, sizeof(image.scenario.bytes));
    add(image.battleFields, sizeof(image.battleFields));
    add(image.carriedBattles, sizeof(image.carriedBattles));
    add(image.knownCountries, sizeof(image.knownCountries));
    return hash;
}

// The running game's side of saves, noting the digest of what it packs into a save and of the running game
// right after it took a loaded one (both on the program's thread).
class DigestSaveSide : public IRunningGameSaveSide {
public:
    explicit DigestSaveSide(CRunningGame& game) : m_side(game) {}
    void PackGame(SGameSaveData& data) override {
        m_side.PackGame(data);
        packed.store(StateDigest(data.image));
    }
    bool TakeGame(const SGameSaveData& data) override {
        if (!m_side.TakeGame(data))
            return false;
        auto again = std::make_unique<SGameSaveData>();
        m_side.PackGame(*again);
        taken.store(StateDigest(again->image));
        return true;
    }
    bool TakeScenario(const SScenarioSaveData& data) override { return m_side.TakeScenario(data); }

    std::atomic<uint64_t> packed{0};
    std::atomic<uint64_t> taken{0};

private:
    CRunningGameSaveSide m_side;
};

// The program's parts as kavrel puts them together, with silent sound.
struct SaveLoadProgram {
    SaveLoadProgram() {
        data.SetOptionBytes({&game.options.options, &game.options.messageWait, &game.options.horseSpeed});
        scenarios.SetSaveData(&data);
        shellScreens.SetTitleScenarios(&scenarios);
        shellScreens.SetCampaignStart([this] { return campaign.BeginNewCampaign(); });
        commandScreens.SetSaveServices(&data, &sound);
        shellScreens.SetLoadGameDialog(&commandScreens);
        services.data = &data;
        services.screen = &screens;
        services.sound = &sound;
        services.dialogs = &dialogs;
        services.shellScreens = &shellScreens;
        services.campaign = &campaign;
        services.commands = &commandScreens;
        campaign.InstallShowRules(screens);
    }

    CRunningGame game;
    DigestSaveSide side{game};
    CGameDataServices data{side};
    CProgramQuestionDialogs dialogs;
    sonel::CUnavailableGameSoundService sound;
    CScreenManager screens{
        [this](uint32_t resource, std::vector<uint8_t>& out) { return data.LoadArchiveResource(resource, out); }};
    CScreenHostInstallation installation{screens, &sound, &data, nullptr};
    CProgramContentScan scan;
    program_user::WatchedShellScreens shellScreens{scan, screens, sound};
    CTitleScenarioChoice scenarios{game};
    commands::CProgramCampaign campaign{game, screens, sound};
    commands::CProgramCommandScreens commandScreens{game, screens};
    CShellServices services;
    test_support::HeadlessProgramPlatform headless;
};

// The slot number the save list's fifth row shows ("5" in slot order; empty before it is filled). A click
// still queued when the list opens can land on a column header, which sorts the rows otherwise; a dialog
// opened anew lists them in slot order again.
inline std::string FifthRowSlot(CScreenManager& screens) {
    std::string number = PaneText(screens, LAYOUT_SAVE_LOAD, "NLIST_ROW_04_CELLS_0");
    number.erase(0, std::min(number.size(), number.find_first_not_of(' ')));
    return number;
}

// One save through the misc menu into slot `slot` (0..7, a row of the save list's first page): Save, the
// slot's row, the comment entry as it opens (the running scenario's name), Decide. `step` is 4 once Decide
// was clicked. Each click waits until the last one has shown (or has had long enough to).
struct SSlotSaveWalk {
    int slot = 5;
    int step = 0;
    std::string comment;  // what the comment entry showed when Decide was clicked
    program_user::SScreenPacer clicks{.learns = true};

    std::string RowPane() const {
        char pane[32];
        std::snprintf(pane, sizeof(pane), "NLIST_ROW_%02d", slot - 1);
        return pane;
    }
    // The slot number the row shows (empty before the list is filled).
    std::string RowSlot(CScreenManager& screens) const {
        std::string number = PaneText(screens, LAYOUT_SAVE_LOAD, (RowPane() + "_CELLS_0").c_str());
        number.erase(0, std::min(number.size(), number.find_first_not_of(' ')));
        return number;
    }
    bool Step(CScreenManager& screens, uint32_t id) {
        int32_t x = 0;
        int32_t y = 0;
        if (PaneCentre(screens, LAYOUT_SAVE_LOAD_COMMENT, "BTN_DECIDE", &x, &y)) {
            // The entry opens with the scenario's name, which can show a little after the entry.
            comment = PaneText(screens, LAYOUT_SAVE_LOAD_COMMENT, "ED_COMMENT_TXT");
            if (comment.empty() || !clicks.Ready(screens))
                return true;
            PushClick(id, x, y);
            step = 4;
            return true;
        }
        const auto click = [&] {
            if (clicks.Ready(screens))
                PushClick(id, x, y);
            return true;
        };
        if (step == 0 && Shown(screens, LAYOUT_SAVE_LOAD)) {
            // A list sorted by a stray click on a header is closed and opened again (it opens in slot order).
            const std::string shown = RowSlot(screens);
            if (shown == std::to_string(slot) ? PaneCentre(screens, LAYOUT_SAVE_LOAD, RowPane().c_str(), &x, &y)
                                              : !shown.empty() && PaneCentre(screens, LAYOUT_SAVE_LOAD, "BTN_CANCEL", &x, &y))
                click();
            return true;
        }
        if (step == 0 && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_SAVE", &x, &y))
            return click();
        if (step == 0 && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y))
            return click();
        return false;
    }
    // Saved once the row shows the comment and the comment entry is gone.
    bool Saved(CScreenManager& screens) const {
        if (std::getenv("KV_E2E_TRACE") != nullptr && step == 4)
            std::fprintf(stderr, "save row '%s' '%s', comment '%s'\n", RowSlot(screens).c_str(),
                         PaneText(screens, LAYOUT_SAVE_LOAD, (RowPane() + "_CELLS_1").c_str()).c_str(), comment.c_str());
        return step == 4 && !Shown(screens, LAYOUT_SAVE_LOAD_COMMENT) && Shown(screens, LAYOUT_SAVE_LOAD) &&
               !comment.empty() && RowSlot(screens) == std::to_string(slot) &&
               PaneText(screens, LAYOUT_SAVE_LOAD, (RowPane() + "_CELLS_1").c_str()) == comment;
    }
};

// One look on the way out of the save list after a save: a click of the save walk still queued may have opened
// the slot again, so the overwrite question is answered No and the comment entry cancelled, then the list is
// cancelled. True while it clicked something; false once nothing of the save list is left to close.
inline bool StepOutOfSaveList(CScreenManager& screens, uint32_t id) {
    int32_t x = 0;
    int32_t y = 0;
    if (Shown(screens, LAYOUT_SAVE_LOAD) && PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_NO", &x, &y))
        PushClick(id, x, y);
    else if (PaneCentre(screens, LAYOUT_SAVE_LOAD_COMMENT, "BTN_CANCEL", &x, &y))
        PushClick(id, x, y);
    else if (PaneCentre(screens, LAYOUT_SAVE_LOAD, "BTN_CANCEL", &x, &y))
        PushClick(id, x, y);
    else
        return false;
    return true;
}

}  // namespace program_user
