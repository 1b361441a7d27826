/*
 * Lets the player place a fort on a country's battlefield, working on a private copy of the
 * terrain. Opening the dialog swaps the main map for the battle map, marks the neighbours' entry
 * hexes and starts picking. A click asks for confirmation and goes through PickHex to OnOK, which
 * either writes the fort into the copy and closes with IDOK, or refuses the hex and starts picking
 * again. StoreFortressMap is the separate step that puts the finished copy into the field, so a
 * cancelled dialog changes no terrain. OnDestroy puts the screen layouts back.
 */
#include "commands/military/CDlgBuildFortress.h"

#include "app/battlemap/CBattleMapLayer.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandText.h"
#include "data/SBattleFieldData.h"
#include "game/CRunningGame.h"
#include "orvik_plume/CDlgItemBase.h"
#include "platform/base/Clock.h"

#include <cstdio>
#include <cstring>

namespace commands {

namespace {

constexpr uint32_t kPickLine = 1933;
constexpr uint32_t kConfirmLine = 1934;
constexpr int32_t kConfirmPlacement = 37;
constexpr uint32_t kBuiltLine = 632;
constexpr uint32_t kRefusedSiteLine = 1495;
constexpr int32_t kRefusedSiteSe = 6;
constexpr int32_t kFortressCancelId = 2;
constexpr int32_t kMiniMapCell = 48;

}  // namespace

void StoreFortressMap(SBattleFieldData& field, const CWndMiniMap::Cells& cells) {
    // The length is that of the destination, so the cells must hold at least as many bytes as the
    // terrain.
    std::memcpy(field.terrain, cells.data(), sizeof(field.terrain));
}

CDlgBuildFortress::CDlgBuildFortress(CRunningGame& game, CScreenManager& screens, const SCountryData& country,
                                     const SBattleFieldData& field)
    : CDialog(kDialogKey, nullptr, 0),
      m_game(game),
      m_screens(screens),
      m_country(country),
      m_field(field),
      m_screenMap(screens, [&game](int32_t id) { game.Presenter().PlaySe(id); }),
      m_miniMap(m_screenMap, m_working) {
    static const orvik_plume::SDlgItemId kIds[] = {{"BTN_CANCEL", kFortressCancelId}};
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
    // The mini-map is constructed on m_working while it is still zeroed; the terrain must be in
    // place before OnInitDialog draws it.
    std::memcpy(m_working.data(), field.terrain, m_working.size());
}

bool CDlgBuildFortress::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    m_screens.ShowCover(kSlot);
    m_screens.RefreshBattleMapLayer();
    SPaneRect rect;
    // If the pane is not found, the map is placed by a default rectangle instead of one left over
    // from the failed call.
    if (!m_screens.GetPaneRect(kSlot, "IMG_MAP", &rect))
        rect = SPaneRect{};
    m_screens.BeginUpdate();
    m_screens.ShowLayout(LAYOUT_MAINMAP, false, false);
    // The battle background slot is not shown: it draws above the map's slot, which has its own ground.
    m_screens.MoveLayout(LAYOUT_BTLMAP, rect.left, rect.top);
    m_screens.ShowLayout(LAYOUT_BTLMAP, true, false);
    m_screens.EndUpdate();
    char number[8];
    std::snprintf(number, sizeof(number), "%d", static_cast<int>(m_game.IndexOf(&m_country)) + 1);
    SetPaneText("INFO_KUNI_NO", number);
    char name[32];
    CopyNameAsPlainText(name, sizeof(name), m_country.name, sizeof(m_country.name));
    SetPaneText("INFO_KUNI_TXT", name);
    SetPaneText("BTN_CANCEL_TXT", GetMessageText(1764));
    ShowPrompt(kPickLine);
    m_screens.ShowMaskLayout(kSlot, true);
    m_miniMap.DrawMiniMap();
    MarkNeighbourEntries();
    m_miniMap.StartPicking();
    int64_t now = 0;
    platform::QueryPerformanceCounter(&now);
    m_openedAt = static_cast<uint64_t>(now);
    return true;
}

void CDlgBuildFortress::MarkNeighbourEntries() {
    CBattleMapLayer& map = m_screens.GetBattleMap();
    for (uint8_t neighbour : m_country.neighbours) {
        if (m_game.Country(neighbour) == nullptr)
            continue;
        // Placement marks are the country index plus one: neighbour index 4 matches the cells
        // holding 5, and 5 is also the number shown.
        const uint8_t mark = static_cast<uint8_t>(neighbour + 1);
        for (int32_t cell = 0; cell < BATTLE_MAP_CELLS; ++cell)
            if (m_field.placement[cell] == mark)
                map.AddHexNumberMarker(cell % CWndMiniMap::kColumns, cell / CWndMiniMap::kColumns, mark);
    }
}

void CDlgBuildFortress::ShowPrompt(uint32_t line) {
    SetPaneText("MSG_BOX_TXT", GetMessageText(line));
    ShowPane("MSG_BOX_BASE", true);
    ShowPane("BTN_CANCEL", true);
    if (orvik_plume::CDlgItemBase* cancel = GetDlgItem(kFortressCancelId))
        cancel->EnableWindow(true);
}

void CDlgBuildFortress::OnFrame(SMouseSnapshot*) { m_miniMap.OnFrame(); }

void CDlgBuildFortress::OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) {
    CDialog::OnLButtonDown(flags, point);
    int32_t column = 0;
    int32_t row = 0;
    if (!m_miniMap.IsPicking() || !m_screens.HexFromScreenPoint(point.x, point.y, &column, &row))
        return;
    // The prompt and Cancel make way for the question; each way out of PickHex that leaves the
    // dialog open must call ShowPrompt to bring them back.
    ShowPane("MSG_BOX_BASE", false);
    ShowPane("BTN_CANCEL", false);
    if (orvik_plume::CDlgItemBase* cancel = GetDlgItem(kFortressCancelId))
        cancel->EnableWindow(false);
    // The question comes before the terrain check, so an unsuitable hex is refused only after a
    // Yes.
    PickHex(column, row, AskYesNo(GetMessageText(kConfirmLine), kConfirmPlacement));
}

void CDlgBuildFortress::PickHex(int32_t column, int32_t row, bool confirm) {
    if (!m_miniMap.IsPicking() || column < 0 || row < 0 || column >= CWndMiniMap::kColumns ||
        row >= CWndMiniMap::kRows)
        return;
    // The mini-map takes the point of the hex relative to the map.
    const int32_t top = (column & 1) != 0 ? 46 : 22;
    m_miniMap.OnClick(22 + column * kMiniMapCell + 1, top + row * kMiniMapCell + 1);
    if (confirm) {
        OnOK();
        return;
    }
    m_miniMap.StartPicking();
    m_miniMap.RestorePickedHex();
    ShowPrompt(kPickLine);
}

void CDlgBuildFortress::OnOK() {
    // A negative column means no hex is picked, and OK then does nothing.
    if (m_miniMap.PickedColumn() < 0)
        return;
    if (m_miniMap.PickedHexAllowed()) {
        m_working[static_cast<size_t>(m_miniMap.PickedRow() * CWndMiniMap::kColumns + m_miniMap.PickedColumn())] =
            kFortTerrain;
        char text[256];
        FormatLine(text, sizeof(text), kBuiltLine, static_cast<int32_t>(m_country.countryByte36));
        // ShowPrompt is called to bring the message box back; its pick text is replaced at once by
        // the built line.
        ShowPrompt(kPickLine);
        SetPaneText("MSG_BOX_TXT", text);
        EndDialog(orvik_plume::IDOK);
        return;
    }
    m_game.Presenter().StopSe(-1, 100);
    m_game.Presenter().PlaySe(kRefusedSiteSe);
    SetSilent(true);
    // The dialog is not ended here, so the player can pick another hex or cancel.
    ShowPrompt(kRefusedSiteLine);
    m_miniMap.StartPicking();
    m_miniMap.RestorePickedHex();
}

void CDlgBuildFortress::OnCommand(int32_t id) {
    if (id == kFortressCancelId)
        EndDialog(orvik_plume::IDCANCEL);
}

void CDlgBuildFortress::SetAlpha(int alpha) {
    CDialog::SetAlpha(alpha);
    // The battle map is a layout of its own and has to fade along with the dialog. Clamping before
    // the cast keeps 300 at 255 instead of wrapping to 44.
    m_screens.SetLayoutAlpha(LAYOUT_BTLMAP, static_cast<uint8_t>(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha)));
}

void CDlgBuildFortress::OnDestroy() {
    m_miniMap.HideBattleMapMarker();
    m_screens.GetBattleMap().ClearHexNumberMarkers();
    // Reverses the layout changes of OnInitDialog, including the map's offset, so that the next
    // user of the battle map finds it at 0, 0.
    m_screens.BeginUpdate();
    m_screens.ShowLayout(LAYOUT_BTLBG, false, false);
    m_screens.ShowLayout(LAYOUT_BTLMAP, false, false);
    m_screens.MoveLayout(LAYOUT_BTLMAP, 0, 0);
    m_screens.ShowLayout(LAYOUT_MAINMAP, true, false);
    m_screens.EndUpdate();
    m_screens.ClearBattleMapState();
    m_screens.HideCover();
    CDialog::OnDestroy();
}

}  // namespace commands
