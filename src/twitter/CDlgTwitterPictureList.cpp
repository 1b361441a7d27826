#include "twitter/CDlgTwitterPictureList.h"

#include "app/screen/LayoutSlots.h"
#include "data/CImageCache.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/DialogIds.h"
#include "orvik_plume/IFrameworkHost.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <system_error>
#include <utility>

namespace {

using orvik_plume::SDlgItemId;

const SDlgItemId kPictureListItems[] = {
    {"CGNLIST_TWITTER_CHK", CDlgTwitterPictureList::kIdPictures},
    {"BTN_DECIDE", CDlgTwitterPictureList::kIdDecide},     {"BTN_CANCEL", CDlgTwitterPictureList::kIdCancel},
    {"BTN_ALL", CDlgTwitterPictureList::kIdAll},           {"BTN_TAB_00", CDlgTwitterPictureList::kIdTiles},
    {"BTN_TAB_01", CDlgTwitterPictureList::kIdList},       {"BTN_UP", CDlgTwitterPictureList::kIdUp},
    {"BTN_DOWN", CDlgTwitterPictureList::kIdDown},
    {"BTN_TILE_00", CDlgTwitterPictureList::kIdTile0},     {"BTN_TILE_01", CDlgTwitterPictureList::kIdTile0 + 1},
    {"BTN_TILE_02", CDlgTwitterPictureList::kIdTile0 + 2}, {"BTN_TILE_03", CDlgTwitterPictureList::kIdTile0 + 3},
    {"BTN_TILE_04", CDlgTwitterPictureList::kIdTile0 + 4}, {"BTN_TILE_05", CDlgTwitterPictureList::kIdTile0 + 5},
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
constexpr int32_t kListPage = 11;

std::string PaneName(const char* format, int n) {
    char name[40];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

}  // namespace

CDlgTwitterPictureList::CDlgTwitterPictureList(int mode, CScreenshotCatalog& catalogue, bool& sortDescending,
                                               TextureSetter setTexture, Confirm confirm)
    : CDialog(kSlot, 0),
      m_model(mode, catalogue, sortDescending),
      m_list(m_model, [this](uint32_t line) { return Message(line); }),
      m_setTexture(std::move(setTexture)),
      m_confirm(std::move(confirm)) {
    SetDlgItemIdList(kPictureListItems, static_cast<int32_t>(std::size(kPictureListItems)));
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
    m_list.SetPageSize(kListPage);
    m_list.SetItemsPerLine(1);
    SetPaneText("BTN_DECIDE_TXT", Message(kMsgDecide).c_str());
    SetPaneText("BTN_CANCEL_TXT", Message(kMsgCancel).c_str());
    const bool choose = m_model.Mode() == kModeChoose;
    SetPaneText("CAPTION_TXT", Message(choose ? kMsgChooseCaption : kMsgManageCaption).c_str());
    SetPaneText("TXT_MSG", Message(choose ? kMsgChooseHint : kMsgManageHint).c_str());
    m_model.Fill();
    m_top = 0;
    ShowPane("IMG_STILL", false);
    SetDisplay(CPictureListModel::kDisplayList);
    return true;
}

int CDlgTwitterPictureList::TileAt(int p) const {
    const int tile = m_top + p;
    return p >= 0 && p < kRows && tile < m_model.TileCount() ? tile : -1;
}

void CDlgTwitterPictureList::SetDisplay(int display) {
    m_display = display;
    const bool tiles = display == CPictureListModel::kDisplayTiles;
    ShowPane("CGNLIST_TWITTER_CHK", !tiles);
    for (const char* pane : {"BTN_UP", "BTN_DOWN", "TXT_PAGE"})
        ShowPane(pane, tiles);
    for (int r = 0; r < kRows; ++r) {
        ShowPane(PaneName("BTN_TILE_%02d", r).c_str(), tiles);
        m_thumbShown[r] = false;
    }
    m_list.SetNarrowNames(tiles);
    // The two displays show the same place of the list.
    if (tiles)
        m_top = std::min(m_list.GetTopIndex(), std::max(m_model.TileCount() - 1, 0)) / kRows * kRows;
    else
        m_list.SetTopIndex(m_top, true);
    m_thumbTop = -1;
    if (orvik_plume::CDlgItemBase* tab = GetDlgItem(kIdTiles))
        tab->EnableWindow(!tiles);
    if (orvik_plume::CDlgItemBase* tab = GetDlgItem(kIdList))
        tab->EnableWindow(tiles);
    Refresh();
}

void CDlgTwitterPictureList::Refresh() {
    if (m_display != CPictureListModel::kDisplayTiles) {
        m_list.FillFromModel();
        RefreshButtons();
        return;
    }
    const auto messages = [this](uint32_t line) { return Message(line); };
    for (int p = 0; p < kRows; ++p) {
        const int tile = TileAt(p);
        const STwitterPictureData* picture = m_model.TilePicture(tile);
        const int number = tile >= 0 ? m_model.SelectionNumber(tile) : 0;
        const std::string numberText = number > 0 ? std::to_string(number) : "";
        ShowPane(PaneName("BTN_TILE_%02d", p).c_str(), picture != nullptr);
        SetPaneText(PaneName("TILE_%02d_NUM", p).c_str(), numberText.c_str());
        std::string text;
        if (picture != nullptr)
            text = m_model.TilesShowDate()
                       ? FormatPictureColumnText(*picture, CPictureListModel::kKindDate, true, messages) + " " +
                             FormatPictureColumnText(*picture, CPictureListModel::kKindTime, true, messages)
                       : FormatPictureColumnText(*picture, CPictureListModel::kKindName, true, messages);
        SetPaneText(PaneName("TILE_%02d_TXT", p).c_str(), text.c_str());
        if (orvik_plume::CDlgItemBase* item = GetDlgItem(kIdTile0 + p))
            item->EnableWindow(picture != nullptr);
    }
    const int pages = (m_model.TileCount() + kRows - 1) / kRows;
    const std::string page = pages > 0 ? std::to_string(m_top / kRows + 1) + "/" + std::to_string(pages) : "";
    SetPaneText("TXT_PAGE", page.c_str());
    if (orvik_plume::CDlgItemBase* up = GetDlgItem(kIdUp))
        up->EnableWindow(m_top > 0);
    if (orvik_plume::CDlgItemBase* down = GetDlgItem(kIdDown))
        down->EnableWindow(m_top + kRows < m_model.TileCount());
    RefreshButtons();
    RequestThumbnails();
}

void CDlgTwitterPictureList::RefreshButtons() {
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

void CDlgTwitterPictureList::RequestThumbnails() {
    // Only the visible tiles, and only again when the range, the sort column or its direction changed.
    if (m_thumbTop == m_top && m_thumbColumn == m_model.LastSortColumn() &&
        m_thumbDescending == m_model.SortDescending())
        return;
    m_thumbTop = m_top;
    m_thumbColumn = m_model.LastSortColumn();
    m_thumbDescending = m_model.SortDescending();
    for (int p = 0; p < kRows; ++p) {
        m_thumbShown[p] = false;
        ShowPane(PaneName("TILE_%02d_IMG", p).c_str(), false);
        if (const STwitterPictureData* picture = m_model.TilePicture(TileAt(p)))
            GetImageCache().RequestListThumbnail(picture->fileName.c_str(), static_cast<uint32_t>(p));
    }
}

void CDlgTwitterPictureList::ShowThumbnails() {
    for (int p = 0; p < kRows; ++p) {
        if (m_thumbShown[p] || TileAt(p) < 0 || !m_setTexture ||
            !GetImageCache().IsListThumbnailReady(static_cast<uint32_t>(p)))
            continue;
        const std::string pane = PaneName("TILE_%02d_IMG", p);
        if (m_setTexture(pane.c_str(), GetImageCache().GetListThumbnail(static_cast<uint32_t>(p)))) {
            ShowPane(pane.c_str(), true);
            m_thumbShown[p] = true;
        }
    }
}

void CDlgTwitterPictureList::ShowPreview() {
    if (m_previewShown || m_previewName.empty() || !m_setTexture || !GetImageCache().IsWidePictureReady())
        return;
    if (m_setTexture("IMG_STILL", GetImageCache().GetWidePictureTexture())) {
        ShowPane("IMG_STILL", true);
        m_previewShown = true;
    }
}

void CDlgTwitterPictureList::PreviewTile(int tile) {
    const STwitterPictureData* picture = m_model.TilePicture(tile);
    if (picture == nullptr || picture->fileName == m_previewName)
        return;
    // One request a change of the pointed picture.
    m_previewName = picture->fileName;
    m_previewShown = false;
    ShowPane("IMG_STILL", false);
    GetImageCache().RequestWidePicture(m_previewName.c_str());
    m_model.Catalogue().SetPreviewRequested(true);
}

void CDlgTwitterPictureList::OnItemMouseEnter(int32_t id) {
    if (id >= kIdTile0 && id < kIdTile0 + kRows)
        PreviewTile(TileAt(id - kIdTile0));
}

void CDlgTwitterPictureList::OnSelChange(int32_t id) {
    // The tile list already handed its selection to the model.
    if (id == kIdPictures)
        RefreshButtons();
}

void CDlgTwitterPictureList::OnFrame(SMouseSnapshot* /*mouse*/) {
    if (m_display != CPictureListModel::kDisplayTiles)
        PreviewTile(m_list.HoveredTile());
    ShowPreview();
    if (m_display == CPictureListModel::kDisplayTiles)
        ShowThumbnails();
}

void CDlgTwitterPictureList::OnCommand(int32_t id) {
    const bool choose = m_model.Mode() == kModeChoose;
    if (id >= kIdTile0 && id < kIdTile0 + kRows) {
        m_model.Toggle(TileAt(id - kIdTile0));
    } else {
        switch (id) {
        case kIdDecide:
            if (choose) {
                // The status entry shows the chosen pictures by name.
                m_model.StoreSelection();
                OnOK();
                return;
            }
            if (m_confirm(Message(kMsgDeleteQuestion) + "\n" + Message(kMsgConfirm))) {
                m_previewName.clear();
                m_previewShown = false;
                ShowPane("IMG_STILL", false);
                // The cache must not serve a picture of a file about to go, nor keep its name.
                GetImageCache().ClearTwitterPictures();
                for (int p = 0; p < kRows; ++p) {
                    m_thumbShown[p] = false;
                    ShowPane(PaneName("TILE_%02d_IMG", p).c_str(), false);
                }
                m_model.DeleteSelectedFiles([](const std::filesystem::path& path) {
                    std::error_code error;
                    return std::filesystem::remove(path, error);
                });
                m_top = 0;
                m_list.SetTopIndex(0, true);
                m_thumbTop = -1;
            }
            break;
        case kIdCancel: OnCancel(); return;
        case kIdAll:
            if (choose)
                m_model.ClearSelection();
            else
                m_model.ToggleSelectAll();
            break;
        case kIdTiles:
            if (m_display != CPictureListModel::kDisplayTiles)
                SetDisplay(CPictureListModel::kDisplayTiles);
            return;
        case kIdList:
            if (m_display != CPictureListModel::kDisplayList)
                SetDisplay(CPictureListModel::kDisplayList);
            return;
        case kIdUp:
            if (m_top > 0)
                m_top -= kRows;
            break;
        case kIdDown:
            if (m_top + kRows < m_model.TileCount())
                m_top += kRows;
            break;
        default: return;
        }
    }
    Refresh();
}
