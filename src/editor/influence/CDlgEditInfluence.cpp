/*
 * Edits one influence through a working copy owned by the caller. Open takes the copy, the Show
 * methods paint it into the panes, and commands and typing change it or leave a control id in
 * m_result for the owner of the form to act on. Decide goes through Apply, which hands the copy to
 * ApplyInfluenceEdit together with the index of the stored record. SetOriginal must name that
 * record first: without it Apply refuses, Init copies nothing back, and a cancel finds no changes
 * to ask about. The ruler's face is not drawn with the other fields but waits for a flag polled in
 * BeforeInput.
 */
#include "editor/influence/CDlgEditInfluence.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/FormatText.h"
#include "editor/kit/EditorQuestions.h"
#include "editor/kit/EditorStrings.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CDlgItemEdit.h"
#include "orvik_plume/CommonTutorialDialog.h"

#include <cstring>

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kEditInfluenceIds[] = {
    {"BTN_SELECT_COLOR", CDlgEditInfluence::kColourId},
    {"BTN_SINYOU", CDlgEditInfluence::kTrustId},
    {"BTN_RULER_SELECT", CDlgEditInfluence::kRulerId},
    {"BTN_STRATEGIST_SELECT", CDlgEditInfluence::kStrategistId},
    {"BTN_STRATEGIST_DELETE", CDlgEditInfluence::kStrategistDeleteId},
    {"BTN_ENEMY_RULER_SELECT", CDlgEditInfluence::kEnemyId},
    {"BTN_ENEMY_RULER_DELETE", CDlgEditInfluence::kEnemyDeleteId},
    {"BTN_DECIDE", CDlgEditInfluence::kDecideId},
    {"BTN_CANCEL", CDlgEditInfluence::kCancelId},
    {"BTN_INIT", CDlgEditInfluence::kInitId},
    {"BTN_MONEY", CDlgEditInfluence::kMoneyId},
    {"BTN_POWER", CDlgEditInfluence::kPowerId},
    {"ED_SINYOU", CDlgEditInfluence::kTrustBoxId},
};

struct SFormLabel {
    const char* pane;
    int32_t line;
};
constexpr SFormLabel kFormLabels[] = {
    {"TextBox_018", 2192}, {"TextBox_015", 528},  {"TextBox_017", 2525}, {"TextBox_016", 2526},
    {"TextBox_005", 2198}, {"TextBox_019", 2193}, {"TextBox_004", 2198}, {"TextBox_003", 1771},
    {"TextBox_002", 1764}, {"TextBox_001", 1924}, {"TextBox_013", 2194}, {"TextBox_014", 2195},
};
constexpr int32_t kFormHelp = 2031;
constexpr int32_t kTrustDigits = 3;
// Indexed by the field number of ShowField. Entry 4 is reached only when the trust box cannot be
// found.
constexpr const char* kFieldPanes[8] = {"TEXT_RULER",   "TEXT_RULER_RUBI", "TEXT_STRATEGIST", "TEXT_STRATEGIST_RUBI",
                                        "ED_SINYOU_TXT", "TEXT_MONEY",      "TEXT_POWER",      "TEXT_ENEMY_RULER"};

// The length is bounded by the array size, so a reading that fills its array with no terminator is
// still taken correctly. No general gives an empty text, which clears the pane.
std::string ReadingOf(const SGeneralData* general) {
    return general != nullptr ? std::string(general->reading, strnlen(general->reading, sizeof(general->reading)))
                              : std::string();
}

}  // namespace

CDlgEditInfluence::CDlgEditInfluence(SGameRecordTables& tables, uint16_t startYearBase, uint32_t (*rulerColour)(int32_t))
    : CEmbeddedDialog(LAYOUT_EDIT_INFLUENCE), m_tables(tables), m_base(startYearBase), m_rulerColour(rulerColour) {
    SetDlgItemIdList(kEditInfluenceIds, static_cast<int32_t>(std::size(kEditInfluenceIds)));
}

bool CDlgEditInfluence::Open(SInfluenceData* edited) {
    // Set ahead of the base Open, so that whatever it calls back into, such as the enabling of the
    // buttons, finds the new copy and not the last one.
    m_edited = edited;
    if (!CEmbeddedDialog::Open())
        return false;
    // Painting follows the opening because ShowColour does nothing while the form is closed.
    ShowAll();
    return true;
}

bool CDlgEditInfluence::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    for (const SFormLabel& label : kFormLabels)
        SetPaneText(label.pane, Host().GetMessageText(label.line).c_str());
    SetPaneText("TextBox", Host().GetMessageText(2045).c_str());
    SetHelp(Host().GetMessageText(kFormHelp));
    if (auto* box = dynamic_cast<CDlgItemEdit*>(GetDlgItem(kTrustBoxId))) {
        box->SetInputModeDirect(true);
        // Three digits are enough for 100 but also let 101 to 999 through, so OnEditChange still
        // has to clamp.
        box->SetMaxLength(kTrustDigits);
    }
    m_facePending = true;
    return true;
}

void CDlgEditInfluence::Enable(int32_t id, bool enable) {
    // The condition of a single button can only narrow the state of the whole form: while the form
    // is disabled, no call from here enables anything.
    if (CDlgItemBase* item = GetDlgItem(id))
        item->EnableWindow(m_enabled && enable);
}

// The three answers are kept as well as applied, because OnItemMouseEnter uses them to choose
// between the normal help line and the one for a button that cannot be used.
void CDlgEditInfluence::UpdatePickButtons() {
    m_rulerPickable = AnyRulerCandidate(m_tables, m_base, m_edited != nullptr ? m_edited->ruler : nullptr);
    m_strategistPickable = AnyStrategistCandidate(m_tables, m_base, m_edited != nullptr ? m_edited->strategist : nullptr);
    // One listed influence alone has no other to name as its enemy, so the button needs a count of
    // 2 or more.
    m_enemyPickable = CountListedInfluences(m_tables) >= 2;
    Enable(kRulerId, m_rulerPickable);
    Enable(kStrategistId, m_strategistPickable);
    Enable(kEnemyId, m_enemyPickable);
}

void CDlgEditInfluence::UpdateDecideButton() { Enable(kDecideId, m_edited != nullptr && CanDecideInfluence(*m_edited)); }

void CDlgEditInfluence::ApplyEnables(bool enable) {
    // Recorded first, since Enable reads it in both updates below. These come after the base call
    // so that their narrower conditions have the last word on their buttons.
    m_enabled = enable;
    CEmbeddedDialog::ApplyEnables(enable);
    UpdatePickButtons();
    UpdateDecideButton();
}

// Field numbers follow kFieldPanes, not the kinds of FormatInfluenceField. Fields 0 and 2 are
// translated to kinds 2 and 3, fields 1 and 3 are the readings under those names, and 4 to 7 pass
// through unchanged. A number outside 0-7 is ignored, which also keeps the pane lookup within its
// array.
void CDlgEditInfluence::ShowField(int32_t field) {
    if (m_edited == nullptr || field < 0 || field > 7)
        return;
    const std::string none = Host().GetMessageText(2176), yes = Host().GetMessageText(33), no = Host().GetMessageText(34);
    std::string text;
    switch (field) {
    case 0: text = FormatInfluenceField(m_tables, m_edited, 2, none, yes, no); break;
    case 1: text = ReadingOf(m_edited->ruler); break;
    case 2: text = FormatInfluenceField(m_tables, m_edited, 3, none, yes, no); break;
    case 3: text = ReadingOf(m_edited->strategist); break;
    default: text = FormatInfluenceField(m_tables, m_edited, field, none, yes, no); break;
    }
    // The trust shows in its box, which keeps its own text.
    if (field == 4)
        if (CDlgItemBase* box = GetDlgItem(kTrustBoxId)) {
            box->SetWindowText(text.c_str());
            return;
        }
    SetPaneTextPlain(kFieldPanes[field], text.c_str());
}

void CDlgEditInfluence::ShowColour() {
    if (m_edited == nullptr || !IsOpen())
        return;
    // Only indices 0-59 are looked up. A colour of 60 or more, or a form built without a lookup
    // function, shows 0xff000000.
    const uint32_t colour = m_edited->colour < 60 && m_rulerColour != nullptr ? m_rulerColour(m_edited->colour)
                                                                               : 0xff000000u;
    Host().SetPaneColour(GetLayoutSlot(), "edit_country_color_box", colour);
}

void CDlgEditInfluence::ShowAll() {
    for (int32_t field = 0; field < 8; ++field)
        ShowField(field);
    ShowColour();
    UpdateDecideButton();
}

// A false return keeps OnCommand from recording Decide, so the form stays as it is with the edits
// still in the copy.
bool CDlgEditInfluence::Apply() {
    if (m_edited == nullptr || m_stored == nullptr)
        return false;
    // The index is a pointer difference, so the stored record must be an element of
    // m_tables.influences and not a copy of one: a pointer to influences + 5 gives 5.
    const auto index = static_cast<int32_t>(m_stored - m_tables.influences);
    const auto ask = [this](const SInfluenceMoveQuestion& q) {
        // Each question is a block of three consecutive messages: 2587, 2588 and 2589 for a
        // strategist, otherwise 2584, 2585 and 2586. The first and third are format strings; the
        // middle one is used as it stands.
        const int32_t first = q.strategist ? 2587 : 2584;
        const std::string name(q.general->name, strnlen(q.general->name, sizeof(q.general->name)));
        const SCountryData& country = m_tables.countries[q.country];
        const std::string countryName(country.name, strnlen(country.name, sizeof(country.name)));
        char line1[256];
        char line3[256];
        FormatText(line1, sizeof(line1), Host().GetMessageText(first).c_str(), name.c_str(), countryName.c_str());
        FormatText(line3, sizeof(line3), Host().GetMessageText(first + 2).c_str(), name.c_str(), q.servingCount);
        return AskEditorQuestion(JoinQuestionLines({line1, Host().GetMessageText(first + 1), line3}));
    };
    return ApplyInfluenceEdit(m_tables, m_edited, index, ask);
}

bool CDlgEditInfluence::Unchanged() const {
    // The raw bytes are compared, pointers by address and any padding included, so the copy should
    // be made bytewise, as Init does. With either record missing the form counts as unchanged.
    return m_edited == nullptr || m_stored == nullptr || std::memcmp(m_edited, m_stored, sizeof(SInfluenceData)) == 0;
}

namespace {

// The tip of a field's button; 0 for the buttons that have none.
int32_t InfluenceFormTipLine(int32_t id) {
    switch (id) {
    case CDlgEditInfluence::kColourId: return 3039;
    case CDlgEditInfluence::kRulerId: return 3040;
    case CDlgEditInfluence::kStrategistId: return 3041;
    case CDlgEditInfluence::kTrustId: return 3042;
    case CDlgEditInfluence::kMoneyId: return 3043;
    case CDlgEditInfluence::kPowerId: return 3044;
    case CDlgEditInfluence::kEnemyId: return 3045;
    default: return 0;
    }
}

}  // namespace

void CDlgEditInfluence::OnCommand(int32_t id) {
    // The marks are toggled in place: their tip stays while the pointer does.
    if (id != kMoneyId && id != kPowerId)
        HideTip();
    // The flag belongs to the last command only, so any other command drops it before the switch;
    // the trust button alone sets it again.
    m_keypadOpen = false;
    switch (id) {
    case kTrustId: m_keypadOpen = true; break;
    case kDecideId:
        // Returning here leaves m_result alone, so a refused Decide is not reported. The declined
        // questions below return in the same way.
        if (!Apply())
            return;
        break;
    case kStrategistDeleteId:
        // The question is asked only when there is a strategist to lose.
        if (m_edited != nullptr && m_edited->strategist != nullptr &&
            !AskEditorQuestion(JoinQuestionLines({Host().GetMessageText(2226), Host().GetMessageText(68)})))
            return;
        if (m_edited != nullptr)
            m_edited->strategist = nullptr;
        // The candidate check reads the copy's strategist, so it has to follow the clearing.
        UpdatePickButtons();
        break;
    case kEnemyDeleteId:
        // 255 stands for no main enemy, in which case there is nothing to confirm.
        if (m_edited != nullptr && m_edited->mainEnemy != 255 &&
            !AskEditorQuestion(JoinQuestionLines({Host().GetMessageText(2225), Host().GetMessageText(68)})))
            return;
        break;
    case kCancelId: OnCancel(); return;
    case kInitId:
        if (!AskEditorQuestion(JoinQuestionLines({Host().GetMessageText(2532), Host().GetMessageText(2143)})))
            return;
        // A bytewise copy makes Unchanged true again, so a cancel straight after Init asks
        // nothing.
        if (m_edited != nullptr && m_stored != nullptr)
            std::memcpy(static_cast<void*>(m_edited), m_stored, sizeof(SInfluenceData));
        ShowAll();
        break;
    default: break;
    }
    m_result = id;
}

void CDlgEditInfluence::OnCancel() {
    HideTip();
    // The first cancel after the trust button only uses up the flag; the next one is a real
    // cancel.
    if (m_keypadOpen) {
        m_keypadOpen = false;
        return;
    }
    if (!Unchanged()) {
        Host().PlaySe(0);
        if (!AskEditorQuestion(JoinQuestionLines({Host().GetMessageText(2533), Host().GetMessageText(2143)}))) {
            // Wipes any id recorded earlier, so a declined cancel leaves no command behind.
            m_result = -1;
            return;
        }
    }
    m_result = kCancelId;
}

void CDlgEditInfluence::OnRButtonUp(uint32_t, SPoint) {
    if (!TakeRightButtonArmed())
        return;
    // With changes in the copy, OnCancel plays its own sound before the question, so this one is
    // kept for the case without.
    if (Unchanged())
        Host().PlaySe(1);
    OnCancel();
}

void CDlgEditInfluence::SetHelp(const std::string& text) { SetPaneText("HELP_MASSAGE_TXT", text.c_str()); }

void CDlgEditInfluence::OnItemMouseEnter(int32_t id) {
    int32_t line = 0;
    switch (id) {
    case kColourId: line = 2032; break;
    case kTrustId: line = 2035; break;
    case kRulerId: line = m_rulerPickable ? 2033 : 2575; break;
    case kStrategistId:
        if (!m_strategistPickable) {
            // This text comes from the editor's own strings and has no message number, so it
            // cannot go through the shared lookup at the end.
            SetHelp(GetEditorString(EDITOR_STRING_NO_STRATEGIST));
            return;
        }
        line = 2034;
        break;
    case kStrategistDeleteId: line = 2226; break;
    case kEnemyId: line = m_enemyPickable ? 2038 : 2576; break;
    case kEnemyDeleteId: line = 2225; break;
    case kMoneyId: line = 2036; break;
    case kPowerId: line = 2037; break;
    case kDecideId: line = DecideHelpLine(m_edited); break;
    default: break;
    }
    // A line of 0 leaves the help text that is already showing.
    if (line != 0)
        SetHelp(Host().GetMessageText(line));
}

void CDlgEditInfluence::OnItemMouseLeave(int32_t) {
    SetHelp(Host().GetMessageText(kFormHelp));
    HideTip();
}

void CDlgEditInfluence::OnItemMouseOver(int32_t id) {
    if (const int32_t line = InfluenceFormTipLine(id); line != 0)
        m_tip.Over(*this, id, line);
}

void CDlgEditInfluence::HideTip() { m_tip.Hide(); }

void CDlgEditInfluence::OnEditChange(int32_t id) {
    if (id != kTrustBoxId || m_edited == nullptr)
        return;
    // Whatever was typed (a sign, too many digits) ends within 0-100.
    m_edited->trust = ClampTypedTrust(GetDlgItemInt(kTrustBoxId));
    // The box is rewritten from the clamped value, so a typed 250 does not stay on screen while
    // the record holds something else.
    ShowField(4);
    m_result = kTrustBoxId;
}

void CDlgEditInfluence::BeforeInput() {
    if (m_facePending)
        ShowRulerFace();
}

void CDlgEditInfluence::ShowRulerFace() {
    // Cleared before the checks, so each request gets one attempt: if there is nowhere to draw,
    // the face waits for the next RequestRulerFace.
    m_facePending = false;
    if (m_screens == nullptr || m_edited == nullptr || !IsOpen())
        return;
    const SGeneralData* ruler = m_edited->ruler;
    // The general's number is his position in the table, so the ruler pointer must point into
    // m_tables.generals. No ruler gives GENERAL_COUNT, one past the last valid number, paired with
    // kNoFace below.
    const int32_t general = ruler != nullptr ? static_cast<int32_t>(ruler - m_tables.generals) : GENERAL_COUNT;
    const uint16_t face = ruler != nullptr ? ruler->faceId : CScreenManager::kNoFace;
    // One face a form: the face made for the last ruler shown is given up first.
    m_screens->ReleaseFaceTextures();
    m_screens->SetPaneFaceImage(GetLayoutSlot(), "edit_item_base", 0, face, 0, 0, general);
}
