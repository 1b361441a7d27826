#include "app/program/CShellServices.h"

namespace {

struct StandIns {
    CUnavailableGameDataServices data;
    CUnavailableCampaignServices campaign;
    sonel::CUnavailableGameSoundService sound;
    CUnavailableTwitterServices twitter;
    CUnavailableCommandScreens commands;
    CUnavailableHexBattleViews battle;
    CUnavailableScenarioEditorViews editor;
    CUnavailableCommonDialogs dialogs;
    CUnavailableScreenManager screen;
    CPlaceholderShellScreens shellScreens;
};

}  // namespace

CShellServices::CShellServices() {
    auto standIns = std::make_shared<StandIns>();
    data = &standIns->data;
    campaign = &standIns->campaign;
    sound = &standIns->sound;
    twitter = &standIns->twitter;
    commands = &standIns->commands;
    battle = &standIns->battle;
    editor = &standIns->editor;
    dialogs = &standIns->dialogs;
    screen = &standIns->screen;
    shellScreens = &standIns->shellScreens;
    // The raw pointers aim into this one block. Copies share its ownership, so their pointers stay
    // valid after the original is gone.
    m_standIns = std::move(standIns);
}
