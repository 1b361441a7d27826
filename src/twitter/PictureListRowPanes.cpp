/*
 * Moves the panes of a picture list row onto the layout's placeholders, so that one row can appear
 * as a line or as a tile. LayRowPaneOnto picks both names from the kind table and leaves the move
 * to LayPaneOnto. Positions are read from the host on each call and none are kept. In the list
 * display a row's plate must therefore be laid before its texts, whose places are reckoned from
 * where the plate is now.
 */
#include "twitter/PictureListRowPanes.h"

#include "orvik_plume/IFrameworkHost.h"

#include <cmath>
#include <cstdio>

std::string PictureListPaneName(const char* format, int number) {
    char name[48];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

bool LayPaneOnto(orvik_plume::IFrameworkHost& host, int32_t slot, const std::string& pane, const std::string& place,
                 bool copySize, const float* origin) {
    // Positions that differ by less than this are the same place written back through a float.
    constexpr float kSamePlace = 0.0011920929f;
    float at[4];
    float to[4];
    if (!host.GetPaneTranslation(slot, pane.c_str(), at) || !host.GetPaneTranslation(slot, place.c_str(), to))
        return false;
    // With an origin x of 100, a place at x 120 is written as 20.
    if (origin != nullptr)
        for (int axis = 0; axis < 3; ++axis)
            to[axis] -= origin[axis];
    // Only x, y and z are compared, so a difference in w alone writes nothing.
    bool moved = false;
    for (int axis = 0; axis < 3; ++axis)
        moved = moved || std::fabs(at[axis] - to[axis]) > kSamePlace;
    if (moved)
        host.SetPaneTranslation(slot, pane.c_str(), to);
    int32_t width = 0;
    int32_t height = 0;
    if (copySize && host.GetPaneSize(slot, place.c_str(), &width, &height))
        host.SetPaneSize(slot, pane.c_str(), static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    return true;
}

bool LayRowPaneOnto(orvik_plume::IFrameworkHost& host, int32_t slot, int row, int kind, bool list) {
    // The kind indexes the table unchecked, so it must be 0 to 7.
    const SPictureListRowPane& panes = kPictureListRowPanes[kind];
    const std::string place = PictureListPaneName(list ? panes.listPlace : panes.tilePlace, row);
    float plate[4] = {};
    // When the plate cannot be read, the texts are laid at their places with nothing subtracted.
    const bool inPlate =
        list && kind >= kRowPaneName && kind <= kRowPaneTime &&
        host.GetPaneTranslation(slot, PictureListPaneName(kPictureListRowPanes[kRowPanePlate].row, row).c_str(), plate);
    if (!LayPaneOnto(host, slot, PictureListPaneName(panes.row, row), place, kind != kRowPanePlainMark,
                     inPlate ? plate : nullptr))
        return false;
    int32_t width = 0;
    int32_t height = 0;
    if (kind == kRowPaneRow && host.GetPaneSize(slot, place.c_str(), &width, &height))
        host.SetPaneSize(slot, PictureListPaneName("CGNLIST_ROW_ITEMS_%04d", row).c_str(), static_cast<uint16_t>(width),
                         static_cast<uint16_t>(height));
    return true;
}
