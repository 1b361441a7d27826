// The game program: the shell with the subsystems that are built so far.
#include "app/program/CProgramQuestionDialogs.h"
#include "app/program/COrvikApp.h"
#include "app/program/CProgramShellScreens.h"
#include "app/screen/CScreenHostInstallation.h"
#include "app/screen/CScreenManager.h"
#include "app/program/ProgramMain.h"
#include "app/program/ShellSound.h"
#include "commands/battle/CBattleScreens.h"
#include "commands/services/CProgramCampaign.h"
#include "commands/services/CProgramCommandScreens.h"
#include "data/CContentRegistry.h"
#include "data/CGameDataServices.h"
#include "data/CImageCache.h"
#include "data/CProgramContentScan.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/CSaveDataManager.h"
#include "data/FacePictures.h"
#include "data/GameTables.h"
#include "data/ScreenshotFiles.h"
#include "editor/CProgramEditorViews.h"
#include "editor/kit/CProgramEditorData.h"
#include "game/CRunningGame.h"
#include "game/CRunningGameMapOwners.h"
#include "game/CRunningGameSaveSide.h"
#include "game/CTitleScenarioChoice.h"
#include "game/GeneralFace.h"
#include "game/InfluencePalette.h"
#include "orvik_plume/TweetHelpTopic.h"
#include "platform/audio/FAudioSystem.h"
#include "platform/dialog/PortalFileDialog.h"
#include "platform/settings/SettingsStore.h"
#include "twitter/CProgramTwitterServices.h"

#include <memory>

int main() {
    // The running game lives over the program's running-game tables for the whole run.
    CRunningGame game(&GetRunningGameTables());
    CRunningGameSaveSide saveSide(game);
    CGameDataServices data(saveSide);
    // The settings the shell and sound read and change are those of the running game's option block, the
    // block its saves carry.
    data.SetOptionBytes({&game.options.options, &game.options.messageWait, &game.options.horseSpeed});
    auto settings = std::make_shared<platform::SettingsStore>(
        platform::SettingsStore::DefaultFolder(COrvikApp::kCompanyKey, COrvikApp::kProductFolder));
    // The sound-off setting is read after each read of the option data and written after each write.
    data.SetSoundSettingHooks([settings] { sonel::LoadSoundSetting(*settings); },
                              [settings] { sonel::SaveSoundSetting(*settings); });
    CProgramQuestionDialogs dialogs;
    // With no audio device the service fails to start and the game runs silent. Music 66 and above comes
    // from the content files the bundles' registry names.
    sonel::CGameSoundService sound([&data] {
        return MakeShellSoundSetUp(data, ExecutableFolder(), std::make_shared<platform::audio::FAudioSystem>(),
                                   &GetContentRegistry());
    });
    // The screens draw the layouts of the resource archive.
    CScreenManager screens(
        [&data](uint32_t resource, std::vector<uint8_t>& out) { return data.LoadArchiveResource(resource, out); });
    // Faces and pictures become textures on the render thread, one request a frame; the content bundles say
    // which content faces exist.
    GetImageCache().SetContentPresence(&GetContentRegistry());
    screens.SetImageCacheService(&GetImageCache());
    // Faces on panes come from the face catalogue's pictures, the installed content's among them.
    screens.SetFacePictureReader(
        [](uint16_t face, uint8_t* pixels) { return ReadFacePicture(face, pixels, &GetContentRegistry()); });
    // The UI framework's host, pane screen and text input, and the screen manager's effect sound and
    // screenshots; all uninstalled when this goes, before the screens, sound and data do.
    CScreenHostInstallation screenHost(screens, &sound, &data, &SaveScreenshotToFolder);
    // The text lists colour an influence's cells with the running game's palette index for it.
    screenHost.Host().SetInfluencePalette([&game](int32_t influence) { return InfluencePaletteIndex(game, influence); });
    // The faces grids show each general's face from his record in the running game.
    screenHost.Host().SetGeneralFaces([&game](int32_t general) { return GeneralFaceId(game, general); });
    CShellServices services;
    services.data = &data;
    services.screen = &screens;
    services.dialogs = &dialogs;
    services.sound = &sound;
    // Sharing: its hosts and consumer key pair come from the settings, the token from the keyring or the
    // user-only file beside them; the capture-and-tweet key works while its button shows.
    CProgramTwitterServices twitter(screens, settings);
    services.twitter = &twitter;
    screens.SetTweetButtonQuery([&twitter] { return twitter.IsTweetButtonShown(); });
    // The text entry hides the overlay while it exists; the views name the help picture of what they show.
    screenHost.Host().SetTweetButtonSwitch([&twitter](bool show) { twitter.SuspendTweetButton(!show); });
    orvik_plume::SetTweetHelpTopicReceiver([&twitter](int32_t topic) { twitter.SetHelpTopic(topic); });
    // The start-up frame waits for the content scan, then the opening stills, the title and its menu.
    CProgramContentScan contentScan;
    CProgramShellScreens shellScreens(contentScan, screens, sound);
    // The title's new game chooses among the playable scenarios and user scenario files and loads the choice
    // into the running game.
    CTitleScenarioChoice titleScenarios(game, &GetContentRegistry());
    // The user scenario files and the game slots' headers come through the data services' file jobs.
    titleScenarios.SetSaveData(&data);
    // A user scenario's title picture is kept by the running game's side of saves that loaded it.
    titleScenarios.SetSaveSide(&saveSide);
    shellScreens.SetTitleScenarios(&titleScenarios);
    services.shellScreens = &shellScreens;
    // The campaign runs the rules over the running game on the screens; the command screens show its views.
    commands::CProgramCampaign campaign(game, screens, sound);
    commands::CProgramCommandScreens commandScreens(game, screens);
    services.campaign = &campaign;
    services.commands = &commandScreens;
    // Hex battles show on the battle view, where the human gives his units' commands.
    commands::CBattleScreens battleScreens(screens);
    services.battle = &battleScreens;
    campaign.SetBattlePlayer(&battleScreens);
    // The save, load and settings dialogs work on the data services' saves and the game's sound; the
    // title's Load runs the same load dialog.
    commandScreens.SetSaveServices(&data, &sound);
    shellScreens.SetLoadGameDialog(&commandScreens);
    shellScreens.SetCampaignStart([&campaign] { return campaign.BeginNewCampaign(); });
    // The command menu shows while the command phase takes commands; the city panel's form follows whether
    // anyone plays.
    campaign.InstallShowRules(screens);
    // The title's Editor opens the scenario editor, whose files go through the same data services.
    CProgramEditorData editorData(data, &GetContentRegistry());
    CProgramEditorViews editor(screens, editorData, &sound);
    // Pictures are chosen through the desktop portal's file chooser, else a dialog program.
    platform::dialog::PortalFileDialog fileDialog;
    editor.SetFileDialog(&fileDialog);
    services.editor = &editor;
    // On the way into the editor the title marks which user face files are there.
    shellScreens.SetUserFaceScan([] { GetRegisteredGeneralStore().ScanUserFaceFiles(); });
    // A content bundle that brings the layout archive (content 0) brings the content texture pack (ids
    // 494-745) with it: the screen manager loads it on the main thread once the scan has registered it.
    GetContentRegistry().SetLayoutReloadHandler([&screens] { screens.LoadContentTexturePack(); });
    // The map's states take their owners from the running game's countries while a game runs, and keep the
    // owners the screens record on it before (the title's scenario choice).
    CRunningGameMapOwners mapOwners(game, [] {
        const COrvikApp* app = GetApp();
        return app != nullptr && app->IsGameRunning();
    });
    screens.SetMapStateOwners(&mapOwners);
    const int result = RunProgram(services, SProgramPlatform(), settings);
    screens.SetMapStateOwners(nullptr);
    screens.SetTweetButtonQuery(nullptr);
    orvik_plume::SetTweetHelpTopicReceiver(nullptr);
    screenHost.Host().SetTweetButtonSwitch(nullptr);
    GetContentRegistry().SetLayoutReloadHandler(nullptr);
    return result;
}
