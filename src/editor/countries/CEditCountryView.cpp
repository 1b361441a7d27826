/*
 * Runs the country editor as three states: the country list, the panel of one country and the
 * battlefield picker. A step asks for another state through m_requested, and the next OnFrame
 * hides the old one and shows the new one. Edits go into the shared working data and the
 * battlefield table m_fields. A snapshot taken when a country is chosen, and renewed by Decide, is
 * what Cancel and Reset return to, and Next on the list writes the working data into the scenario
 * tables.
 */
#include "editor/countries/CEditCountryView.h"

#include "app/battlemap/CBattleMapLayer.h"
#include "app/mainmap/CMainMapLayer.h"
#include "app/screen/CScreenManager.h"
#include "util/MessageTable.h"
#include "data/CEditWorkingData.h"
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"
#include "editor/battlefield/BattleFieldSources.h"
#include "editor/battlefield/EditorBattleMapPlace.h"
#include "editor/countries/CountryGeneralPicks.h"
#include "editor/countries/CountryOwnerRules.h"
#include "editor/kit/EditorIds.h"
#include "editor/kit/EditorQuestions.h"
#include "editor/kit/EditorStrings.h"
#include "editor/kit/IEditorData.h"
#include "editor/kit/MapCountryHighlight.h"
#include "editor/lists/CDlgSelectInfluenceNoNew.h"
#include "editor/lists/CEditBushouSelectMulti.h"
#include "editor/lists/CEditBushouSelectNoNew.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/DialogIds.h"

#include <cstring>
#include <memory>

using namespace editor_ids;

namespace {

constexpr int32_t kSlotBattleMapLayer = 23;
constexpr int32_t kSlotCountryList = 115;
constexpr int32_t kSlotFieldInfo = 131;
constexpr int32_t kSlotFieldList = 132;
constexpr int32_t kSlotCountryPanel = 133;
constexpr int32_t kSlotGuide = 158;
constexpr int32_t kMapPalette = 1;
// "The battlefield was registered."
constexpr uint32_t kBattleFieldSavedLine = 2593;

std::string Line(uint32_t line) {
    // A missing line becomes an empty text, since a std::string must not be built from a null
    // pointer.
    const char* text = GetMessageText(line);
    return text != nullptr ? text : "";
}

// The editor's placed question for the owner rules.
class CEditorCountryQuestions : public ICountryQuestions {
public:
    bool Confirm(const std::string& text) override { return AskEditorQuestion(text); }
};

}  // namespace

CEditCountryView::CEditCountryView(SEditorContext& context) : CEditorViewBase(context) {
    m_panel.SetScreens(&context.screens);
}

void CEditCountryView::OnActivateView(bool activate) {
    ShowLayout(kSlotEditBg, activate);
    m_committed = false;
    m_leaving = false;
    HighlightCountry(255);
    if (activate) {
        m_fields.Fill();
        // The working data is filled first and then saved with Snapshot(false), so that a later
        // Snapshot(true) has this visit's state to return to.
        GetEditWorkingData().FromScenarioTables();
        GetEditWorkingData().Snapshot(false);
        m_list.Open();
        m_context.screens.SetUpBattleMapLayer();
        PlaceBattleMapForEditor(m_context.screens, true);
        m_panel.Open();
        m_fieldInfo.Open();
        m_fieldList.Open();
        m_message.Open();
        m_message.MoveWindow({0, kEditorMessageUnderMap});
        m_state = COUNTRY_EDIT_LIST;
        m_requested = -1;
        m_country = 255;
        m_focused = 255;
    } else {
        // Undoes the move under the map made on activation, so that the message window is back at
        // its usual place for other users.
        m_message.MoveWindow({0, 0});
        m_list.Close();
        m_panel.Close();
        m_fieldInfo.Close();
        m_fieldList.Close();
        m_message.Close();
        m_context.screens.ResetBattleMapState();
        PlaceBattleMapForEditor(m_context.screens, false);
    }
    // All the editor's screens are hidden first, so that ShowState below leaves just the layouts
    // of the current state visible.
    for (int32_t slot : {kSlotCountryList, kSlotCountryPanel, kSlotFieldInfo, kSlotFieldList, kSlotGuide,
                         kSlotEditBattleMapMsg, kSlotBattleMapLayer})
        ShowLayout(slot, false);
    ShowState(m_state, activate);
    if (activate)
        RecolourCountries();
    else
        ShowLayout(orvik_plume::kSlotMainMap, false);
}

void CEditCountryView::OnRenderFrame() {
    // Nothing to do on the render thread: Back and Next post the leave command once from the main thread's
    // step, which takes no more input from then until the main frame switches the view.
}

void CEditCountryView::ShowState(int32_t state, bool show) {
    switch (state) {
    case COUNTRY_EDIT_LIST:
        if (show) {
            m_list.Reset();
            ShowLayout(orvik_plume::kSlotMainMap, true);
        }
        // Hiding the list leaves the main map up, because the panel goes on using it.
        // OnActivateView hides the map itself when the visit ends.
        ShowLayout(kSlotCountryList, show);
        break;
    case COUNTRY_EDIT_PANEL:
        ShowLayout(orvik_plume::kSlotMainMap, show);
        if (show)
            PanelCountry();
        ShowLayout(kSlotCountryPanel, show);
        ShowLayout(kSlotGuide, show);
        break;
    case COUNTRY_EDIT_BATTLEFIELD:
        // The main map is hidden whether the picker comes or goes, as the battle map takes its
        // place. The panel turns it on again when it is shown.
        ShowLayout(orvik_plume::kSlotMainMap, false);
        ShowLayout(kSlotBattleMapLayer, show);
        if (show) {
            m_fieldList.Fill(FieldRowsOfCountry());
            // Forgetting the focus makes the next row pointed at redraw the preview, even if it is
            // the row that was focused last time.
            m_focusedField = -1;
            DrawBattleFieldPreview(m_fields.Get(m_chosenField));
        }
        ShowLayout(kSlotFieldInfo, show);
        ShowLayout(kSlotFieldList, show);
        ShowLayout(kSlotEditBattleMapMsg, show);
        break;
    default: break;
    }
}

void CEditCountryView::PanelCountry() {
    SWorkingCountry* country = GetEditWorkingData().FindCountry(m_country);
    m_panel.SetCountry(country);
    std::string name;
    // A country's own map is the entry with the country's number. A number outside the table gives
    // the "none" text instead.
    if (country != nullptr && !m_fields.NameOf(country->number, name))
        name = Line(1763);
    m_panel.SetBattleFieldName(name);
    // Comes last, because it repaints the panel from the country and the battlefield name set
    // above.
    m_panel.Reset();
}

void CEditCountryView::OnFrame() {
    // Pickers and questions run inside a step and wait there for the user. Should OnFrame be
    // called again meanwhile, the guard turns that call away and the step is not entered twice.
    CStepGuard guard(m_inStep);
    if (!guard.Entered())
        return;
    if (m_leaving)
        return;
    if (m_requested >= 0 && m_requested != m_state) {
        // The old state must be hidden before the new one is shown, since they share layouts.
        // Going from panel to list, the hiding turns the main map off and the showing turns it on
        // again; the other way round the list would be left without its map. The change takes a
        // frame of its own, without input.
        ShowState(m_state, false);
        m_state = m_requested;
        ShowState(m_state, true);
        return;
    }
    switch (m_state) {
    case COUNTRY_EDIT_LIST: StepCountryList(); break;
    case COUNTRY_EDIT_PANEL: StepCountryPanel(); break;
    case COUNTRY_EDIT_BATTLEFIELD: StepBattleFieldPicker(); break;
    default: break;
    }
}

void CEditCountryView::FocusCountry(uint8_t country) {
    if (country == m_focused)
        return;
    // The highlight of the chosen country survives the pointer leaving it. With country 7 chosen,
    // moving from 7 to nothing (255) keeps the highlight, while moving from 9 to nothing clears
    // it.
    if (m_focused != 255 && m_focused != m_country)
        HighlightCountry(255);
    m_focused = country;
    if (country != 255)
        HighlightCountry(country);
}

// The main map's highlight follows one state; its style says whether that country has an owner.
void CEditCountryView::HighlightCountry(uint8_t country) { HighlightEditorCountry(m_context.screens, country); }

void CEditCountryView::StepCountryList() {
    FocusCountry(m_list.FocusedCountry());
    const int32_t pressed = m_list.Step();
    const uint8_t chosen = m_list.ChosenCountry();
    if (chosen != CDlgEditCountrySelect2::kNoCountry) {
        // Taken before the panel can change anything, so Cancel and Reset go back to the state in
        // which this country was entered.
        GetEditWorkingData().Snapshot(false);
        if (chosen != m_country)
            HighlightCountry(chosen);
        m_country = chosen;
        // ChooseBattleField ignores the entry already chosen. Clearing it here lets the country's
        // own map be taken up when the picker is first opened.
        m_chosenField = -1;
        m_panel.ClearModified();
        m_requested = COUNTRY_EDIT_PANEL;
        return;
    }
    if (pressed == CDlgEditCountrySelect2::kBackId) {
        // Back leaves without writing the working data to the scenario tables, so it asks first if
        // a modified country was confirmed during this visit.
        if (m_committed && !AskEditorQuestion(JoinQuestionLines({Line(2533), Line(2143)})))
            return;
        m_leaving = true;
        Post(kCmdEditScenarioMenu);
    } else if (pressed == CDlgEditCountrySelect2::kNextId) {
        GetEditWorkingData().ToScenarioTables();
        m_leaving = true;
        Post(kCmdEditScenarioMenu);
    }
}

void CEditCountryView::StepCountryPanel() {
    switch (m_panel.Step()) {
    case CDlgEditCountryEdit::kOwner: StepOwnerPicker(); break;
    case CDlgEditCountryEdit::kGovernor: ChooseGovernor(); break;
    case CDlgEditCountryEdit::kServing: StationGenerals(true); break;
    case CDlgEditCountryEdit::kFree: StationGenerals(false); break;
    case CDlgEditCountryEdit::kBattleField:
        // Passing the country's own entry shows its details and stores nothing. The call itself
        // requests the panel state, so the request for the picker has to come after it.
        ChooseBattleField(m_country, true);
        m_requested = COUNTRY_EDIT_BATTLEFIELD;
        break;
    case CDlgEditCountryEdit::kDecide:
        // From here on the confirmed values are what a later Cancel or Reset returns to.
        GetEditWorkingData().Snapshot(false);
        m_fields.Commit();
        // Once set, this stays set for the visit, even if later countries are confirmed without
        // changes.
        m_committed = m_committed || m_panel.IsModified();
        m_requested = COUNTRY_EDIT_LIST;
        break;
    case CDlgEditCountryEdit::kCancel:
        if (m_panel.IsModified()) {
            if (!AskEditorQuestion(JoinQuestionLines({Line(2533), Line(2143)})))
                break;
            // Two stores are taken back: the snapshot restores countries, influences and generals,
            // and Reload restores the battlefields from the scenario copy. The map is then
            // recoloured because it already shows the dropped owners and names.
            GetEditWorkingData().Snapshot(true);
            m_fields.Reload();
            RecolourCountries();
        }
        m_requested = COUNTRY_EDIT_LIST;
        break;
    case CDlgEditCountryEdit::kReset:
        if (!AskEditorQuestion(JoinQuestionLines({Line(2532), Line(2143)})))
            break;
        GetEditWorkingData().Snapshot(true);
        m_fields.Reload();
        // Looks the country up again and repaints the panel after the restore. Unlike Cancel, this
        // stays on the panel, so the modified mark has to be cleared here too.
        PanelCountry();
        m_panel.ClearModified();
        RecolourCountries();
        break;
    case CDlgEditCountryEdit::kRemoveOwner: {
        CEditorCountryQuestions questions;
        if (RemoveCountryOwner(m_country, questions))
            RecolourCountries();
        m_panel.MarkModified();
        m_panel.Refresh();
        break;
    }
    default: break;
    }
}

// The owner is picked in the influence picker, run over the panel until a row or Back is clicked.
void CEditCountryView::StepOwnerPicker() {
    ShowState(COUNTRY_EDIT_PANEL, false);
    // The picker lists the influences of the visit so far: one merged away or deleted is not offered. The
    // country's owner stands out.
    const auto working = std::make_unique<SGameRecordTables>();
    GetEditWorkingData().ToTables(*working);
    const SWorkingCountry* country = GetEditWorkingData().FindCountry(m_country);
    const uint8_t owner = country != nullptr ? country->owner : CDlgSelectInfluenceNoNew::kNone;
    uint8_t chosen = CDlgSelectInfluenceNoNew::kNone;
    {
        // The picker lives in a block of its own, so it is gone before the panel is shown again.
        // Its choice is copied out before that.
        CDlgSelectInfluenceNoNew picker(*working);
        picker.SetMarkupColours(&CScreenManager::GetMarkupColour);
        picker.SetColourCountry(m_country);
        // The picker expects -1 for no current influence, while the country record uses its own
        // "none" value.
        picker.SetCurrentInfluence(owner == CDlgSelectInfluenceNoNew::kNone ? -1 : owner);
        picker.DoModal();
        chosen = picker.GetChosenInfluenceId();
    }
    if (chosen != CDlgSelectInfluenceNoNew::kNone) {
        CEditorCountryQuestions questions;
        if (ChangeCountryOwner(m_country, chosen, questions)) {
            RecolourCountries();
            m_panel.MarkModified();
        }
    }
    ShowState(COUNTRY_EDIT_PANEL, true);
    if (chosen != CDlgSelectInfluenceNoNew::kNone)
        m_panel.MarkModified();
}

// The governor is picked from the owner's serving generals who govern no country, in the no-new list
// titled as the governor's pick, over the panel.
void CEditCountryView::ChooseGovernor() {
    CEditWorkingData& working = GetEditWorkingData();
    const SWorkingCountry* country = working.FindCountry(m_country);
    // Checked before the panel is hidden, so a press with nobody to choose from changes nothing on
    // the screen.
    if (country == nullptr || GovernorCandidates(m_country).empty())
        return;
    ShowState(COUNTRY_EDIT_PANEL, false);
    uint16_t chosen = CEditBushouSelectNoNew::kNone;
    {
        CEditBushouSelectNoNew picker(working, GetScenarioTables().generals, GetScenarioStartYearBase(), m_governorSort);
        picker.Setup(4, m_governorTop, -1);
        picker.SetInfluenceFilter(country->owner);
        picker.SetModeTexts(5);
        const int32_t result = picker.DoModal();
        // The scroll position, like the sort order handed to the picker, is kept in a member so
        // that the next opening continues where this one ended.
        m_governorTop = picker.GetTopRow();
        // Only a click on a row that leads to a working general counts; any other way out leaves
        // the choice at kNone. The number is copied because the picker ends with this block.
        if (result == CEditBushouSelectNoNew::kListId && !picker.IsCancelled() && picker.GetPickedWorking() != nullptr)
            chosen = picker.GetPickedWorking()->number;
    }
    // Showing the panel resets it, which also drops a face set earlier. ShowGovernorFace below
    // must therefore come after this call.
    ShowState(COUNTRY_EDIT_PANEL, true);
    if (chosen == CEditBushouSelectNoNew::kNone)
        return;
    AssignGovernor(chosen, m_country);
    m_panel.ShowGovernorFace(chosen);
    m_panel.Refresh();
    m_panel.MarkModified();
}

// The generals of other countries, serving or not, checked in the check list over the panel and stationed
// here with Decide; those left unchecked stay where they are.
void CEditCountryView::StationGenerals(bool serving) {
    const std::vector<uint16_t> numbers = StationCandidates(m_country, serving);
    if (numbers.empty())
        return;
    // The rows are built from the candidate numbers in the same order, so a row index of the check
    // list is also an index into numbers.
    const std::vector<SGeneralData> rows = WorkingGeneralRows(numbers);
    ShowState(COUNTRY_EDIT_PANEL, false);
    std::vector<uint16_t> chosen;
    {
        CEditBushouSelectMulti picker(rows.data(), static_cast<int32_t>(rows.size()), &GetScenarioTables(), false,
                                      m_generalSort, static_cast<int32_t>(rows.size()));
        picker.SetListKind(BUSHOU_LIST_RECORDS);
        picker.SetTitle(serving ? 6 : 7, m_generalTop);
        const int32_t result = picker.DoModal();
        m_generalTop = picker.GetTopRow();
        if (result == CEditBushouSelect::kDecideId) {
            // Carries the search position from one call to the next until no checked row is left.
            // With candidates 12, 40 and 57 and the first and third rows checked, chosen becomes
            // 12 and 57.
            int32_t start = 0;
            for (uint16_t row = picker.GetNextSelectedIndex(start); row != CEditBushouSelect::kNone;
                 row = picker.GetNextSelectedIndex(start))
                if (row < numbers.size())
                    chosen.push_back(numbers[row]);
        }
    }
    ShowState(COUNTRY_EDIT_PANEL, true);
    if (chosen.empty())
        return;
    // Moving serving generals can raise a question, and a refusal returns here before anything is
    // marked as modified. Free generals are moved without asking.
    if (serving) {
        CEditorCountryQuestions questions;
        if (!StationServingGenerals(m_country, chosen, questions))
            return;
    } else {
        StationFreeGenerals(m_country, chosen);
    }
    RecolourCountries();
    m_panel.Refresh();
    m_panel.MarkModified();
}

std::vector<CEditBattleFieldListCtrl::SRow> CEditCountryView::FieldRowsOfCountry() const {
    std::vector<CEditBattleFieldListCtrl::SRow> rows;
    for (int32_t entry = 0; entry < CEditBattleFieldTable::kEntries; ++entry) {
        const SBattleFieldData* field = m_fields.Get(entry);
        // Maps are matched by the country stored in the record, not by their place in the table,
        // so default and custom maps made for the country are listed beside its own. The highest
        // entry, 181, fits the row's eight bits, and the second value counts from 1, so entry 41
        // becomes 42.
        if (field != nullptr && field->country == m_country)
            rows.push_back({static_cast<uint8_t>(entry), entry + 1, BattleFieldName(*field)});
    }
    return rows;
}

void CEditCountryView::ChooseBattleField(int32_t entry, bool draw) {
    // Choosing the same entry again does nothing, not even request the panel.
    if (entry < 0 || entry == m_chosenField)
        return;
    m_chosenField = entry;
    m_focusedField = -1;
    const SBattleFieldData* field = m_fields.Get(entry);
    if (field == nullptr)
        return;
    m_fieldInfo.ShowEntry(*field);
    m_requested = COUNTRY_EDIT_PANEL;
    if (entry != m_country) {
        // Copied first because field points into the table that Store is about to write. For
        // country 3, choosing entry 45 puts a copy of that map into entry 3 and leaves entry 45 as
        // it is; Commit later gives the copy the number 3.
        const SBattleFieldData chosen = *field;
        m_fields.Store(m_country, chosen);
        m_panel.MarkModified();
    }
    if (draw)
        DrawBattleFieldPreview(field);
}

void CEditCountryView::DrawBattleFieldPreview(const SBattleFieldData* record) {
    CBattleMapLayer& map = m_context.screens.GetBattleMap();
    // Markers are only ever added below, so those of the previous map have to go first. Without a
    // record the old terrain stays and just the markers disappear.
    map.ClearHexNumberMarkers();
    if (record == nullptr)
        return;
    for (int32_t row = 0; row < BATTLE_MAP_ROWS; ++row)
        for (int32_t column = 0; column < BATTLE_MAP_COLUMNS; ++column) {
            // Cells are stored row by row, 13 to a row, so row 2, column 5 is cell 31. The terrain
            // and placement layers share this index.
            const int32_t index = row * BATTLE_MAP_COLUMNS + column;
            m_context.screens.SetBattleMapChip(column, row, record->terrain[index], false);
            if (record->placement[index] != 0)
                map.AddHexNumberMarker(column, row, record->placement[index]);
        }
}

void CEditCountryView::StepBattleFieldPicker() {
    // While a map is being written the picker takes no input. The result is told once, in the
    // first frame after the write has ended, and that frame then goes on as usual.
    if (m_saving) {
        if (m_context.session.Data().IsSaveBusy())
            return;
        m_saving = false;
        FinishBattleFieldWrite(m_context.session.Data().GetSaveResult());
    }
    // The pointer resting on Output says what it does (or why it cannot) in place of the prompt.
    const std::string& hover = m_fieldInfo.GetHoverText();
    m_message.SetText(hover.empty() ? Line(2079) : hover);
    const int32_t focused = m_fieldList.FocusedEntry();
    // The preview is drawn only when the focus changes, not on every frame. With no row under the
    // pointer it goes back to the chosen map.
    if (focused != m_focusedField) {
        m_focusedField = focused;
        DrawBattleFieldPreview(m_fields.Get(focused >= 0 ? focused : m_chosenField));
    }
    const int32_t chosen = m_fieldList.ChosenEntry();
    if (chosen >= 0 && chosen != m_chosenField) {
        // The choice already requests the panel, so no preview is drawn and the buttons are not
        // read in this frame.
        ChooseBattleField(chosen, false);
        return;
    }
    if (m_fieldInfo.Step() == CDlgEditSelBattleFieldInfo::kOutputId)
        OutputBattleField();
    if (m_fieldList.Step() == CDlgEditSelBattleFieldList::kCancelId)
        m_requested = COUNTRY_EDIT_PANEL;
}

void CEditCountryView::OutputBattleField() {
    const SBattleFieldData* field = m_fields.Get(m_chosenField);
    if (field == nullptr || !AddCustomBattleField(*field))
        return;
    // The new custom map joins the list; a country's map chosen during this visit stays chosen.
    m_fields.FillCustom();
    // The write goes on after this call, and StepBattleFieldPicker waits for its end. If it cannot
    // even start, there is nothing to wait for and the failure is told at once.
    m_saving = m_context.session.Data().StartBattleFieldSave();
    if (!m_saving)
        FinishBattleFieldWrite(false);
}

// Only a write that reached the disk is told as saved; a failure stays on screen until clicked away.
void CEditCountryView::FinishBattleFieldWrite(bool written) {
    if (written)
        ShowEditorNotice(m_context.screens, Line(kBattleFieldSavedLine), true);
    else
        ShowEditorNotice(m_context.screens, GetEditorString(EDITOR_STRING_BATTLE_FIELD_SAVE_FAILED), false);
}

void CEditCountryView::RecolourCountries() {
    CEditWorkingData& data = GetEditWorkingData();
    // Walks the 41 countries, numbers 0 to 40. One without an owner, or whose owner is not found,
    // gets colour 255. The names are set as well, so a renaming taken back by Cancel or Reset also
    // disappears from the map.
    for (uint8_t n = 0; n < 41; ++n) {
        const SWorkingCountry* country = data.FindCountry(n);
        const SWorkingInfluence* owner =
            country != nullptr && country->owner != 255 ? data.FindInfluence(country->owner) : nullptr;
        m_context.screens.SetStateRulerColour(kMapPalette, n, owner != nullptr ? owner->colour : 255);
        if (country != nullptr)
            m_context.screens.SetStateName(n, country->name, sizeof(country->name));
    }
    // The current country's highlight takes the style of its owner now.
    if (m_country != 255 && m_context.screens.GetMainMap().GetSelectedState() == m_country)
        HighlightCountry(m_country);
}
