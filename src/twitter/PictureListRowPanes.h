#pragma once
#include <cstdint>
#include <string>

namespace orvik_plume {
class IFrameworkHost;
}

// The panes of one row of the picture list's tile list and the placeholders of the layout they are laid onto
// in the list display and in the tile display, by kind: 0 the row, 1 its plate, 2-4 the name, date and time
// texts, 5 the check box, 6 the numbered mark, 7 the plain mark.
struct SPictureListRowPane {
    const char* row;
    const char* listPlace;
    const char* tilePlace;
};

inline constexpr int kPictureListRowPaneKinds = 8;
inline constexpr int kRowPaneRow = 0;
inline constexpr int kRowPanePlate = 1;
inline constexpr int kRowPaneName = 2;
inline constexpr int kRowPaneTime = 4;
inline constexpr int kRowPaneCheckBox = 5;
inline constexpr int kRowPaneNumberedMark = 6;
inline constexpr int kRowPanePlainMark = 7;
inline constexpr SPictureListRowPane kPictureListRowPanes[kPictureListRowPaneKinds] = {
    {"CGNLIST_ROW_%03d", "NULLPOS_LIST_LINE_%04d", "NULLPOS_LIST_BOX_%04d"},
    {"CGNLIST_ROW_PLATE_%04d", "NULLPOS_LIST_LINE_BASE_%04d", "NULLPOS_LIST_BASE_%04d"},
    {"CGNLIST_ROW_ITEM_TXT_%03d_000", "NULLPOS_LIST_LINE_TXT_%04d", "NULLPOS_LIST_TXT_%04d"},
    {"CGNLIST_ROW_ITEM_TXT_%03d_001", "NULLPOS_LIST_LINE_TIME_TXT_00_%04d", "NULLPOS_LIST_TIME_TXT_00_%04d"},
    {"CGNLIST_ROW_ITEM_TXT_%03d_002", "NULLPOS_LIST_LINE_TIME_TXT_01_%04d", "NULLPOS_LIST_TIME_TXT_01_%04d"},
    {"CGNLIST_ROW_CKBOX_%04d", "NULLPOS_LIST_LINE_CHECK_%04d", "NULLPOS_LIST_CHECK_%04d"},
    {"CGNLIST_ROW_CKMRK_%04d", "NULLPOS_LIST_LINE_CHK_TXT_%04d", "NULLPOS_LIST_CHK_TXT_%04d"},
    {"CGNLIST_ROW_CKMRK_PICT_%04d", "NULLPOS_LIST_LINE_CHK_TXT_%04d", "NULLPOS_LIST_CHK_TXT_%04d"},
};

// A pane name of a numbered family ("CGNLIST_ROW_%03d" and row 4 give "CGNLIST_ROW_004").
std::string PictureListPaneName(const char* format, int number);

// Lays the pane of that kind of a row onto its place of the list display (`list`) or of the tile display: with
// its size, but for the plain mark; the row gives its size to the row's items pane as well. In the list
// display the texts lie inside the row's plate, and their places are taken less the plate's position. False
// when the pane or its place is missing.
bool LayRowPaneOnto(orvik_plume::IFrameworkHost& host, int32_t slot, int row, int kind, bool list);

// Puts `pane` where `place` is, less `origin` (x, y, z; null for none) when the pane lies inside another that
// was moved; the place's w is taken as it is. The position is written only when it differs by more than a
// rounding error, the size (when asked) always. False, with nothing changed, when either pane is missing.
bool LayPaneOnto(orvik_plume::IFrameworkHost& host, int32_t slot, const std::string& pane, const std::string& place,
                 bool copySize, const float* origin = nullptr);
