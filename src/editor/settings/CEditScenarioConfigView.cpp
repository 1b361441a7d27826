/*
 * Edits the scenario's header values in m_settings and drives the settings dialog frame by frame.
 * OnFrame takes the clicked item from the dialog, RunItem carries it out through a modal entry,
 * list or question, and WriteRows shows the result. The settings are then validated, and the code
 * goes back to the dialog, where it decides whether decide is enabled. Only decide stores
 * m_settings, once the start-year conflicts are settled; leaving is a flag that the next frame
 * turns into the menu command.
 */
#include "editor/settings/CEditScenarioConfigView.h"

#include "app/screen/CScreenManager.h"
#include "util/FormatText.h"
#include "data/CEditWorkingData.h"
#include "data/PickImageFile.h"
#include "platform/dialog/IFileDialog.h"
#include "data/ScenarioCopy.h"
#include "editor/kit/EditorIds.h"
#include "editor/kit/EditorQuestions.h"
#include "editor/kit/EditorStrings.h"
#include "editor/kit/CEditorNumKeypad.h"
#include "editor/menus/CDlgEditVersatileMenu.h"
#include "editor/settings/CDlgSelectImportantCountry.h"
#include "editor/settings/CStartYearShiftScreens.h"
#include "editor/settings/StartYearBirthShift.h"
#include "editor/settings/TitlePicturePick.h"
#include "editor/text/CDlgEditAnyName.h"
#include "orvik_plume/IFrameworkHost.h"

#include <cstdio>
#include <cstring>
#include <vector>

using namespace editor_ids;

namespace {
constexpr int32_t kShiftBirthYearsQuestion = 2541;
}  // namespace

std::string CEditScenarioConfigView::Message(int32_t line) {
    return orvik_plume::GetFrameworkHost().GetMessageText(line);
}

void CEditScenarioConfigView::OnActivateView(bool activate) {
    ShowLayout(kSlotEditBg, activate);
    if (activate) {
        // The working data is filled from the scenario tables and a snapshot taken before anything
        // is edited; cancel goes back to that snapshot.
        GetEditWorkingData().FromScenarioTables();
        GetEditWorkingData().Snapshot(false);
        LoadSettings();
        m_dialog.SetScreens(&m_context.screens);
        m_dialog.Open();
        // WriteRows returns early while the dialog is closed, so the call inside LoadSettings has
        // no effect on a closed dialog and the rows are written again after Open.
        WriteRows();
        m_modified = false;
    } else {
        m_dialog.Close();
    }
}

// Serves both activation and the reset button: it rereads the stored settings, drops the edits
// held in m_settings and clears the modified flag, which disables reset again.
void CEditScenarioConfigView::LoadSettings() {
    m_settings = LoadScenarioSettings();
    m_modified = false;
    m_dialog.SetHasImportantCountry(m_settings.importantCountry != 255);
    WriteRows();
}

void CEditScenarioConfigView::WriteRows() {
    if (!m_dialog.IsOpen())
        return;
    char text[256];
    const int32_t start = ShownSettingsStartYear(m_settings);
    // A start year above 9999 is shown as an empty row. Row numbers here are the dialog's item
    // numbers, and row 3 is left out because the title picture has no text.
    if (start <= 9999)
        std::snprintf(text, sizeof(text), "%d%s", start, Message(1955).c_str());
    else
        text[0] = '\0';
    m_dialog.SetRowText(0, text);
    if (HasEndYear(m_settings.endYear))
        std::snprintf(text, sizeof(text), "%d%s", m_settings.endYear, Message(1955).c_str());
    else
        std::snprintf(text, sizeof(text), "%s", Message(2020).c_str());
    m_dialog.SetRowText(1, text);
    m_dialog.SetRowText(2, m_settings.name);
    m_dialog.SetRowText(4, AbbreviateStory(m_settings.story, Message(2374)));
    // 255 stands for no important country. An id that FindCountry does not know gets the same
    // text, message 91. Otherwise the number shown is one above the id, so id 4 appears as 5
    // followed directly by the name.
    const SWorkingCountry* country =
        m_settings.importantCountry != 255 ? GetEditWorkingData().FindCountry(m_settings.importantCountry) : nullptr;
    if (country != nullptr)
        std::snprintf(text, sizeof(text), "%d%.*s", m_settings.importantCountry + 1,
                      static_cast<int>(strnlen(country->name, sizeof(country->name))), country->name);
    else
        std::snprintf(text, sizeof(text), "%s", Message(91).c_str());
    m_dialog.SetRowText(5, text);
    const uint32_t reward = RewardItemMessage(m_settings.rewardItem);
    m_dialog.SetRowText(6, reward != 0 ? Message(static_cast<int32_t>(reward)) : std::string());
    const uint32_t other = OtherEditMessage(m_settings.otherEdit);
    m_dialog.SetRowText(7, other != 0 ? Message(static_cast<int32_t>(other)) : std::string());
}

void CEditScenarioConfigView::OnFrame() {
    // A call that arrives while a step is still running returns at once, so an item cannot be
    // started inside another.
    CStepGuard guard(m_inStep);
    if (!guard.Entered())
        return;
    // Leaving happens on the frame after the decision, so RunItem has returned before the menu
    // command is posted.
    if (m_leave) {
        Post(kCmdEditScenarioMenu);
        return;
    }
    const int32_t item = m_dialog.Step(m_modified);
    if (item >= 0)
        RunItem(item);
    // Validated after the item has run, so the dialog's next Step enables or refuses decide by the
    // values just entered.
    if (!m_leave)
        m_dialog.SetStatusCode(SettingsStatusCode(ValidateScenarioSettings(m_settings)));
}

void CEditScenarioConfigView::RunItem(int32_t item) {
    using D = CDlgEditScenarioConfig;
    switch (item) {
    case D::ITEM_NAME: EditText(false); break;
    // Typing into the name box changes the name alone: the view is not marked modified by it.
    case D::ITEM_NAME_BOX: m_settings.name = m_dialog.GetName(); break;
    case D::ITEM_STORY: EditText(true); break;
    case D::ITEM_TITLE_PICTURE: PickTitlePicture(); break;
    case D::ITEM_OTHER_EDIT:
        m_settings.otherEdit = ToggleOtherEdit(m_settings.otherEdit);
        m_modified = true;
        WriteRows();
        break;
    case D::ITEM_TITLE_PICTURE_DELETE:
        // The flag is cleared before the picture is redrawn, because ShowTitlePicture reads it to
        // choose between the image and the empty picture.
        if (AskEditorQuestion(JoinQuestionLines({Message(2027), Message(2143)}))) {
            SetScenarioHasTitleImage(0);
            m_dialog.ShowTitlePicture();
            m_modified = true;
        }
        break;
    case D::ITEM_COUNTRY_DELETE:
        if (AskEditorQuestion(JoinQuestionLines({Message(2028), Message(2143)}))) {
            m_settings.importantCountry = 255;
            m_modified = true;
            WriteRows();
        }
        // The dialog holds its own copy of this fact for enabling the delete button, so it has to
        // be told whenever the country may have changed.
        m_dialog.SetHasImportantCountry(m_settings.importantCountry != 255);
        break;
    case D::ITEM_DECIDE:
        // The confirmation comes first: if it returns false, nothing is stored and the view stays
        // open with the edits kept.
        if (ConfirmStartYearChange()) {
            StoreScenarioSettings(m_settings);
            m_leave = true;
        }
        break;
    case D::ITEM_CANCEL:
        if (!m_modified) {
            m_leave = true;
        } else if (AskEditorQuestion(JoinQuestionLines({Message(2533), Message(2143)}))) {
            // The snapshot has to be back in the working data before that data is written to the
            // scenario tables; the other order would write the edited state.
            GetEditWorkingData().Snapshot(true);
            GetEditWorkingData().ToScenarioTables();
            m_leave = true;
        }
        break;
    case D::ITEM_INITIALIZE:
        if (AskEditorQuestion(JoinQuestionLines({Message(2532), Message(2143)})))
            LoadSettings();
        break;
    case D::ITEM_START:
    case D::ITEM_END: EditYear(item == D::ITEM_START); break;
    case D::ITEM_COUNTRY: ChooseImportantCountry(); break;
    case D::ITEM_REWARD: ChooseRewardItem(); break;
    default: break;
    }
}

// The menu's five entries are the settings 0..4 in order; a right click keeps the setting.
void CEditScenarioConfigView::ChooseRewardItem() {
    constexpr int32_t kRewardMenuKind = 1;
    CDlgEditVersatileMenu menu(kRewardMenuKind, true);
    if (menu.DoModal() != orvik_plume::IDOK || menu.GetSelectedPosition() < 0)
        return;
    // The position is the setting itself, and the check above keeps a negative one from being cast
    // to a large byte value.
    m_settings.rewardItem = static_cast<uint8_t>(menu.GetSelectedPosition());
    m_modified = true;
    WriteRows();
}

// The start-year keypad starts at 1 whatever the year is now; an end year of 0 removes it.
void CEditScenarioConfigView::EditYear(bool start) {
    SEditorNumberAsk ask;
    ask.minimum = start ? 1 : 0;
    ask.maximum = 9999;
    ask.initial = 0;
    ask.owner = &m_dialog;
    ask.itemId = CDlgEditScenarioConfig::kFirstId + (start ? CDlgEditScenarioConfig::ITEM_START : CDlgEditScenarioConfig::ITEM_END);
    ask.cover = &m_context.screens;
    // An empty result means that no number was given, and the year and the modified flag stay as
    // they were.
    const std::optional<uint32_t> entered = AskEditorNumber(ask);
    if (!entered)
        return;
    // The entered year is converted with the month index, since the stored base is not the year as
    // shown; WriteRows goes the other way through ShownSettingsStartYear.
    if (start)
        m_settings.startYearBase = StartYearBaseFromEntry(static_cast<int32_t>(*entered), m_settings.monthIndex);
    else
        m_settings.endYear = EndYearFromEntry(static_cast<int32_t>(*entered));
    m_modified = true;
    WriteRows();
}

void CEditScenarioConfigView::ChooseImportantCountry() {
    constexpr int32_t kMainMapSlot = 3;
    // The main map layout replaces the settings layout while the list is open. Both are switched
    // back below on every outcome, picked or cancelled.
    ShowLayout(kMainMapSlot, true);
    ShowLayout(CDlgEditScenarioConfig::kSlot, false);
    CDlgSelectImportantCountry list;
    if (list.DoModal() == orvik_plume::IDOK && list.GetChosenCountry() != CDlgSelectImportantCountry::kNoCountry) {
        m_settings.importantCountry = list.GetChosenCountry();
        m_modified = true;
        WriteRows();
    }
    ShowLayout(CDlgEditScenarioConfig::kSlot, true);
    ShowLayout(kMainMapSlot, false);
    m_dialog.SetHasImportantCountry(m_settings.importantCountry != 255);
    // The layout was hidden and shown again, so the dialog drops the enable state it remembers and
    // has it applied afresh.
    m_dialog.ForgetEnables();
}

void CEditScenarioConfigView::EditText(bool story) {
    CDlgEditAnyName entry(story ? CDlgEditAnyName::KIND_SCENARIO_STORY : CDlgEditAnyName::KIND_SCENARIO_NAME,
                          story ? m_settings.story.c_str() : m_settings.name.c_str(), "", 0);
    if (story)
        entry.SetHelp(GetEditorString(EDITOR_STRING_STORY_ENTRY_HELP).c_str());
    else
        entry.SetCaption(Message(2206).c_str());
    entry.SetCoverScreens(&m_context.screens);
    if (entry.DoModal() != orvik_plume::IDOK)
        return;
    // The story goes through CutStory before it is kept, while the name is taken as entered. A
    // cancelled entry has already returned above, with neither changed.
    if (story)
        m_settings.story = CutStory(entry.GetText());
    else
        m_settings.name = entry.GetText();
    m_modified = true;
    WriteRows();
}

void CEditScenarioConfigView::PickTitlePicture() {
    if (m_context.fileDialog == nullptr)
        return;
    CDecodedTitlePictureSource source;
    // The chooser comes up again after a notice, so another file can be tried at once. The loop
    // ends when no file is chosen for a reason other than a too long path, or when
    // TakeTitlePicture returns -1.
    for (;;) {
        char path[1024];
        bool tooLong = false;
        if (!PickImageFile(path, sizeof(path), *m_context.fileDialog, nullptr, &tooLong)) {
            // Without any chooser on this machine the click would seem to do nothing: say why.
            if (!tooLong && m_context.fileDialog->ChooserMissing())
                ShowEditorNotice(m_context.screens, GetEditorString(EDITOR_STRING_NO_FILE_CHOOSER), true);
            if (!tooLong)
                return;
            ShowEditorNotice(m_context.screens, GetEditorString(EDITOR_STRING_PICTURE_PATH_TOO_LONG), true);
            continue;
        }
        const int32_t code = TakeTitlePicture(source, path, m_modified);
        // Redrawn after every attempt, before the code is looked at, so the pane matches the
        // scenario copy whatever the result was.
        m_dialog.ShowTitlePicture();
        if (code == -1)
            return;
        const uint32_t line = TitlePictureNoticeMessage(code);
        if (line == 0)
            continue;
        char text[512];
        const std::string format = Message(static_cast<int32_t>(line));
        // The message for code 1 takes the required width and height as its two numbers. The
        // others go through "%s", so a percent sign in their text is printed as it stands.
        if (code == 1)
            FormatText(text, sizeof(text), format.c_str(), static_cast<int32_t>(TITLE_IMAGE_WIDTH),
                       static_cast<int32_t>(TITLE_IMAGE_HEIGHT));
        else
            FormatText(text, sizeof(text), "%s", format.c_str());
        ShowEditorNotice(m_context.screens, text, true);
    }
}

// Returns true when decide may store: either the new start year causes no conflict, or the user
// accepted the changes and they have been applied. False keeps the view open.
bool CEditScenarioConfigView::ConfirmStartYearChange() {
    const SStartYearConflicts conflicts = FindStartYearConflicts(m_settings.startYearBase);
    if (conflicts.Empty())
        return true;
    std::vector<std::string> lines;
    for (const SStartYearQuestionLine& line : StartYearQuestionLines(conflicts)) {
        const std::string format = Message(static_cast<int32_t>(line.message));
        char part[256];
        // A count of 0 or more is put into the message; a negative count marks a line without a
        // number, which is copied as plain text.
        if (line.count >= 0)
            FormatText(part, sizeof(part), format.c_str(), line.count);
        else
            FormatText(part, sizeof(part), "%s", format.c_str());
        lines.emplace_back(part);
    }
    if (AskEditorQuestion(JoinQuestionLines(lines))) {
        ApplyStartYearConflicts(conflicts);
        return true;
    }
    // A "no" offers to shift the affected generals' birth years instead; either way nothing is stored now
    // and the next decide checks again.
    if (AskEditorQuestion(Message(kShiftBirthYearsQuestion))) {
        ShowLayout(CDlgEditScenarioConfig::kSlot, false);
        CStartYearShiftScreens screens(m_context.screens);
        const std::vector<uint16_t> affected = StartYearAffectedGenerals(conflicts);
        // Repeats until ShiftBirthYearsOfAffected returns true. The affected generals are worked
        // out once before the loop, so each round deals with the same list.
        while (!ShiftBirthYearsOfAffected(screens, affected)) {
        }
        ShowLayout(CDlgEditScenarioConfig::kSlot, true);
        m_dialog.ForgetEnables();
    }
    return false;
}
