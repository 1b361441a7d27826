/*
 * Lets the user pick a music number for one country or one scene, and listen to it first.
 * OnInitDialog lists the selectable titles and keeps each music number as its row's item data,
 * which the handlers read back. Selecting a row ends the dialog with that number in m_current;
 * initialise and cancel end it with their own codes. The play button and the list's play marks
 * share one player, so starting either clears the other's state.
 */
#include "editor/music/CDlgEditBGM.h"

#include "editor/kit/EditorStrings.h"

#include "data/CBgmTitleTable.h"
#include "data/CContentRegistry.h"
#include "data/ScenarioCopy.h"
#include "editor/kit/EditorStrings.h"
#include "editor/music/BgmEditing.h"
#include "orvik_plume/CDlgItemBase.h"
#include "sound/IGameSoundService.h"

#include <cstdio>
#include <iterator>
#include <string>

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kChooserItems[] = {
    {"NLIST_EDIT_BGM_PLAY", CDlgEditBGM::kListId},
    {"BTN_PLAY", CDlgEditBGM::kPlayId},
    {"BTN_CANCEL", CDlgEditBGM::kCancelId},
    {"BTN_INIT", CDlgEditBGM::kInitId},
};
constexpr int32_t kChooserRows = 1100;
constexpr uint32_t kPlayTexture = 597;
constexpr uint32_t kStoppedTexture = 596;
// The mark-up colour of the current music's row.
constexpr int32_t kCurrentColour = 14;

// The content of music numbers 66 on (content ids 20,201 on).
bool MusicContentPresent(uint32_t music) { return GetContentRegistry().IsPresent(music + 20135); }

}  // namespace

// A country below 0 means the music is for a scene; only then is the scene number used. The second
// flag matters only for a country, where it picks the prompt.
CDlgEditBGM::CDlgEditBGM(int32_t country, bool second, uint32_t scene, uint32_t current,
                         sonel::IGameSoundService* sound)
    : CDialog(kSlot, 0), m_sound(sound), m_country(country), m_second(second), m_scene(scene), m_current(current) {
    SetDlgItemIdList(kChooserItems, static_cast<int32_t>(std::size(kChooserItems)));
}

void CDlgEditBGM::DoDataExchange(CDataExchange* pDX) { DDX_NListCtrl(pDX, kListId, &m_list, kChooserRows); }

bool CDlgEditBGM::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    const CBgmTitleTable& titles = GetBgmTitleTable();
    m_list.DeleteAllItems();
    m_list.SetSelectionMode(false, 1, false);
    // For a scene the list stops at 255, the highest number its byte can keep.
    m_keys = ListBgmTitles(titles, MusicContentPresent, m_country < 0);
    for (uint32_t key : m_keys) {
        SListItem entry;
        entry.mask = SListItem::kText | SListItem::kData;
        entry.row = m_list.GetItemCount();
        entry.text = "";
        // Sorting moves the rows, so the handlers find the music by this key and not by the row
        // number.
        entry.data = key;
        // The texts go to the row the list returns; a title it does not take is left out.
        const int32_t row = m_list.InsertItem(entry, false, true, false);
        if (row < 0)
            continue;
        const char* sub = titles.GetSubTitle(key);
        const char* title = titles.GetTitle(key);
        char cell[160];
        // The current music's cells begin with an escape, C and 14, straight before the title. The
        // other rows get two empty strings here.
        const char* colour = key == m_current ? "\033C" : "";
        std::snprintf(cell, sizeof cell, "%s%s%s", colour, key == m_current ? std::to_string(kCurrentColour).c_str() : "",
                      sub != nullptr ? sub : "");
        m_list.SetItemText(row, 0, cell);
        std::snprintf(cell, sizeof cell, "%s%s%s", colour, key == m_current ? std::to_string(kCurrentColour).c_str() : "",
                      title != nullptr ? title : "");
        m_list.SetItemText(row, 1, cell);
    }
    m_list.Refresh();
    std::string use;
    if (m_country >= 0) {
        const SCountryData& country = GetScenarioTables().countries[m_country];
        // The length is bounded by the field, so a name that fills it without a closing zero is
        // still read correctly.
        use.assign(country.name, strnlen(country.name, sizeof country.name));
    } else {
        use = Host().GetMessageText(static_cast<int32_t>(BgmSceneNameMessage(m_scene)));
    }
    SetPaneText("USE_INFO_TXT_01", use.c_str());
    const char* now = titles.GetTitle(m_current);
    SetPaneText("USE_INFO_TXT_00", now != nullptr ? now : "");
    SetPaneText("BTN_CANCEL_TXT", Host().GetMessageText(1772).c_str());
    SetPaneText("BTN_INIT_TXT", Host().GetMessageText(1924).c_str());
    Host().SetPaneTextureById(kSlot, "PLAY_MRK", kStoppedTexture, false);
    // The message lines of a country's music ask for a country (the country list's prompt); here a track
    // is chosen, so the chooser says so in its own words.
    if (m_country >= 0)
        SetPaneText("MSG_BOX_TXT",
                    GetEditorString(m_second ? EDITOR_STRING_PICK_BATTLE_MUSIC : EDITOR_STRING_PICK_COUNTRY_MUSIC).c_str());
    else
        SetPaneText("MSG_BOX_TXT", Host().GetMessageText(static_cast<int32_t>(BgmChooserHelpMessage(m_scene))).c_str());
    return true;
}

// The callback runs before the sound service is checked, so it is called even when there is no
// service and nothing plays.
void CDlgEditBGM::Play(uint32_t music) {
    if (m_beforePlay)
        m_beforePlay();
    if (m_sound == nullptr)
        return;
    m_sound->StopBgm(1000);
    m_sound->PlayBgm(static_cast<int>(music), true, true);
}

void CDlgEditBGM::StopAll() {
    if (m_sound != nullptr)
        m_sound->StopBgm(1000);
}

void CDlgEditBGM::OnCommand(int32_t id) {
    if (id == kPlayId) {
        // The button toggles the music held in m_current, which stays the one passed in until a
        // row is selected.
        if (m_currentPlaying) {
            Host().SetPaneTextureById(kSlot, "PLAY_MRK", kStoppedTexture, false);
            StopAll();
            m_currentPlaying = false;
        } else {
            Host().SetPaneTextureById(kSlot, "PLAY_MRK", kPlayTexture, false);
            // Clearing the list's preview makes the next click on that row's mark start its music
            // again instead of stopping it.
            m_preview = 0xFFFF;
            Play(m_current);
            m_currentPlaying = true;
        }
        m_played = true;
    } else if (id == kInitId) {
        // No value is changed here; the end code tells the caller which button was used.
        EndDialog(kInit);
    } else if (id == kCancelId) {
        OnCancel();
    }
}

void CDlgEditBGM::OnCancel() {
    Host().PlaySe(1);
    EndDialog(kCancel);
}

void CDlgEditBGM::OnListMarkClick(int32_t id) {
    if (id != kListId)
        return;
    // The row whose mark was clicked comes first, and the selected row is used only when there is
    // none.
    const int32_t row = m_list.GetMarkedRow() >= 0 ? m_list.GetMarkedRow() : m_list.GetCurSel();
    if (row < 0)
        return;
    const uint32_t music = m_list.GetItemData(row);
    m_played = true;
    // The comparison is by music number, so a second click stops the preview even after the list
    // was sorted anew. 0xFFFF stands for no preview.
    if (music == m_preview) {
        StopAll();
        m_preview = 0xFFFF;
        return;
    }
    // The play button's mark goes back to stopped before the row's music replaces the current one.
    if (m_currentPlaying) {
        Host().SetPaneTextureById(kSlot, "PLAY_MRK", kStoppedTexture, false);
        m_currentPlaying = false;
    }
    m_preview = music;
    Play(music);
}

void CDlgEditBGM::OnSelChange(int32_t id) {
    if (id != kListId)
        return;
    // A change that leaves no row selected is ignored, so clearing the selection does not close
    // the dialog.
    const int32_t row = m_list.GetNextItem(-1, kListStateSelected);
    if (row < 0)
        return;
    // The number is stored before the dialog ends, so it is ready together with kChosen.
    m_current = m_list.GetItemData(row);
    EndDialog(kChosen);
}

// The titles sort by their sub-titles (first column) or titles (second), as the cells read.
void CDlgEditBGM::OnHeaderClick(int32_t id, int32_t column) {
    if (id != kListId)
        return;
    // The texts come from the title table and not from the cells, whose colour mark-up would move
    // the current row out of its place. A missing title sorts as empty text, and both columns
    // compare as text since no numbers column is given.
    m_sort.Click(m_list, column, 2, [](uint32_t key, int32_t col) {
        const CBgmTitleTable& titles = GetBgmTitleTable();
        const char* text = col == 0 ? titles.GetSubTitle(key) : titles.GetTitle(key);
        return std::string(text != nullptr ? text : "");
    });
}
