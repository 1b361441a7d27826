/*
 * Runs the palette of the battlefield editor: the command buttons, the map name and the brushes
 * for chips, neighbour marks and erasing. The owner supplies the country, its neighbour slots and
 * the name, then calls Step, which sets the button states, handles input and returns the pressed
 * palette index. Naming the map is the exception, as it is dealt with inside OnCommand. The
 * position in the id table, the item id and the brush number are all tied to the same index, so
 * they can only be changed together.
 */
#include "editor/battlefield/CDlgEditBattleFieldCommand.h"

#include "orvik_plume/CDlgItemBase.h"
#include "editor/text/TextEntryRun.h"

#include <cstdio>

using namespace orvik_plume;

namespace {

constexpr int32_t kPaletteItems = CDlgEditBattleFieldCommand::INDEX_COUNT;
constexpr const char* kPaletteGroup = "MAPCHIP_BRUSH";

// The order matters: an entry's position is its palette index, and code below finds panes by that
// position and items by adding it to kFirstId. The chips occupy 7 to 13, the marks 14 to 20 and
// the eraser 21, the same numbers that the painter takes as brushes.
constexpr SDlgItemId kPaletteIds[kPaletteItems] = {
    {"BTN_MAP_DECIDE", 0x10000000},
    {"BTN_MAP_CANCEL", 0x10000001},
    {"BTN_MAP_INIT", 0x10000002},
    {"BTN_MAP_UNDO", 0x10000003},
    {"ED_MAP_NAME", 0x10000004},
    {"BTN_MAP_NO", 0x10000005},
    {"BTN_MAP_NAME", 0x10000006},
    {"RB_MAPCHIP_HEICHI", 0x10000007},
    {"RB_MAPCHIP_MORI", 0x10000008},
    {"RB_MAPCHIP_LYAMA", 0x10000009},
    {"RB_MAPCHIP_HYAMA", 0x1000000a},
    {"RB_MAPCHIP_KAWA", 0x1000000b},
    {"RB_MAPCHIP_TORIDE", 0x1000000c},
    {"RB_MAPCHIP_SHIRO", 0x1000000d},
    {"RB_MAPCHIP_NEIGHBOR_LT", 0x1000000e},
    {"RB_MAPCHIP_NEIGHBOR_RT", 0x1000000f},
    {"RB_MAPCHIP_NEIGHBOR_L", 0x10000010},
    {"RB_MAPCHIP_NEIGHBOR_C", 0x10000011},
    {"RB_MAPCHIP_NEIGHBOR_R", 0x10000012},
    {"RB_MAPCHIP_NEIGHBOR_LB", 0x10000013},
    {"RB_MAPCHIP_NEIGHBOR_RB", 0x10000014},
    {"RB_MAPCHIP_NEIGHBOR_DEL", 0x10000015},
};

// The neighbour slot of each mark radio (LT, RT, L, C, R, LB, RB); -1 the centre.
constexpr int32_t kSlotOfMarkRadio[MARK_POSITIONS] = {0, 1, 2, -1, 3, 4, 5};
// In the same order as the mark radios, since one position indexes both tables.
constexpr const char* kMarkNumberPanes[MARK_POSITIONS] = {
    "TXT_MAPCHIP_NEIGHBOR_NUM_LT", "TXT_MAPCHIP_NEIGHBOR_NUM_RT", "TXT_MAPCHIP_NEIGHBOR_NUM_L",
    "TXT_MAPCHIP_NEIGHBOR_NUM_C",  "TXT_MAPCHIP_NEIGHBOR_NUM_R",  "TXT_MAPCHIP_NEIGHBOR_NUM_LB",
    "TXT_MAPCHIP_NEIGHBOR_NUM_RB",
};

std::string PaletteCaptionPane(const char* itemPane) { return std::string(itemPane) + "_TXT"; }

}  // namespace

CDlgEditBattleFieldCommand::CDlgEditBattleFieldCommand() : CEmbeddedDialog(111) {
    SetDlgItemIdList(kPaletteIds, kPaletteItems);
}

bool CDlgEditBattleFieldCommand::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    static constexpr int32_t kCaptions[][2] = {
        {INDEX_DECIDE, 1771}, {INDEX_CANCEL, 1772}, {INDEX_INIT, 1924}, {INDEX_UNDO, 2179},
        {INDEX_COUNTRY, 2177}, {INDEX_NAME, 2178}, {INDEX_ERASE, 2180},
    };
    for (const auto& caption : kCaptions)
        SetPaneText(PaletteCaptionPane(kPaletteIds[caption[0]].paneName).c_str(), Host().GetMessageText(caption[1]).c_str());
    // The seven chip captions are consecutive messages, 2183 to 2189, in the order of the chip
    // radios.
    for (int32_t kind = 0; kind < 7; ++kind)
        SetPaneText(PaletteCaptionPane(kPaletteIds[INDEX_FIRST_CHIP + kind].paneName).c_str(),
                    Host().GetMessageText(2183 + kind).c_str());
    // The six neighbour positions share one caption; only the centre has its own.
    for (int32_t position = 0; position < MARK_POSITIONS; ++position)
        SetPaneText(PaletteCaptionPane(kPaletteIds[INDEX_FIRST_MARK + position].paneName).c_str(),
                    Host().GetMessageText(position == MARK_C ? 2190 : 2191).c_str());
    SetPaneText("TXT_MAPCHIP_CHIP", Host().GetMessageText(2181).c_str());
    SetPaneText("TXT_MAPCHIP_NEIGHBOR", Host().GetMessageText(2182).c_str());
    // Chips, marks and eraser are put into one group because together they form a single choice of
    // brush.
    for (int32_t index = INDEX_FIRST_CHIP; index <= INDEX_ERASE; ++index)
        if (CDlgItemBase* radio = GetDlgItem(kFirstId + index))
            radio->SetGroup(kPaletteGroup);
    // Everything starts disabled until the first Step sets the real states.
    for (int32_t index = 0; index < kPaletteItems; ++index)
        if (CDlgItemBase* item = GetDlgItem(kFirstId + index))
            item->EnableWindow(false);
    ResetBrushes();
    // No combination of states gives -1, so the first call of ApplyItemEnables cannot be skipped
    // as unchanged.
    m_applied = -1;
    m_pressed = -1;
    m_hovered = -1;
    return true;
}

void CDlgEditBattleFieldCommand::ResetBrushes() {
    for (int32_t index = INDEX_FIRST_CHIP; index <= INDEX_ERASE; ++index)
        if (CDlgItemBase* radio = GetDlgItem(kFirstId + index))
            radio->SetCheck(false);
}

// Returns the palette index of the checked radio, or -1 when no brush is chosen.
int32_t CDlgEditBattleFieldCommand::CheckedBrush() const {
    for (int32_t index = INDEX_FIRST_CHIP; index <= INDEX_ERASE; ++index)
        if (const CDlgItemBase* radio = GetDlgItem(kFirstId + index);
            radio != nullptr && radio->GetCheck())
            return index;
    return -1;
}

void CDlgEditBattleFieldCommand::SetNeighbourSlots(const NeighbourSlots& slots, int32_t country) {
    m_slots = slots;
    // The enabled marks depend on the slots, which the remembered state does not include. Without
    // this reset, ApplyItemEnables could return early and keep the marks of the previous country.
    m_applied = -1;
    for (int32_t position = 0; position < MARK_POSITIONS; ++position) {
        const int32_t slot = kSlotOfMarkRadio[position];
        // The centre stands for the map's own country and the other positions for the neighbour in
        // their slot; -1 hides the radio and its number.
        const int32_t who = slot < 0 ? country : (slots[static_cast<size_t>(slot)] == kNoNeighbour ? -1 : slots[static_cast<size_t>(slot)]);
        const bool shown = who >= 0;
        ShowPane(kPaletteIds[INDEX_FIRST_MARK + position].paneName, shown);
        ShowPane(kMarkNumberPanes[position], shown);
        if (shown) {
            char number[16];
            // Countries count from 0 but are shown from 1, so a slot holding country 4 displays 5.
            std::snprintf(number, sizeof(number), "%d", static_cast<int>(who + 1));
            SetPaneText(kMarkNumberPanes[position], number);
        }
        // A brush whose slot went empty cannot stay chosen.
        if (!shown)
            if (CDlgItemBase* radio = GetDlgItem(kFirstId + INDEX_FIRST_MARK + position); radio != nullptr && radio->GetCheck())
                radio->SetCheck(false);
    }
}

void CDlgEditBattleFieldCommand::ShowCountry(int32_t country, const std::string& name) {
    char number[16];
    std::snprintf(number, sizeof(number), "%d", static_cast<int>(country + 1));
    SetPaneText("TXT_MAP_KUNI_NO", number);
    SetPaneText("TXT_MAP_KUNINAME", name.c_str());
}

// The name is also kept in m_name, which is what the text entry starts from the next time.
void CDlgEditBattleFieldCommand::SetMapName(const std::string& name) {
    m_name = name;
    SetPaneText("ED_MAP_NAME_TXT", name.c_str());
}

// Enabling runs only when something changed. The two flags are packed into one number: undo alone
// is 1, decide alone 2, both 3. A change of neighbour slots is not part of it and has to reset
// m_applied instead.
void CDlgEditBattleFieldCommand::ApplyItemEnables(bool undoEnabled, bool decideEnabled) {
    const int32_t wanted = (undoEnabled ? 1 : 0) | (decideEnabled ? 2 : 0);
    if (wanted == m_applied)
        return;
    m_applied = wanted;
    for (int32_t index = 0; index < kPaletteItems; ++index) {
        bool enable = true;
        // The name field only displays the name; editing goes through the name button, so the
        // field stays disabled.
        if (index == INDEX_NAME_TEXT)
            enable = false;
        else if (index == INDEX_UNDO)
            enable = undoEnabled;
        else if (index == INDEX_DECIDE)
            enable = decideEnabled;
        else if (index >= INDEX_FIRST_MARK && index < INDEX_ERASE) {
            const int32_t slot = kSlotOfMarkRadio[index - INDEX_FIRST_MARK];
            // A mark without a neighbour behind it cannot be picked, while the centre is available
            // for every map.
            enable = slot < 0 || m_slots[static_cast<size_t>(slot)] != kNoNeighbour;
        }
        if (CDlgItemBase* item = GetDlgItem(kFirstId + index))
            item->EnableWindow(enable);
    }
}

// Button states are set before input is handled, so that a press is judged by the current state.
// The result is the palette index, or -1 for none, and it is cleared on reading so that one press
// is reported once. If several arrive in the same call, the last one counts.
int32_t CDlgEditBattleFieldCommand::Step(bool undoEnabled, bool decideEnabled) {
    ApplyItemEnables(undoEnabled, decideEnabled);
    PumpInput(true);
    const int32_t pressed = m_pressed;
    m_pressed = -1;
    return pressed;
}

void CDlgEditBattleFieldCommand::OnCommand(int32_t id) {
    const int32_t index = id - kFirstId;
    if (index < 0 || index >= kPaletteItems)
        return;
    if (index == INDEX_NAME) {
        // The entry works on a copy, so m_name and the shown name change only when it reports
        // success.
        std::string name = m_name;
        // The entry's title asks for a name (2212); its field is labelled as the palette's name button.
        if (RunTextEntry(CDlgEditAnyName::KIND_NAME, Host().GetMessageText(2212).c_str(), TEXT_FIELD_BATTLEFIELD_NAME,
                         name, m_screens, Host().GetMessageText(2178).c_str()))
            SetMapName(name);
        // Returns without setting m_pressed, so Step never reports the name button.
        return;
    }
    m_pressed = index;
}

void CDlgEditBattleFieldCommand::OnItemMouseOver(int32_t id) {
    // Tips: the country button, the name button, the seven chips, the six neighbour marks and the centre.
    const int32_t index = id - kFirstId;
    int32_t line = 0;
    if (index == INDEX_COUNTRY || index == INDEX_NAME || (index >= INDEX_FIRST_CHIP && index < INDEX_FIRST_MARK))
        line = 3020 + (index - INDEX_COUNTRY);
    else if (index >= INDEX_FIRST_MARK && index < INDEX_ERASE)
        line = kSlotOfMarkRadio[index - INDEX_FIRST_MARK] < 0 ? 3030 : 3029;
    m_tip.Over(*this, id, line);
}
