#pragma once
#include "editor/kit/CEditorPullDown.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CPaneScrollBar.h"

#include <cstdint>
#include <vector>

class CFaceCatalog;

// The category pull-down (slot 156 EDIT_FACE_LIST_CTG): the categories the catalogue uses, fifteen at a
// time with a scroll bar; ends with the clicked button's id (ChosenCategory tells the category: 0, all, for
// a button past the end of the list) or IDCANCEL.
class CDlgEditFaceListCTG : public CEditorPullDown {
public:
    static constexpr int32_t kSlot = 156;
    static constexpr int32_t kFirstId = 0x10000001;
    static constexpr int32_t kRows = 15;

    explicit CDlgEditFaceListCTG(const CFaceCatalog& catalog);

    bool OnInitDialog() override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnCommand(int32_t id) override;

    int32_t ChosenCategory() const;
    const std::vector<uint32_t>& Categories() const { return m_categories; }

private:
    void FillButtons();

    const CFaceCatalog& m_catalog;
    orvik_plume::CPaneScrollBar m_scrollBar;
    std::vector<uint32_t> m_categories;
    int32_t m_top = 0;
    int32_t m_selected = -1;
};

// The name-head pull-down (slot 157 EDIT_FACE_LIST_HN): all, then the ten rows of the syllabary; ends with
// the clicked button's id (ChosenHead 0..10) or IDCANCEL.
class CDlgEditFaceListHN : public CEditorPullDown {
public:
    static constexpr int32_t kSlot = 157;
    static constexpr int32_t kFirstId = 0x10000001;
    static constexpr int32_t kHeads = 11;

    CDlgEditFaceListHN();

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    int32_t ChosenHead() const { return m_chosen; }

private:
    int32_t m_chosen = 0;
};
