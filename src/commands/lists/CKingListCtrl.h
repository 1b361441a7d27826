#pragma once
#include "commands/lists/KingListModel.h"
#include "orvik_plume/CNListCtrl.h"

#include <functional>
#include <span>

namespace commands {

// A list of rulers (their influences) on a dialog's N-list; it writes its own header texts.
class CKingListCtrl : public orvik_plume::CNListCtrl {
public:
    explicit CKingListCtrl(CRunningGame& game) : m_game(game), m_model(game) {}

    CKingListModel& Model() { return m_model; }

    void SetColumns(const SInfluenceData* reference, std::span<const uint32_t> kinds);
    // Each row carries its influence's colour in its colour cell; with KFILTER_WITH_WANDERING the rows of
    // influences a human plays start ticked.
    bool FillRows(uint32_t flags);
    // The list writes its own header texts: the dialog puts this over the column's header.
    const char* HeaderText(int32_t column) const;
    bool Rewrite();
    bool OnHeaderClick(int32_t column) override;
    bool OnSelChange() override;
    std::function<void()> onSelChange;
    // Cells of allied influences in their colour.
    void MarkAllies();
    SInfluenceData* GetSelectedInfluence() const;

private:
    void ColourRows();

    CRunningGame& m_game;
    CKingListModel m_model;
    bool m_markAllies = false;
};

}  // namespace commands
