/*
 * Lets the user change the scenario's music through two lists, one row per country or scene. The
 * first two tabs share the country list, and m_mode decides which of a country's two values its
 * title column shows. Step runs one frame: PumpInput calls the handlers, which write straight into
 * the scenario copy, and m_ended carries the result out. Since edits take effect at once,
 * OnInitDialog must read m_saved before the first of them, or cancel would have nothing true to
 * put back.
 */
#include "editor/music/CDlgEditBGMScene.h"

#include "app/screen/LayoutSlots.h"
#include "data/CBgmTitleTable.h"
#include "data/ScenarioCopy.h"
#include "editor/music/CDlgEditBGM.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/TabButtons.h"
#include "sound/IGameSoundService.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kSceneDialogItems[] = {
    {"NLIST_EDIT_BGM_COUNTRY", CDlgEditBGMScene::kCountryListId},
    {"NLIST_EDIT_BGM_SCENE", CDlgEditBGMScene::kSceneListId},
    {"TAB_00", CDlgEditBGMScene::kTabFirstId},
    {"TAB_01", CDlgEditBGMScene::kTabFirstId + 1},
    {"TAB_02", CDlgEditBGMScene::kTabFirstId + 2},
    {"BTN_OK", CDlgEditBGMScene::kOkId},
    {"BTN_CANCEL", CDlgEditBGMScene::kCancelId},
    {"BTN_INIT", CDlgEditBGMScene::kInitId},
};

// Turns a missing title into an empty text, because the callers build a std::string from the
// result and a null pointer must not reach it.
const char* MusicTitle(uint32_t music) {
    const char* title = GetBgmTitleTable().GetTitle(music);
    return title != nullptr ? title : "";
}

}  // namespace

void CDlgEditBGMScene::SetItems() {
    SetDlgItemIdList(kSceneDialogItems, static_cast<int32_t>(std::size(kSceneDialogItems)));
}

void CDlgEditBGMScene::DoDataExchange(CDataExchange* pDX) {
    DDX_NListCtrl(pDX, kCountryListId, &m_countries, static_cast<int32_t>(BGM_COUNTRY_COUNT));
    DDX_NListCtrl(pDX, kSceneListId, &m_scenes, static_cast<int32_t>(BGM_SCENE_COUNT));
}

bool CDlgEditBGMScene::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("CAPTION_TXT", Message(2119).c_str());
    SetPaneText("BTN_OK_TXT", Message(1771).c_str());
    SetPaneText("BTN_CANCEL_TXT", Message(1772).c_str());
    SetPaneText("BTN_INIT_TXT", Message(1924).c_str());
    m_countries.SetSelectionMode(false, 1, false);
    m_scenes.SetSelectionMode(false, 1, false);
    FillCountries();
    FillScenes();
    // Every visit starts on the first tab.
    m_mode = BGM_MODE_FIRST;
    // FillCountries ran with the mode left from the last visit, so ApplyMode has to rewrite the
    // title column for the first tab.
    ApplyMode();
    m_saved = ReadScenarioBgm();
    // Drops a result left from an earlier visit, which would otherwise end this one in its first
    // Step.
    m_ended = -1;
    return true;
}

void CDlgEditBGMScene::FillCountries() {
    m_countries.DeleteAllItems();
    for (uint32_t c = 0; c < BGM_COUNTRY_COUNT; ++c) {
        SListItem entry;
        entry.mask = SListItem::kText | SListItem::kData;
        entry.row = m_countries.GetItemCount();
        entry.text = "";
        // The row carries its country index as data. The handlers read that instead of the row
        // number, so they don't depend on the order of the rows.
        entry.data = c;
        const int32_t row = m_countries.InsertItem(entry, false, true, false);
        if (row >= 0)
            WriteCountryRow(row);
    }
    m_countries.Refresh();
}

void CDlgEditBGMScene::FillScenes() {
    m_scenes.DeleteAllItems();
    for (uint32_t s = 0; s < BGM_SCENE_COUNT; ++s) {
        SListItem entry;
        entry.mask = SListItem::kText | SListItem::kData;
        entry.row = m_scenes.GetItemCount();
        entry.text = "";
        entry.data = s;
        const int32_t row = m_scenes.InsertItem(entry, false, true, false);
        if (row >= 0)
            WriteSceneRow(row);
    }
    m_scenes.Refresh();
}

// Builds one cell's text, for display and for sorting alike. Column 0 counts from one, so index 0
// shows "1"; an index or column out of range gives an empty text.
std::string CDlgEditBGMScene::CountryCell(uint32_t c, int32_t column) const {
    if (c >= BGM_COUNTRY_COUNT)
        return {};
    const SCountryData& country = GetScenarioTables().countries[c];
    switch (column) {
    case 0: return std::to_string(c + 1);
    // The length is bounded by the array, as a name that fills it completely has no terminating
    // zero.
    case 1: return std::string(country.name, strnlen(country.name, sizeof country.name));
    // The init button rewrites these rows on the scenes tab too. There the mode falls back to the
    // first music, so that a country index is not used to look up a scene.
    case 2: return MusicTitle(GetSlotBgm(m_mode == BGM_MODE_SECOND ? BGM_MODE_SECOND : BGM_MODE_FIRST, c));
    default: return {};
    }
}

std::string CDlgEditBGMScene::SceneCell(uint32_t s, int32_t column) {
    if (column == 1)
        return MusicTitle(GetSlotBgm(BGM_MODE_SCENES, s));
    // Message number 0 stands for a scene without a name, which shows as dashes.
    const uint32_t name = BgmSceneNameMessage(s);
    return name != 0 ? Message(static_cast<int32_t>(name)) : std::string("---");
}

void CDlgEditBGMScene::WriteCountryRow(int32_t row) {
    const uint32_t c = m_countries.GetItemData(row);
    if (c >= BGM_COUNTRY_COUNT)
        return;
    for (int32_t column = 0; column < 3; ++column)
        m_countries.SetItemText(row, column, CountryCell(c, column).c_str());
}

void CDlgEditBGMScene::WriteSceneRow(int32_t row) {
    const uint32_t s = m_scenes.GetItemData(row);
    for (int32_t column = 0; column < 2; ++column)
        m_scenes.SetItemText(row, column, SceneCell(s, column).c_str());
}

// The sort gets the same cell functions that fill the rows, so sorting countries by title follows
// the music of the current tab.
void CDlgEditBGMScene::OnHeaderClick(int32_t id, int32_t column) {
    if (id == kCountryListId)
        m_countrySort.Click(m_countries, column, 3, [this](uint32_t c, int32_t col) { return CountryCell(c, col); }, 0);
    else if (id == kSceneListId)
        m_sceneSort.Click(m_scenes, column, 2, [this](uint32_t s, int32_t col) { return SceneCell(s, col); });
}

void CDlgEditBGMScene::OnListItemHover(int32_t id, int32_t position) {
    // The position counts from the first visible row: position 2 with row 10 on top is row 12.
    if (id == kCountryListId)
        m_hoveredRow = m_countries.GetTopIndex() + position;
}

// The country under the pointer shows on the main map; the old highlight goes first.
void CDlgEditBGMScene::HighlightCountry(uint8_t country) {
    // The hook runs only on a change, although Step calls this every frame.
    if (country == m_highlighted)
        return;
    m_highlighted = country;
    if (m_highlight)
        m_highlight(country);
}

// Brings the screen in line with m_mode. The list not in use is both disabled and hidden. Country
// rows are written again because their title depends on the tab; scene rows don't, so they stay as
// they are.
void CDlgEditBGMScene::ApplyMode() {
    // The layout draws the tabs in slate (0xFF34404C); the shown one stands out.
    ShowCurrentTab(*this, {kTabFirstId, kTabFirstId + 1, kTabFirstId + 2}, kTabFirstId + m_mode, 0xFF34404Cu);
    const bool scenes = m_mode == BGM_MODE_SCENES;
    if (CDlgItemBase* list = GetDlgItem(kCountryListId)) {
        list->EnableWindow(!scenes);
        list->ShowWindow(!scenes, false);
    }
    if (CDlgItemBase* list = GetDlgItem(kSceneListId)) {
        list->EnableWindow(scenes);
        list->ShowWindow(scenes, false);
    }
    ShowPane("NLIST_EDIT_BGM_COUNTRY", !scenes);
    ShowPane("NLIST_EDIT_BGM_SCENE", scenes);
    SetPaneText("MSG_BOX_TXT", Message(m_mode == BGM_MODE_FIRST ? 2123 : m_mode == BGM_MODE_SECOND ? 2124 : 2122).c_str());
    if (!scenes)
        for (int32_t row = 0; row < m_countries.GetItemCount(); ++row)
            WriteCountryRow(row);
    m_countries.Refresh();
}

void CDlgEditBGMScene::OnCancel() {
    Host().PlaySe(1);
    WriteScenarioBgm(m_saved);
    m_ended = kCancel;
}

// Runs one frame. The hovered row is cleared first and set again by OnListItemHover during
// PumpInput, so a pointer that has left the list ends the highlight in the same step.
int32_t CDlgEditBGMScene::Step() {
    m_hoveredRow = -1;
    const int32_t id = PumpInput(true);
    // The upper bound keeps a position below the last row from being looked up; 255 then stands
    // for no country.
    const bool countries = m_mode != BGM_MODE_SCENES && m_hoveredRow >= 0 && m_hoveredRow < m_countries.GetItemCount();
    HighlightCountry(countries ? static_cast<uint8_t>(m_countries.GetItemData(m_hoveredRow)) : 255);
    // The tab ids 1634 to 1636 become modes 0 to 2. A click on the tab already shown changes
    // nothing.
    if (id >= kTabFirstId && id < kTabFirstId + 3 && id - kTabFirstId != m_mode) {
        m_mode = static_cast<EBgmMode>(id - kTabFirstId);
        ApplyMode();
    } else if (id == kOkId) {
        m_ended = kOk;
    } else if (id == kCancelId) {
        WriteScenarioBgm(m_saved);
        m_ended = kCancel;
    } else if (id == kInitId) {
        // Init leaves the screen open and m_saved untouched, so a cancel afterwards still returns
        // to the values found on opening.
        RestoreLoadedBgm(m_loaded);
        for (int32_t row = 0; row < m_countries.GetItemCount(); ++row)
            WriteCountryRow(row);
        for (int32_t row = 0; row < m_scenes.GetItemCount(); ++row)
            WriteSceneRow(row);
        m_countries.Refresh();
        m_scenes.Refresh();
    }
    // The result is handed out once: the member goes back to -1, so the next Step doesn't report
    // the same ending again.
    const int32_t ended = m_ended;
    m_ended = -1;
    return ended;
}

void CDlgEditBGMScene::OnSelChange(int32_t id) {
    CNListCtrl& list = id == kCountryListId ? m_countries : m_scenes;
    // The line above picks the scene list for any id but the country list's, so other ids have to
    // leave before the list is used.
    if (id != kCountryListId && id != kSceneListId)
        return;
    const int32_t row = list.GetNextItem(-1, kListStateSelected);
    if (row < 0)
        return;
    const uint32_t index = list.GetItemData(row);
    // The selection only serves as a click. It is cleared before the chooser opens, so that the
    // same row can be picked again later.
    list.SetItemState(row, 0, kListStateSelected);
    Choose(id == kCountryListId ? m_mode : BGM_MODE_SCENES, index);
    if (id == kCountryListId)
        WriteCountryRow(row);
    else
        WriteSceneRow(row);
    list.Refresh();
}

// The chooser for one country's music or one scene; the screen is hidden while it runs.
void CDlgEditBGMScene::Choose(EBgmMode mode, uint32_t index) {
    Host().ShowLayout(kSlot, false, false);
    // Country 5 on the second tab gives (5, true, 0xFFFF), scene 5 gives (-1, false, 5): the side
    // not in use gets its "none" value. DoModal returns only when the chooser has ended, and on
    // cancel neither branch below changes the value.
    CDlgEditBGM chooser(mode == BGM_MODE_SCENES ? -1 : static_cast<int32_t>(index), mode == BGM_MODE_SECOND,
                        mode == BGM_MODE_SCENES ? index : 0xFFFF, GetSlotBgm(mode, index), m_sound);
    chooser.SetBeforePlay(m_beforePreview);
    const int32_t result = chooser.DoModal();
    if (result == CDlgEditBGM::kInit)
        RestoreLoadedBgmSlot(m_loaded, mode, index);
    else if (result == CDlgEditBGM::kChosen)
        StoreSlotBgm(mode, index, chooser.Current());
    // Music started or stopped in the chooser replaces a row's preview, so m_preview must not go
    // on counting that row as playing.
    if (chooser.Played())
        m_preview.Stop();
    Host().ShowLayout(kSlot, true, false);
    ForgetEnables();
    // The layout has just been shown again as a whole, so the choice of the visible list is
    // applied anew.
    ApplyMode();
}

void CDlgEditBGMScene::OnListMarkClick(int32_t id) {
    if (id != kCountryListId && id != kSceneListId)
        return;
    CNListCtrl& list = id == kCountryListId ? m_countries : m_scenes;
    const int32_t row = list.GetMarkedRow() >= 0 ? list.GetMarkedRow() : list.GetCurSel();
    if (row < 0)
        return;
    const uint32_t index = list.GetItemData(row);
    const EBgmMode slot = id == kCountryListId ? m_mode : BGM_MODE_SCENES;
    // Click records the new preview state and returns the music to start, or a negative number
    // when there is none to start. In that case the code below only stops the music and leaves the
    // sound options alone.
    const int32_t music = m_preview.Click(slot, static_cast<int32_t>(index), GetSlotBgm(slot, index));
    if (music >= 0 && m_beforePreview)
        m_beforePreview();
    if (m_sound == nullptr)
        return;
    m_sound->StopBgm(1000);
    if (music >= 0)
        m_sound->PlayBgm(music, true, true);
}
