/*
 * Plays back a duel that is already settled: the record given to the constructor holds the
 * starting bars, the bars after each round and the result. The frame call drives a chain of stages
 * (introduction, rounds, result, hold, done) by the clock, so nothing here blocks. In the first
 * three a step number picks what moves, and their methods share the bars, the panel positions and
 * the effect cell. Opening must come first, since it measures the panes that later steps scale;
 * closing gives the result pictures those sizes back.
 */
#include "commands/battle/CDlgBtlOneVsOne.h"

#include "app/battlemap/CBattleEffects.h"
#include "app/battlemap/CBattleMapLayer.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/SoundWaits.h"
#include "orvik_plume/DialogIds.h"
#include "platform/base/Clock.h"
#include "sound/IGameSoundService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace commands {

namespace {

// The order matters: 0-3 belong to the left side, 4-7 to the right, 8-9 to a draw, and an even
// index is the first picture of its pair. ResultPictures and the starting scales in ShowResult
// rely on it.
constexpr const char* kResultPanes[10] = {
    "IMG_RESULT_WIN_L1", "IMG_RESULT_WIN_L2", "IMG_RESULT_LOSE_L1", "IMG_RESULT_LOSE_L2", "IMG_RESULT_WIN_R1",
    "IMG_RESULT_WIN_R2", "IMG_RESULT_LOSE_R1", "IMG_RESULT_LOSE_R2", "IMG_RESULT_DRAW1",   "IMG_RESULT_DRAW2",
};
constexpr const char* kPanels[2] = {"IMG_CHARA_BG_L", "IMG_CHARA_BG_R"};
constexpr int32_t kPanelWidth = 400;
constexpr int32_t kPanelTop = 130;
constexpr int32_t kLayoutHalfWidth = 640;
constexpr int32_t kBarHeight = 20;
constexpr int32_t kSeClash = 40;
constexpr int32_t kSeDecidingClash = 43;
constexpr int32_t kSeDraw = 46;
constexpr int32_t kSeFall = 44;
constexpr int32_t kSeRightFellAgainstHuman = 45;
constexpr int32_t kSePanel = 66;
constexpr int32_t kSeFadeOut = 67;
// The panels' moves in the introduction (steps 20-26 left, 28-34 right) and in a round (steps 1-13).
constexpr int32_t kSlideIn[7] = {810, 610, 410, 310, 260, 244, 234};
// Indexed by step, so entry 0 is a filler. The moves add up to 0: the left panel draws back to -45
// by step 4, stands at +14 on the clash in step 8 and is home at step 13. Any other sum would let
// the panels drift from round to round.
constexpr int32_t kRoundMoves[14] = {0, -20, -10, -10, -5, 5, 10, 15, 29, -16, -8, 2, 4, 4};
// The clash effect: sixteen cells of a 4 x 4 sheet, one a step.
constexpr int32_t kEffectSheetSide = 4;
constexpr int32_t kEffectCells = kEffectSheetSide * kEffectSheetSide;

uint64_t Now() { return platform::MillisecondsSinceStart(); }

// The pictures a result shows: the first and second picture of each pair.
void ResultPictures(uint8_t result, int firsts[2], int seconds[2]) {
    switch (result) {
    case 0: firsts[0] = 2; seconds[0] = 3; firsts[1] = 4; seconds[1] = 5; break;  // left lost, right won
    case 1: firsts[0] = 0; seconds[0] = 1; firsts[1] = 6; seconds[1] = 7; break;
    // A draw gives both sides the same pair, so StepResult sets those panes twice with equal
    // values.
    default: firsts[0] = firsts[1] = 8; seconds[0] = seconds[1] = 9; break;
    }
}

}  // namespace

CDlgBtlOneVsOne::CDlgBtlOneVsOne(CScreenManager& screens, SDuelShow show)
    : CDialog(static_cast<int32_t>(LAYOUT_BTLONEVSONE), 0), m_screens(screens), m_show(std::move(show)) {
    m_bars[0] = m_show.startBars[0];
    m_bars[1] = m_show.startBars[1];
}

bool CDlgBtlOneVsOne::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    const int32_t slot = GetLayoutSlot();
    SPaneRect rect;
    // The damage pane's width at opening stands for 100 points. At a width of 300 the scale is 3
    // pixels a point, and a bar of 80 is 240 long.
    if (m_screens.GetPaneRect(slot, "IMG_BAR_DAMAGE_L", &rect))
        m_barWidth = rect.right - rect.left;
    m_barScale = static_cast<float>(m_barWidth) / 100.0f;
    m_damageLength[0] = m_damageLength[1] = static_cast<float>(m_barWidth);
    SetPaneText("LBL_KUN_L", m_show.armyLeft.c_str());
    SetPaneText("LBL_NAME_L", m_show.nameLeft.c_str());
    SetPaneText("LBL_KUN_R", m_show.armyRight.c_str());
    SetPaneText("LBL_NAME_R", m_show.nameRight.c_str());
    ShowPanelFace(m_screens, slot, "IMG_FACE_L", m_show.generalLeft, m_show.faceLeft);
    ShowPanelFace(m_screens, slot, "IMG_FACE_R", m_show.generalRight, m_show.faceRight);
    SetPaneText("LBL_BOTTOM_LINE1", "");
    SetPaneText("LBL_BOTTOM_LINE2", "");
    DrawBars(EBarDraw::Initial);
    for (const char* pane : {"LBL_KUN_L", "LBL_KUN_R", "LBL_KUN_VS", "IMG_TOP_BAR_BG", "IMG_VS_EFFECT_00",
                             "IMG_VS_EFFECT_01", "IMG_BOTTOM_BAR_BG", "IMG_BG", "IMG_CHARA_BG_L", "IMG_CHARA_BG_R"})
        ShowPane(pane, false);
    // Far enough out to be off a layout 1280 wide: the left panel then spans -670 to -270, the
    // right one starts at 1550.
    MovePanel(0, -1110);
    MovePanel(1, 1110);
    for (int i = 0; i < 10; ++i) {
        if (m_screens.GetPaneRect(slot, kResultPanes[i], &rect)) {
            // Measured before any scaling, because StepResult works out its sizes from these and
            // Finish restores them.
            m_size[i][0] = rect.right - rect.left;
            m_size[i][1] = rect.bottom - rect.top;
        }
        ShowPane(kResultPanes[i], false);
        char mark[16];
        std::snprintf(mark, sizeof(mark), "IMG_ROUND_0%d", i);
        ShowPane(mark, false);
    }
    SetPaneAlpha("IMG_BLACK", 0, false);
    m_blackAlpha = 0;
    m_screens.ShowLayout(slot, true, false);
    m_stage = STAGE_INTRO;
    m_clock = Now();
    return true;
}

// The position counts from the layout's centre to the panel's centre. At -234 the left edge is
// -234 + 640 - 200 = 206.
void CDlgBtlOneVsOne::MovePanel(int side, int32_t x) {
    m_panelX[side] = x;
    m_screens.SetPanePosition(GetLayoutSlot(), kPanels[side], x + kLayoutHalfWidth - kPanelWidth / 2, kPanelTop);
}

// Initial sets the bar and its damage layer to the same length, Plain changes the bar alone, and
// Damage also takes one step off the layer. A step of zero or less, from a bar that did not fall,
// leaves the layer as it is.
void CDlgBtlOneVsOne::DrawBars(EBarDraw how) {
    const int32_t slot = GetLayoutSlot();
    for (int side = 0; side < 2; ++side) {
        const char* bar = side == 0 ? "IMG_BAR_L" : "IMG_BAR_R";
        const char* damage = side == 0 ? "IMG_BAR_DAMAGE_L" : "IMG_BAR_DAMAGE_R";
        // A bar above 100 keeps its panes as they are; its number still shows.
        if (m_bars[side] <= 100) {
            const float length = static_cast<float>(m_bars[side]) * m_barScale;
            m_screens.SetPaneSize(slot, bar, static_cast<uint16_t>(std::lround(length)), kBarHeight);
            // The damage layer behind the bar keeps the length the bar had and runs down to it in the
            // round's last ten steps.
            if (how == EBarDraw::Initial)
                m_damageLength[side] = length;
            else if (how == EBarDraw::Damage && m_damageStep[side] > 0.0f)
                m_damageLength[side] = std::max(0.0f, m_damageLength[side] - m_damageStep[side]);
            if (how != EBarDraw::Plain)
                m_screens.SetPaneSize(slot, damage, static_cast<uint16_t>(std::lround(m_damageLength[side])),
                                      kBarHeight);
        }
        char number[8];
        std::snprintf(number, sizeof(number), "%u", static_cast<unsigned>(m_bars[side]));
        SetPaneText(side == 0 ? "LBL_BARNUM_L" : "LBL_BARNUM_R", number);
    }
}

// Sets a deadline that Step checks, so frames go on meanwhile. The product is taken in 64 bits; 10
// ticks at 20 ms hold the steps for 200 ms.
void CDlgBtlOneVsOne::Pause(uint32_t ticks) { m_pauseUntil = Now() + uint64_t{ticks} * m_show.fixWaitMs; }

bool CDlgBtlOneVsOne::Step() {
    switch (m_stage) {
    case STAGE_INTRO:
    case STAGE_ROUNDS:
        // The clock is not touched during a pause, so after one of at least kStepMs the next step
        // comes with the first frame.
        if (Now() < m_pauseUntil)
            break;
        // A late frame still advances by a single step. Slow frames stretch the duel but cannot
        // jump over a step that does something once, such as the clash.
        if (Now() - m_clock >= kStepMs) {
            ++m_step;
            m_clock = Now();
        }
        // Frames come faster than steps; without this check a relative move or a damage step would
        // be applied again on each frame.
        if (m_handled != m_step) {
            m_handled = m_step;
            if (m_stage == STAGE_INTRO)
                StepIntro();
            else
                StepRound();
        }
        break;
    case STAGE_RESULT:
        if (Now() - m_clock > kResultStepMs) {
            m_clock = Now();
            StepResult();
        }
        break;
    case STAGE_HOLD:
        if (Now() - m_clock >= kHoldMs)
            m_stage = STAGE_DONE;
        break;
    default: break;
    }
    return m_stage != STAGE_DONE;
}

void CDlgBtlOneVsOne::StepIntro() {
    const int32_t s = m_step;
    // A pause set here holds back the following step; the work of the present one is still done
    // below.
    for (const auto& pause : kIntroPauses)
        if (static_cast<uint32_t>(s) == pause[0])
            Pause(pause[1]);
    if (s >= 2 && s <= 17) {
        // The battle's rain falls silent for the duel.
        if (s == 2 && IsSeSounding(kSeRain))
            ScreensSound()->StopSe(kSeRain, 100);
        m_blackAlpha = static_cast<uint8_t>(m_fade);
        m_fade = std::min(255.0f, m_fade + 15.0f);
    } else if (s == 18) {
        m_blackAlpha = 255;
        for (const char* pane : {"LBL_KUN_L", "LBL_KUN_R", "LBL_KUN_VS", "IMG_TOP_BAR_BG", "IMG_CHARA_BG_L",
                                 "IMG_CHARA_BG_R", "IMG_BG"})
            ShowPane(pane, true);
    } else if (s >= 20 && s <= 26) {
        if (s == 20)
            Host().PlaySe(kSePanel);
        // These positions are absolute, unlike the moves in a round: the left panel goes from -810
        // at step 20 to -234 at step 26, and the right one mirrors it.
        MovePanel(0, -kSlideIn[s - 20]);
    } else if (s >= 28 && s <= 34) {
        if (s == 28)
            Host().PlaySe(kSePanel);
        MovePanel(1, kSlideIn[s - 28]);
    } else if (s >= 36 && s <= 51) {
        if (s == 36)
            Host().PlaySe(kSeFadeOut);
        m_fade = std::max(0.0f, m_fade - 15.0f);
        m_blackAlpha = static_cast<uint8_t>(m_fade);
    } else if (s == kIntroSteps) {
        m_blackAlpha = 0;
    } else if (s == kIntroSteps + 1) {
        // After the pause: the rounds, or in fast mode the whole duel at once and a shorter pause.
        if (m_show.fastMode) {
            // Counts the rounds as played and takes the bars after the last one; with no rounds
            // the starting bars stay.
            m_round = static_cast<int32_t>(m_show.rounds.size());
            if (!m_show.rounds.empty()) {
                m_bars[0] = m_show.rounds.back()[0];
                m_bars[1] = m_show.rounds.back()[1];
            }
            DrawBars(EBarDraw::Plain);
            Pause(kFastResultPause);
        } else {
            BeginRound();
        }
        // The black layer was already cleared one step earlier, so its alpha needs no update here.
        return;
    } else if (s > kIntroSteps + 1) {
        // Reached in fast mode alone, as BeginRound has otherwise left this stage.
        ShowResult();
        return;
    }
    SetPaneAlpha("IMG_BLACK", m_blackAlpha, false);
}

// Must run while m_bars still holds the values from before the round, which StepRound replaces at
// step 8. A fall from 80 to 50 at 3 pixels a point gives 30 * 3 / 10 = 9 pixels a step.
void CDlgBtlOneVsOne::BeginRound() {
    // How far each damage layer runs down in each of the round's ten damage steps.
    if (m_round < static_cast<int32_t>(m_show.rounds.size())) {
        const std::array<uint8_t, 2>& after = m_show.rounds[static_cast<size_t>(m_round)];
        for (int side = 0; side < 2; ++side)
            m_damageStep[side] = static_cast<float>(static_cast<int32_t>(m_bars[side]) - after[side]) * m_barScale /
                                 10.0f;
    }
    // With both at 0, the first step handled is 1, one kStepMs from now.
    m_step = m_handled = 0;
    m_clock = Now();
    m_stage = STAGE_ROUNDS;
    // The round that decides the duel has its own effect; either starts at its first cell, hidden.
    const bool deciding = m_round + 1 >= static_cast<int32_t>(m_show.rounds.size());
    ShowPane("IMG_VS_EFFECT_00", false);
    ShowPane("IMG_VS_EFFECT_01", false);
    m_effectPane = deciding ? "IMG_VS_EFFECT_00" : "IMG_VS_EFFECT_01";
    SetEffectCell(0);
}

// Cells run row by row: frame 6 of the 4 x 4 sheet is 6 % 4 = 2 and 6 / 4 = 1.
void CDlgBtlOneVsOne::SetEffectCell(int32_t frame) {
    const int32_t slot = GetLayoutSlot();
    m_screens.InvalidateSlot(slot);
    SetSheetCell(m_screens.FindPane(slot, m_effectPane), frame % kEffectSheetSide, frame / kEffectSheetSide,
                 kEffectSheetSide, kEffectSheetSide);
}

void CDlgBtlOneVsOne::ShowEffectFrame() {
    // A negative frame means no effect is running, and the pane is left untouched.
    if (m_effectFrame < 0)
        return;
    if (m_effectFrame >= kEffectCells) {
        m_effectFrame = -1;
        ShowPane(m_effectPane, false);
        return;
    }
    SetEffectCell(m_effectFrame);
    ShowPane(m_effectPane, true);
}

void CDlgBtlOneVsOne::StepRound() {
    const int32_t s = m_step;
    const int32_t count = static_cast<int32_t>(m_show.rounds.size());
    if (s >= 1 && s <= 13) {
        // The same move with opposite signs keeps the panels mirrored about the centre.
        MovePanel(0, m_panelX[0] + kRoundMoves[s]);
        MovePanel(1, m_panelX[1] - kRoundMoves[s]);
    }
    if (s == 1)
        m_effectFrame = -1;
    if (s == 8) {
        if (m_round < static_cast<int32_t>(m_show.rounds.size())) {
            m_bars[0] = m_show.rounds[static_cast<size_t>(m_round)][0];
            m_bars[1] = m_show.rounds[static_cast<size_t>(m_round)][1];
        }
        // From here on m_round is the number of rounds played, so the present round's index is
        // m_round - 1; the checks at the round's end count on that.
        ++m_round;
        const bool last = m_round >= count;
        const bool fell = m_show.result == 0 || m_show.result == 1;
        // A clash still sounding is not doubled.
        bool sounding = false;
        for (int32_t se = kSeClashFirst; se <= kSeClashLast && !sounding; ++se)
            sounding = IsSeSounding(se);
        if (!sounding)
            Host().PlaySe(last && fell ? kSeDecidingClash : kSeClash);
        // A round that leaves the duel open flashes its effect from the clash; the deciding round's starts a
        // step later and plays its last cell as the round ends.
        if (!last)
            m_effectFrame = 0;
        for (int i = 0; i < 10; ++i) {
            char mark[16];
            std::snprintf(mark, sizeof(mark), "IMG_ROUND_0%d", i);
            // The first round shows mark 0. There are ten marks, so an eleventh round would show
            // none.
            ShowPane(mark, i == m_round - 1);
        }
    }
    // The bar drops at once, while the damage layer waits until step 14 to follow.
    if (s == 9)
        DrawBars(EBarDraw::Plain);
    // Ten steps, matching the division by 10 in BeginRound; change both together or the layer
    // stops short of the bar or runs past it.
    if (s >= 14 && s <= 23)
        DrawBars(EBarDraw::Damage);
    // An open round shows cell 0 at step 8 and reaches 15 at step 23. The deciding one goes from
    // -1 to 0 at step 9 and to 14 at step 23, so it needs the extra count at kRoundSteps for cell
    // 15.
    if ((s >= 9 && s <= 23) || (s == kRoundSteps && m_round >= count))
        ++m_effectFrame;
    ShowEffectFrame();
    // The effect's last cell stays through the pause after the round; then the result takes the centre of
    // the screen from it, or the next round begins.
    if (s == kRoundSteps) {
        Pause(kRoundEndPause);
    } else if (s > kRoundSteps) {
        if (m_round < count) {
            m_effectFrame = -1;
            ShowPane(m_effectPane, false);
            BeginRound();
        } else {
            ShowResult();
        }
    }
}

// Entered from the last round or straight from the introduction in fast mode, so it clears the
// marks and effects whichever path led here.
void CDlgBtlOneVsOne::ShowResult() {
    for (int i = 0; i < 10; ++i) {
        char mark[16];
        std::snprintf(mark, sizeof(mark), "IMG_ROUND_0%d", i);
        ShowPane(mark, false);
    }
    m_effectFrame = -1;
    ShowPane("IMG_VS_EFFECT_00", false);
    ShowPane("IMG_VS_EFFECT_01", false);
    ShowPane("IMG_BOTTOM_BAR_BG", true);
    const bool fell = m_show.result == 0 || m_show.result == 1;
    SetPaneText("LBL_BOTTOM_LINE1", fell ? m_show.winnerLine.c_str() : m_show.drawLine.c_str());
    SetPaneText("LBL_BOTTOM_LINE2", fell ? m_show.loserLine.c_str() : "");
    if (!fell)
        Host().PlaySe(kSeDraw);
    else if (m_show.result == 1 && !m_show.sidesAlike)
        Host().PlaySe(kSeRightFellAgainstHuman);
    else
        Host().PlaySe(kSeFall);
    for (int i = 0; i < 10; ++i) {
        // Even pictures start at three times their size and odd ones at twice, the sizes from
        // which StepResult shrinks them.
        const int32_t scale = (i % 2 == 0 || i == 8) && i != 9 ? 3 : 2;
        SetResultPicture(i, m_size[i][0] * scale, m_size[i][1] * scale, 0);
        ShowPane(kResultPanes[i], false);
    }
    m_resultStep = 0;
    m_stage = STAGE_RESULT;
    m_clock = Now();
}

void CDlgBtlOneVsOne::SetResultPicture(int index, int32_t width, int32_t height, uint8_t alpha) {
    // Negative sizes are raised to 0 first, since the cast to 16 bits would turn them into huge
    // ones.
    m_screens.SetPaneSize(GetLayoutSlot(), kResultPanes[index], static_cast<uint16_t>(std::max(width, 0)),
                          static_cast<uint16_t>(std::max(height, 0)));
    SetPaneAlpha(kResultPanes[index], alpha, false);
    m_resultAlpha[static_cast<size_t>(index)] = alpha;
}

// Runs for counts 0 to 23: the first pictures shrink into place over 0-15 and the second over
// 12-23, so both move during 12-15.
void CDlgBtlOneVsOne::StepResult() {
    const int32_t c = m_resultStep;
    int firsts[2] = {};
    int seconds[2] = {};
    ResultPictures(m_show.result, firsts, seconds);
    if (c <= 15) {
        const float fade = m_show.result == 0 ? static_cast<float>(c / 14) : static_cast<float>(c) / 14.0f;
        // For results other than 0 the ratio at 15 is 15 / 14, about 273 as alpha; it is capped
        // before the cast, which cannot hold it.
        const uint8_t alpha = static_cast<uint8_t>(std::min(255.0f, fade * 255.0f));
        for (int k : firsts) {
            ShowPane(kResultPanes[k], true);
            // The whole-number division leaves a remainder: a width of 100 shrinks by 13 a step
            // and is 105 at count 14. Count 15 therefore sets the exact size.
            const int32_t w = c == 15 ? m_size[k][0] : m_size[k][0] * 3 - (c + 1) * (2 * m_size[k][0] / 15);
            const int32_t h = c == 15 ? m_size[k][1] : m_size[k][1] * 3 - (c + 1) * (2 * m_size[k][1] / 15);
            SetResultPicture(k, w, h, alpha);
        }
    }
    if (c >= 12 && c <= 23) {
        // Full opacity from 12 on: the quotient is 1 at 12-21 and 2 at 22-23, which must not overflow.
        const uint8_t alpha = static_cast<uint8_t>(std::min(255, (c / 11) * 255));
        for (int k : seconds) {
            ShowPane(kResultPanes[k], true);
            // A width of 100 is 191 at count 12 and 101 at 22, and count 23 sets it exactly.
            const int32_t w = c == 23 ? m_size[k][0] : m_size[k][0] * 2 - (c - 11) * (m_size[k][0] / 11);
            const int32_t h = c == 23 ? m_size[k][1] : m_size[k][1] * 2 - (c - 11) * (m_size[k][1] / 11);
            SetResultPicture(k, w, h, alpha);
        }
    }
    ++m_resultStep;
    if (m_resultStep > 23) {
        m_stage = STAGE_HOLD;
        m_clock = Now();
    }
}

void CDlgBtlOneVsOne::OnFrame(SMouseSnapshot*) {
    // Once the stage is done, further frames do nothing, so Finish and OnOK run a single time.
    if (m_stage == STAGE_DONE || Step())
        return;
    Finish();
    // Closed as an OK would close it: the decide sound marks the duel's end.
    OnOK();
}

void CDlgBtlOneVsOne::Finish() {
    for (int i = 0; i < 10; ++i)
        m_screens.SetPaneSize(GetLayoutSlot(), kResultPanes[i], static_cast<uint16_t>(m_size[i][0]),
                              static_cast<uint16_t>(m_size[i][1]));
    m_screens.ShowLayout(GetLayoutSlot(), false, false);
    // The introduction stopped the rain's sound; it starts again if the rain is still falling, and
    // not on top of one already sounding.
    if (m_screens.GetBattleEffects().IsRainActive() && !IsSeSounding(kSeRain))
        Host().PlaySe(kSeRain);
    m_stage = STAGE_DONE;
}

}  // namespace commands
