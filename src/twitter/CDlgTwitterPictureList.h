#pragma once
#include "orvik_plume/CDialog.h"
#include "twitter/CPictureListModel.h"
#include "twitter/CTwitterPictureListCtrl.h"

#include <functional>
#include <string>

namespace plume {
class CDX9Texture;
}

// The picture list (slot 163): the screenshot catalogue on the framework's check-mark tile list, shown as a
// list (eleven rows of name, date and time) or as tiles (six a page, two a line, each with its thumbnail),
// with the preview of the picture under the pointer. The two displays are the same eleven row panes laid onto
// the layout's placeholders of each display. Mode 0 (from the status entry) chooses up to four pictures for
// the tweet; mode 1 (from the overlay) selects pictures and deletes their files after a question, and stays
// open.
class CDlgTwitterPictureList : public orvik_plume::CDialog {
public:
    static constexpr int32_t kSlot = 163;
    static constexpr int kModeChoose = CPictureListModel::kModeChoose;
    static constexpr int kModeManage = CPictureListModel::kModeManage;
    static constexpr int kRowPanes = 11;  // the tile list's rows; the list display shows them all
    static constexpr int kTilePage = CPictureListModel::kTilePage;
    static constexpr int32_t kListCapacity = 1024;
    static constexpr int32_t kIdPictures = 0x10000000;
    static constexpr int32_t kIdDecide = 0x10000001;
    static constexpr int32_t kIdCancel = 0x10000002;
    static constexpr int32_t kIdAll = 0x10000003;
    static constexpr int32_t kIdTiles = 0x10000004;
    static constexpr int32_t kIdList = 0x10000005;

    // The question before a deletion; true only for yes (the program's yes/no box by default).
    using Confirm = std::function<bool(const std::string& text)>;

    // Puts a picture of the image cache on a pane of the list (the thumbnails and the preview); false when
    // there is none.
    using TextureSetter = std::function<bool(const char* pane, plume::CDX9Texture* texture)>;

    CDlgTwitterPictureList(int mode, CScreenshotCatalog& catalogue, bool& sortDescending, TextureSetter setTexture,
                           Confirm confirm = {});

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnCommand(int32_t id) override;
    void OnSelChange(int32_t id) override;

    CPictureListModel& Model() { return m_model; }
    CTwitterPictureListCtrl& List() { return m_list; }
    int Display() const { return m_display; }
    // Shows the list (1) or the tiles (0).
    void SetDisplay(int display);
    // The rows' texts and marks and the buttons again from the model.
    void Refresh();

private:
    void ApplyDisplayMode();
    void LayoutListRows();
    void LayoutTileRows();
    void UpdateButtons();
    void RequestVisibleThumbnails();
    void ShowTileThumbnails();
    void ShowRowTexts();
    void ShowPreview();
    // Asks for the preview of the tile's picture once the pointed picture changed.
    void PreviewTile(int tile);
    // Puts the texture on a hidden pane, as large as the place allows and no larger than the picture.
    bool ShowPicture(const std::string& pane, const std::string& place, plume::CDX9Texture* texture);
    void SetTextPosition(const std::string& pane, uint8_t position);
    std::string Message(uint32_t line) const;

    CPictureListModel m_model;
    CTwitterPictureListCtrl m_list;
    TextureSetter m_setTexture;
    Confirm m_confirm;
    int m_display = CPictureListModel::kDisplayList;
    std::string m_previewName;
    // The sort column the tiles' texts were last shown for; none on entering the tile display.
    int m_shownSortColumn = -1;
    bool m_rowTextsShown = false;
    // What the thumbnails were last asked for: the top tile, the sort column and its direction.
    int m_thumbTop = -1;
    int m_thumbColumn = -1;
    bool m_thumbDescending = false;
};
