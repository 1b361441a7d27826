/*
 * Hands the screen manager's battle calls on to the one host in m_battleMap, whose map layer,
 * effects and duel talk window do the work. SetUpBattleMapLayer joins the layer and the effects to
 * the LAYOUT_BTLMAP layout, so that layout has to exist first. The layer takes its size from the
 * same slot that HexFromScreenPoint reads. Rain is drawn in a layout of its own.
 */
#include "app/battlemap/CBattleMapHost.h"
#include "app/screen/CScreenManager.h"
#include "engine/scl/CLayout.h"

std::shared_ptr<CBattleMapHost> CScreenManager::MakeBattleMapHost(CScreenManager& screen) {
    return std::make_shared<CBattleMapHost>(screen);
}

CBattleMapLayer& CScreenManager::GetBattleMap() { return m_battleMap->Layer(); }

CBattleEffects& CScreenManager::GetBattleEffects() { return m_battleMap->Effects(); }

CDuelTalkWindow& CScreenManager::GetDuelTalk() { return m_battleMap->Talk(); }

void CScreenManager::SetBattleMapQuery(const IHexBattleMapQuery* query) { m_battleMap->SetQuery(query); }

void CScreenManager::SetBattleMarkerFlag(bool on) { m_battleMap->SetMarkerFlag(on); }

// Returns false and leaves the layer and the effects untouched when the layout is missing. On
// success the slot is marked last, after both have the layout.
bool CScreenManager::SetUpBattleMapLayer() {
    plume::scl::CLayout* layout = GetLayout(LAYOUT_BTLMAP);
    if (layout == nullptr)
        return false;
    const SLayoutSlot& slot = m_slots[LAYOUT_BTLMAP];
    m_battleMap->Layer().SetUp(*layout, slot.width, slot.height);
    m_battleMap->Effects().Bind(*layout);
    InvalidateSlot(LAYOUT_BTLMAP);
    return true;
}

void CScreenManager::ResetBattleMapState() {
    m_battleMap->Layer().Reset();
    m_battleMap->Effects().Reset();
}

void CScreenManager::ClearBattleMap() { m_battleMap->Effects().ClearBattleMap(); }

// Needs no host: it works from the slot's present origin and size.
bool CScreenManager::HexFromScreenPoint(int32_t x, int32_t y, int32_t* column, int32_t* row) {
    const SLayoutSlot& slot = m_slots[LAYOUT_BTLMAP];
    return CBattleMapLayer::HexFromScreenPoint(x, y, slot.originX, slot.originY, slot.width, slot.height, column, row);
}

void CScreenManager::SetBattleMapChip(int32_t column, int32_t row, int32_t chip, bool burning) {
    m_battleMap->Effects().SetBattleMapChip(column, row, chip, burning);
}

void CScreenManager::StartRain() { m_battleMap->Effects().StartRain(GetLayout(LAYOUT_BTLMAP_RAIN)); }

void CScreenManager::OpenDuelTalk() { m_battleMap->Talk().OpenDuelTalk(); }

void CScreenManager::ShowDuelTalk(const SDuelTalk& talk) { m_battleMap->Talk().ShowDuelTalk(talk); }

void CScreenManager::HideDuelTalk() { m_battleMap->Talk().HideDuelTalk(); }
