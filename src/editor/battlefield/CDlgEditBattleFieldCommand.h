#pragma once
#include "editor/battlefield/BattleFieldRules.h"
#include "editor/kit/CEditorItemTip.h"
#include "editor/kit/CEmbeddedDialog.h"

#include <cstdint>
#include <string>

class CScreenManager;

// The battlefield editor's palette (slot 111 EDIT_BTLMAPCHIP): decide, cancel, init and undo, the map's
// country and name, the seven chip brushes, the seven zone brushes and the eraser. Items are numbered by
// index: the id minus 0x10000000.
class CDlgEditBattleFieldCommand : public CEmbeddedDialog {
public:
    enum EIndex : int32_t {
        INDEX_DECIDE = 0,
        INDEX_CANCEL = 1,
        INDEX_INIT = 2,
        INDEX_UNDO = 3,
        INDEX_NAME_TEXT = 4,
        INDEX_COUNTRY = 5,
        INDEX_NAME = 6,
        INDEX_FIRST_CHIP = 7,
        INDEX_FIRST_MARK = 14,
        INDEX_ERASE = 21,
        INDEX_COUNT = 22,
    };
    static constexpr int32_t kFirstId = 0x10000000;

    CDlgEditBattleFieldCommand();
    void SetScreens(CScreenManager* screens) { m_screens = screens; }

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnItemMouseEnter(int32_t id) override { m_hovered = id - kFirstId; }
    void OnItemMouseLeave(int32_t id) override {
        if (m_hovered == id - kFirstId)
            m_hovered = -1;
        m_tip.Hide();
    }
    void OnItemMouseOver(int32_t id) override;

    // One frame: enables as given, then one input step; the pressed item's index once, else -1.
    int32_t Step(bool undoEnabled, bool decideEnabled);
    // The checked brush radio (7-21), -1 none.
    int32_t CheckedBrush() const;
    void ResetBrushes();
    void SetNeighbourSlots(const NeighbourSlots& slots, int32_t country);
    void ShowCountry(int32_t country, const std::string& name);
    void SetMapName(const std::string& name);
    const std::string& MapName() const { return m_name; }
    int32_t HoveredIndex() const { return m_hovered; }

protected:
    void ApplyEnables(bool) override {}

private:
    void ApplyItemEnables(bool undoEnabled, bool decideEnabled);

    CScreenManager* m_screens = nullptr;
    NeighbourSlots m_slots{kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour};
    std::string m_name;
    CEditorItemTip m_tip;
    int32_t m_pressed = -1;
    int32_t m_hovered = -1;
    int32_t m_applied = -1;   // the last enables applied: undo bit 1, decide bit 2, -1 none yet
};
