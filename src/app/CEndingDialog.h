#pragma once
#include "app/CDlgDisplayEnding.h"
#include "orvik_plume/CDialog.h"

#include <functional>

// The ending screen as a modal dialog on layout slot 97 "ENDING": each frame runs the ending's steps on the
// engine's clock with the frame's click (left button state 3) and ends the dialog when they are done.
class CEndingDialog final : public orvik_plume::CDialog, public IEndingHost {
public:
    // Plays an entry of the scene-BGM table (empty: no music).
    using SceneBgm = std::function<void(int32_t entry)>;

    explicit CEndingDialog(SceneBgm sceneBgm = {});

    // Stores the ending and runs the dialog; returns the dialog's result.
    int Run(int32_t kind, const SEndingRuler& ruler, int32_t number);
    const CDlgDisplayEnding& Ending() const { return m_ending; }

    bool OnInitDialog() override;
    void OnFrame(SMouseSnapshot* mouse) override;
    // The ending ends only by its own steps (which stop the music): a right click does not cancel it.
    void OnRButtonUp(uint32_t, orvik_plume::SPoint) override {}

    // IEndingHost
    void ShowPane(const char* pane, bool show) override;
    void SetPaneAlpha(const char* pane, uint8_t alpha) override;
    void SetPaneTranslation(const char* pane, float x, float y) override;
    void SetPaneText(const char* pane, const char* text) override;
    void SetPaneFace(const char* pane, uint16_t faceId) override;
    void SetPanePicture(const char* pane, int32_t picture) override;
    void SetPaneSize(const char* pane, int16_t width, int16_t height) override;
    void SetPaneCell(const char* pane, int32_t column, int32_t row, int32_t columns, int32_t rows) override;
    const char* GetMessageLine(uint32_t line) override;
    void PlaySceneBgm(int32_t entry) override;
    void StopBgm(int32_t fadeMs) override;
    void StopAllSe(int32_t fadeMs) override;
    void HideTweetButton() override;
    uint32_t RandMod(uint32_t n) override;

private:
    SceneBgm m_sceneBgm;
    CDlgDisplayEnding m_ending;
};
