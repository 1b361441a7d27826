#pragma once

namespace orvik_plume {
class CDialog;
class CNListCtrl;
}  // namespace orvik_plume

// A tick list draws each visible row's box as a picture "TICKBOX_%03d" of its own, apart from the row (so
// that the row's mark shows over it). Only a row that shows an entry has a box: a short list leaves the
// boxes of its empty rows hidden. Called every pass, so scrolling and refills follow.
// paneFormat names a row position's box (a printf format of the position).
void ShowRowTickBoxes(orvik_plume::CDialog& dialog, const orvik_plume::CNListCtrl& list,
                      const char* paneFormat = "TICKBOX_%03d");
