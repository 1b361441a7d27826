#pragma once
#include "app/title/CProgramStartEndHost.h"
#include "app/title/CProgramTitleHost.h"
#include "app/IShellScreens.h"

class CScreenManager;
class IContentScan;
namespace sonel {
class IGameSoundService;
}

// The program's own shell screens: the start-up frame over the content scan, the start/end view with the
// opening and closing stills and the press-a-button title screen, and the title view with its menu.
class CProgramShellScreens : public IShellScreens {
public:
    CProgramShellScreens(IContentScan& scan, CScreenManager& screens, sonel::IGameSoundService& sound);

    CBaseView* CreateShellView(int viewType) override;
    void ResetHorse() override;
    // The scenario data the title's new-game dialogs choose from (null: a new game is not offered).
    void SetTitleScenarios(ITitleScenarios* scenarios) { m_titleHost.SetScenarios(scenarios); }
    const CProgramTitleHost& TitleHost() const { return m_titleHost; }
    // The command screens whose load dialog the title's Load runs (none: Load is not available).
    void SetLoadGameDialog(ICommandScreens* screens) { m_titleHost.SetLoadDialog(screens); }
    // What begins the campaign when the title's new game is set up (none: the game cannot begin).
    void SetCampaignStart(std::function<bool()> begin) { m_titleHost.SetCampaignStart(std::move(begin)); }
    // What scans the user face files when the title opens the editor (none: nothing is scanned).
    void SetUserFaceScan(std::function<void()> scan) { m_titleHost.SetUserFaceScan(std::move(scan)); }

private:
    IContentScan& m_scan;
    CProgramStartEndHost m_startEndHost;
    CProgramTitleHost m_titleHost;
};
