#pragma once
#include "orvik_plume/CDialog.h"
#include "twitter/CPictureListModel.h"
#include "twitter/CTwitterPictureListCtrl.h"

#include <functional>
#include <string>

namespace plume {
class CDX9Texture;
}

// The picture list (slot 163): the screenshot catalogue as a list of name, date and time, or as tiles of
// thumbnails two a line, with the preview of the picture under the pointer. Mode 0 (from the status entry)
// chooses up to four pictures for the tweet; mode 1 (from the overlay) selects pictures and deletes their
// files after a question, and stays open. The list display is the framework's check-mark tile list (its
// rows, check boxes, sort headers, check-all header and scroll bar), eleven rows a page.
// Partial: the tile display is still the dialog's own six tile buttons paged by the up and down buttons; the
// tile list's row panes are not moved onto tile places with the thumbnails in them.
class CDlgTwitterPictureList : public orvik_plume::CDialog {
public:
    static constexpr int32_t kSlot = 163;
    static constexpr int kModeChoose = CPictureListModel::kModeChoose;
    static constexpr int kModeManage = CPictureListModel::kModeManage;
    static constexpr int kRows = 6;  // tiles a page in the tile display
    static constexpr int32_t kListCapacity = 1024;
    static constexpr int32_t kIdPictures = 0x10000000;  // the tile list of the list display
    static constexpr int32_t kIdDecide = 0x10000001;
    static constexpr int32_t kIdCancel = 0x10000002;
    static constexpr int32_t kIdAll = 0x10000003;
    static constexpr int32_t kIdTiles = 0x10000004;
    static constexpr int32_t kIdList = 0x10000005;
    static constexpr int32_t kIdUp = 0x10000006;
    static constexpr int32_t kIdDown = 0x10000007;
    static constexpr int32_t kIdTile0 = 0x10000030;     // tiles 0-5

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
    void OnItemMouseEnter(int32_t id) override;

    CPictureListModel& Model() { return m_model; }
    CTwitterPictureListCtrl& List() { return m_list; }
    int Display() const { return m_display; }
    int Top() const { return m_top; }
    // The tile shown at visible place p, or -1.
    int TileAt(int p) const;
    void SetDisplay(int display);
    // The rows or tiles shown, and the buttons, again from the model.
    void Refresh();

private:
    void RefreshButtons();
    void RequestThumbnails();
    void ShowThumbnails();
    void ShowPreview();
    // Asks for the preview of the tile's picture once the pointed picture changed.
    void PreviewTile(int tile);
    std::string Message(uint32_t line) const;

    CPictureListModel m_model;
    CTwitterPictureListCtrl m_list;
    TextureSetter m_setTexture;
    Confirm m_confirm;
    int m_display = CPictureListModel::kDisplayList;
    int m_top = 0;
    std::string m_previewName;
    bool m_previewShown = false;
    // What the thumbnails were last asked for: the top tile, the sort column and direction.
    int m_thumbTop = -1;
    int m_thumbColumn = -2;
    bool m_thumbDescending = false;
    bool m_thumbShown[kRows] = {};
};
