#pragma once
#include "orvik_plume/CDialog.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SGeneralData;

// What the ending screen does outside itself (layout slot 97 "ENDING").
class IEndingHost {
public:
    virtual ~IEndingHost() = default;
    // Shows or hides a pane (and so its children).
    virtual void ShowPane(const char* pane, bool show) = 0;
    // The alpha of a pane and of every pane below it.
    virtual void SetPaneAlpha(const char* pane, uint8_t alpha) = 0;
    virtual void SetPaneTranslation(const char* pane, float x, float y) = 0;
    virtual void SetPaneText(const char* pane, const char* text) = 0;
    // The face of general number `general` (999: the placeholder).
    virtual void SetPaneFace(const char* pane, uint16_t faceId, int32_t general) = 0;
    virtual void SetPanePicture(const char* pane, int32_t picture) = 0;
    virtual void SetPaneSize(const char* pane, int16_t width, int16_t height) = 0;
    // Texture coordinates of cell (column, row) of a sheet of columns x rows.
    virtual void SetPaneCell(const char* pane, int32_t column, int32_t row, int32_t columns, int32_t rows) = 0;
    virtual const char* GetMessageLine(uint32_t line) = 0;
    // Plays entry `entry` of the scene-BGM table, looping.
    virtual void PlaySceneBgm(int32_t entry) = 0;
    virtual void StopBgm(int32_t fadeMs) = 0;
    virtual void StopAllSe(int32_t fadeMs) = 0;
    virtual void HideTweetButton() = 0;
    // The C runtime's generator: 0 to n - 1.
    virtual uint32_t RandMod(uint32_t n) = 0;
};

// The influence whose campaign ends: its ruler, its strategist (null: none) and every general of the running
// game in record order, so that a general's place is its number (the ruler's own, with status 0, are the
// candidates to speak).
struct SEndingRuler {
    const SGeneralData* ruler = nullptr;
    const SGeneralData* strategist = nullptr;
    std::vector<const SGeneralData*> generals;
};

// The screen that closes a campaign, a modal dialog on layout slot 97 "ENDING": for the won ending a timed
// sequence of narration and speech windows over a scrolling picture, then an afterglow of birds, a lens
// flare and sunlight; for a destroyed side or the year limit a still with two windows. Each frame of its
// loop runs the steps on the engine's clock with the frame's click (left button state 3); the steps also
// run on a given clock (the *At operations). Times are milliseconds.
class CDlgDisplayEnding final : public orvik_plume::CDialog {
public:
    enum EKind : int32_t { WON = 0, DESTROYED = 1, YEAR_LIMIT = 2 };
    enum EStage : int32_t { STAGE_WON = 0, STAGE_FINALE = 1, STAGE_LOST = 2 };
    static constexpr int32_t kBirdCount = 6;
    static constexpr int32_t kSpeakerCount = 5;
    static constexpr uint64_t kFinaleMs = 35000;
    static constexpr uint64_t kLostEndMs = 40000;
    static constexpr int32_t kLoseStillPicture = 12;
    static constexpr int32_t kNoGeneralNumber = 999;

    CDlgDisplayEnding(IEndingHost& host, uint64_t now);

    // Fade-in alpha d ms into a step, and the 4-second message's alpha.
    static uint8_t FadeInAlpha(uint64_t d);
    static uint8_t MessageAlpha(uint64_t d);
    // The end marker's bounce offsets.
    static float MarkerOffset(int32_t index);

    // Stores the ending and starts its music.
    void Prepare(int32_t kind, const SEndingRuler& ruler, int32_t number, uint64_t now);
    // Prepares the ending and runs the dialog; returns its result.
    int Run(int32_t kind, const SEndingRuler& ruler, int32_t number);

    bool OnInitDialog() override;
    void OnFrame(SMouseSnapshot* mouse) override;
    // The ending ends only by its own steps (which stop the music): a right click does not cancel it.
    void OnRButtonUp(uint32_t, orvik_plume::SPoint) override {}

    // The initialisation's steps at `now`.
    void OnInitDialogAt(uint64_t now);
    // One frame; clicked: the left button was pressed this frame. True once the screen has ended.
    bool OnFrameAt(uint64_t now, bool clicked);

    bool IsDone() const { return m_done; }
    int32_t GetStage() const { return m_stage; }
    int32_t GetCurrentStep() const { return m_currentStep; }
    const SGeneralData* GetSpeaker(int32_t index) const { return m_speakers[static_cast<size_t>(index)]; }
    bool IsSceneMoving() const { return m_sceneMoving; }
    float GetBackgroundY() const { return m_backgroundY; }
    int32_t GetLensFlareFrame() const { return m_flareFrame; }
    int32_t GetSunlightFrame() const { return m_sunFrame; }
    int32_t GetSpeed() const { return m_speed; }

private:
    struct SBird {
        int32_t frame = 0;
        float xFactor = 1.0f;
        float yFactor = 0.1f;
    };
    void ShowWonLayout();
    void ShowLostLayout();
    void PickSpeakers();
    void PlaceWindow(const char* window, float x, float y);
    void ShowWindow(const char* window, const char* marker, bool show, bool showMarker);
    void ShowMessage(const char* text0, const char* text1, int32_t speaker);
    void ShowNarration(const char* text0, const char* text1);
    void BounceMarker(const char* marker, float baseX, float baseY, uint64_t now);
    void ResetScene();
    bool ScrollScene();
    void PlaceBirds();
    void StepAfterglow(uint64_t now);
    bool RunWonSteps(uint64_t now);
    bool RunLostSteps(uint64_t now);
    void StartStep(int32_t step, uint64_t now, int32_t idle);
    std::string Line(uint32_t line);
    std::string RulerName() const;
    // A general's number: its place among the running game's generals (999 when it is not among them).
    int32_t GeneralNumber(const SGeneralData* general) const;
    void Finish();

    IEndingHost& m_host;
    int32_t m_kind = DESTROYED;
    SEndingRuler m_ruler;
    int32_t m_number = 0;
    int32_t m_stage = STAGE_LOST;
    int32_t m_nextStep = -1;
    int32_t m_currentStep = -1;
    bool m_finish = false;
    int32_t m_speed = 200;
    bool m_sceneMoving = true;
    bool m_sceneStarted = false;
    std::array<SBird, kBirdCount> m_birds{};
    int32_t m_flock = 0;
    uint64_t m_flockCounter = 0;
    int32_t m_flareFrame = 0;
    int32_t m_flareShown = 0;
    int32_t m_sunFrame = 0;
    int32_t m_bounce = 0;
    std::array<const SGeneralData*, kSpeakerCount> m_speakers{};
    uint64_t m_stepTimer = 0;
    uint64_t m_startTime = 0;
    bool m_clicked = false;
    bool m_done = false;
    float m_backgroundY = 360.0f;
    float m_flareY = 621.74f;
    float m_sunY = 374.0f;
    std::string m_windowPlaced[2];
    float m_windowX[2] = {};
    float m_windowY[2] = {};
};
