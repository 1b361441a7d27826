#pragma once
#include "twitter/CScreenshotCatalog.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// What the picture list shows and does, without its panes: the tiles of the screenshot catalogue, their
// selection (numbered 1, 2, 3... in the order chosen, the gap closed when one is dropped), the sort by a
// column header, and the two modes' actions: choose up to four pictures for the tweet (mode 0), or
// select pictures and delete their files (mode 1).
class CPictureListModel {
public:
    static constexpr int kModeChoose = 0;
    static constexpr int kModeManage = 1;
    static constexpr int kDisplayTiles = 0;
    static constexpr int kDisplayList = 1;
    static constexpr int kMaxChosen = 4;
    // Columns 0-2 and their kinds; 999 is the check-all header.
    static constexpr int kColumnCount = 3;
    static constexpr int kColumnKinds[kColumnCount] = {1, 2, 4};
    static constexpr int kKindName = 1;
    static constexpr int kKindDate = 2;
    static constexpr int kKindTime = 4;
    static constexpr int kCheckAllColumn = 999;
    // Tiles a page shows in each display.
    static constexpr int kListPage = 11;
    static constexpr int kTilePage = 6;

    // Message lines and pictures of the buttons.
    static constexpr uint32_t kMsgAllSelected = 2375;
    static constexpr uint32_t kMsgSelectAll = 1942;
    static constexpr uint32_t kPictureAllMarked = 110;
    static constexpr uint32_t kPictureAllUnmarked = 111;

    struct SButtons {
        bool decideEnabled = false;
        bool allEnabled = true;
        uint32_t allText = kMsgAllSelected;
        uint32_t allMark = kPictureAllMarked;
    };

    // sortDescending is the direction every opening of the list shares.
    CPictureListModel(int mode, CScreenshotCatalog& catalog, bool& sortDescending);

    int Mode() const { return m_mode; }
    CScreenshotCatalog& Catalogue() { return m_catalog; }
    // Tiles for every picture of the catalogue, in catalogue order, none selected.
    void Fill();
    int TileCount() const { return static_cast<int>(m_tiles.size()); }
    int TileCatalogueIndex(int tile) const;
    const STwitterPictureData* TilePicture(int tile) const;

    // Selects or deselects a tile; false when nothing changed (a fifth pick in mode 0, a bad tile).
    bool Toggle(int tile);
    bool IsSelected(int tile) const { return SelectionNumber(tile) > 0; }
    // 1.. in the order the tiles were selected; 0 when not selected.
    int SelectionNumber(int tile) const;
    int SelectedCount() const { return static_cast<int>(m_order.size()); }
    void ClearSelection() { m_order.clear(); }
    // The selection as another view of the tiles holds it: the tiles, by position, in the order they were
    // selected. Tiles that do not exist or come twice are skipped, and mode 0 keeps the first four.
    void SetSelection(const std::vector<int>& tilesInOrder);
    // Mode 1: selects every tile, or none when all were selected.
    void ToggleSelectAll();
    bool AllSelected() const { return m_order.size() == m_tiles.size(); }
    SButtons Buttons() const;

    // A header click: the same column again while ascending sorts descending, anything else ascending; the
    // time column leaves the order as it is (its kind is not compared).
    void HeaderClick(int column);
    int LastSortColumn() const { return m_lastSortColumn; }
    bool SortDescending() const { return m_descending; }
    // In the tile display a tile shows its date and time instead of its name once sorted by the date.
    bool TilesShowDate() const { return m_lastSortColumn == 1; }

    // Mode 0, decide: the catalogue's slots take the chosen pictures by their numbers, the rest are
    // emptied, the pictures are attached. Returns the names to show as thumbnails, by slot.
    std::vector<std::string> StoreSelection();

    // Mode 1, decide (after the user confirmed): deletes the selected files through remove, rescans the
    // catalogue and refills the tiles; a file that could not be deleted stays listed and selected. Returns
    // how many files were deleted.
    int DeleteSelectedFiles(const std::function<bool(const std::filesystem::path&)>& remove);

private:
    struct STile {
        int catalogueIndex;
    };
    int Compare(const STile& a, const STile& b, int key) const;

    int m_mode;
    CScreenshotCatalog& m_catalog;
    bool& m_descending;
    std::vector<STile> m_tiles;
    std::vector<int> m_order;  // catalogue indexes of the selected tiles, in the order selected
    int m_lastSortColumn = -1;
};

// The text of a column of a tile. Names longer than 24 bytes (20 in the tile display) are cut to two bytes
// less, on a character boundary, and end with ellipsis; the date and time use their message lines as
// formats (year, month, day; hour, minute).
std::string FormatPictureColumnText(const STwitterPictureData& picture, int kind, bool narrowNames,
                                    const std::function<std::string(uint32_t)>& messages);

inline constexpr uint32_t kMsgPictureNameEllipsis = 2374;
inline constexpr uint32_t kMsgPictureDateFormat = 2523;
inline constexpr uint32_t kMsgPictureTimeFormat = 2527;
