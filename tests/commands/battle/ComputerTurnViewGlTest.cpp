// A computer unit's turn on the battle view: the cursor is put on the unit and blinks there before it acts,
// except on a forest hex, which keeps the unit's place from being pointed out.
#include "BattleViewFixture.h"

#include "app/battlemap/CBattleMapLayer.h"
#include "engine/scl/CPaneBase.h"

namespace {

// The test's pump, noting at each wait whether the hex cursor was shown and how long the wait was.
class CCursorWatch : public IFramePump {
public:
    CCursorWatch(IFramePump& inner, CBattleMapLayer& layer) : m_inner(inner), m_layer(layer) {}
    void PumpFrame() override { m_inner.PumpFrame(); }
    void WaitMilliseconds(uint32_t ms) override {
        const plume::scl::CPaneBase* cursor = m_layer.GetCursor();
        shown.push_back(cursor != nullptr && cursor->IsVisible());
        waitedMs += ms;
        m_inner.WaitMilliseconds(ms);
    }
    std::vector<bool> shown;
    uint32_t waitedMs = 0;

private:
    IFramePump& m_inner;
    CBattleMapLayer& m_layer;
};

class ComputerTurnViewGl : public battle_view_test::BattleViewFixture {};

TEST_F(ComputerTurnViewGl, TheCursorBlinksOnTheUnitUnlessAForestHidesIt) {
    CBattleMapLayer& layer = ui.Screens().GetBattleMap();
    ASSERT_NE(layer.GetCursor(), nullptr);
    struct SCase {
        uint8_t terrain;
        std::vector<bool> shown;
    };
    const SCase cases[] = {
        {0, {false, true, false, true, false, true, false, true}},  // four blinks, each off then on
        {HEX_FOREST, {}},
    };
    uint8_t column = 2;
    for (const SCase& c : cases) {
        SGeneralData* unit = field.Put(BATTLE_SIDE_ATTACKER, column, 4);
        field.Terrain(column, 4, c.terrain);
        CCursorWatch watch(pump, layer);
        field.w.game.SetPorts({.pump = &watch, .presenter = &field.w.presenter, .battles = &field.w.stage});
        screens.OnComputerUnitTurn(field.b, unit);
        field.w.game.SetPorts({.pump = &pump, .presenter = &field.w.presenter, .battles = &field.w.stage});
        EXPECT_EQ(watch.shown, c.shown) << int(c.terrain);
        // A blink every 60 ms.
        EXPECT_EQ(watch.waitedMs, c.shown.size() * 30u) << int(c.terrain);
        // The cursor stays shown on the unit's hex.
        EXPECT_TRUE(layer.GetCursor()->IsVisible()) << int(c.terrain);
        const float* at = layer.GetCursor()->GetTranslation();
        const float* chip = layer.GetChip(column, 4)->GetTranslation();
        EXPECT_EQ(at[0], chip[0]);
        EXPECT_EQ(at[1], chip[1]);
        column += 3;
    }
}

}  // namespace
