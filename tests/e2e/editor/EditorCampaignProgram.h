// The program's parts as kavrel puts them together for both the scenario editor and the campaign: a scenario
// made in the editor can be played from the title in the same run.
#pragma once
#include "app/program/CProgramQuestionDialogs.h"
#include "app/program/CProgramShellScreens.h"
#include "app/screen/CScreenHostInstallation.h"
#include "app/screen/CScreenManager.h"
#include "commands/services/CProgramCampaign.h"
#include "commands/services/CProgramCommandScreens.h"
#include "data/CGameDataServices.h"
#include "data/CProgramContentScan.h"
#include "e2e/ProgramUser.h"
#include "editor/CProgramEditorViews.h"
#include "editor/kit/CProgramEditorData.h"
#include "game/CRunningGame.h"
#include "game/CTitleScenarioChoice.h"
#include "support/HeadlessProgramPlatform.h"

#include <cstdint>
#include <vector>

namespace program_user {

struct EditorCampaignProgram {
    EditorCampaignProgram() {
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

    CGameDataServices data;
    CProgramQuestionDialogs dialogs;
    RecordingSound sound;
    CScreenManager screens{
        [this](uint32_t resource, std::vector<uint8_t>& out) { return data.LoadArchiveResource(resource, out); }};
    CScreenHostInstallation installation{screens, &sound, &data, nullptr};
    CProgramContentScan scan;
    WatchedShellScreens shellScreens{scan, screens, sound};
    CRunningGame game;
    CTitleScenarioChoice scenarios{game};
    commands::CProgramCampaign campaign{game, screens, sound};
    commands::CProgramCommandScreens commandScreens{game, screens};
    CProgramEditorData editorData{data, nullptr};
    CProgramEditorViews editor{screens, editorData, &sound};
    CShellServices services;
    test_support::HeadlessProgramPlatform headless;
};

}  // namespace program_user
