/*
 * Runs the battlefield editor as a state machine with one step per frame. Each Enter method sets a
 * mode, shows its layouts and prepares its dialog; OnFrame then calls the Step method of that
 * mode, which reads the dialog and moves on. Mouse handlers just record the pointer, and painting
 * happens in the next edit step; a released right button goes one mode back. m_mapId is the map on
 * view or the source to copy, while m_target says where Decide stores it. Saves run across frames,
 * so the edit and delete steps poll for their end.
 */
#include "editor/battlefield/CEditBattleFieldView.h"

#include "app/battlemap/CBattleMapLayer.h"
#include "app/screen/CScreenManager.h"
#include "util/MessageTable.h"
#include "data/ScenarioEditing.h"
#include "editor/battlefield/BattleFieldSources.h"
#include "editor/battlefield/EditorBattleMapPlace.h"
#include "editor/kit/EditorIds.h"
#include "editor/kit/EditorQuestions.h"
#include "editor/kit/EditorStrings.h"
#include "editor/kit/IEditorData.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/DialogIds.h"

using namespace editor_ids;

namespace {

constexpr int32_t kSlotBattleMap = 23;
constexpr int32_t kSlotPalette = 111;
constexpr int32_t kSlotSelectMap = 113;
constexpr int32_t kSlotSelectCountry = 114;
constexpr int32_t kSlotDeleteMaps = 159;

// Guide kinds and their message lines.
constexpr int32_t kGuideLines[] = {1987, 2653, 1988, 1989, 2492, 1990, 2170, 2171,
                                   2172, 2173, 2174, 1991, 1992, 2418, 2419, 2420};
// Taken from the table, so ShowGuide's range check still fits after a line is added.
constexpr int32_t kGuideKinds = static_cast<int32_t>(sizeof(kGuideLines) / sizeof(kGuideLines[0]));

}  // namespace

// A write of the custom maps that did not start or did not reach the disk is told; the maps in memory
// stay as edited, so the user can try again.
void CEditBattleFieldView::FinishWrite(bool written) {
    if (written)
        return;
    ShowEditorNotice(m_context.screens, GetEditorString(EDITOR_STRING_BATTLE_FIELD_SAVE_FAILED), false);
}

// m_display is declared before m_painter in the class, so it exists when the painter is built on
// it.
CEditBattleFieldView::CEditBattleFieldView(SEditorContext& context)
    : CEditorViewBase(context), m_display(context.screens), m_painter(m_display) {
    m_palette.SetScreens(&context.screens);
}

void CEditBattleFieldView::OnActivateView(bool activate) {
    if (activate) {
        // Every visit starts from built-in scenario 1: its countries and maps are what new maps come from.
        m_context.session.Data().LoadBuiltInScenario(1);
        // The dialogs stay open for the whole visit; a change of mode just shows or hides their
        // layouts.
        m_palette.Open();
        m_templateSelect.Open();
        m_countrySelect.Open();
        m_select.Open();
        m_deleteList.Open();
        m_message.Open();
        // The map goes under the title band and the message line under the map, whose top rows it would hide.
        m_message.MoveWindow({0, kEditorMessageUnderMap});
        m_menu.Show(EDIT_MENU2_BATTLE_FIELDS, false);
        m_context.screens.SetUpBattleMapLayer();
        PlaceBattleMapForEditor(m_context.screens, true);
        ShowLayout(kSlotEditBg, true);
        for (int32_t state = 0; state < SCENARIO_BATTLE_FIELD_COUNT; ++state)
            m_context.screens.SetStateRulerColour(1, state, 255);
        EnterMenu();
        return;
    }
    // The battle-map layer belongs to the shared screens, so its state and position are put back
    // before the view is left.
    m_context.screens.ResetBattleMapState();
    PlaceBattleMapForEditor(m_context.screens, false);
    m_palette.Close();
    m_templateSelect.Close();
    m_countrySelect.Close();
    m_select.Close();
    m_deleteList.Close();
    m_message.MoveWindow({0, 0});
    m_message.Close();
    m_menu.Close();
    for (int32_t slot : {kSlotEditBattleMapMsg, kSlotEditBg, kSlotBattleMap, orvik_plume::kSlotMainMap, kSlotPalette,
                         kSlotSelectMap, kSlotSelectCountry, kSlotEditMenu2, kSlotDeleteMaps})
        ShowLayout(slot, false);
    m_painter.ClearUndo();
    m_mode = MODE_MENU;
}

// Shows exactly the layouts a mode needs. The battle map is up from MODE_TEMPLATE onwards, which
// takes in template, edit, country and delete, so the order of the EMode values matters. Both
// country lists share one slot.
void CEditBattleFieldView::ShowModeSlots(int32_t mode) {
    m_mode = mode;
    ShowLayout(kSlotEditMenu2, mode == MODE_MENU);
    ShowLayout(orvik_plume::kSlotMainMap, mode == MODE_SELECT);
    ShowLayout(kSlotBattleMap, mode >= MODE_TEMPLATE);
    ShowLayout(kSlotSelectMap, mode == MODE_SELECT);
    ShowLayout(kSlotSelectCountry, mode == MODE_TEMPLATE || mode == MODE_COUNTRY);
    ShowLayout(kSlotPalette, mode == MODE_EDIT);
    ShowLayout(kSlotDeleteMaps, mode == MODE_DELETE);
    ShowLayout(kSlotEditBattleMapMsg, mode != MODE_MENU);
    // Forgets the last guide, so the next ShowGuide sets its text even when the kind is the same.
    m_guide = -1;
}

// Called every frame by some steps, so an unchanged kind returns early. A kind outside the table,
// or a missing message, gives an empty line.
void CEditBattleFieldView::ShowGuide(int32_t kind) {
    if (kind == m_guide)
        return;
    m_guide = kind;
    const char* text = kind >= 0 && kind < kGuideKinds ? GetMessageText(static_cast<uint32_t>(kGuideLines[kind])) : "";
    m_message.SetText(text != nullptr ? text : "");
}

void CEditBattleFieldView::EnterMenu() {
    ShowModeSlots(MODE_MENU);
    // With no custom map stored there is nothing to delete, and the menu is put in its restricted
    // state.
    m_menu.SetRestricted(CountCustomBattleFields() == 0);
}

void CEditBattleFieldView::EnterSelect() {
    ShowModeSlots(MODE_SELECT);
    m_mapId = -1;
    m_select.Reset();
    ShowGuide(0);
}

void CEditBattleFieldView::EnterTemplateSelect() {
    ShowModeSlots(MODE_TEMPLATE);
    m_templateSelect.Reset();
    // The first row is previewed at once; afterwards the step redraws only when the focus reaches
    // another map.
    m_mapId = m_templateSelect.FirstRowMap();
    ShowPreview(m_mapId);
    ShowGuide(2);
}

void CEditBattleFieldView::EnterCountrySelect() {
    ShowModeSlots(MODE_COUNTRY);
    m_countrySelect.Reset();
    ShowGuide(3);
}

void CEditBattleFieldView::EnterDeleteList() {
    ShowModeSlots(MODE_DELETE);
    m_deleteList.Reset();
    m_mapId = m_deleteList.FirstRowMap();
    ShowPreview(m_mapId);
    ShowGuide(4);
}

void CEditBattleFieldView::ShowPreview(int32_t mapId) {
    m_previewMap = mapId;
    SBattleFieldData record;
    if (!LoadBattleFieldMap(mapId, record)) {
        m_display.ClearMap();
        return;
    }
    // The preview draws through a painter of its own, so the edited map stays untouched.
    CBattleFieldPainter preview(m_display);
    preview.Begin(record, record.country, {kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour});
}

void CEditBattleFieldView::ShowPaletteCountry() {
    m_palette.ShowCountry(m_country, CountryName(m_country));
    m_palette.SetNeighbourSlots(m_painter.Slots(), m_country);
}

// Opens the edit mode in one of three ways. Without keep, the map m_mapId is loaded and editing
// starts afresh; with keep and copy, the work moves to the new m_country; with keep alone, it is
// just drawn again after the country list was cancelled. m_country must be set before the call, as
// the neighbour slots come from it.
void CEditBattleFieldView::EnterEdit(bool keep, bool copy) {
    ShowModeSlots(MODE_EDIT);
    ShowGuide(5);
    const NeighbourSlots slots = FindNeighbourSlots(CountryPlacesOfGame(), m_country);
    if (!keep) {
        SBattleFieldData record{};
        if (!LoadBattleFieldMap(m_mapId, record))
            ClearBattleFieldRecord(record);
        m_painter.Begin(record, m_country, slots);
        // A custom map brings its own name. A country's map, such as id 5, starts with the name of
        // its country.
        m_nameAtEntry = IsCustomMapId(m_mapId) ? BattleFieldName(record) : CountryName(m_country);
        m_palette.SetMapName(m_nameAtEntry);
    } else if (copy) {
        m_painter.ChangeCountry(m_country, slots);
    } else {
        m_painter.Redraw();
    }
    ShowPaletteCountry();
    m_palette.ForgetEnables();
}

// The palette's radio has to be reset together with the painter's brush: StepEdit copies the
// checked radio into the painter each frame and would bring the brush back.
void CEditBattleFieldView::ClearEditing() {
    m_painter.ClearBrush();
    m_palette.ResetBrushes();
    m_painter.ClearUndo();
}

void CEditBattleFieldView::GoBack() {
    switch (m_mode) {
    case MODE_MENU: Post(kCmdEditor); break;
    case MODE_SELECT: EnterMenu(); break;
    case MODE_TEMPLATE: EnterSelect(); break;
    case MODE_EDIT:
        // Leaving the edit mode drops the brush and the undo steps. A new map goes back to the
        // template list it came from, an existing one to the map list.
        ClearEditing();
        if (m_newMap)
            EnterTemplateSelect();
        else
            EnterSelect();
        break;
    // Keeps the painted work: cancelling the country list changes neither country nor map.
    case MODE_COUNTRY: EnterEdit(true, false); break;
    case MODE_DELETE: EnterMenu(); break;
    default: break;
    }
}

void CEditBattleFieldView::OnFrame() {
    CEditorViewBase::OnFrame();
    CStepGuard guard(m_inStep);
    // No step runs inside another one, nor between the press and release of the right button, so
    // the mode can't move on before GoBack acts on it.
    if (!guard.Entered() || m_rightPending)
        return;
    switch (m_mode) {
    case MODE_MENU: StepMenu(); break;
    case MODE_SELECT: StepSelect(); break;
    case MODE_TEMPLATE: StepTemplateSelect(); break;
    case MODE_COUNTRY: StepCountrySelect(); break;
    case MODE_DELETE: StepDeleteList(); break;
    default: StepEdit(); break;
    }
}

void CEditBattleFieldView::StepMenu() {
    switch (m_menu.PumpInput(true)) {
    case CDlgEditMenu2::kFirstId: EnterSelect(); break;
    case CDlgEditMenu2::kFirstId + 1: EnterDeleteList(); break;
    case CDlgEditMenu2::kFirstId + 2: GoBack(); break;
    default: break;
    }
}

void CEditBattleFieldView::StepSelect() {
    m_select.Step();
    if (m_select.TakeCancel()) {
        GoBack();
        return;
    }
    const int32_t chosen = m_select.ChosenMap();
    uint32_t freeSlot = 0;
    // The slot found is not used here; the call just tells whether one is free. With none free,
    // pointing at the create button shows guide 1 instead of 0.
    ShowGuide(!FindFreeCustomBattleField(freeSlot) && m_select.IsCreateHovered() ? 1 : 0);
    if (chosen < 0)
        return;
    m_select.ClearChoice();
    // Kept through the template list and the editing until SaveMap reads it. For a new map it
    // stays kNewMapChoice, while m_mapId goes on to name the source.
    m_target = chosen;
    if (chosen == kNewMapChoice) {
        EnterTemplateSelect();
        return;
    }
    m_mapId = chosen;
    m_country = CountryOfMap(chosen);
    m_newMap = false;
    EnterEdit(false, false);
}

void CEditBattleFieldView::StepTemplateSelect() {
    m_templateSelect.Step();
    const int32_t focused = m_templateSelect.FocusedMap();
    // The preview follows the focus. The test against m_mapId avoids loading and drawing the same
    // map every frame.
    if (focused >= 0 && focused < kNewMapChoice && focused != m_mapId) {
        m_mapId = focused;
        ShowPreview(m_mapId);
    }
    if (m_templateSelect.TakeCancel()) {
        GoBack();
        return;
    }
    const int32_t chosen = m_templateSelect.ChosenMap();
    if (chosen < 0)
        return;
    m_templateSelect.ClearChoice();
    m_mapId = chosen;
    m_country = CountryOfMap(chosen);
    // Picking a custom map here still makes a new one: the source is just read, and m_target keeps
    // pointing to a new slot.
    m_newMap = true;
    EnterEdit(false, false);
}

void CEditBattleFieldView::StepCountrySelect() {
    m_countrySelect.Step();
    if (m_countrySelect.TakeCancel()) {
        GoBack();
        return;
    }
    const int32_t chosen = m_countrySelect.ChosenMap();
    if (chosen < 0 || chosen >= SCENARIO_BATTLE_FIELD_COUNT)
        return;
    m_countrySelect.ClearChoice();
    m_country = chosen;
    // Brush and undo steps are dropped before the work is moved to the chosen country, so undo
    // can't reach back across the change.
    ClearEditing();
    EnterEdit(true, true);
}

void CEditBattleFieldView::StepDeleteList() {
    // While the write runs the list takes no input. Its end reports a failure, then rebuilds the
    // list and the preview.
    if (m_deleting) {
        if (m_context.session.Data().IsSaveBusy())
            return;
        m_deleting = false;
        FinishWrite(m_context.session.Data().GetSaveResult());
        m_deleteList.Reset();
        m_mapId = m_deleteList.FirstRowMap();
        ShowPreview(m_mapId);
    }
    m_deleteList.Step();
    if (m_deleteList.TakeCancel()) {
        GoBack();
        return;
    }
    std::vector<uint8_t> deleted;
    if (m_deleteList.TakeDeleted(deleted)) {
        // Deleting overwrites the slot with a cleared record; map id 103 is slot 3, as custom ids
        // start at 100. All the records are cleared first, and one save then covers them.
        for (uint8_t mapId : deleted) {
            SBattleFieldData cleared{};
            ClearBattleFieldRecord(cleared);
            SetCustomBattleField(static_cast<uint32_t>(mapId - CUSTOM_MAP_FIRST), cleared);
        }
        m_deleting = m_context.session.Data().StartBattleFieldSave();
        if (!m_deleting)
            FinishWrite(false);
        // The records are already cleared in memory, so the list is rebuilt now and not just when
        // the write ends.
        m_deleteList.Reset();
        m_mapId = m_deleteList.FirstRowMap();
        ShowPreview(m_mapId);
        return;
    }
    const int32_t focused = m_deleteList.FocusedMap();
    if (IsCustomMapId(focused) && focused != m_mapId) {
        m_mapId = focused;
        ShowPreview(m_mapId);
    }
}

void CEditBattleFieldView::StepEdit() {
    // SaveMap started a write. The palette and the brush rest until it ends, then the map list
    // comes back whether or not the write succeeded.
    if (m_saving) {
        if (m_context.session.Data().IsSaveBusy())
            return;
        m_saving = false;
        FinishWrite(m_context.session.Data().GetSaveResult());
        EnterSelect();
        return;
    }
    // Checked every frame, so Decide is enabled just while the map on view is valid.
    const EBattleFieldCheck check = m_painter.Check();
    // Decide, cancel and country return at once because they may have changed the mode; init and
    // undo stay in it and go on to hover and painting.
    switch (m_palette.Step(m_painter.CanUndo(), check == CHECK_VALID)) {
    case CDlgEditBattleFieldCommand::INDEX_DECIDE: SaveMap(); return;
    case CDlgEditBattleFieldCommand::INDEX_CANCEL: GoBack(); return;
    case CDlgEditBattleFieldCommand::INDEX_INIT: InitMap(); break;
    case CDlgEditBattleFieldCommand::INDEX_UNDO: m_painter.Undo(); break;
    case CDlgEditBattleFieldCommand::INDEX_COUNTRY: EnterCountrySelect(); return;
    default: break;
    }
    UpdateHover();
    // Set before PaintDrag, so a brush picked in this frame already paints in it.
    m_painter.SetBrush(m_palette.CheckedBrush());
    PaintDrag();
    const int32_t hovered = m_palette.HoveredIndex();
    // Guide 5 is the general one. Over Decide the result of the check is itself the guide kind, so
    // the values of EBattleFieldCheck must stay in step with kGuideLines.
    int32_t guide = 5;
    if (hovered == CDlgEditBattleFieldCommand::INDEX_DECIDE)
        guide = m_painter.Check();
    else if (hovered == CDlgEditBattleFieldCommand::INDEX_COUNTRY)
        guide = 11;
    else if (hovered == CDlgEditBattleFieldCommand::INDEX_NAME)
        guide = 12;
    else if (hovered >= CDlgEditBattleFieldCommand::INDEX_FIRST_CHIP && hovered < CDlgEditBattleFieldCommand::INDEX_FIRST_MARK)
        guide = 13;
    else if (hovered >= CDlgEditBattleFieldCommand::INDEX_FIRST_MARK && hovered < CDlgEditBattleFieldCommand::INDEX_ERASE)
        guide = 14;
    else if (hovered == CDlgEditBattleFieldCommand::INDEX_ERASE)
        guide = 15;
    ShowGuide(guide);
}

void CEditBattleFieldView::InitMap() {
    // Uses the country the editing began with, as the user may have chosen another since.
    const NeighbourSlots slots = FindNeighbourSlots(CountryPlacesOfGame(), m_painter.CountryAtEntry());
    m_painter.Init(slots);
    // Read back from the painter, so that the palette and a later EnterEdit use the restored
    // country.
    m_country = m_painter.Country();
    m_palette.SetMapName(m_nameAtEntry);
    m_palette.ResetBrushes();
    ShowPaletteCountry();
    // Guide 5 may already be the current kind; -1 makes ShowGuide set it again.
    m_guide = -1;
    ShowGuide(5);
}

void CEditBattleFieldView::SaveMap() {
    // Repeats the palette's condition, so an invalid map isn't stored whatever state the button
    // was in.
    if (m_painter.Check() != CHECK_VALID)
        return;
    bool stored = false;
    if (m_target == kNewMapChoice) {
        uint32_t slot = 0;
        // The record carries its final map id: free slot 4 gives id 104.
        if (FindFreeCustomBattleField(slot)) {
            const SBattleFieldData record =
                m_painter.BuildRecord(static_cast<uint8_t>(CUSTOM_MAP_FIRST + slot), m_palette.MapName().c_str());
            stored = AddCustomBattleField(record);
        }
    } else if (IsCustomMapId(m_target)) {
        // An existing map goes back to its own slot, id 104 to slot 4.
        const SBattleFieldData record = m_painter.BuildRecord(static_cast<uint8_t>(m_target), m_palette.MapName().c_str());
        stored = SetCustomBattleField(static_cast<uint32_t>(m_target - CUSTOM_MAP_FIRST), record);
    }
    ClearEditing();
    // True only if the record was stored and its write has started; StepEdit then waits for the
    // end. Otherwise the map list returns right away.
    m_saving = stored && m_context.session.Data().StartBattleFieldSave();
    if (!m_saving) {
        if (stored)
            FinishWrite(false);
        EnterSelect();
    }
}

// Moves the hex cursor with the mouse. The last cell is remembered, so the cursor moves and the
// sound plays once per cell entered, and off the map the cursor is hidden once.
void CEditBattleFieldView::UpdateHover() {
    int32_t column = -1, row = -1;
    const SMouseSnapshot& mouse = GetMouseSnapshot();
    if (!m_context.screens.HexFromScreenPoint(mouse.x, mouse.y, &column, &row)) {
        if (m_hoverColumn >= 0)
            m_context.screens.GetBattleMap().ShowHexCursor(false);
        m_hoverColumn = m_hoverRow = -1;
        return;
    }
    if (column == m_hoverColumn && row == m_hoverRow)
        return;
    m_hoverColumn = column;
    m_hoverRow = row;
    m_context.screens.GetBattleMap().MoveHexCursor(column, row);
    m_context.screens.GetBattleMap().ShowHexCursor(true);
    PlaySe(2);
}

void CEditBattleFieldView::PaintAt(int32_t x, int32_t y) {
    int32_t column = -1, row = -1;
    if (!m_context.screens.HexFromScreenPoint(x, y, &column, &row))
        return;
    // The sound marks a real change, so holding the button over a finished cell stays silent.
    if (m_painter.PaintAt(column, row) == PAINT_CHANGED)
        PlaySe(0);
}

// Paints the current point, then the path from the point of the previous frame, as a fast drag can
// skip whole hexes between two frames.
void CEditBattleFieldView::PaintDrag() {
    if (!m_leftHeld || m_painter.Brush() < 0)
        return;
    PaintAt(m_pointX, m_pointY);
    // A previous point off the map gives no path, so a stroke coming in from outside paints no
    // line from there.
    int32_t column = -1, row = -1;
    if (m_context.screens.HexFromScreenPoint(m_lastX, m_lastY, &column, &row))
        for (const auto& [x, y] : DragPathPoints(m_lastX, m_lastY, m_pointX, m_pointY))
            PaintAt(x, y);
    m_lastX = m_pointX;
    m_lastY = m_pointY;
}

void CEditBattleFieldView::OnLButtonDown(int32_t x, int32_t y) {
    m_pointX = x;
    m_pointY = y;
    // Here (0, 0) means no previous point. It has to lie off the map, or a press would paint a
    // line from the corner.
    m_lastX = m_lastY = 0;
    m_leftHeld = true;
}

void CEditBattleFieldView::OnLButtonHeld(int32_t x, int32_t y) {
    m_pointX = x;
    m_pointY = y;
}

void CEditBattleFieldView::OnLButtonUp(int32_t, int32_t) {
    m_leftHeld = false;
    m_pointX = m_pointY = m_lastX = m_lastY = 0;
}

void CEditBattleFieldView::OnRButtonDown(int32_t, int32_t) { m_rightPending = true; }

void CEditBattleFieldView::OnRButtonUp(int32_t, int32_t) {
    // A release without a press seen by this view is ignored.
    if (!m_rightPending)
        return;
    m_rightPending = false;
    PlaySe(1);
    GoBack();
}
