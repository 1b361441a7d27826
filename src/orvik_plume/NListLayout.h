#pragma once
#include "orvik_plume/IListPaneTree.h"

#include <cstdint>

namespace orvik_plume {

// How one kind of N-list lays out its header, row and scroller panes; the kind is chosen by the list
// pane's name.
struct SNListConvention {
    const char* headerFormat = "NLIST_HEAD_%02d";
    const char* rowFormat = "NLIST_ROW_%02d";
    // With a base, the formats are "%s_%02d" over these names.
    const char* headerBase = nullptr;
    const char* rowBase = nullptr;
    bool checkColumn = false;
    int32_t fixedCells = 0;
    int32_t extraCells = 0;
    int32_t colourCells = 0;
    // Parent of the scroller panes (null: anywhere in the layout) and the suffix of their names.
    const char* scrollerParent = nullptr;
    const char* scrollerSuffix = "";
    bool checkAllRequired = false;
    int32_t skinStyle = 0;
    bool markMode = false;
    bool lastHeaderClickable = true;
    bool headersNeedTwoChildren = true;
    bool focusStartsAtZero = false;
    // Row textures normal, pressed, hover, selected; 0 keeps the skin's.
    int32_t rowTextures[4] = {};
    // Any other "NLIST_" pane: headers and rows under "NLIST_HEADS" and "NLIST_ROWS", scroller under
    // "NLIST_SCROLLER", check column when "NLIST_CKBOX" exists.
    bool generic = false;
};

// The convention of a list pane; inSelectMapMultiple is true in the editor's multi-select map layout, where
// "NLIST_EDIT_KUNI" lists follow the generic convention.
SNListConvention ResolveNListConvention(const char* paneName, bool inSelectMapMultiple);

// The panes found for a list, or the reason the layout does not fit the convention.
struct SNListPanes {
    static constexpr int32_t kMaxHeaders = 32;
    static constexpr int32_t kMaxRows = 16;
    bool ok = false;
    const char* error = "";
    int32_t headerCount = 0;
    int32_t headers[kMaxHeaders] = {};
    int32_t rowCount = 0;
    int32_t rows[kMaxRows] = {};
    int32_t cellGroups[kMaxRows] = {};
    bool checkColumn = false;
    int32_t checkAll = IListPaneTree::kNone;
    int32_t up = IListPaneTree::kNone;
    int32_t down = IListPaneTree::kNone;
    int32_t thumb = IListPaneTree::kNone;
    int32_t pageArea = IListPaneTree::kNone;
};

SNListPanes FindNListPanes(const SNListConvention& convention, const IListPaneTree& tree);

}  // namespace orvik_plume
