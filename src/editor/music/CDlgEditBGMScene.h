#pragma once
#include "editor/kit/CEmbeddedDialog.h"
#include "editor/music/BgmEditing.h"
#include "orvik_plume/CNListCtrl.h"

#include <cstdint>
#include <functional>

namespace sonel {
class IGameSoundService;
}

// The music editor's screen (slot 151 EDIT_BGM), kept open by its view: a tab each for the countries'
// music, their battle music and the scenes; choosing a row opens the title chooser for it, a row's play
// mark previews its music. The values change in the scenario copy at once; cancel puts back what the
// screen found when it opened, init what the scenario had when it was loaded. Step returns kOk or kCancel
// once the screen is done, else -1.
class CDlgEditBGMScene : public CEmbeddedDialog {
public:
    static constexpr int32_t kSlot = 151;
    static constexpr int32_t kCountryListId = 32966;
    static constexpr int32_t kSceneListId = 32967;
    static constexpr int32_t kTabFirstId = 1634;
    static constexpr int32_t kOkId = 32961;
    static constexpr int32_t kCancelId = 32962;
    static constexpr int32_t kInitId = 32963;
    static constexpr int32_t kOk = 1;
    static constexpr int32_t kCancel = 2;

    CDlgEditBGMScene(const CScenarioEditSession::SMusicValues& loaded, sonel::IGameSoundService* sound)
        : CEmbeddedDialog(kSlot), m_loaded(loaded), m_sound(sound) {
        SetItems();
    }

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCancel() override;
    void OnSelChange(int32_t id) override;
    void OnListMarkClick(int32_t id) override;
    void OnHeaderClick(int32_t id, int32_t column) override;
    void OnListItemHover(int32_t id, int32_t position) override;

    // Called before every preview starts, here or in the chooser (the sound options it needs).
    void SetBeforePreview(std::function<void()> hook) { m_beforePreview = std::move(hook); }
    // Highlights a country on the main map (255: none); called when the country under the pointer in the
    // country list changes.
    void SetCountryHighlight(std::function<void(uint8_t)> highlight) { m_highlight = std::move(highlight); }

    int32_t Step();
    EBgmMode Mode() const { return m_mode; }
    const CBgmPreviewState& Preview() const { return m_preview; }

private:
    void SetItems();
    void ApplyMode();
    void FillCountries();
    void FillScenes();
    std::string CountryCell(uint32_t country, int32_t column) const;
    std::string SceneCell(uint32_t scene, int32_t column);
    void HighlightCountry(uint8_t country);
    void WriteCountryRow(int32_t row);
    void WriteSceneRow(int32_t row);
    void Choose(EBgmMode mode, uint32_t index);
    std::string Message(int32_t line) { return Host().GetMessageText(line); }

    const CScenarioEditSession::SMusicValues& m_loaded;
    sonel::IGameSoundService* m_sound;
    orvik_plume::CNListCtrl m_countries;
    orvik_plume::CNListCtrl m_scenes;
    EBgmMode m_mode = BGM_MODE_FIRST;
    SBgmValues m_saved;
    CBgmPreviewState m_preview;
    int32_t m_ended = -1;
    std::function<void()> m_beforePreview;
    std::function<void(uint8_t)> m_highlight;
    CBgmListSort m_countrySort;
    CBgmListSort m_sceneSort;
    int32_t m_hoveredRow = -1;  // the country list's row under the pointer in this step
    uint8_t m_highlighted = 255;
};
