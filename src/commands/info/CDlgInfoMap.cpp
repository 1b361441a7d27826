/*
 * Fills the information map dialog for one country and borrows the battle map layout while it is
 * open. OnInitDialog writes the texts and the governor's face, then ShowBattleField copies the
 * terrain into m_cells, places the layout and draws it. The neighbours' hexes are marked after
 * that, because the marking reads m_field. That pointer stays null until a battlefield is shown,
 * and the alpha and the clean-up in OnDestroy depend on it too.
 */
#include "commands/info/CDlgInfoMap.h"

#include "app/battlemap/CBattleMapLayer.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/faces/CWndKao.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandText.h"
#include "commands/view/CommandIds.h"
#include "data/SBattleFieldData.h"
#include "game/CRunningGame.h"
#include "game/GeneralFace.h"

#include <cstdio>
#include <cstring>

namespace commands {

namespace {

constexpr int32_t kInfoMapCancelSound = 1;

// Shows the zero-based index as a number from 1, padded to two places: index 0 gives " 1" and
// index 11 gives "12". The largest index, 255, gives "256", which still fits the buffer.
std::string CountryNumberText(uint8_t number) {
    char text[8];
    std::snprintf(text, sizeof(text), "%2d", static_cast<int>(number) + 1);
    return text;
}

// The country must not be null, as its name is read unchecked; both callers test it first.
std::string CountryNameText(const SCountryData* country) {
    char text[32];
    CopyNameAsPlainText(text, sizeof(text), country->name, sizeof(country->name));
    return text;
}

}  // namespace

// Members are built in the order the header declares them, so m_cells and m_screenMap exist before
// m_miniMap takes them. Keep that order. The sound callback holds the game by reference, so the
// game must outlive the dialog.
CDlgInfoMap::CDlgInfoMap(CRunningGame& game, CScreenManager& screens, const SCountryData* country)
    : CDialog(kDialogKey, nullptr, 0),
      m_game(game),
      m_screens(screens),
      m_country(country),
      m_screenMap(screens, [&game](int32_t id) { game.Presenter().PlaySe(id); }),
      m_miniMap(m_screenMap, m_cells) {
    static const orvik_plume::SDlgItemId kIds[] = {{"BTN_BACK", kBackId}};
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

std::vector<std::pair<std::string, std::string>> CDlgInfoMap::NeighbourLines(CRunningGame& game,
                                                                            const SCountryData* country) {
    std::vector<std::pair<std::string, std::string>> lines;
    if (country == nullptr)
        return lines;
    // A slot whose number yields no country is skipped and the next line moves up, so a line's
    // position is not its slot number.
    for (uint8_t number : country->neighbours)
        if (const SCountryData* neighbour = game.Country(number))
            lines.emplace_back(CountryNumberText(number), CountryNameText(neighbour));
    return lines;
}

bool CDlgInfoMap::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("BTN_BACK_TXT", GetMessageText(1765));
    SetPaneText("CAPTION_TXT", GetMessageText(1920));
    SetPaneText("INFO_TITLE_TXT", GetMessageText(1921));
    // Without a country the dialog still opens, with its captions and no battlefield.
    if (m_country == nullptr)
        return true;
    SetPaneText("INFO_KUNI_NO", CountryNumberText(m_game.IndexOf(m_country)).c_str());
    SetPaneText("INFO_KUNI_TXT", CountryNameText(m_country).c_str());
    if (const SGeneralData* governor = m_country->governor) {
        char text[32];
        CopyNameAsPlainText(text, sizeof(text), governor->name, sizeof(governor->name));
        SetPaneText("INFO_NAME_TXT", text);
        CopyNameAsPlainText(text, sizeof(text), governor->reading, sizeof(governor->reading));
        SetPaneText("INFO_RUBI_TXT", text);
        const uint16_t number = m_game.IndexOf(governor);
        const int32_t face = GeneralFaceId(m_game, number);
        // The negative "no face" result has to be caught before the cast, which would turn -1 into
        // 65535.
        ShowPanelFace(m_screens, kSlot, "FACE_STILL", number, face < 0 ? CWndKao::kNoFace : static_cast<uint16_t>(face));
    } else {
        ShowPanelFace(m_screens, kSlot, "FACE_STILL", CWndKao::kNoGeneral, CWndKao::kNoFace);
    }
    ShowBattleField();
    const auto lines = NeighbourLines(m_game, m_country);
    for (size_t i = 0; i < 6; ++i) {
        char number[24];
        char name[24];
        std::snprintf(number, sizeof(number), "INFO_KUNI_NO_00%d", static_cast<int>(i));
        std::snprintf(name, sizeof(name), "INFO_KUNI_TXT_00%d", static_cast<int>(i));
        SetPaneText(number, i < lines.size() ? lines[i].first.c_str() : "");
        SetPaneText(name, i < lines.size() ? lines[i].second.c_str() : "");
    }
    // Uses the same existence test as NeighbourLines, so a number on the map belongs to a country
    // that can also be found in the lines.
    if (m_field != nullptr)
        for (uint8_t neighbour : m_country->neighbours)
            if (m_game.Country(neighbour) != nullptr)
                MarkStateHexes(neighbour);
    return true;
}

void CDlgInfoMap::ShowBattleField() {
    const uint8_t index = m_game.IndexOf(m_country);
    const SBattleFieldData* field = index < COUNTRY_COUNT ? m_game.BattleField(index) : nullptr;
    // A record that names no country is an empty slot: there is no battlefield to show.
    if (field == nullptr || field->country == NO_COUNTRY)
        return;
    // Set only once a real battlefield is found, because a non-null m_field later tells OnDestroy
    // that there is a map to take down.
    m_field = field;
    // The element count of m_cells serves as the byte count, so this relies on one-byte cells and
    // on a terrain array at least as long.
    std::memcpy(m_cells.data(), field->terrain, m_cells.size());
    m_screens.ShowCover(kSlot);
    m_screens.RefreshBattleMapLayer();
    SPaneRect rect;
    // If the layout has no IMG_MAP pane, the map goes to position 0, 0.
    if (!m_screens.GetPaneRect(kSlot, "IMG_MAP", &rect))
        rect = SPaneRect{};
    m_screens.BeginUpdate();
    // The battle background slot stays hidden: it draws above the battle map, which has its own ground.
    m_screens.MoveLayout(LAYOUT_BTLMAP, rect.left, rect.top);
    m_screens.ShowLayout(LAYOUT_BTLMAP, true, false);
    m_screens.EndUpdate();
    m_miniMap.DrawMiniMap();
    MarkStateHexes(index);
}

void CDlgInfoMap::MarkStateHexes(uint8_t country) {
    CBattleMapLayer& map = m_screens.GetBattleMap();
    // The placement table stores the country index plus one: hexes for country 4 hold 5, and 5 is
    // also the number drawn. Cells run row by row, so the remainder by kColumns is the column and
    // the quotient is the row. m_field must be set before the call.
    const uint8_t mark = static_cast<uint8_t>(country + 1);
    for (int32_t cell = 0; cell < BATTLE_MAP_CELLS; ++cell)
        if (m_field->placement[cell] == mark)
            map.AddHexNumberMarker(cell % CWndMiniMap::kColumns, cell / CWndMiniMap::kColumns, mark);
}

// The battle map is a layout of its own and has to be faded along with the dialog. The value is
// clamped before the cast, since 300 would otherwise wrap to 44 instead of staying at 255.
void CDlgInfoMap::SetAlpha(int alpha) {
    CDialog::SetAlpha(alpha);
    if (m_field != nullptr)
        m_screens.SetLayoutAlpha(LAYOUT_BTLMAP, static_cast<uint8_t>(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha)));
}

void CDlgInfoMap::OnDestroy() {
    // Undoes what ShowBattleField set up: markers, layout position and cover. Skipped when no
    // battlefield was shown, so a map this dialog never touched is left alone.
    if (m_field != nullptr) {
        m_miniMap.HideBattleMapMarker();
        m_screens.GetBattleMap().ClearHexNumberMarkers();
        m_screens.BeginUpdate();
        m_screens.ShowLayout(LAYOUT_BTLBG, false, false);
        m_screens.ShowLayout(LAYOUT_BTLMAP, false, false);
        m_screens.MoveLayout(LAYOUT_BTLMAP, 0, 0);
        m_screens.EndUpdate();
        m_screens.ClearBattleMapState();
        m_screens.HideCover();
    }
    CDialog::OnDestroy();
}

void CDlgInfoMap::OnCommand(int32_t id) {
    if (id == kBackId)
        EndDialog(kWizardBack);
}

void CDlgInfoMap::OnCancel() {
    // The sound belongs to this path; the back button ends the dialog with the same result but
    // plays nothing here.
    Host().PlaySe(kInfoMapCancelSound);
    EndDialog(kWizardBack);
}

}  // namespace commands
