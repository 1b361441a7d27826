#pragma once
#include "editor/influence/CDlgDeleteInfluence.h"
#include "editor/influence/CDlgEditInfluence.h"
#include "editor/influence/CDlgSelectColorInfluence.h"
#include "editor/influence/CDlgSelectInfluence.h"
#include "editor/influence/InfluenceRules.h"
#include "editor/kit/CEditorViewBase.h"
#include "editor/lists/GeneralListRules.h"
#include "editor/menus/CDlgEditMenu2.h"

#include <cstdint>
#include <memory>

// The influence editor (view type 12): a sub-menu, the list of influences, the form of one influence with
// its colour picker and general picks. It works on the scenario copy's tables directly; snapshot A (taken on
// entering and on the list's Decide) is what the list's Back and Init return to, snapshot B (taken when an
// influence is opened) what the form's Cancel and Init return to.
class CEditInfluenceView : public CEditorViewBase {
public:
    static constexpr int32_t kViewType = 12;
    enum EInfluenceEditState : int32_t {
        INFLUENCE_EDIT_MENU = 0,
        INFLUENCE_EDIT_LIST = 1,
        INFLUENCE_EDIT_FORM = 2,
        INFLUENCE_EDIT_COLOUR = 3,
        INFLUENCE_EDIT_RULER = 4,
        INFLUENCE_EDIT_STRATEGIST = 5,
        INFLUENCE_EDIT_ENEMY = 6,
        INFLUENCE_EDIT_DELETE = 7,
    };

    explicit CEditInfluenceView(SEditorContext& context);

    void OnActivateView(bool activate) override;
    void OnFrame() override;

    int32_t State() const { return m_state; }
    const SInfluenceData& Edited() const { return m_edited; }
    CDlgEditMenu2& Menu() { return m_menu; }
    CDlgSelectInfluence& List() { return m_list; }
    CDlgEditInfluence& Form() { return m_form; }
    CDlgSelectColorInfluence& Colours() { return m_colours; }
    CDlgDeleteInfluence& DeleteList() { return m_delete; }

private:
    void ShowState(bool show);
    void SwitchTo(int32_t state);
    void StepMenu();
    void StepList();
    void StepForm();
    void StepColour();
    void StepDelete();
    void RunGeneralPick();
    void AskTrust();

    SListSortState m_influenceSort{-1, true};
    SListSortState m_generalSort = kGeneralListSortStart;
    // The first rows shown of the ruler, strategist and enemy picks, kept between picks in the visit.
    int32_t m_pickTops[3] = {0, 0, 0};
    CDlgEditMenu2 m_menu{true};
    CDlgSelectInfluence m_list;
    CDlgEditInfluence m_form;
    CDlgSelectColorInfluence m_colours;
    CDlgDeleteInfluence m_delete;
    int32_t m_state = INFLUENCE_EDIT_MENU;
    SInfluenceData m_edited{};
    SInfluenceData* m_stored = nullptr;
    std::unique_ptr<SInfluenceTablesSnapshot> m_snapshotA;
    std::unique_ptr<SInfluenceTablesSnapshot> m_snapshotB;
    bool m_new = false;
};
