// The program's parts as kavrel puts them together for the title and the scenario editor, with a sound that
// records what it was asked to play: the whole-program tests of the editor run on it.
#pragma once
#include "app/program/CProgramShellScreens.h"
#include "app/screen/CScreenHostInstallation.h"
#include "app/screen/CScreenManager.h"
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

struct EditorProgram {
    EditorProgram() {
        shellScreens.SetTitleScenarios(&scenarios);
        scenarios.SetSaveData(&data);
        services.data = &data;
        services.screen = &screens;
        services.sound = &sound;
        services.shellScreens = &shellScreens;
        services.editor = &editor;
    }

    CGameDataServices data;
    RecordingSound sound;
    CScreenManager screens{
        [this](uint32_t resource, std::vector<uint8_t>& out) { return data.LoadArchiveResource(resource, out); }};
    CScreenHostInstallation installation{screens, &sound, &data, nullptr};
    CProgramContentScan scan;
    WatchedShellScreens shellScreens{scan, screens, sound};
    CRunningGame game;
    CTitleScenarioChoice scenarios{game};
    CProgramEditorData editorData{data, nullptr};
    CProgramEditorViews editor{screens, editorData, &sound};
    CShellServices services;
    test_support::HeadlessProgramPlatform headless;
};

}  // namespace program_user
