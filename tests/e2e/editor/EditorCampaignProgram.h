// The program's parts as kavrel puts them together for both the scenario editor and the campaign (the running
// game over the program's tables, its side of saves given to the save-data manager): a scenario made in the
// editor can be played from the title in the same run.
#pragma once
#include "app/program/CProgramQuestionDialogs.h"
#include "app/program/CProgramShellScreens.h"
#include "app/screen/CScreenHostInstallation.h"
#include "app/screen/CScreenManager.h"
#include "commands/services/CProgramCampaign.h"
#include "commands/services/CProgramCommandScreens.h"
#include "data/CGameDataServices.h"
#include "data/CProgramContentScan.h"
#include "data/CSaveDataManager.h"
#include "data/GameTables.h"
#include "e2e/ProgramUser.h"
#include "editor/CProgramEditorViews.h"
#include "editor/kit/CProgramEditorData.h"
#include "game/CRunningGame.h"
#include "game/CRunningGameSaveSide.h"
#include "game/CTitleScenarioChoice.h"
#include "support/HeadlessProgramPlatform.h"

#include <cstdint>
#include <vector>

namespace program_user {

struct EditorCampaignProgram {
    EditorCampaignProgram() {
        data.SetOptionBytes({&game.options.options, &game.options.messageWait, &game.options.horseSpeed});
        shellScreens.SetTitleScenarios(&scenarios);
        shellScreens.SetCampaignStart([this] { return campaign.BeginNewCampaign(); });
        scenarios.SetSaveData(&data);
        services.data = &data;
        services.screen = &screens;
        services.sound = &sound;
        services.dialogs = &dialogs;
        services.shellScreens = &shellScreens;
        services.campaign = &campaign;
        services.commands = &commandScreens;
        services.editor = &editor;
        campaign.InstallShowRules(screens);
    }

    CRunningGame game{&GetRunningGameTables()};
    CRunningGameSaveSide side{game};
    CGameDataServices data{side};
    CProgramQuestionDialogs dialogs;
    RecordingSound sound;
    CScreenManager screens{
        [this](uint32_t resource, std::vector<uint8_t>& out) { return data.LoadArchiveResource(resource, out); }};
    CScreenHostInstallation installation{screens, &sound, &data, nullptr};
    CProgramContentScan scan;
    WatchedShellScreens shellScreens{scan, screens, sound};
    CTitleScenarioChoice scenarios{game};
    commands::CProgramCampaign campaign{game, screens, sound};
    commands::CProgramCommandScreens commandScreens{game, screens};
    CProgramEditorData editorData{data, nullptr};
    CProgramEditorViews editor{screens, editorData, &sound};
    CShellServices services;
    test_support::HeadlessProgramPlatform headless;
};

}  // namespace program_user
