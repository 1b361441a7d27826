/*
 * Offers the item pictures as pages of twelve tiles and reports the one clicked. The full table is
 * loaded once. Fill derives the filtered list from it and goes back to the first page, and
 * ShowPage draws the twelve entries that start at m_top. The owner calls Step repeatedly. Filter
 * and page changes are handled inside it and give -1, while a picked picture or a cancel is
 * returned to the owner.
 */
#include "editor/items/CDlgItemPicturePage.h"

#include "app/screen/CScreenManager.h"
#include "util/FormatText.h"
#include "editor/items/CItemEntryPullDialog.h"
#include "orvik_plume/CDlgItemBase.h"

#include <cstdio>

using namespace orvik_plume;

namespace {

// The tile ids run on from kFirstId in tile order, because ShowPage and Step convert between id
// and tile index by plain addition.
constexpr SDlgItemId kItemPictureIds[] = {
    {"BTN_PIC_000", CDlgItemPicturePage::kFirstId},      {"BTN_PIC_001", CDlgItemPicturePage::kFirstId + 1},
    {"BTN_PIC_002", CDlgItemPicturePage::kFirstId + 2},  {"BTN_PIC_003", CDlgItemPicturePage::kFirstId + 3},
    {"BTN_PIC_004", CDlgItemPicturePage::kFirstId + 4},  {"BTN_PIC_005", CDlgItemPicturePage::kFirstId + 5},
    {"BTN_PIC_006", CDlgItemPicturePage::kFirstId + 6},  {"BTN_PIC_007", CDlgItemPicturePage::kFirstId + 7},
    {"BTN_PIC_008", CDlgItemPicturePage::kFirstId + 8},  {"BTN_PIC_009", CDlgItemPicturePage::kFirstId + 9},
    {"BTN_PIC_010", CDlgItemPicturePage::kFirstId + 10}, {"BTN_PIC_011", CDlgItemPicturePage::kFirstId + 11},
    {"BTN_PULL", CDlgItemPicturePage::kPullId},          {"BTN_PAGE_UP", CDlgItemPicturePage::kPageUpId},
    {"BTN_PAGE_DOWN", CDlgItemPicturePage::kPageDownId}, {"BTN_CANCEL", CDlgItemPicturePage::kCancelId},
};
constexpr uint32_t kItemPictureResource = 137;
constexpr size_t kItemPictureBytes = 43254;

}  // namespace

// The type bytes start after the pictures, at kItemPictureBytes times the picture count: 43254 *
// 367 = 15874218. The table gets its full length even when the read fails, so the page's test for
// an empty table does not load it again.
std::vector<SItemPictureEntry> LoadItemPictureTable(CScreenManager& screens) {
    std::vector<SItemPictureEntry> table(CScreenManager::kItemCount);
    std::vector<uint8_t> pack;
    const size_t types = kItemPictureBytes * CScreenManager::kItemCount;
    const bool read = screens.ReadResource(kItemPictureResource, pack);
    for (uint32_t i = 0; i < CScreenManager::kItemCount; ++i) {
        table[i].picture = static_cast<uint16_t>(i);
        // The size is checked for each byte, so a pack that ends early still gives the types it
        // holds.
        table[i].type = read && pack.size() > types + i ? pack[types + i] : 0;
    }
    return table;
}

CDlgItemPicturePage::CDlgItemPicturePage(CScreenManager* screens) : CEmbeddedDialog(kSlot), m_screens(screens) {
    SetDlgItemIdList(kItemPictureIds, static_cast<int32_t>(sizeof(kItemPictureIds) / sizeof(kItemPictureIds[0])));
}

bool CDlgItemPicturePage::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("CAPTION_TXT", Host().GetMessageText(2309).c_str());
    SetPaneText("MSG_BOX_TXT", Host().GetMessageText(2310).c_str());
    SetPaneText("TextBox_Cancel", Host().GetMessageText(1772).c_str());
    SetPaneText("BTN_PULL_TXT", Host().GetMessageText(2483).c_str());
    // Without a screen manager the table stays empty and the page shows no tiles.
    if (m_table.empty() && m_screens != nullptr)
        m_table = LoadItemPictureTable(*m_screens);
    Restart();
    return true;
}

void CDlgItemPicturePage::Restart() {
    m_filter = -1;
    Fill();
}

// m_top must go back to 0 with a new list: an offset of 24 kept over a filter that leaves 10
// pictures would show an empty page.
void CDlgItemPicturePage::Fill() {
    m_shown = FilterItemPictures(m_table, m_filter);
    m_top = 0;
    SetPaneText("DISP_TYPE_TXT", Host().GetMessageText(static_cast<int32_t>(ItemPictureFilterMessage(m_filter))).c_str());
    char count[32];
    std::snprintf(count, sizeof count, "%d/%d", static_cast<int>(m_shown.size()),
                  static_cast<int>(CScreenManager::kItemCount));
    SetPaneText("DISP_NUM_TXT", count);
    ShowPage();
}

// With 30 pictures and m_top at 24, tiles 0 to 5 show entries 24 to 29 and tiles 6 to 11 are
// hidden.
void CDlgItemPicturePage::ShowPage() {
    for (int32_t k = 0; k < kTiles; ++k) {
        char button[24], still[24], text[24];
        std::snprintf(button, sizeof button, "BTN_PIC_%03d", static_cast<int>(k));
        std::snprintf(still, sizeof still, "PIC_STILL_%03d", static_cast<int>(k));
        std::snprintf(text, sizeof text, "PIC_TXT_%03d", static_cast<int>(k));
        const size_t index = static_cast<size_t>(m_top + k);
        const bool shown = index < m_shown.size();
        if (CDlgItemBase* item = GetDlgItem(kFirstId + k))
            item->ShowWindow(shown, false);
        ShowPane(button, shown);
        if (!shown)
            continue;
        char number[16];
        // The label counts from 1 while the stored picture number counts from 0, so picture 0
        // reads "1".
        std::snprintf(number, sizeof number, "%d", static_cast<int>(m_shown[index].picture + 1));
        SetPaneText(text, number);
        if (m_screens != nullptr)
            m_screens->SetPaneItemImage(kSlot, still, m_shown[index].picture);
    }
}

// Only notes the cancel; the page is closed by its owner once Step has returned kCancelled.
void CDlgItemPicturePage::OnCancel() {
    Host().PlaySe(1);
    m_cancelled = true;
}

int32_t CDlgItemPicturePage::Step() {
    const int32_t id = PumpInput(true);
    // The flag is read after the input is pumped, so a cancel raised there counts in the same
    // call. It is cleared so that the page does not cancel at once when opened again.
    if (m_cancelled || id == kCancelId) {
        m_cancelled = false;
        return kCancelled;
    }
    if (id >= kFirstId && id < kFirstId + kTiles) {
        const size_t index = static_cast<size_t>(m_top + id - kFirstId);
        if (index < m_shown.size()) {
            Host().PlaySe(0);
            return m_shown[index].picture;
        }
    } else if (id == kPullId) {
        CItemEntryPullDialog pull;
        // Any other result leaves the filter and the current page as they were.
        if (pull.DoModal() == IDOK) {
            m_filter = pull.ChosenType();
            Fill();
        }
    } else if (id == kPageDownId && m_top + kTiles < static_cast<int32_t>(m_shown.size())) {
        // With 30 pictures m_top goes 0, 12, 24 and stops, as 24 + 12 is not below 30. It moves in
        // whole pages from 0, so paging up cannot take it below 0.
        m_top += kTiles;
        ShowPage();
    } else if (id == kPageUpId && m_top > 0) {
        m_top -= kTiles;
        ShowPage();
    }
    return -1;
}
