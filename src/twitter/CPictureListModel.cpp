/*
 * Holds the tiles of the picture list and the user's selection as two separate lists of catalogue
 * indexes: m_tiles in display order, m_order in the order picked. Callers speak of tile positions,
 * which TileCatalogueIndex turns into catalogue indexes, so a sort can move the tiles without
 * disturbing the selection or its numbers. The indexes hold only until the catalogue is scanned
 * again; after that Fill has to rebuild both lists, as DeleteSelectedFiles does.
 * FormatPictureColumnText stands apart and turns one picture into the text of a column.
 */
#include "twitter/CPictureListModel.h"

#include "util/FormatText.h"
#include "orvik_plume/ShiftJis.h"

#include <algorithm>

// Any mode but kModeManage counts as kModeChoose. The catalogue and the sort flag are held by
// reference and must outlive the model.
CPictureListModel::CPictureListModel(int mode, CScreenshotCatalog& catalog, bool& sortDescending)
    : m_mode(mode == kModeManage ? kModeManage : kModeChoose), m_catalog(catalog), m_descending(sortDescending) {}

// The selection is emptied too, because its indexes may mean other pictures after a scan. The last
// sort column and the direction stay as they were.
void CPictureListModel::Fill() {
    m_tiles.clear();
    m_order.clear();
    for (int i = 0; i < m_catalog.GetPictureCount(); ++i)
        m_tiles.push_back({i});
}

// Gives -1 for a position outside the list; the other methods rely on this instead of checking the
// range themselves.
int CPictureListModel::TileCatalogueIndex(int tile) const {
    return tile >= 0 && tile < TileCount() ? m_tiles[static_cast<size_t>(tile)].catalogueIndex : -1;
}

const STwitterPictureData* CPictureListModel::TilePicture(int tile) const {
    const int index = TileCatalogueIndex(tile);
    return index < 0 ? nullptr : m_catalog.GetPicture(static_cast<unsigned>(index));
}

// With m_order {7, 2, 5}, the tile of picture 5 has number 3.
int CPictureListModel::SelectionNumber(int tile) const {
    const int index = TileCatalogueIndex(tile);
    const auto found = std::find(m_order.begin(), m_order.end(), index);
    return index < 0 || found == m_order.end() ? 0 : static_cast<int>(found - m_order.begin()) + 1;
}

bool CPictureListModel::Toggle(int tile) {
    const int index = TileCatalogueIndex(tile);
    if (index < 0)
        return false;
    const auto found = std::find(m_order.begin(), m_order.end(), index);
    if (found != m_order.end()) {
        // Erasing moves the later picks up: {7, 2, 5} without 2 is {7, 5}, and picture 5 goes from
        // number 3 to 2.
        m_order.erase(found);
        return true;
    }
    // Tested only when adding, so a pick can still be dropped when four are chosen.
    if (m_mode == kModeChoose && SelectedCount() >= kMaxChosen)
        return false;
    m_order.push_back(index);
    return true;
}

void CPictureListModel::SetSelection(const std::vector<int>& tilesInOrder) {
    m_order.clear();
    for (int tile : tilesInOrder) {
        // A bad or repeated tile is passed over and the loop goes on, while a full selection ends
        // it. In mode 0, with the tiles in catalogue order, {0, 1, 1, 2, 3, 4} gives pictures 0,
        // 1, 2 and 3.
        const int index = TileCatalogueIndex(tile);
        if (index < 0 || std::find(m_order.begin(), m_order.end(), index) != m_order.end())
            continue;
        if (m_mode == kModeChoose && SelectedCount() >= kMaxChosen)
            break;
        m_order.push_back(index);
    }
}

void CPictureListModel::ToggleSelectAll() {
    // Has to be read before the clear, which changes the answer. Starting from an empty m_order
    // then avoids duplicates and numbers the pictures in the order displayed. The limit of four is
    // not applied here.
    const bool select = !AllSelected();
    m_order.clear();
    if (select)
        for (const STile& tile : m_tiles)
            m_order.push_back(tile.catalogueIndex);
}

// In mode 0 the text and mark keep their defaults and the second button works only while something
// is selected. In mode 1 it stays enabled, and an empty list counts as all selected.
CPictureListModel::SButtons CPictureListModel::Buttons() const {
    SButtons buttons;
    buttons.decideEnabled = SelectedCount() > 0;
    if (m_mode == kModeManage) {
        const bool all = AllSelected();
        buttons.allText = all ? kMsgAllSelected : kMsgSelectAll;
        buttons.allMark = all ? kPictureAllMarked : kPictureAllUnmarked;
    } else {
        buttons.allEnabled = SelectedCount() > 0;
    }
    return buttons;
}

// Returns -1, 0 or 1, with the sign turned for descending order. A picture the catalogue does not
// give compares as an empty name, and a key without a branch here gives 0, which means equal.
int CPictureListModel::Compare(const STile& a, const STile& b, int key) const {
    int result = 0;
    if (key == kKindName || key == kKindDate) {
        const STwitterPictureData* pa = m_catalog.GetPicture(static_cast<unsigned>(a.catalogueIndex));
        const STwitterPictureData* pb = m_catalog.GetPicture(static_cast<unsigned>(b.catalogueIndex));
        const int order = (pa ? pa->fileName : std::string()).compare(pb ? pb->fileName : std::string());
        // The names are the time-stamped file names, so this orders by time as well.
        result = order < 0 ? -1 : (order > 0 ? 1 : 0);
    } else if (key == kCheckAllColumn) {
        const bool sa = std::find(m_order.begin(), m_order.end(), a.catalogueIndex) != m_order.end();
        const bool sb = std::find(m_order.begin(), m_order.end(), b.catalogueIndex) != m_order.end();
        // Selected tiles come first when ascending: a selected against an unselected one gives -1
        // - 1 = -2, cut to -1 below; two alike give 0.
        result = (sa ? -1 : 1) - (sb ? -1 : 1);
        result = result < 0 ? -1 : (result > 0 ? 1 : 0);
    }
    return m_descending ? -result : result;
}

void CPictureListModel::HeaderClick(int column) {
    if ((column >= 0 && column < kColumnCount) || column == kCheckAllColumn) {
        // Must be set before sorting, because Compare reads it. Clicks on columns 0, 0, 0, 1 give
        // ascending, descending, ascending, ascending; the first click in a new model is ascending
        // whatever the shared flag held.
        m_descending = column == m_lastSortColumn && !m_descending;
        const int key = column == kCheckAllColumn ? kCheckAllColumn : kColumnKinds[column];
        // The sort is stable so that equal tiles keep their places: sorting by the check-all
        // header after the name leaves the names in order within both groups.
        std::stable_sort(m_tiles.begin(), m_tiles.end(),
                         [&](const STile& a, const STile& b) { return Compare(a, b, key) < 0; });
    }
    m_lastSortColumn = column;
}

std::vector<std::string> CPictureListModel::StoreSelection() {
    std::vector<std::string> thumbnails(CScreenshotCatalog::kSlots);
    // Every slot is written, so choices from an earlier time do not linger: with m_order {7, 2},
    // slots 0 and 1 take 7 and 2, and the others take -1 and an empty name.
    for (int slot = 0; slot < CScreenshotCatalog::kSlots; ++slot) {
        const bool used = slot < SelectedCount();
        const int index = used ? m_order[static_cast<size_t>(slot)] : -1;
        m_catalog.SetSelectedSlot(slot, index);
        if (const STwitterPictureData* picture = used ? m_catalog.GetPicture(static_cast<unsigned>(index)) : nullptr)
            thumbnails[static_cast<size_t>(slot)] = picture->fileName;
    }
    m_catalog.SetAttachPictures(true);
    m_catalog.SetSelectedPictureCount(SelectedCount());
    return thumbnails;
}

int CPictureListModel::DeleteSelectedFiles(const std::function<bool(const std::filesystem::path&)>& remove) {
    const std::filesystem::path folder = m_catalog.Folder();
    std::vector<std::string> kept;
    int deleted = 0;
    for (const int index : m_order) {
        const STwitterPictureData* picture = m_catalog.GetPicture(static_cast<unsigned>(index));
        if (picture == nullptr)
            continue;
        // An empty name is never passed to remove, since the path would then be the folder itself.
        if (!picture->fileName.empty() && remove(folder / picture->fileName))
            ++deleted;
        else
            kept.push_back(picture->fileName);
    }
    // The scan comes first, then Fill, which empties m_order, and only then are the kept names
    // selected again, in their old order. A name the scan no longer finds drops out.
    m_catalog.ScanPictures(folder);
    Fill();
    // The rescan renumbers the pictures: what could not be deleted is found again by name.
    for (const std::string& name : kept)
        for (int i = 0; i < m_catalog.GetPictureCount(); ++i)
            if (m_catalog.GetPicture(static_cast<unsigned>(i))->fileName == name)
                m_order.push_back(i);
    return deleted;
}

namespace {

// "YYYY_MM_DD-hh-mm-ss", the start of a screenshot's name, followed by its milliseconds or extension.
constexpr size_t kTimeStampLength = 19;

bool StartsWithTimeStamp(const std::string& name) {
    static constexpr char kPattern[] = "dddd_dd_dd-dd-dd-dd";
    static_assert(sizeof kPattern - 1 == kTimeStampLength);
    // The length test comes first so that the character behind the stamp exists. Only the shape is
    // checked, not the ranges: "9999_99_99-99-99-99.x" passes.
    if (name.size() <= kTimeStampLength || (name[kTimeStampLength] != '-' && name[kTimeStampLength] != '.'))
        return false;
    for (size_t i = 0; i < kTimeStampLength; ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (kPattern[i] == 'd' ? !digit : name[i] != kPattern[i])
            return false;
    }
    return true;
}

}  // namespace

std::string FormatPictureColumnText(const STwitterPictureData& picture, int kind, bool narrowNames,
                                    const std::function<std::string(uint32_t)>& messages) {
    char out[256] = {};
    switch (kind) {
    case CPictureListModel::kKindName: {
        const size_t limit = narrowNames ? 20 : 24;
        if (picture.fileName.size() <= limit)
            return picture.fileName;
        // A tile has no room for a screenshot's whole time-stamped name; cut like any other it would end
        // within the seconds, and pictures taken within ten seconds would read alike. The stamp to the
        // second fits.
        if (narrowNames && StartsWithTimeStamp(picture.fileName))
            return picture.fileName.substr(0, kTimeStampLength);
        // For a name of 25 bytes in the list display the limit is 24, so at most 22 bytes stay, or
        // 21 when the cut would split a two-byte character.
        const size_t keep =
            orvik_plume::ShiftJisPrefixLength(picture.fileName.c_str(), picture.fileName.size(), limit - 2);
        return picture.fileName.substr(0, keep) + messages(kMsgPictureNameEllipsis);
    }
    case CPictureListModel::kKindDate:
        // The format is itself a message text, so its placeholders must suit three int32_t values
        // in this order.
        FormatText(out, sizeof out, messages(kMsgPictureDateFormat).c_str(), static_cast<int32_t>(picture.year),
                   static_cast<int32_t>(picture.month), static_cast<int32_t>(picture.day));
        return out;
    case CPictureListModel::kKindTime:
        FormatText(out, sizeof out, messages(kMsgPictureTimeFormat).c_str(), static_cast<int32_t>(picture.hour),
                   static_cast<int32_t>(picture.minute));
        return out;
    default: return {};
    }
}
