/*
 * Edits one item as a working copy while keeping the row it came from beside it. Loading fills
 * both; typing, the modal entry dialogs and the kind or picture handed back by the caller change
 * only the copy, and the panes and controls are then brought in line with it. Each Step handles
 * one round of input and tells the caller where to go next. Its OK branch alone stores the copy;
 * cancelling compares copy and row to decide whether to ask.
 */
#include "editor/items/CDlgItemInfoPage.h"

#include "app/screen/CScreenManager.h"
#include "editor/kit/CEditorNumKeypad.h"
#include "editor/kit/EditorQuestions.h"
#include "editor/text/CDlgEditAnyName.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CDlgItemEdit.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kItemInfoIds[] = {
    {"ED_EDIT_NAME", CDlgItemInfoPage::kNameBoxId},  {"ED_EDIT_READ", CDlgItemInfoPage::kReadingBoxId},
    {"ED_EDIT_EFFECT_NUM", CDlgItemInfoPage::kEffectBoxId},
    {"BTN_CG_CHANGE", CDlgItemInfoPage::kPictureId}, {"BTN_NAME", CDlgItemInfoPage::kNameId},
    {"BTN_READ", CDlgItemInfoPage::kReadingId},      {"BTN_EFFECT", CDlgItemInfoPage::kKindId},
    {"BTN_EFFECT_NUM", CDlgItemInfoPage::kEffectId}, {"BTN_OK", CDlgItemInfoPage::kOkId},
    {"BTN_CANCEL", CDlgItemInfoPage::kCancelId},
};
// The picture of an item without one.
constexpr uint32_t kNoItemPictureTexture = 534;

}  // namespace

CDlgItemInfoPage::CDlgItemInfoPage(CScreenManager* screens) : CEmbeddedDialog(kSlot), m_screens(screens) {
    SetDlgItemIdList(kItemInfoIds, static_cast<int32_t>(std::size(kItemInfoIds)));
}

// Sets only the fixed texts and the limits of the boxes; the item's own values come from Refresh,
// which does nothing until the page is open.
bool CDlgItemInfoPage::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    const std::pair<const char*, int32_t> texts[] = {
        {"CAPTION_TXT", 2288},    {"MSG_BOX_TXT", 2297},        {"BTN_CG_CHANGE_TXT", 1944}, {"BTN_NAME_TXT", 2543},
        {"BTN_READ_TXT", 2544},   {"BTN_EFFECT_TXT", 2562},     {"BTN_EFFECT_NUM_TXT", 1948},
        {"BTN_OK_TXT", 1771},     {"BTN_CANCEL_TXT", 1772}};
    for (const auto& [pane, line] : texts)
        SetPaneText(pane, Message(line).c_str());
    // The name in Japanese input, the reading in its half-width input, the effect number in digits.
    if (auto* box = dynamic_cast<CDlgItemEdit*>(GetDlgItem(kNameBoxId))) {
        box->SetMaxLength(static_cast<int32_t>(CItemInformation::ITEM_NAME_MAX));
        box->SetInputModeName(true);
    }
    if (auto* box = dynamic_cast<CDlgItemEdit*>(GetDlgItem(kReadingBoxId))) {
        box->SetMaxLength(static_cast<int32_t>(CItemInformation::ITEM_READING_MAX));
        box->SetInputModeReading(true);
    }
    if (auto* box = dynamic_cast<CDlgItemEdit*>(GetDlgItem(kEffectBoxId)))
        box->SetInputModeDirect(true);
    return true;
}

// Asks for one byte more than maxBytes to leave room for the terminator: 255 uses the 256-byte
// buffer exactly. A missing box and an empty one both give an empty string.
std::string CDlgItemInfoPage::BoxText(int32_t id, size_t maxBytes) {
    char text[256];
    CDlgItemBase* box = GetDlgItem(id);
    if (box == nullptr || box->GetWindowText(text, static_cast<int>(std::min(sizeof(text), maxBytes + 1))) <= 0)
        return {};
    return text;
}

void CDlgItemInfoPage::OnEditChange(int32_t id) {
    if (id != kNameBoxId && id != kReadingBoxId && id != kEffectBoxId)
        return;
    // The clamped number goes back into the pane at once, so the box shows the value held. For a
    // kind without an effect number the typed text is ignored and the old value stays.
    if (id == kEffectBoxId && CItemInformation::HasEffectNumber(m_info.kind)) {
        m_info.effect = CItemInformation::ClampTypedEffect(BoxText(kEffectBoxId, 255));
        SetPaneText("ED_EDIT_EFFECT_NUM_TXT", std::to_string(m_info.effect).c_str());
    }
    // The boxes hold no more than their fields: a longer text is cut at a whole character.
    m_info.name = BoxText(kNameBoxId, CItemInformation::ITEM_NAME_MAX);
    m_info.reading = BoxText(kReadingBoxId, CItemInformation::ITEM_READING_MAX);
    SetPaneText("ED_EDIT_NAME_TXT", m_info.name.c_str());
    SetPaneText("ED_EDIT_READ_TXT", m_info.reading.c_str());
    UpdateControls();
}

void CDlgItemInfoPage::Load(const SItemRow& row) {
    m_row = row;
    m_info.Load(row);
    m_loaded = true;
    Refresh();
}

void CDlgItemInfoPage::SetKind(int32_t kind) {
    m_info.kind = kind;
    Refresh();
}

void CDlgItemInfoPage::SetPicture(uint16_t picture) {
    m_info.picture = picture;
    Refresh();
}

// Does nothing while the page is closed: Load, SetKind and SetPicture still change the copy then,
// but the caller has to refresh once the page is open.
void CDlgItemInfoPage::Refresh() {
    if (!IsOpen())
        return;
    // The tests run left to right, so the screen manager is known to exist before it is asked for
    // the image; a failed load also ends at the fallback texture.
    if (m_info.picture == NO_PICTURE || m_screens == nullptr ||
        !m_screens->SetPaneItemImage(kSlot, "ITEM_STILL", m_info.picture))
        Host().SetPaneTextureById(kSlot, "ITEM_STILL", kNoItemPictureTexture, false);
    SetPaneText("ED_EDIT_NAME_TXT", m_info.name.c_str());
    SetPaneText("ED_EDIT_READ_TXT", m_info.reading.c_str());
    SetPaneText("BG_EDIT_EFFECT_TXT", m_info.kind >= 0 && m_info.kind <= 5
                                          ? Message(static_cast<int32_t>(ItemKindMessage(m_info.kind))).c_str()
                                          : "");
    SetPaneText("ED_EDIT_EFFECT_NUM_TXT", m_info.EffectText(Message(ITEM_PLACEHOLDER_MESSAGE)).c_str());
    ShowPane("MRK_ITEM_ADD", CItemInformation::ShowsAddMark(m_info.kind));
    UpdateControls();
}

bool CDlgItemInfoPage::IsOkEnabled() const { return m_info.IsOkEnabled(); }

bool CDlgItemInfoPage::OkOffered() {
    CDlgItemBase* ok = GetDlgItem(kOkId);
    return ok != nullptr && ok->IsWindowEnabled();
}

bool CDlgItemInfoPage::EffectOffered() {
    CDlgItemBase* effect = GetDlgItem(kEffectId);
    return effect != nullptr && effect->IsWindowEnabled();
}

// UpdateControls runs after the base class so that its rules have the last word on OK and the
// effect controls. It is left out on disabling, since it could enable them again.
void CDlgItemInfoPage::ApplyEnables(bool enable) {
    CEmbeddedDialog::ApplyEnables(enable);
    if (enable)
        UpdateControls();
}

// Each window is touched only when its state differs from the one wanted. The effect's button and
// box follow the same test, so both ways of entering a number close together.
void CDlgItemInfoPage::UpdateControls() {
    if (CDlgItemBase* ok = GetDlgItem(kOkId))
        if (ok->IsWindowEnabled() != m_info.IsOkEnabled())
            ok->EnableWindow(m_info.IsOkEnabled());
    const bool on = CItemInformation::HasEffectNumber(m_info.kind);
    for (const int32_t id : {kEffectId, kEffectBoxId})
        if (CDlgItemBase* effect = GetDlgItem(id))
            if (effect->IsWindowEnabled() != on)
                effect->EnableWindow(on);
}

void CDlgItemInfoPage::OnItemMouseEnter(int32_t id) {
    uint32_t line = 0;
    switch (id) {
    case kOkId: line = m_info.OkHelpMessage(); break;
    case kCancelId: line = 2303; break;
    case kPictureId: line = 2298; break;
    case kNameId:
    case kReadingId: line = 2299; break;
    case kKindId: line = 2300; break;
    case kEffectId: line = 2301; break;
    default: return;
    }
    SetPaneText("MSG_BOX_TXT", Message(static_cast<int32_t>(line)).c_str());
}

void CDlgItemInfoPage::OnItemMouseLeave(int32_t) {
    m_tip.Hide();
    SetPaneText("MSG_BOX_TXT", Message(2297).c_str());
}

// The number given to the tip is 3061 plus the button's distance from kPictureId: kKindId gives
// 3061 + 3 = 3064. This needs the five ids to stay consecutive and in this order.
void CDlgItemInfoPage::OnItemMouseOver(int32_t id) {
    // The five buttons' tips in id order: right of the picture button, left of the others.
    if (id >= kPictureId && id <= kEffectId)
        m_tip.Over(*this, id, 3061 + (id - kPictureId), id != kPictureId);
    else
        m_tip.Hide();
}

// Only raises the flag; Step, which reads it after its input, asks the question.
void CDlgItemInfoPage::OnCancel() {
    m_tip.Hide();
    // The right click: the decide sound before the question, the cancel sound when nothing asks.
    Host().PlaySe(m_info.IsModified(m_row) ? 0 : 1);
    m_cancelled = true;
}

bool CDlgItemInfoPage::LeaveAsked() {
    if (!m_info.IsModified(m_row))
        return true;
    return AskEditorQuestion(JoinQuestionLines({Message(2533), Message(2143)}));
}

void CDlgItemInfoPage::EditTexts() {
    CDlgEditAnyName entry(CDlgEditAnyName::KIND_NAME_READING, m_info.name.c_str(), m_info.reading.c_str(), 0);
    entry.SetCaption(Message(2212).c_str());
    entry.SetCoverScreens(m_screens);
    if (entry.DoModal() != IDOK)
        return;
    m_info.name = std::string(entry.GetText()).substr(0, CItemInformation::ITEM_NAME_MAX + 1);
    m_info.reading = std::string(entry.GetSecondText()).substr(0, CItemInformation::ITEM_READING_MAX + 1);
    m_info.testName = m_info.name;
    m_info.testReading = m_info.reading;
    Refresh();
}

// The keypad is opened with the range 0 to EFFECT_MAX and the present value; an empty result means
// no number was entered, and the effect stays.
void CDlgItemInfoPage::EditEffect() {
    SEditorNumberAsk ask;
    ask.minimum = 0;
    ask.maximum = CItemInformation::EFFECT_MAX;
    ask.initial = static_cast<uint32_t>(m_info.effect);
    ask.owner = this;
    ask.itemId = kEffectId;
    ask.cover = m_screens;
    if (const std::optional<uint32_t> value = AskEditorNumber(ask)) {
        m_info.effect = static_cast<int32_t>(*value);
        Refresh();
    }
}

CDlgItemInfoPage::EAction CDlgItemInfoPage::Step() {
    const int32_t id = PumpInput(true);
    if (id >= 0)
        m_tip.Hide();
    // Tested before the id, so a cancel raised during the input wins over a button. The flag is
    // cleared before the question, otherwise a no would bring the same question back at the next
    // Step.
    if (m_cancelled) {
        m_cancelled = false;
        return LeaveAsked() ? ACTION_BACK : ACTION_NONE;
    }
    switch (id) {
    case kOkId:
        // Checked here again, so Store is not reached with an item that may not be stored,
        // whatever state the button shows.
        if (!m_info.IsOkEnabled())
            return ACTION_NONE;
        m_info.Store(m_row);
        return ACTION_BACK;
    case kCancelId: return LeaveAsked() ? ACTION_BACK : ACTION_NONE;
    case kPictureId: return ACTION_PICTURES;
    case kKindId: return ACTION_KINDS;
    case kNameId:
    case kReadingId: EditTexts(); break;
    case kEffectId: EditEffect(); break;
    default: break;
    }
    return ACTION_NONE;
}
