#pragma once
#include "commands/saves/CSettingEnvironmentDialog.h"
#include "commands/saves/ISaveSlots.h"

class CGameDataServices;
class CRunningGame;
class CScreenManager;
class IGameDataServices;
namespace sonel {
class IGameSoundService;
}

namespace commands {

// The save dialogs' outside in the running program: the data services' save-data manager and file jobs,
// the running game's date and ruler, the screens' masks and face textures, the program's unsaved flag.
class CProgramSaveSlots : public ISaveSlots {
public:
    CProgramSaveSlots(CGameDataServices& data, CRunningGame& game, CScreenManager& screens)
        : m_data(data), m_game(game), m_screens(screens) {}

    SSaveSlotHeader& Header(uint32_t slot) override;
    void SetSlotNumber(int32_t slot) override;
    std::string LoadedGameName() override;
    void SetLoadedGameName(const char* name) override;
    bool SetSlotHeader(const SSaveSlotHeader& header, uint32_t& error) override;
    bool WriteGameSlot() override;
    bool ReadGameSlot() override;
    void ShowSaveLoadError(uint32_t code) override;
    void SetGameModified(bool modified) override;
    void ReleaseFaceTextures() override;
    void ShowCommentMask(bool show) override;
    void ShowCover(int32_t slot) override;
    void HideCover() override;
    int32_t GameYear() override;
    int32_t GameMonth() override;
    std::string RulerName() override;
    std::string ScenarioName() override;
    SSaveTime Now() override;

private:
    bool RunGameSlotJob(int operation);

    CGameDataServices& m_data;
    CRunningGame& m_game;
    CScreenManager& m_screens;
    SSaveSlotHeader m_none{};
};

// The settings dialog's live volumes over the option flags and the game's sound.
class CProgramLiveVolumes : public ILiveVolumes {
public:
    CProgramLiveVolumes(IGameDataServices& data, sonel::IGameSoundService& sound, const CRunningGame& game)
        : m_data(data), m_sound(sound), m_game(game) {}

    void ApplyMusic(bool on, int32_t volume10) override;
    void ApplyEffects(bool on, int32_t volume10) override;

private:
    IGameDataServices& m_data;
    sonel::IGameSoundService& m_sound;
    const CRunningGame& m_game;  // whose turn it is, for the music when none plays
};

}  // namespace commands
