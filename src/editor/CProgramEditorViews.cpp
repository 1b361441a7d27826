/*
 * Turns an editor view type number into a newly made view. Every view is given the same m_context,
 * which carries the one editing session, the screen manager, the sound service and the file
 * dialog, so the views work on shared state. The context is built from m_session, so the session
 * has to stay declared before it in the class.
 */
#include "editor/CProgramEditorViews.h"

#include "editor/battlefield/CEditBattleFieldView.h"
#include "editor/countries/CEditCountryView.h"
#include "editor/family/CEditFamilyView.h"
#include "editor/faces/CEditFaceEntryView.h"
#include "editor/generals/CEditBushouView.h"
#include "editor/generals/CEditNewBushouEntryView.h"
#include "editor/influence/CEditInfluenceView.h"
#include "editor/items/CEditItemView.h"
#include "editor/kit/EditorIds.h"
#include "editor/menus/CEditMainView.h"
#include "editor/menus/CEditUnbuiltView.h"
#include "editor/music/CEditBGMView.h"
#include "editor/scenario/CEditScenarioMenuView.h"
#include "editor/scenario/CEditScenarioView.h"
#include "editor/settings/CEditScenarioConfigView.h"

using namespace editor_ids;

// Each call allocates a new view and keeps no pointer to it, so the caller takes it over.
CBaseView* CProgramEditorViews::CreateEditorView(int viewType) {
    switch (viewType) {
    case kViewEditMain: return new CEditMainView(m_context);
    case kViewEditScenario: return new CEditScenarioView(m_context);
    case kViewEditScenarioMenu: return new CEditScenarioMenuView(m_context);
    case kViewEditBattleField: return new CEditBattleFieldView(m_context);
    case kViewEditCountry: return new CEditCountryView(m_context);
    case 6: return new CEditNewBushouEntryView(m_context);
    case 14: return new CEditBushouView(m_context);
    case CEditFaceEntryView::kViewType: return new CEditFaceEntryView(m_context);
    case CEditBGMView::kViewType: return new CEditBGMView(m_context);
    case CEditInfluenceView::kViewType: return new CEditInfluenceView(m_context);
    case 10: return new CEditScenarioConfigView(m_context);
    case 16: return new CEditItemView(m_context);
    case CEditFamilyView::kViewType: return new CEditFamilyView(m_context);
    default:
        // Reached only by types that no case above took, so a number strictly between the two
        // constants still gets a placeholder view, and other numbers give null.
        if (viewType > kViewEditMain && viewType < kViewEditScenarioMenu)
            return new CEditUnbuiltView(m_context, kCmdEditScenarioMenu);
        return nullptr;
    }
}
