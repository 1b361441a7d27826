#pragma once
#include "editor/music/BgmEditing.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CNListCtrl.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace sonel {
class IGameSoundService;
}

// The music title chooser (slot 152 EDIT_BGM_01), run modally for one country's music or one scene: the
// titles (a scene only those it can hold), the current one marked; a title's play mark previews it, the
// play button plays the current music. Ends with kChosen (the chosen music is Current()), kInit (put back
// the value loaded with the scenario) or kCancel.
class CDlgEditBGM : public orvik_plume::CDialog {
public:
    static constexpr int32_t kSlot = 152;
    static constexpr int32_t kListId = 32964;
    static constexpr int32_t kPlayId = 32965;
    static constexpr int32_t kCancelId = 32962;
    static constexpr int32_t kInitId = 32963;
    static constexpr int32_t kInit = 1;
    static constexpr int32_t kCancel = 2;
    static constexpr int32_t kChosen = kListId;

    // country: the country's index (0..40) or -1 for a scene; second: its battle music.
    CDlgEditBGM(int32_t country, bool second, uint32_t scene, uint32_t current, sonel::IGameSoundService* sound);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;
    void OnSelChange(int32_t id) override;
    void OnListMarkClick(int32_t id) override;
    void OnHeaderClick(int32_t id, int32_t column) override;

    // Called before every preview or play starts (the sound options it needs).
    void SetBeforePlay(std::function<void()> hook) { m_beforePlay = std::move(hook); }

    uint32_t Current() const { return m_current; }
    // Some music was started or stopped here.
    bool Played() const { return m_played; }
    const std::vector<uint32_t>& Keys() const { return m_keys; }

private:
    void StopAll();
    void Play(uint32_t music);

    orvik_plume::CNListCtrl m_list;
    CBgmListSort m_sort;
    sonel::IGameSoundService* m_sound;
    int32_t m_country;
    bool m_second;
    uint32_t m_scene;
    uint32_t m_current;
    bool m_currentPlaying = false;
    uint32_t m_preview = 0xFFFF;
    bool m_played = false;
    std::vector<uint32_t> m_keys;
    std::function<void()> m_beforePlay;
};
