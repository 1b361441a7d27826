#pragma once
#include "orvik_plume/CCGNListCtrl.h"
#include "twitter/CPictureListModel.h"

#include <cstdint>
#include <functional>
#include <string>

// The picture list's rows on the framework's check-mark tile list ("CGNLIST_TWITTER_CHK"): one tile a picture
// with its name, date and time, in the order of the list's model. The model stays what decides: a click on a
// row or a drag over several hands the tile list's selection to the model, a header click sorts the model,
// and the tiles are written again from it.
class CTwitterPictureListCtrl : public orvik_plume::CCGNListCtrl {
public:
    using Messages = std::function<std::string(uint32_t)>;

    CTwitterPictureListCtrl(CPictureListModel& model, Messages messages);

    // Three columns of the kinds name, date and time (the old tiles and columns removed); the selection rule
    // of the model's mode: at most four, numbered in the order chosen, or any number with plain marks.
    void SetUp();
    // Names in the tile display are shorter.
    void SetNarrowNames(bool narrow) { m_narrowNames = narrow; }
    // The tiles again from the model: its order, its texts and its selection with the order numbers. The top
    // line stays where it was when it still can. False when the list cannot hold every picture (the tiles
    // made so far stay).
    bool FillFromModel();
    // The model's tile under the pointer, or -1.
    int HoveredTile();

    bool OnSelChange() override;
    bool OnHeaderClick(int32_t column) override;

private:
    void WriteTexts(int32_t index);

    CPictureListModel& m_model;
    Messages m_messages;
    bool m_narrowNames = false;
};
