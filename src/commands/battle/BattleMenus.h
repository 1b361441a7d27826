#pragma once
#include "commands/battle/BattleMenuPlacement.h"
#include "commands/battle/CButtonTip.h"
#include "orvik_plume/CDialog.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CScreenManager;
struct SCountryData;

namespace commands {

// Command ids of the battle's menus beyond the battle commands the rules run.
enum EBattleMenuId : int32_t {
    BATTLE_MENU_MOVE_GROUP = 0x1000014,
    BATTLE_MENU_ATTACK_GROUP = 0x1000015,
    BATTLE_MENU_WORK_GROUP = 0x1000016,
    BATTLE_MENU_FUNC_GROUP = 0x1000017,
    BATTLE_MENU_RESTART = 32859,
    BATTLE_MENU_EXIT = 32860,
    BATTLE_MENU_INFO_DIRECT = 32902,
};

// The yes/no question a menu asks (text, placement kind); null asks the placed question on screen.
using BattleQuestion = std::function<bool(const char* text, int32_t placement)>;

// The command menu beside the cursor hex: the full menu (layout 30) or the single information button
// (layout 29). It ends with the id of the button pressed; a right click on the full menu asks whether the
// unit's turn ends (yes: the next-unit command). The full menu shows each button's tip while the pointer
// rests on it, can be dragged by its background inside the battle map's area, and disables its buttons once
// one is chosen: run with RunUntilStopped it stays on screen, shut, while the chosen group's sub-menu runs.
class CDlgHexMenu : public orvik_plume::CDialog {
public:
    CDlgHexMenu(int32_t slot, int32_t column, int32_t row, BattleQuestion ask = nullptr);

    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnCommand(int32_t id) override;
    void OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) override;
    void OnLButtonUp(uint32_t flags, orvik_plume::SPoint point) override;
    void OnRButtonUp(uint32_t flags, orvik_plume::SPoint point) override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;
    // The full menu stays until a button or the end-turn question ends it; the information button goes with
    // a right click or a click elsewhere.
    void OnCancel() override;

    // A left click outside the full menu (on the map) while it is shown; the menu stays open.
    void SetOutsideClick(std::function<void(int32_t x, int32_t y)> handler) { m_outsideClick = std::move(handler); }
    // Opens at this origin instead of beside the cursor hex (a menu opened again where the last one was).
    void OpenAt(SMenuPoint origin) { m_openAt = origin; }

    // The menu's origin: placed beside the cursor hex, then wherever the player dragged it.
    SMenuPoint Position() const { return m_position; }

private:
    bool IsFullMenu() const;

    std::vector<orvik_plume::SDlgItemId> m_ids;
    int32_t m_column;
    int32_t m_row;
    BattleQuestion m_ask;
    std::function<void(int32_t x, int32_t y)> m_outsideClick;
    std::optional<SMenuPoint> m_openAt;
    SMenuPoint m_position;
    // Whether this menu has seen the left (right) button up: only a press after that is a click beside the
    // menu (a right click on it).
    bool m_leftSeenUp = false;
    bool m_rightSeenUp = false;
    CButtonTip m_tip;
};

// A group's commands (layouts 31-34) at the given anchor, each with its tip; ends with the command id or
// IDCANCEL (right button).
class CDlgBtlMenuSub : public orvik_plume::CDialog {
public:
    CDlgBtlMenuSub(int32_t slot, SMenuPoint anchor);

    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnCommand(int32_t id) override;
    void OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) override;
    void OnRButtonDown(uint32_t flags, orvik_plume::SPoint point) override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;
    void OnCancel() override;

    SMenuPoint Position() const { return m_position; }

private:
    std::vector<orvik_plume::SDlgItemId> m_ids;
    SMenuPoint m_anchor;
    SMenuPoint m_position;
    CButtonTip m_tip;
};

// The states a unit may withdraw to (layout 96), one button each with the state's number and name. It ends
// with IDOK and the chosen state's number, or IDCANCEL (right button) when cancellable.
class CDlgHexRetreat : public orvik_plume::CDialog {
public:
    static constexpr int32_t kRowHeight = 34;

    struct SEscape {
        int32_t number = 0;  // state index
        std::string name;
    };

    CDlgHexRetreat(CScreenManager& screens, std::vector<SEscape> escapes, bool cancellable, int32_t column,
                   int32_t row);

    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnCommand(int32_t id) override;
    void OnRButtonDown(uint32_t flags, orvik_plume::SPoint point) override;
    void OnCancel() override;

    int32_t ChosenState() const { return m_chosen; }
    int32_t HeightSaved() const { return m_heightSaved; }
    SMenuPoint Position() const { return m_position; }

private:
    void MovePanes(int32_t direction);

    CScreenManager& m_screens;
    std::vector<orvik_plume::SDlgItemId> m_ids;
    std::vector<SEscape> m_escapes;
    bool m_cancellable;
    int32_t m_column;
    int32_t m_row;
    int32_t m_chosen = -1;
    int32_t m_heightSaved = 0;
    bool m_moved = false;
    SMenuPoint m_position;
    SMenuPoint m_origin;
};

}  // namespace commands
