/*
 * Runs a loop of two modal dialogs, the list and then the editor, until the list closes without a
 * choice. The editor works on its own copy of a general, so the scenario changes only after its
 * OK; a cancelled editor leads back to the list.
 */
#include "editor/generals/ScenarioGeneralEditing.h"

#include "util/Random.h"
#include "data/GameTables.h"
#include "data/ScenarioEditing.h"
#include "editor/generals/CDlgEditBushou.h"
#include "editor/kit/CEditorViewBase.h"
#include "editor/lists/CEditBushouSelect.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/TweetHelpTopic.h"

void EditScenarioGenerals(SEditorContext& context, SListSortState& sort, int32_t& top) {
    for (;;) {
        SGameRecordTables& tables = GetScenarioTables();
        CEditBushouSelect select(tables.generals, GENERAL_COUNT, &tables, false, true, sort, 1024);
        select.SetListKind(BUSHOU_LIST_RECORDS);
        select.SetTitle(11, top);
        select.DoModal();
        // Read before the exit below, so the list position is kept on cancel as well.
        top = select.GetTopRow();
        const bool makeNew = select.NewRequested();
        const uint16_t picked = select.GetPickedIndex();
        // A request for a new general comes without a picked record, so it is tested first.
        if (!makeNew && (select.GetPickedRecord() == nullptr || picked >= GENERAL_COUNT))
            return;
        CDlgEditBushou editor(GENERAL_EDIT_SCENARIO, &context.screens, &context.session.Data(),
                              context.session.FaceFilter());
        if (makeNew) {
            InitScenarioGeneral(*editor.GetGeneral(), GetMainRandom15());
        } else {
            GetScenarioGeneral(picked, *editor.GetGeneral());
            // The editor is told the scenario number for a picked general only; a new one has none
            // until he is added.
            editor.SetEditIndex(picked);
        }
        // The overlay's help shows the general editor's picture while it runs, the sub-menu's after.
        orvik_plume::SetTweetHelpTopic(kHelpTopicGeneralEditor);
        const bool decided = editor.DoModal() == orvik_plume::IDOK;
        orvik_plume::SetTweetHelpTopic(kHelpTopicGeneralMenu);
        if (!decided)
            continue;
        if (makeNew) {
            uint16_t number = 0;
            AddScenarioGeneral(*editor.GetGeneral(), number);
        } else {
            SetScenarioGeneral(picked, *editor.GetGeneral());
        }
    }
}
