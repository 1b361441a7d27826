/*
 * Runs the attack, charge, fire and rain sprites of a battle as small state machines. A Play or
 * Start method places panes and sets the state; the matching Step method draws the current sheet
 * cells and moves the counters on. Each stepper asks Due with a clock of its own, so a call that
 * comes too early changes nothing. Bind has to come before the first attack, charge or fire, since
 * it supplies the map their panes are found in.
 */
#include "app/battlemap/CBattleEffects.h"
#include "app/screen/PaneVisibility.h"

#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"

#include <climits>
#include <cstdio>

using plume::scl::CPaneBase;

namespace {

void Place(CPaneBase* pane, float x, float y, float z) {
    if (pane != nullptr)
        pane->SetTranslate(x, y, z);
}

// The pane's vertex colours with a new alpha.
void SetPaneAlpha(CPaneBase* pane, int32_t alpha) {
    if (pane == nullptr)
        return;
    // Clamps first, because a value outside 0-255 would spill into or wrap within the top byte.
    // The colour below it comes from vertex 0.
    const uint32_t a = static_cast<uint32_t>(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha));
    SetPaneColours(pane, (pane->GetVertexColor(0) & 0x00ffffffu) | a << 24, false);
}

}  // namespace

bool CBattleEffects::Due(uint64_t& last, uint64_t interval) {
    const uint64_t now = m_host.NowMilliseconds();
    if (now - last < interval)
        return false;
    // Counts from now, not from last + interval, so a late call is not followed by a burst of
    // catch-up steps. With last 100 and interval 28, a call at 127 is refused, one at 140 passes
    // and the next passes from 168.
    last = now;
    return true;
}

void CBattleEffects::Bind(plume::scl::CLayout& map) {
    // Kept for the later lookups in PlayChargeAnimation and StartHexFire, so the layout must stay
    // alive until Reset.
    m_map = &map;
    m_attackPanes = {map.FindPane("sentou_tsujo00"), map.FindPane("sentou_tsujo01")};
    m_chargePanes = {map.FindPane("sentou_totsugeki00"), map.FindPane("sentou_totsugeki01")};
    for (CPaneBase* pane : m_attackPanes)
        Show(pane, false);
    for (CPaneBase* pane : m_chargePanes)
        Show(pane, false);
}

// Drops the pointers without touching a pane, so the layouts may already be gone. Clearing
// m_rainBound makes the next StartRain look its panes up again.
void CBattleEffects::Reset() {
    m_map = nullptr;
    m_attackOn = m_chargeOn = m_chargeIn = m_chargeOut = false;
    m_attackFrame = 0;
    m_chargeCounter = -1;
    m_attackPanes = {};
    m_attackPane = nullptr;
    m_chargePanes = {};
    m_fires = {};
    m_rainOn = m_rainPaused = m_rainBound = false;
    m_drops = {};
    m_splashes = {};
}

void CBattleEffects::SetBattleMapChip(int32_t column, int32_t row, int32_t chip, bool burning) {
    // Leaves before column and row are used as an index into m_fires.
    if (m_layer.GetChip(column, row) == nullptr)
        return;
    m_host.InvalidateBattleMap();
    m_layer.SetChipPicture(column, row, chip);
    if (burning) {
        StartHexFire(row, column);
        return;
    }
    SFire& fire = m_fires[static_cast<size_t>(column + row * CBattleMapLayer::kColumns)];
    // The fire stays marked as burning while it goes out, so StepBattleFireEffects keeps drawing
    // it. The fade < 0 test stops a repeated call from starting the fade over.
    if (fire.burning && fire.fade < 0)
        fire.fade = 0;
}

void CBattleEffects::StopAttackAndCharge() {
    m_attackOn = false;
    m_attackFrame = 0;
    for (CPaneBase* pane : m_attackPanes)
        Show(pane, false);
    m_chargeOn = m_chargeIn = m_chargeOut = false;
    m_chargeCounter = -1;
    for (CPaneBase* pane : m_chargePanes)
        Show(pane, false);
}

void CBattleEffects::ClearBattleMap() {
    m_host.InvalidateBattleMap();
    StopAttackAndCharge();
    for (int32_t hex = 0; hex < CBattleMapLayer::kHexCount; ++hex) {
        SFire& fire = m_fires[static_cast<size_t>(hex)];
        // Hide first: the next line forgets the pane, and a later fire on this hex looks it up by
        // name again.
        Show(fire.pane, false);
        fire = SFire{};
        m_layer.SetFirePane(hex, nullptr);
    }
    m_layer.Clear();
    HideRain();
    m_rainOn = false;
    m_host.ShowRainLayer(false);
}

bool CBattleEffects::GetAttackOffset(int32_t column, int32_t row, int32_t targetColumn, int32_t targetRow, float* dx,
                                     float* dy) {
    if (targetColumn == column) {
        if (targetRow == row)
            return false;
        *dx = 0.0f;
        *dy = targetRow > row ? -24.0f : 24.0f;
        return true;
    }
    if (targetColumn != column - 1 && targetColumn != column + 1)
        return false;
    // An odd column sits half a hex lower: its side neighbours are on its own row and the next one.
    const bool odd = (column & 1) != 0;
    // From column 2, row 3 the side rows are 2 and 3. A target at column 3, row 3 is on the lower
    // one and gives dx 24, dy -12: right and down, as y grows upwards.
    const int32_t upperRow = odd ? row : row - 1;
    const int32_t lowerRow = odd ? row + 1 : row;
    *dx = targetColumn < column ? -24.0f : 24.0f;
    if (targetRow == upperRow)
        *dy = 12.0f;
    else if (targetRow == lowerRow)
        *dy = -12.0f;
    else
        return false;
    return true;
}

void CBattleEffects::PlayAttackAnimation(int32_t column, int32_t row, int32_t targetColumn, int32_t targetRow,
                                         int32_t kind) {
    m_attackKind = kind == 2 ? 2 : 1;
    m_attackPane = m_attackPanes[m_attackKind == 2 ? 1 : 0];
    // Stays hidden until the first step has set its cell, so no old cell shows at the new place.
    Show(m_attackPane, false);
    float dx = 0.0f;
    float dy = 0.0f;
    const CPaneBase* chip = m_layer.GetChip(column, row);
    if (chip != nullptr && GetAttackOffset(column, row, targetColumn, targetRow, &dx, &dy)) {
        const float* at = chip->GetTranslation();
        Place(m_attackPane, at[0] + dx, at[1] + dy, 0.0f);
    } else {
        // Without a chip or a valid offset the animation still plays, at the layout's origin.
        Place(m_attackPane, 0.0f, 0.0f, 0.0f);
    }
    m_attackFrame = 0;
    m_attackOn = true;
}

void CBattleEffects::StepAttackAnimation() {
    if (!m_attackOn || !Due(m_attackLast, kStepMs))
        return;
    m_host.InvalidateBattleMap();
    // The 48 frames fill a sheet of 8 by 6 cells: frame 13 is column 5, row 1.
    SetSheetCell(m_attackPane, m_attackFrame % 8, m_attackFrame / 8, 8, 6);
    Show(m_attackPane, true);
    m_attackFrame = m_host.AdvanceWithFastMode(m_attackFrame, m_attackKind == 1 ? 0 : 1, 1, kAttackFrames);
    if (m_attackFrame >= kAttackFrames) {
        m_attackFrame = 0;
        Show(m_attackPane, false);
        m_attackOn = false;
    }
}

// Leaves the stage flags as they are. SetChargeAnimationStage(1) has to follow before the next
// step, because counter 0 without m_chargeIn lands in the ending branch of StepChargeAnimation.
void CBattleEffects::PlayChargeAnimation(int32_t column, int32_t row) {
    if (m_map != nullptr)
        m_chargePanes = {m_map->FindPane("sentou_totsugeki00"), m_map->FindPane("sentou_totsugeki01")};
    const CPaneBase* chip = m_layer.GetChip(column, row);
    for (CPaneBase* pane : m_chargePanes) {
        Show(pane, false);
        if (chip != nullptr) {
            const float* at = chip->GetTranslation();
            Place(pane, at[0], at[1], at[2]);
        }
    }
    SetPaneAlpha(m_chargePanes[0], 0);
    m_chargeCounter = 0;
    m_chargeOn = true;
}

// A stage is a counter range plus a pair of flags, and StepChargeAnimation draws only when both
// agree: 0-9 with m_chargeIn, 10-49 with neither, 50-59 with m_chargeOut. The default sets counter
// 50 with neither flag, which fits no range, so the next due step ends the charge.
void CBattleEffects::SetChargeAnimationStage(int32_t stage) {
    switch (stage) {
    case 1:
        m_chargeCounter = 0;
        m_chargeIn = true;
        m_chargeOut = false;
        break;
    case 2:
        m_chargeCounter = 10;
        m_chargeIn = m_chargeOut = false;
        break;
    case 3:
        m_chargeCounter = 50;
        m_chargeIn = false;
        m_chargeOut = true;
        break;
    default:
        m_chargeCounter = 50;
        m_chargeIn = m_chargeOut = false;
        break;
    }
}

// Does not change stage by itself: once the counter reaches 10 or 50 the caller must set the next
// stage, or the following due step ends the charge.
void CBattleEffects::StepChargeAnimation() {
    if (!m_chargeOn || !Due(m_chargeLast, kStepMs))
        return;
    m_host.InvalidateBattleMap();
    CPaneBase* front = m_chargePanes[0];
    CPaneBase* back = m_chargePanes[1];
    const int32_t c = m_chargeCounter;
    if (c >= 0 && c <= 9 && m_chargeIn && !m_chargeOut) {
        SetPaneAlpha(front, c * 255 / 9);
        SetSheetCell(front, c % 8, c / 8, 8, 8);
        Show(front, true);
        // Frame 9 is the one drawn at full alpha (9 * 255 / 9 = 255), so it must not be skipped: a
        // longer step from 8 is held at 9, and only a step taken at 9 goes on to 10.
        m_chargeCounter = c == 9 ? 10 : m_host.AdvanceWithFastMode(c, 2, 1, 9);
        if (m_chargeCounter > 9 && c != 9)
            m_chargeCounter = 9;
    } else if (c >= 10 && c <= 49 && !m_chargeIn && !m_chargeOut) {
        SetSheetCell(front, c % 8, c / 8, 8, 8);
        Show(front, true);
        SetSheetCell(back, (c - 10) % 8, (c - 10) / 8, 8, 4);
        m_chargeCounter = m_host.AdvanceWithFastMode(c, 2, 1, 50);
        if (m_chargeCounter > 50)
            m_chargeCounter = 50;
        // The back pane goes away as the counter reaches 50, while the front one stays for the
        // fade-out.
        Show(back, m_chargeCounter < 50);
    } else if (c >= 50 && c <= 59 && m_chargeOut && !m_chargeIn) {
        // Runs from 255 at counter 50 down to 0 at 59; counter 52 gives 7 * 255 / 9 = 198.
        SetPaneAlpha(front, (9 - (c - 50)) * 255 / 9);
        SetSheetCell(front, c % 8, c / 8, 8, 8);
        Show(front, true);
        m_chargeCounter = m_host.AdvanceWithFastMode(c, 2, 1, 60);
    } else {
        // Reached at counter 60, after the default stage, and whenever counter and flags disagree.
        m_chargeOn = m_chargeIn = m_chargeOut = false;
        m_chargeCounter = -1;
        Show(front, false);
        Show(back, false);
    }
}

// Goes by the counter alone, so it already reports 2 at counter 10 while m_chargeIn is still set.
// That tells the caller to set the next stage.
int32_t CBattleEffects::GetBattleAnimationStage() const {
    const int32_t c = m_chargeCounter;
    if (!m_chargeOn || c < 0 || c >= 60)
        return 0;
    return c < 10 ? 1 : (c < 50 ? 2 : 3);
}

void CBattleEffects::StartHexFire(int32_t row, int32_t column) {
    CPaneBase* chip = m_layer.GetChip(column, row);
    if (chip == nullptr)
        return;
    const int32_t hex = column + row * CBattleMapLayer::kColumns;
    SFire& fire = m_fires[static_cast<size_t>(hex)];
    if (fire.burning)
        return;
    fire.frame = 0;
    fire.fade = -1;
    fire.variant = static_cast<uint8_t>(m_host.RandomBelow(2));
    // The demo layout numbers its fire panes by hex index, so that every hex has a pane of its own.
    char name[32];
    std::snprintf(name, sizeof name, "FIRE_TYPE0_%03d", hex);
    // The pane is null on first use and again after PutOutFire.
    if (fire.pane == nullptr && m_map != nullptr)
        fire.pane = m_map->FindPane(name);
    m_host.SetBattlePaneTexture(name, kFireTextureBase + fire.variant);
    // The size of chip (0, 0) stands for every hex; only the position comes from the burning one.
    // If chips were 64 by 48, a chip at (100, 200) would put the fire at (108, 220).
    const CPaneBase* first = m_layer.GetChip(0, 0);
    const float width = first != nullptr ? static_cast<float>(first->GetWidth()) : 0.0f;
    const float height = first != nullptr ? static_cast<float>(first->GetHeight()) : 0.0f;
    const float* at = chip->GetTranslation();
    Place(fire.pane, at[0] + width / 2.0f - 24.0f, at[1] - height / 2.0f + 44.0f, 0.0f);
    // An earlier fire on this pane may have left it with a lowered alpha.
    SetPaneColours(fire.pane, CBattleMapLayer::kLit, false);
    SetSheetCell(fire.pane, 0, 0, 8, 8);
    fire.burning = true;
    m_layer.SetFirePane(hex, fire.pane);
    m_host.PlaySe(kFireSe);
}

void CBattleEffects::PutOutFire(SFire& fire, int32_t hex) {
    Show(fire.pane, false);
    fire.pane = nullptr;
    fire.burning = false;
    fire.fade = -1;
    fire.frame = -1;
    m_layer.SetFirePane(hex, nullptr);
    // One sound serves all fires. If others still burn, StepBattleFireEffects plays it again once
    // it has stopped.
    m_host.StopSe(kFireSe, 100);
}

bool CBattleEffects::StepBattleFireEffects() {
    if (!Due(m_fireLast, kStepMs))
        return false;
    bool stepped = false;
    for (int32_t hex = 0; hex < CBattleMapLayer::kHexCount; ++hex) {
        SFire& fire = m_fires[static_cast<size_t>(hex)];
        if (!fire.burning)
            continue;
        stepped = true;
        if (!m_host.IsSePlaying(kFireSe))
            m_host.PlaySe(kFireSe);
        m_host.InvalidateBattleMap();
        // Tests with >= because a fast step can carry fade past 10.
        if (fire.fade >= kFireFadeSteps) {
            PutOutFire(fire, hex);
            continue;
        }
        // Fade 0 gives alpha 255, fade 3 gives 170 and fade 9 gives 0.
        if (fire.fade >= 0)
            SetPaneAlpha(fire.pane, (9 - fire.fade) * 255 / 9);
        SetSheetCell(fire.pane, fire.frame % 8, fire.frame / 8, 8, 8);
        Show(fire.pane, true);
        fire.frame = m_host.AdvanceWithFastMode(fire.frame, 3, 1, kFireFrames);
        if (fire.frame >= kFireFrames)
            fire.frame = 0;
        if (fire.fade >= 0)
            fire.fade = m_host.AdvanceWithFastMode(fire.fade, 3, 1, INT32_MAX);
    }
    return stepped;
}

// Keeps the pane pointers, so the binding made by StartRain stays good for the next rain.
void CBattleEffects::HideRain() {
    for (SDrop& drop : m_drops) {
        Show(drop.pane, false);
        drop.active = false;
        drop.lane = 0;
        drop.x = drop.y = 0;
    }
    for (SSplash& splash : m_splashes) {
        Show(splash.pane, false);
        splash.active = false;
        splash.lane = 0;
        splash.frame = -1;
    }
}

void CBattleEffects::StartRain(plume::scl::CLayout* rain) {
    if (!m_rainBound && rain != nullptr) {
        char name[32];
        for (int32_t i = 0; i < kDropCount; ++i) {
            std::snprintf(name, sizeof name, "RAIN_%04d", i);
            m_drops[static_cast<size_t>(i)].pane = rain->FindPane(name);
        }
        for (int32_t i = 0; i < kSplashCount; ++i) {
            std::snprintf(name, sizeof name, "RAIN_FLOWER_%04d", i);
            m_splashes[static_cast<size_t>(i)].pane = rain->FindPane(name);
        }
        // Set only when a layout was given, so a call with null still leaves a later one free to
        // bind.
        m_rainBound = true;
    }
    HideRain();
    m_layer.SetRaining(true);
    m_layer.TintChips(true);
    m_host.PlaySe(kRainSe);
    // m_rainPaused is not touched: rain started while paused waits for PauseRain(false).
    m_rainOn = true;
}

void CBattleEffects::StepSplashes() {
    int32_t started = 0;
    for (SSplash& splash : m_splashes) {
        // At most ten splashes start per step. If each moves one frame a step it lives four steps,
        // which uses the pool of 40 exactly.
        if (started == 10)
            break;
        if (splash.active)
            continue;
        ++started;
        splash.active = true;
        splash.frame = 0;
        const int32_t x = static_cast<int32_t>(m_host.RandomBelow(606));
        int32_t y = -static_cast<int32_t>(m_host.RandomBelow(558));
        // Strips 48 wide alternate between two lanes, the odd one 24 lower. For x 60 the strip is
        // 1, so a y of -100 becomes -124 and the pane goes to (-233, 166).
        splash.lane = (x / 48) % 2 != 0 ? 1 : 0;
        if (splash.lane != 0)
            y -= 24;
        Place(splash.pane, static_cast<float>(x - 293), static_cast<float>(y + 290), 0.0f);
        Show(splash.pane, true);
    }
    for (SSplash& splash : m_splashes) {
        if (!splash.active)
            continue;
        SetSheetCell(splash.pane, splash.frame % 2, splash.frame / 2, 2, 2);
        splash.frame = m_host.AdvanceWithFastMode(splash.frame, 4, 1, 4);
        if (splash.frame >= 4) {
            splash.frame = -1;
            splash.active = false;
            Show(splash.pane, false);
        }
    }
}

bool CBattleEffects::StepRain() {
    // Due comes last, so calls made while the rain is off or paused do not use up its clock.
    if (!m_rainOn || m_rainPaused || !Due(m_rainLast, kRainStepMs))
        return false;
    if (!m_host.IsSePlaying(kRainSe))
        m_host.PlaySe(kRainSe);
    m_host.InvalidateRain();
    StepSplashes();
    int32_t started = 0;
    for (SDrop& drop : m_drops) {
        if (started == 6)
            break;
        if (drop.active)
            continue;
        ++started;
        const int32_t x = static_cast<int32_t>(m_host.RandomBelow(608));
        drop.active = true;
        drop.lane = (x / 48) % 2 != 0 ? 1 : 0;
        // The stored position and the one placed here agree with the formula in the fall loop. For
        // x 60 the lane is 1, x is stored as 85 and y as -44, and both ways give (-251, 284).
        drop.x = x + 25;
        drop.y = -20 - 24 * drop.lane;
        Place(drop.pane, static_cast<float>(x - 311), static_cast<float>(308 - 24 * drop.lane), 0.0f);
        Show(drop.pane, true);
    }
    for (SDrop& drop : m_drops) {
        if (!drop.active)
            continue;
        drop.y -= 30;
        // Both lanes fall 544, which takes 19 steps of 30, so with six new drops a step at most
        // 114 of the 160 are falling.
        const int32_t bottom = drop.lane != 0 ? -588 : -564;
        if (drop.y < bottom) {
            drop.y = bottom;
            // A landed drop is free for reuse, but its pane stays shown at the bottom until the
            // drop starts again or HideRain hides it.
            drop.active = false;
        }
        Place(drop.pane, static_cast<float>(drop.x - 336), static_cast<float>(drop.y + 328), 0.0f);
    }
    return true;
}

void CBattleEffects::StopBattleWeatherEffects() {
    HideRain();
    m_layer.SetRaining(false);
    m_layer.TintChips(false);
    // Fires burn on after the rain and get the lit colour back; one that is going out has its
    // alpha set again at its next step.
    for (int32_t hex = 0; hex < CBattleMapLayer::kHexCount; ++hex)
        if (m_fires[static_cast<size_t>(hex)].burning)
            SetPaneColours(m_fires[static_cast<size_t>(hex)].pane, CBattleMapLayer::kLit, false);
    m_host.StopSe(-1, 100);
    m_rainOn = false;
}
