/*
 * Shows the screenshots as rows or as tiles and lets the user choose some for a tweet or delete
 * their files. The model holds the selection and the sort order; commands change the model, and
 * Refresh then writes it back to the list and the buttons. Pictures take another path: requests go
 * to the image cache, and OnFrame shows each one once the cache has it ready. Changing the display
 * lays the same panes out anew and resets the record of which texts and thumbnails were shown, so
 * that the next frames fill them again.
 */
#include "twitter/CDlgTwitterPictureList.h"

#include "data/CImageCache.h"
#include "engine/gfx/CDX9Texture.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/DialogIds.h"
#include "orvik_plume/IFrameworkHost.h"
#include "orvik_plume/IMessageBoxServices.h"
#include "orvik_plume/TabButtons.h"
#include "twitter/PictureListRowPanes.h"

#include <algorithm>
#include <iterator>
#include <system_error>
#include <utility>

namespace {

using orvik_plume::SDlgItemId;

const SDlgItemId kPictureListItems[] = {
    {"CGNLIST_TWITTER_CHK", CDlgTwitterPictureList::kIdPictures},
    {"BTN_DECIDE", CDlgTwitterPictureList::kIdDecide},
    {"BTN_CANCEL", CDlgTwitterPictureList::kIdCancel},
    {"BTN_ALL", CDlgTwitterPictureList::kIdAll},
    {"BTN_TAB_00", CDlgTwitterPictureList::kIdTiles},
    {"BTN_TAB_01", CDlgTwitterPictureList::kIdList},
};

// Message lines of the list.
constexpr uint32_t kMsgDecide = 1771;
constexpr uint32_t kMsgCancel = 1772;
constexpr uint32_t kMsgChooseCaption = 2511;
constexpr uint32_t kMsgChooseHint = 2577;
constexpr uint32_t kMsgManageCaption = 2654;
constexpr uint32_t kMsgManageHint = 2655;
constexpr uint32_t kMsgDeleteQuestion = 2117;
constexpr uint32_t kMsgConfirm = 68;
constexpr int32_t kDeleteQuestionPlacement = 28;
// The list's items take their second skin (the tile list's alternative textures).
constexpr int32_t kSkinSet = 1;
constexpr int32_t kTilesPerLine = 2;

// The name's text position: left in the list's column, centred under a tile's thumbnail.
constexpr uint8_t kNameInColumn = 0x01;
constexpr uint8_t kNameUnderThumbnail = 0x11;

constexpr const char* kColumnHeaders = "CGNLIST_HEADS";
constexpr const char* kCheckAllHeader = "CGNLIST_CKBOX";
constexpr const char* kRowStill = "CGNLIST_ROW_ITEM_STILL_%04d";
constexpr const char* kStillPlace = "NULLPOS_LIST_STILL_%04d";

// The name (column 0), date (1) or time (2) text of a row.
std::string RowTextPane(int row, int column) {
    // The column is added to kRowPaneName, so the name, date and time entries of
    // kPictureListRowPanes must stay next to each other in this order.
    return PictureListPaneName(kPictureListRowPanes[kRowPaneName + column].row, row);
}

}  // namespace

// The list is built from the model, so m_model has to stay declared before m_list. Its message
// callback holds this dialog's address, so the dialog must outlive the list's use of it.
CDlgTwitterPictureList::CDlgTwitterPictureList(int mode, CScreenshotCatalog& catalogue, bool& sortDescending,
                                               TextureSetter setTexture, Confirm confirm)
    : CDialog(kSlot, 0),
      m_model(mode, catalogue, sortDescending),
      m_list(m_model, [this](uint32_t line) { return Message(line); }),
      m_setTexture(std::move(setTexture)),
      m_confirm(std::move(confirm)) {
    SetDlgItemIdList(kPictureListItems, static_cast<int32_t>(std::size(kPictureListItems)));
    // Without a caller's question the yes/no box is used, so OnCommand can call m_confirm without
    // a test.
    if (!m_confirm)
        m_confirm = [](const std::string& text) {
            CCommonYesNoSafeDialog question(text.c_str(), kDeleteQuestionPlacement, false, true);
            return question.DoModal() == orvik_plume::IDYES;
        };
}

std::string CDlgTwitterPictureList::Message(uint32_t line) const {
    return Host().GetMessageText(static_cast<int32_t>(line));
}

void CDlgTwitterPictureList::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_CGNListCtrl(pDX, kIdPictures, &m_list, kListCapacity);
}

bool CDlgTwitterPictureList::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    if (orvik_plume::CDlgItemBase* list = GetDlgItem(kIdPictures))
        list->SetSkinStyle(kSkinSet);
    m_list.SetUp();
    SetPaneText("BTN_DECIDE_TXT", Message(kMsgDecide).c_str());
    SetPaneText("BTN_CANCEL_TXT", Message(kMsgCancel).c_str());
    const bool choose = m_model.Mode() == kModeChoose;
    SetPaneText("CAPTION_TXT", Message(choose ? kMsgChooseCaption : kMsgManageCaption).c_str());
    SetPaneText("TXT_MSG", Message(choose ? kMsgChooseHint : kMsgManageHint).c_str());
    // The model is filled before SetDisplay, which ends in Refresh and reads the rows from it.
    m_model.Fill();
    // With no name and no request, ShowPreview keeps the pane hidden until PreviewTile asks for a
    // picture.
    m_previewName.clear();
    ShowPane("IMG_STILL", false);
    m_model.Catalogue().SetPreviewRequested(false);
    m_list.SetTopIndex(0, true);
    SetDisplay(CPictureListModel::kDisplayList);
    return true;
}

void CDlgTwitterPictureList::SetDisplay(int display) {
    m_display = display;
    ApplyDisplayMode();
}

void CDlgTwitterPictureList::ApplyDisplayMode() {
    const bool tiles = m_display == CPictureListModel::kDisplayTiles;
    if (tiles) {
        // Both resets make ShowRowTexts run on the next frame, because LayoutTileRows hides the
        // texts it would otherwise take as shown.
        m_shownSortColumn = -1;
        m_rowTextsShown = false;
        // The line and page sizes are set before the top index, which is rounded down to the start
        // of a line: from list row 7 the tiles begin at 7 / 2 * 2 = 6.
        m_list.SetItemsPerLine(kTilesPerLine);
        m_list.SetPageSize(kTilePage);
        // The tiles start a line of their own at the place the list showed.
        m_list.SetTopIndex(m_list.GetTopIndex() / kTilesPerLine * kTilesPerLine, true);
        m_list.SetNarrowNames(true);
        LayoutTileRows();
    } else {
        m_list.SetItemsPerLine(1);
        m_list.SetPageSize(CPictureListModel::kListPage);
        m_list.SetNarrowNames(false);
        LayoutListRows();
    }
    // The column headers and the check-all header name the list's columns; the tiles have no columns.
    ShowPane(kColumnHeaders, !tiles);
    ShowPane(kCheckAllHeader, !tiles);
    // The layout draws the tabs in blue (0xFF3C5A78); the display shown stands out.
    orvik_plume::ShowCurrentTab(*this, {kIdTiles, kIdList}, tiles ? kIdTiles : kIdList, 0xFF3C5A78u);
    // No range counts as asked for, so the next frame in the tile display requests its thumbnails
    // again.
    m_thumbTop = -1;
    Refresh();
}

void CDlgTwitterPictureList::LayoutListRows() {
    for (int r = 0; r < kRowPanes; ++r) {
        for (int kind = 0; kind < kPictureListRowPaneKinds; ++kind) {
            if (!LayRowPaneOnto(Host(), kSlot, r, kind, true))
                continue;
            const std::string pane = PictureListPaneName(kPictureListRowPanes[kind].row, r);
            if (kind == kRowPaneName)
                SetTextPosition(pane, kNameInColumn);
            // This relies on the order of the pane kinds: those up to the check box are shown,
            // which brings back what the tile layout hid, and later kinds are only laid in place.
            if (kind <= kRowPaneCheckBox)
                ShowPane(pane.c_str(), true);
        }
    }
    ShowPane("Lines", true);
    // The thumbnails belong to the tiles alone.
    for (int r = 0; r < kRowPanes; ++r)
        ShowPane(PictureListPaneName(kRowStill, r).c_str(), false);
}

// Lays the first six row panes out as tiles and hides the other five. The numbered mark serves the
// choosing mode and the plain mark the deleting mode. Texts and thumbnails are not shown here;
// ShowRowTexts and ShowTileThumbnails do that from OnFrame.
void CDlgTwitterPictureList::LayoutTileRows() {
    const bool choose = m_model.Mode() == kModeChoose;
    for (int r = 0; r < kRowPanes; ++r) {
        for (int kind = 0; kind < kPictureListRowPaneKinds; ++kind) {
            const std::string pane = PictureListPaneName(kPictureListRowPanes[kind].row, r);
            // The rows past a page of tiles, and the mark the mode does not use, stay where they are, hidden.
            if (r >= kTilePage || (kind == kRowPanePlainMark && choose) || (kind == kRowPaneNumberedMark && !choose)) {
                ShowPane(pane.c_str(), false);
                continue;
            }
            if (!LayRowPaneOnto(Host(), kSlot, r, kind, false))
                continue;
            if (kind == kRowPaneRow || kind == kRowPanePlate || kind == kRowPaneCheckBox) {
                ShowPane(pane.c_str(), true);
            } else if (kind >= kRowPaneName && kind <= kRowPaneTime) {
                // Shown again by ShowRowTexts: the name, or the date and time once sorted by the date.
                if (kind == kRowPaneName)
                    SetTextPosition(pane, kNameUnderThumbnail);
                ShowPane(pane.c_str(), false);
            }
        }
    }
    for (int r = 0; r < kRowPanes; ++r)
        LayPaneOnto(Host(), kSlot, PictureListPaneName(kRowStill, r), PictureListPaneName(kStillPlace, r), true);
    ShowPane("Lines", false);
}

void CDlgTwitterPictureList::SetTextPosition(const std::string& pane, uint8_t position) {
    // Without the services the text keeps the position it had.
    if (orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices())
        services->SetPaneTextPosition(kSlot, pane.c_str(), position);
}

void CDlgTwitterPictureList::Refresh() {
    m_list.FillFromModel();
    UpdateButtons();
}

void CDlgTwitterPictureList::UpdateButtons() {
    const CPictureListModel::SButtons buttons = m_model.Buttons();
    if (orvik_plume::CDlgItemBase* decide = GetDlgItem(kIdDecide))
        decide->EnableWindow(buttons.decideEnabled);
    if (orvik_plume::CDlgItemBase* all = GetDlgItem(kIdAll))
        all->EnableWindow(buttons.allEnabled);
    SetPaneText("BTN_ALL_TXT", Message(buttons.allText).c_str());
    // The demo skins are flat: the mark is filled while every picture is selected.
    Host().SetPaneColour(kSlot, "ALL_MRK",
                         buttons.allMark == CPictureListModel::kPictureAllMarked ? 0xffffffffu : 0xff404858u);
}

bool CDlgTwitterPictureList::ShowPicture(const std::string& pane, const std::string& place,
                                         plume::CDX9Texture* texture) {
    if (!m_setTexture || texture == nullptr)
        return false;
    int32_t width = 0;
    int32_t height = 0;
    // Each side is limited by itself: a 320 by 100 picture in a 200 by 150 place gives a 200 by
    // 100 pane. If the place has no size to read, the pane keeps its own.
    if (Host().GetPaneSize(kSlot, place.c_str(), &width, &height))
        Host().SetPaneSize(kSlot, pane.c_str(), static_cast<uint16_t>(std::min<int32_t>(width, texture->Binding().width)),
                           static_cast<uint16_t>(std::min<int32_t>(height, texture->Binding().height)));
    // The pane is shown only once it has its texture. After a failure it stays hidden, and since
    // the callers test for a hidden pane, they try again on the next frame.
    if (!m_setTexture(pane.c_str(), texture))
        return false;
    ShowPane(pane.c_str(), true);
    return true;
}

void CDlgTwitterPictureList::RequestVisibleThumbnails() {
    for (int p = 0; p < kTilePage; ++p) {
        // Cache slots are numbered by the visible row, 0 to 5, not by the picture's index, so
        // scrolling reuses them. The first row without a picture ends the page.
        const STwitterPictureData* picture = m_model.TilePicture(m_list.RowToIndex(p));
        if (picture == nullptr)
            break;
        GetImageCache().RequestListThumbnail(picture->fileName.c_str(), static_cast<uint32_t>(p));
    }
}

void CDlgTwitterPictureList::ShowTileThumbnails() {
    const bool tiles = m_display == CPictureListModel::kDisplayTiles;
    // Only the visible tiles, and only again when the range, the sort column or its direction changed.
    if (tiles && (m_thumbTop != m_list.GetTopIndex() || m_thumbColumn != m_model.LastSortColumn() ||
                  m_thumbDescending != m_model.SortDescending())) {
        // After a new sort the same top index can stand for other pictures, which is why the
        // column and direction are remembered along with it.
        RequestVisibleThumbnails();
        m_thumbTop = m_list.GetTopIndex();
        m_thumbColumn = m_model.LastSortColumn();
        m_thumbDescending = m_model.SortDescending();
    }
    CImageCache& cache = GetImageCache();
    for (int p = 0; p < kTilePage; ++p) {
        const std::string pane = PictureListPaneName(kRowStill, p);
        const auto slot = static_cast<uint32_t>(p);
        if (tiles && m_list.RowToIndex(p) >= 0 && cache.IsListThumbnailReady(slot)) {
            // A visible pane already has its texture and is left alone, so the texture is not set
            // in each frame. A thumbnail that is no longer ready hides its pane, and the pane is
            // then filled anew.
            if (!Host().IsPaneVisible(kSlot, pane.c_str()))
                ShowPicture(pane, PictureListPaneName(kStillPlace, p), cache.GetListThumbnail(slot));
        } else {
            ShowPane(pane.c_str(), false);
        }
    }
}

void CDlgTwitterPictureList::ShowRowTexts() {
    if (m_display != CPictureListModel::kDisplayTiles)
        return;
    // Texts are shown once on entering the tiles (LayoutTileRows hid them), then again when the sort changes.
    if (m_rowTextsShown && m_model.LastSortColumn() == m_shownSortColumn)
        return;
    m_rowTextsShown = true;
    // A tile shows either its name or its date and time, so the three panes are switched together.
    const bool date = m_model.TilesShowDate();
    for (int r = 0; r < kTilePage; ++r) {
        ShowPane(RowTextPane(r, 0).c_str(), !date);
        ShowPane(RowTextPane(r, 1).c_str(), date);
        ShowPane(RowTextPane(r, 2).c_str(), date);
    }
}

void CDlgTwitterPictureList::ShowPreview() {
    CImageCache& cache = GetImageCache();
    // All three conditions are needed: a pointed picture, a request made for it and a finished
    // load. Otherwise the pane is hidden, as while a new picture loads.
    if (!m_previewName.empty() && m_model.Catalogue().IsPreviewRequested() && cache.IsWidePictureReady()) {
        if (!Host().IsPaneVisible(kSlot, "IMG_STILL"))
            ShowPicture("IMG_STILL", "NULL_IMG_STILL_POS", cache.GetWidePictureTexture());
        return;
    }
    ShowPane("IMG_STILL", false);
}

void CDlgTwitterPictureList::PreviewTile(int tile) {
    const STwitterPictureData* picture = m_model.TilePicture(tile);
    // With no picture under the pointer the last preview stays, and resting on the same picture
    // asks for nothing.
    if (picture == nullptr || picture->fileName == m_previewName)
        return;
    // One request a change of the pointed picture.
    m_previewName = picture->fileName;
    // ShowPreview sets a texture only on a hidden pane, so the old picture must be hidden for the
    // new one to appear.
    ShowPane("IMG_STILL", false);
    GetImageCache().RequestWidePicture(m_previewName.c_str());
    m_model.Catalogue().SetPreviewRequested(true);
}

void CDlgTwitterPictureList::OnSelChange(int32_t id) {
    // The tile list already handed its selection to the model.
    if (id == kIdPictures)
        UpdateButtons();
}

void CDlgTwitterPictureList::OnFrame(SMouseSnapshot* /*mouse*/) {
    // The preview request goes before ShowPreview, so a change of the pointed picture takes effect
    // in the same frame.
    if (m_model.TileCount() > 0)
        PreviewTile(m_list.HoveredTile());
    ShowPreview();
    ShowRowTexts();
    ShowTileThumbnails();
    // Recorded after ShowRowTexts has compared it. Set earlier, a changed sort column would look
    // already shown and the texts would not switch.
    if (m_display == CPictureListModel::kDisplayTiles)
        m_shownSortColumn = m_model.LastSortColumn();
}

// Commands that change the model break out to the Refresh at the end. Those that close the dialog,
// change the display or are unknown return at once.
void CDlgTwitterPictureList::OnCommand(int32_t id) {
    const bool choose = m_model.Mode() == kModeChoose;
    switch (id) {
    case kIdDecide:
        if (choose) {
            // The selection is stored before the dialog closes; cancel leaves without this step.
            m_model.StoreSelection();
            OnOK();
            return;
        }
        if (m_confirm(Message(kMsgDeleteQuestion) + "\n" + Message(kMsgConfirm))) {
            // Forgetting the name lets the same picture be asked for again, since PreviewTile
            // ignores a name it already has.
            m_previewName.clear();
            ShowPane("IMG_STILL", false);
            // The cache must not serve a picture of a file about to go, nor keep its name.
            GetImageCache().ClearTwitterPictures();
            // Hidden panes are the ones ShowTileThumbnails fills, so the remaining pictures get
            // fresh textures instead of those just dropped from the cache.
            for (int r = 0; r < kRowPanes; ++r)
                ShowPane(PictureListPaneName(kRowStill, r).c_str(), false);
            // With an error code, remove does not throw on a file system failure: a file that is
            // locked or already gone gives false, and the model receives that result.
            m_model.DeleteSelectedFiles([](const std::filesystem::path& path) {
                std::error_code error;
                return std::filesystem::remove(path, error);
            });
            // The list may now be shorter than the old top index, so it starts from the first
            // picture.
            m_list.SetTopIndex(0, true);
            // The tiles left ask for their thumbnails again.
            m_thumbTop = -1;
        }
        break;
    case kIdCancel: OnCancel(); return;
    // Choosing mode only clears the selection, while deleting mode switches between all and none.
    case kIdAll:
        if (choose)
            m_model.ClearSelection();
        else
            m_model.ToggleSelectAll();
        break;
    case kIdTiles:
        // A click on the current tab does nothing, which spares a new layout and new thumbnail
        // requests. SetDisplay refreshes by itself, hence the return.
        if (m_display != CPictureListModel::kDisplayTiles)
            SetDisplay(CPictureListModel::kDisplayTiles);
        return;
    case kIdList:
        if (m_display != CPictureListModel::kDisplayList)
            SetDisplay(CPictureListModel::kDisplayList);
        return;
    default: return;
    }
    Refresh();
}
