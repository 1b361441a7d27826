/*
 * Passes requests from the battle map, its effects and the duel talk windows on to the screen
 * manager, addressed by layout slot, and to the clock, random and sound functions. Map and rain
 * changes only invalidate their own slot, while display list rebuilds and talk redraws go through
 * the manager's Redraw. Each sound call fetches the service anew and does nothing when there is
 * none.
 */
#include "app/battlemap/CBattleMapHost.h"
#include "app/program/AppSoundService.h"

#include "app/program/COrvikApp.h"
#include "app/screen/CScreenManager.h"
#include "app/util/Clock.h"
#include "app/screen/LayoutSlots.h"
#include "app/program/MainLoop.h"
#include "util/Random.h"

namespace {

// The byte size of a face picture the talk windows ask for.
constexpr uint32_t kTalkFaceSize = 34616;

}  // namespace

void CBattleMapHost::InvalidateBattleMap() { m_screen.InvalidateSlot(LAYOUT_BTLMAP); }

void CBattleMapHost::InvalidateRain() { m_screen.InvalidateSlot(LAYOUT_BTLMAP_RAIN); }

void CBattleMapHost::ShowRainLayer(bool show) { m_screen.ShowLayout(LAYOUT_BTLMAP_RAIN, show, false); }

void CBattleMapHost::RebuildDisplayLists() { m_screen.Redraw(); }

void CBattleMapHost::SetBattlePaneTexture(const char* pane, uint32_t texture) {
    m_screen.SetPaneTextureById(LAYOUT_BTLMAP, pane, texture);
}

uint64_t CBattleMapHost::NowMilliseconds() { return GetTickMilliseconds(); }

// The leading :: picks the free function; without it the member would call itself without end.
// RandomBelow needs it for the same reason.
int32_t CBattleMapHost::AdvanceWithFastMode(int32_t value, uint32_t index, int32_t step, int32_t limit) {
    return ::AdvanceWithFastMode(value, index, step, limit);
}

uint32_t CBattleMapHost::RandomBelow(uint32_t n) { return ::RandomBelow(n); }

// With no sound service nothing counts as playing, so a caller waiting for a sound to end is not
// held up.
bool CBattleMapHost::IsSePlaying(int32_t id) {
    sonel::IGameSoundService* sound = Sound();
    return sound != nullptr && sound->IsSePlaying(id);
}

void CBattleMapHost::PlaySe(int32_t id) {
    if (sonel::IGameSoundService* sound = Sound())
        sound->PlaySe(id);
}

void CBattleMapHost::StopSe(int32_t id, int32_t fadeMs) {
    if (sonel::IGameSoundService* sound = Sound())
        sound->StopSe(id, fadeMs);
}

plume::scl::CLayout* CBattleMapHost::GetTalkLayout() { return m_screen.GetLayout(LAYOUT_BTLONEVSONE_TALK); }

void CBattleMapHost::ShowTalkSlot(bool show) { m_screen.ShowLayout(LAYOUT_BTLONEVSONE_TALK, show, false); }

void CBattleMapHost::SetTalkText(const char* pane, const char* text) {
    m_screen.SetPaneText(LAYOUT_BTLONEVSONE_TALK, pane, text, -1);
}

void CBattleMapHost::SetTalkFace(const char* pane, uint16_t faceId, int32_t general) {
    m_screen.SetPaneFaceImage(LAYOUT_BTLONEVSONE_TALK, pane, 0, faceId, kTalkFaceSize, 0, general);
}

void CBattleMapHost::RedrawTalk() { m_screen.Redraw(); }
