/*
 * Connects the save and settings dialogs to the running program. Slot headers, the slot number and
 * the loaded game's name go through the save-data manager, which may be absent, so those calls
 * check for it first. Reading and writing a slot run as file jobs that the caller waits for. Date,
 * ruler and scenario come from the running game, masks and covers from the screens, while the
 * volume class changes the option flags and the sound together.
 */
#include "commands/saves/CProgramSaveSlots.h"

#include "app/program/MainLoop.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "data/CGameDataServices.h"
#include "data/CSaveDataManager.h"
#include "game/CRunningGame.h"
#include "game/RuleSounds.h"
#include "game/StatusPanels.h"
#include "game/TurnMachine.h"
#include "platform/base/Clock.h"
#include "platform/files/FileTimes.h"
#include "sound/IGameSoundService.h"
#include "sound/ResumeMusic.h"

#include <ctime>

namespace commands {

namespace {

constexpr uint32_t kFirstSaveLoadErrorLine = 791;
constexpr uint32_t kSaveLoadErrorCount = 9;
constexpr uint8_t kMusicOnFlag = 0x02;
constexpr uint8_t kEffectsOnFlag = 0x01;

}  // namespace

SSaveSlotHeader& CProgramSaveSlots::Header(uint32_t slot) {
    CSaveDataManager* manager = m_data.GetSaveDataManager();
    // Without a manager every slot yields the same m_none: a valid reference, but whatever is
    // written to it is still there on the next call.
    return manager != nullptr ? manager->GetSlotHeader(slot) : m_none;
}

void CProgramSaveSlots::SetSlotNumber(int32_t slot) {
    if (CSaveDataManager* manager = m_data.GetSaveDataManager())
        manager->SetSlotNumber(slot);
}

std::string CProgramSaveSlots::LoadedGameName() {
    CSaveDataManager* manager = m_data.GetSaveDataManager();
    return manager != nullptr ? manager->GetLoadedGameName() : std::string();
}

void CProgramSaveSlots::SetLoadedGameName(const char* name) {
    if (CSaveDataManager* manager = m_data.GetSaveDataManager())
        manager->SetLoadedGameName(name);
}

bool CProgramSaveSlots::SetSlotHeader(const SSaveSlotHeader& header, uint32_t& error) {
    CSaveDataManager* manager = m_data.GetSaveDataManager();
    if (manager == nullptr) {
        error = 3;
        return false;
    }
    return manager->SetSlotHeader(header, error);
}

// Blocks until the job is over, sleeping between polls so that the wait does not spin. False means
// either that the job did not start or that it ran and failed.
bool CProgramSaveSlots::RunGameSlotJob(int operation) {
    if (!m_data.StartFileJob(operation, IGameDataServices::KIND_GAME_SAVES))
        return false;
    while (m_data.IsFileJobBusy())
        platform::Sleep(1);
    return m_data.GetFileJobResult();
}

bool CProgramSaveSlots::WriteGameSlot() { return RunGameSlotJob(IGameDataServices::JOB_WRITE); }

bool CProgramSaveSlots::ReadGameSlot() {
    // A failed read returns before the resume, leaving the turn's place and the running flag
    // untouched.
    if (!RunGameSlotJob(IGameDataServices::JOB_READ))
        return false;
    // The loaded game runs on from its saved place in the rulers' pass, without a new month.
    ResumeAfterLoad(m_game);
    m_game.running = true;
    return true;
}

void CProgramSaveSlots::ShowSaveLoadError(uint32_t code) {
    ShowNotice(m_game, GetMessageText(kFirstSaveLoadErrorLine + (code < kSaveLoadErrorCount ? code : 0)));
}

void CProgramSaveSlots::SetGameModified(bool modified) {
    // Both the running game and the global function are told. The global one needs its leading ::,
    // since the bare name would find this method and call it again without end.
    m_game.SetGameModified(modified);
    ::SetGameModified(modified);
}

void CProgramSaveSlots::ReleaseFaceTextures() { m_screens.ReleaseFaceTextures(); }

void CProgramSaveSlots::ShowCommentMask(bool show) { m_screens.ShowMaskLayout(LAYOUT_FULL_BLACK_MASK_02, show); }

void CProgramSaveSlots::ShowCover(int32_t slot) { m_screens.ShowCover(slot); }

void CProgramSaveSlots::HideCover() { m_screens.HideCover(); }

int32_t CProgramSaveSlots::GameYear() { return m_game.calendar.year; }

// The calendar counts months from 0, so a stored 0 is given out as 1.
int32_t CProgramSaveSlots::GameMonth() { return m_game.calendar.month + 1; }

std::string CProgramSaveSlots::RulerName() {
    const SInfluenceData* influence = m_game.turn.currentInfluence;
    if (influence == nullptr || influence->ruler == nullptr)
        return {};
    // strnlen stops at the field's size, so a name that fills the field without a terminating zero
    // is not read past its end.
    return std::string(influence->ruler->name, strnlen(influence->ruler->name, sizeof(influence->ruler->name)));
}

std::string CProgramSaveSlots::ScenarioName() {
    return std::string(m_game.header.name, strnlen(m_game.header.name, sizeof(m_game.header.name)));
}

SSaveTime CProgramSaveSlots::Now() {
    const platform::LocalTime local = platform::ToLocalTime(platform::WallClockNow());
    return {local.year, local.month, local.day, local.hour, local.minute};
}

void CProgramLiveVolumes::ApplyMusic(bool on, int32_t volume10) {
    // Only the music bit changes: flags 0x01 become 0x03 when music is switched on and 0x01 again
    // when it is switched off.
    const uint8_t flags = m_data.GetOptionFlags();
    m_data.SetOptionFlags(static_cast<uint8_t>(on ? flags | kMusicOnFlag : flags & ~kMusicOnFlag));
    // The volume arrives in tenths, so 7 sets 0.7. It is set even when the music is off.
    m_sound.SetBgmVolume(static_cast<float>(volume10) / 10.0f);
    if (!on) {
        m_sound.StopBgm(1000);
        return;
    }
    // With no music playing, the music of the country whose turn it is.
    sonel::ResumeMusic(m_sound, CurrentCountryBgm(m_game));
}

void CProgramLiveVolumes::ApplyEffects(bool on, int32_t volume10) {
    const uint8_t flags = m_data.GetOptionFlags();
    // The music bit is kept: switching effects off turns 0x03 into 0x02.
    m_data.SetOptionFlags(static_cast<uint8_t>(on ? flags | kEffectsOnFlag : flags & ~kEffectsOnFlag));
    m_sound.SetSeVolume(static_cast<float>(volume10) / 10.0f);
}

}  // namespace commands
