#pragma once
#include "orvik_plume/CDialog.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CScreenManager;

namespace commands {

// What the duel screen shows: the duellists' lines (left the defender's), their bars before the first round
// and after each round as the rules fought them, and the result (0 the left fell, 1 the right, 2 both, 255
// no one in ten rounds).
struct SDuelShow {
    std::string armyLeft, armyRight;
    std::string nameLeft, nameRight;
    uint16_t generalLeft = 999, generalRight = 999;
    uint16_t faceLeft = 0xFFFF, faceRight = 0xFFFF;
    uint8_t startBars[2] = {};
    std::vector<std::array<uint8_t, 2>> rounds;
    uint8_t result = 255;
    std::string winnerLine, loserLine;  // results 0 and 1
    std::string drawLine;               // results 2 and 255
    bool fastMode = false;
    // Both duellists' influences are alike in being played by a human or not: a fall of the right duellist
    // then sounds as the left's; between a human and the computer it has its own sound.
    bool sidesAlike = true;
    // Milliseconds of one fixed tick ("FixWaitValue"): the screen's pauses are counted in them.
    uint32_t fixWaitMs = 15;
};

// The duel screen (layout 26), run modally: each frame steps it until it is done and ends it. An
// introduction fades in and slides the duellists' panels in, each round shakes them, lowers the bars and
// lets the damage layer behind each bar run down after it, the result's pictures grow into place and the
// screen holds 5 seconds. Between some steps it pauses for a number of fixed ticks; the frames go on
// meanwhile. It takes no input.
class CDlgBtlOneVsOne : public orvik_plume::CDialog {
public:
    enum EStage : int32_t { STAGE_DONE = 0, STAGE_INTRO = 1, STAGE_ROUNDS = 2, STAGE_RESULT = 3, STAGE_HOLD = 4 };
    static constexpr uint32_t kStepMs = 35;
    static constexpr uint32_t kResultStepMs = 30;
    static constexpr uint32_t kHoldMs = 5000;
    static constexpr int32_t kIntroSteps = 52;
    static constexpr int32_t kRoundSteps = 24;
    // Pauses, in fixed ticks, after the introduction's steps 1, 19, 27, 35 and 52, after a round's last
    // step, and in fast mode before the result.
    static constexpr uint32_t kIntroPauses[5][2] = {{1, 67}, {19, 34}, {27, 7}, {35, 34}, {kIntroSteps, 34}};
    static constexpr uint32_t kRoundEndPause = 34;
    static constexpr uint32_t kFastResultPause = 30;
    // The battle's rain and the duel's clash sounds.
    static constexpr int32_t kSeRain = 34;
    static constexpr int32_t kSeClashFirst = 40;
    static constexpr int32_t kSeClashLast = 43;

    CDlgBtlOneVsOne(CScreenManager& screens, SDuelShow show);

    bool OnInitDialog() override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnRButtonUp(uint32_t, orvik_plume::SPoint) override {}
    void OnCancel() override {}
    // One pass of the current stage; false once the duel is done.
    bool Step();
    // Restores the result pictures' sizes, hides the screen and lets the rain be heard again where it falls.
    void Finish();

    int32_t Stage() const { return m_stage; }
    int32_t Round() const { return m_round; }
    // The step of the introduction or of the current round.
    int32_t StepNumber() const { return m_step; }
    uint8_t Result() const { return m_show.result; }
    uint8_t Bar(int side) const { return m_bars[side & 1]; }
    uint8_t BlackAlpha() const { return m_blackAlpha; }
    // The alpha last given to a result picture (0-255).
    uint8_t ResultAlpha(int index) const { return m_resultAlpha[static_cast<size_t>(index)]; }
    // The clash effect's cell shown (0-15), -1 while it is not playing.
    int32_t EffectFrame() const { return m_effectFrame; }
    // The effect's pane of the current round: the deciding round has its own.
    const char* EffectPane() const { return m_effectPane; }

private:
    void StepIntro();
    void StepRound();
    void StepResult();
    void BeginRound();
    void ShowResult();
    // Initial: the damage layers take the bars' lengths. Plain: the bars only. Damage: the bars, and each
    // damage layer shrinks by its step of the round.
    enum class EBarDraw { Initial, Plain, Damage };
    void DrawBars(EBarDraw how);
    // Holds the steps for the given fixed ticks.
    void Pause(uint32_t ticks);
    void MovePanel(int side, int32_t x);
    void SetResultPicture(int index, int32_t width, int32_t height, uint8_t alpha);
    // Shows the effect at the current frame, or hides it once its sixteen cells have played.
    void ShowEffectFrame();
    void SetEffectCell(int32_t frame);

    CScreenManager& m_screens;
    SDuelShow m_show;
    int32_t m_stage = STAGE_INTRO;
    uint64_t m_clock = 0;
    int32_t m_step = 0;
    int32_t m_handled = 0;
    int32_t m_resultStep = 0;
    int32_t m_round = 0;
    uint8_t m_bars[2] = {};
    float m_fade = 0.0f;
    uint8_t m_blackAlpha = 0;
    int32_t m_panelX[2] = {-1110, 1110};
    int32_t m_effectFrame = -1;
    const char* m_effectPane = "IMG_VS_EFFECT_01";
    uint64_t m_pauseUntil = 0;
    int32_t m_barWidth = 300;
    float m_barScale = 3.0f;
    float m_damageStep[2] = {};
    float m_damageLength[2] = {};
    int32_t m_saved[2][2] = {};  // win/lose picture size, draw picture size
    int32_t m_size[10][2] = {};
    std::array<uint8_t, 10> m_resultAlpha{};
};

}  // namespace commands
