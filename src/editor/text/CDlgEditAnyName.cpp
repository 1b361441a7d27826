/*
 * Runs one text entry dialog for names, readings, scenario names and stories, tweets and PINs; the
 * kind given at construction picks the layout, the items and the extras. Texts are held in pairs:
 * the initial copy is what the initialize button restores, and the current copy follows the edit
 * boxes and is what decide checks. The constructor fills both, OnInitDialog puts them into the
 * boxes and OnEditChange brings edits back. OnFrame drives the scroll bar, thumbnails and panel
 * button in normal running, while the OnIme methods serve the dialog during text input.
 */
#include "editor/text/CDlgEditAnyName.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/screen/PaneTextMarkup.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/TextStyle.h"
#include "editor/text/ExFontCharacters.h"
#include "orvik_plume/CDlgItemEdit.h"
#include "orvik_plume/CImeInput.h"
#include "orvik_plume/IPaneScreen.h"
#include "orvik_plume/ShiftJis.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

using orvik_plume::SDlgItemId;

const SDlgItemId kNameItems[] = {
    {"BTN_INITIALIZE", CDlgEditAnyName::kIdInitialize}, {"BTN_DECIDE", CDlgEditAnyName::kIdDecide},
    {"BTN_CANCEL", CDlgEditAnyName::kIdCancel}, {"ED_NAME", CDlgEditAnyName::kIdName}};
const SDlgItemId kNameReadingItems[] = {
    {"BTN_DECIDE", CDlgEditAnyName::kIdDecide}, {"BTN_CANCEL", CDlgEditAnyName::kIdCancel},
    {"BTN_EXFONT", CDlgEditAnyName::kIdExFont}, {"ED_NAME", CDlgEditAnyName::kIdName},
    {"ED_KANA", CDlgEditAnyName::kIdKana}};
const SDlgItemId kScenarioNameItems[] = {
    {"BTN_DECIDE", CDlgEditAnyName::kIdDecide}, {"BTN_CANCEL", CDlgEditAnyName::kIdCancel},
    {"BTN_EXFONT", CDlgEditAnyName::kIdExFont}, {"ED_NAME", CDlgEditAnyName::kIdName}};
// The four delete buttons need consecutive ids, because OnCommand gets a button's position by
// subtracting kIdDeletePictureFirst.
const SDlgItemId kTweetItems[] = {
    {"BTN_DECIDE", CDlgEditAnyName::kIdDecide}, {"BTN_CANCEL", CDlgEditAnyName::kIdCancel},
    {"BTN_PICT", CDlgEditAnyName::kIdPictures}, {"BTN_DEL_0000", CDlgEditAnyName::kIdDeletePictureFirst},
    {"BTN_DEL_0001", CDlgEditAnyName::kIdDeletePictureFirst + 1},
    {"BTN_DEL_0002", CDlgEditAnyName::kIdDeletePictureFirst + 2},
    {"BTN_DEL_0003", CDlgEditAnyName::kIdDeletePictureFirst + 3}, {"ED_NAME", CDlgEditAnyName::kIdName}};
// There is no ED_NAME here: the PIN is typed into ED_KANA and so lives in the second text, not the
// first.
const SDlgItemId kPinItems[] = {
    {"BTN_DECIDE", CDlgEditAnyName::kIdDecide}, {"BTN_CANCEL", CDlgEditAnyName::kIdCancel},
    {"ED_KANA", CDlgEditAnyName::kIdKana}};

// Caption rows {name message, reading message}.
constexpr int32_t kCaptionRows[3][2] = {{1945, 1946}, {1945, 1946}, {2924, 1946}};

// Kinds without a case, among them name with reading and country name, share
// LAYOUT_EDIT_ANYNAME_3.
int32_t SlotOfKind(uint32_t kind) {
    switch (kind) {
    case CDlgEditAnyName::KIND_NAME: return LAYOUT_EDIT_ANYNAME_1;
    case CDlgEditAnyName::KIND_SCENARIO_NAME: return LAYOUT_EDIT_CONFIG_SCE_FONT;
    case CDlgEditAnyName::KIND_SCENARIO_STORY: return LAYOUT_EDIT_CONFIG_STO_FONT;
    case CDlgEditAnyName::KIND_TWEET: return LAYOUT_TWITTER_POST;
    case CDlgEditAnyName::KIND_PIN: return LAYOUT_TWITTER_INPUT_PIN;
    default: return LAYOUT_EDIT_ANYNAME_3;
    }
}

std::string AnyNameMessage(int32_t line) { return orvik_plume::GetFrameworkHost().GetMessageText(line); }

// The scroll bar's panes: up, down, track, thumb.
constexpr const char* kScrollPanes[4] = {"SCR_TOP", "SCR_BTM", "SCR_BASE", "SCR_BLOCK"};

// Gives null when there is no pane screen, so callers must test the result.
plume::scl::CPaneBase* AnyNamePane(int32_t slot, const char* name) {
    orvik_plume::IPaneScreen* screen = orvik_plume::GetPaneScreen();
    return screen != nullptr ? screen->FindPane(slot, name) : nullptr;
}

// Characters as the tweet counts them: a two-byte character is one, every other byte one.
int32_t CountTweetCharacters(const char* text) {
    int32_t count = 0;
    // The count rises once per pass while the index moves one or two bytes. A lead byte right
    // before the terminator moves it by one, which keeps the loop from stepping over the end.
    for (size_t i = 0; text[i] != '\0'; ++count)
        i += orvik_plume::IsShiftJisLeadByte(static_cast<uint8_t>(text[i])) && text[i + 1] != '\0' ? 2 : 1;
    return count;
}

}  // namespace

CDlgEditAnyName::CDlgEditAnyName(uint32_t kind, const char* text, const char* secondText, int32_t index)
    : CDialog(SlotOfKind(kind), 0), m_kind(kind) {
    // These captions are set before the switch so that a kind can replace them, as the tweet does
    // with BTN_TXT.
    SetPaneText("BTN_TXT_001", AnyNameMessage(1772).c_str());
    SetPaneText("BTN_TXT", AnyNameMessage(1771).c_str());
    // An index outside 0..2 falls back to the first caption row.
    const int32_t row = index >= 0 && index < 3 ? index : 0;
    switch (kind) {
    case KIND_NAME:
        SetDlgItemIdList(kNameItems, static_cast<int32_t>(std::size(kNameItems)));
        SetPaneText("BTN_TXT_000", AnyNameMessage(1924).c_str());
        break;
    case KIND_NAME_READING:
    case KIND_COUNTRY_NAME: {
        SetDlgItemIdList(kNameReadingItems, static_cast<int32_t>(std::size(kNameReadingItems)));
        // Country names use the row after the given one, held to the last: index 0 takes row 1
        // (message 1945), and indexes 1 and 2 both take row 2 (message 2924).
        const int32_t nameRow = kind == KIND_COUNTRY_NAME ? (row + 1 < 3 ? row + 1 : 2) : row;
        SetPaneText("TextBox_NAME", AnyNameMessage(kCaptionRows[nameRow][0]).c_str());
        if (kind == KIND_NAME_READING)
            SetPaneText("TextBox_KANA", AnyNameMessage(kCaptionRows[nameRow][1]).c_str());
        break;
    }
    case KIND_TWEET:
        SetDlgItemIdList(kTweetItems, static_cast<int32_t>(std::size(kTweetItems)));
        SetPaneText("BTN_PICT_TXT", AnyNameMessage(2511).c_str());
        SetPaneText("BTN_TXT", AnyNameMessage(2510).c_str());
        break;
    case KIND_SCENARIO_STORY:
        SetDlgItemIdList(kScenarioNameItems, static_cast<int32_t>(std::size(kScenarioNameItems)));
        break;
    case KIND_PIN:
        SetDlgItemIdList(kPinItems, static_cast<int32_t>(std::size(kPinItems)));
        SetPaneText("TextBox_KANA", AnyNameMessage(2628).c_str());
        break;
    default:
        SetDlgItemIdList(kScenarioNameItems, static_cast<int32_t>(std::size(kScenarioNameItems)));
        break;
    }
    // Both setters only fill the buffers at this point; the edit boxes get the texts in
    // OnInitDialog.
    SetSecondText(secondText);
    SetText(text);
}

// Setting the initial copy as well makes this the text that the initialize button returns to. The
// edit box itself is not touched, so a call while the dialog is open shows nothing until
// RestoreInitialText runs.
void CDlgEditAnyName::SetText(const char* text) {
    orvik_plume::CopyShiftJisText(m_initial, sizeof(m_initial), text);
    orvik_plume::CopyShiftJisText(m_current, sizeof(m_current), text);
}

// Other kinds ignore the second text: they either have no ED_KANA item or, like the country name,
// keep it hidden.
void CDlgEditAnyName::SetSecondText(const char* text) {
    if (m_kind != KIND_NAME_READING && m_kind != KIND_PIN)
        return;
    orvik_plume::CopyShiftJisText(m_initialSecond, sizeof(m_initialSecond), text);
    orvik_plume::CopyShiftJisText(m_currentSecond, sizeof(m_currentSecond), text);
}

void CDlgEditAnyName::SetNameLabel(const char* text) {
    if (m_kind == KIND_NAME || m_kind == KIND_NAME_READING)
        SetPaneText("TextBox_NAME", text);
}

bool CDlgEditAnyName::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    // This comes before the scroll bar and the tweet counter are set up, since both measure
    // m_current.
    RestoreInitialText();
    // A kind whose item list lacks the box gives null here, and dynamic_cast passes null through,
    // so its input mode is simply not set.
    if (auto* name = dynamic_cast<orvik_plume::CDlgItemEdit*>(GetDlgItem(kIdName)))
        name->SetInputModeName(true);
    if (auto* kana = dynamic_cast<orvik_plume::CDlgItemEdit*>(GetDlgItem(kIdKana))) {
        if (m_kind == KIND_PIN)
            kana->SetInputModeDirect(true);
        else
            kana->SetInputModeReading(true);
    }
    // Names with reading and country names share a layout, so each sets the visibility of the
    // reading panes explicitly and does not depend on the state it finds.
    if (m_kind == KIND_NAME_READING) {
        ShowPane("TextBox_KANA", true);
        ShowPane("ED_KANA", true);
    } else if (m_kind == KIND_COUNTRY_NAME) {
        ShowPane("TextBox_KANA", false);
        ShowPane("ED_KANA", false);
    } else if (m_kind == KIND_TWEET) {
        char pane[32];
        // The thumbnails and their delete buttons start hidden; ShowThumbnails reveals as many as
        // there are pictures to show.
        for (int i = 0; i < 4; ++i) {
            std::snprintf(pane, sizeof pane, "BTN_DEL_%04d", i);
            ShowPane(pane, false);
            std::snprintf(pane, sizeof pane, "IMG_THUMBNAIL_%04d", i);
            ShowPane(pane, false);
        }
    }
    // The story shown here breaks its lines between words, as its typing does.
    if (m_kind == KIND_SCENARIO_STORY)
        if (plume::scl::CPaneBase* text = AnyNamePane(GetLayoutSlot(), "ED_NAME_TXT"))
            if (plume::scl::S_TEXT_STYLE* style = text->GetTextStyle())
                style->wrapMode = 1;
    if (HasScrollBar())
        InitScrollBar();
    if (HasPanel())
        m_panel.OnInitDialog();
    // The character panel is a layout of its own, so it is hidden separately, and m_panelShown is
    // set to match.
    Host().ShowLayout(LAYOUT_EDIT_EX_FONT, false, false);
    m_panelShown = false;
    // A caption set before the dialog ran, or the layout's own, shown through the dialog.
    const std::string caption = Host().GetPaneText(GetLayoutSlot(), "TextBox_Caption");
    if (!caption.empty())
        SetPaneText("TextBox_Caption", caption.c_str());
    // This sets the counter and the decide button for the opening text, before anything is typed.
    if (m_kind == KIND_TWEET)
        UpdateTweetCount(nullptr);
    return true;
}

void CDlgEditAnyName::InitScrollBar() {
    m_lastScroll = 0;
    m_scrollActive = true;
    m_scrollBar.Init(GetLayoutSlot(), 32.0f, kVisibleLines);
    const int32_t slot = GetLayoutSlot();
    m_scrollBar.SetPanes(AnyNamePane(slot, kScrollPanes[0]), AnyNamePane(slot, kScrollPanes[1]),
                         AnyNamePane(slot, kScrollPanes[2]), AnyNamePane(slot, kScrollPanes[3]),
                         AnyNamePane(slot, "ED_NAME"));
    // The bar needs its line count before it is refreshed.
    CountScrollLines();
    m_scrollBar.Refresh();
    // Called directly because OnFrame scrolls only when the position differs from m_lastScroll,
    // which is already 0; without it the pane would keep whatever text origin it had.
    ScrollTextTo(0);
}

void CDlgEditAnyName::CountScrollLines() {
    // Kinds without a scroll bar stop here, which lets OnEditChange call this for any name change.
    if (!m_scrollActive)
        return;
    plume::scl::CPaneBase* pane = AnyNamePane(GetLayoutSlot(), "ED_NAME_TXT");
    int32_t lines = 0;
    if (m_screens != nullptr) {
        lines = m_screens->CountTextLines(GetLayoutSlot(), pane, m_current);
    } else if (pane != nullptr) {
        // Without the screens' font, the text input's own columns of 12 pixels.
        lines = ::CountTextLines(m_current, pane->GetWidth(), 12, 0);
    }
    // A missing pane leaves 0 lines. The lower bound keeps a negative count from turning into a
    // huge unsigned one.
    m_scrollBar.SetCount(static_cast<uint32_t>(std::max(lines, 0)));
}

void CDlgEditAnyName::ScrollTextTo(uint32_t position) {
    // Stored before the early return, so that a missing pane does not make OnFrame try the same
    // scroll again every frame.
    m_lastScroll = position;
    orvik_plume::IPaneScreen* screen = orvik_plume::GetPaneScreen();
    plume::scl::CPaneBase* pane = AnyNamePane(GetLayoutSlot(), "ED_NAME_TXT");
    if (screen == nullptr || pane == nullptr)
        return;
    // The position is in lines and the origin moves up by one line pitch for each: position 3 puts
    // it at -3 * kLinePitch.
    if (plume::scl::S_TEXT_STYLE* style = pane->GetTextStyle())
        style->textOrigin[1] = -static_cast<float>(position) * kLinePitch;
    screen->InvalidateSlot(GetLayoutSlot());
    // Set again so the text box draws from the new origin.
    if (orvik_plume::CDlgItemBase* name = GetDlgItem(kIdName)) {
        char text[kTextEntryMaxBytes + 1] = {};
        name->GetWindowText(text, static_cast<int>(sizeof(text)));
        screen->SetTextBoxText(GetLayoutSlot(), pane, text);
    }
}

// Shows how many characters are left and returns the number used. A null text means the stored
// m_current; OnImeFrame passes the text still being typed instead, which m_current does not hold
// yet.
int32_t CDlgEditAnyName::UpdateTweetCount(const char* text) {
    if (GetLayoutSlot() != LAYOUT_TWITTER_POST)
        return 0;
    int32_t count = CountTweetCharacters(text != nullptr ? text : m_current);
    // Without a picture list no picture is attached.
    if (m_pictures != nullptr && m_pictures->GetSelectedPictureCount() != 0)
        count += kTweetPictureCost;
    const int32_t remaining = kTweetLimit - count;
    if (orvik_plume::CDlgItemBase* decide = GetDlgItem(kIdDecide))
        decide->EnableWindow(remaining >= 0 && count != 0);
    char shown[32];
    // The literal is split after \x1b because C is a hexadecimal digit and would otherwise be read
    // as part of the escape. With 3 characters too many, the text after the escape byte is C05-3;
    // with 20 left it is C0120.
    std::snprintf(shown, sizeof shown, "\x1b" "C%02d%d", remaining >= 0 ? 1 : 5, static_cast<int>(remaining));
    SetPaneText("Text_COUNT", shown);
    return count;
}

// Selected pictures are packed to the front: with slots 0 and 2 selected, they appear at positions
// 0 and 1. It runs every frame from OnFrame, so a change in the selection shows up without any
// notification.
void CDlgEditAnyName::ShowThumbnails() {
    if (m_pictures == nullptr || !m_pictures->IsAttachPictures())
        return;
    orvik_plume::IPaneScreen* screen = orvik_plume::GetPaneScreen();
    const int32_t slot = GetLayoutSlot();
    char picture[32], frame[32], remove[32];
    int32_t shown = 0;
    for (int32_t s = 0; s < 4 && shown < m_pictures->GetSelectedPictureCount(); ++s) {
        uint32_t width = 0, height = 0;
        plume::CDX9Texture* texture = m_pictures->IsSlotSelected(s) ? m_pictures->GetThumbnail(s, &width, &height) : nullptr;
        // A selected slot that has no texture takes no position and is tried again on the next
        // frame.
        if (texture == nullptr)
            continue;
        std::snprintf(picture, sizeof picture, "IMG_THUMBNAIL_%04d", static_cast<int>(shown));
        std::snprintf(frame, sizeof frame, "Window_%04d", static_cast<int>(shown));
        plume::scl::CPaneBase* picturePane = AnyNamePane(slot, picture);
        plume::scl::CPaneBase* framePane = AnyNamePane(slot, frame);
        if (screen == nullptr || picturePane == nullptr || framePane == nullptr || m_screens == nullptr)
            return;
        // Width and height are each limited to the frame on their own, so an oversized thumbnail
        // may change its proportions.
        m_screens->SetPaneSize(slot, picture, static_cast<uint16_t>(std::min<uint32_t>(width, framePane->GetWidth())),
                           static_cast<uint16_t>(std::min<uint32_t>(height, framePane->GetHeight())));
        std::snprintf(remove, sizeof remove, "BTN_DEL_%04d", static_cast<int>(shown));
        ShowPane(remove, true);
        m_screens->SetPaneTexture(slot, picture, texture, picture, true);
        ShowPane(picture, true);
        ++shown;
    }
    // Positions past the last picture shown are hidden, which clears what remains when the
    // selection shrinks.
    for (int32_t position = shown; position < 4; ++position) {
        std::snprintf(remove, sizeof remove, "BTN_DEL_%04d", static_cast<int>(position));
        std::snprintf(picture, sizeof picture, "IMG_THUMBNAIL_%04d", static_cast<int>(position));
        ShowPane(remove, false);
        ShowPane(picture, false);
    }
}

void CDlgEditAnyName::OnBeforeModal() {
    if (!HasCover() || m_screens == nullptr)
        return;
    m_screens->ShowCover(GetLayoutSlot());
    // The flag records that this dialog put up the cover. OnAfterModal hides it only then, and can
    // use m_screens without a test because the flag is set only when it was not null.
    m_coverShown = true;
}

void CDlgEditAnyName::OnAfterModal() {
    if (!m_coverShown)
        return;
    m_screens->HideCover();
    m_coverShown = false;
}

// Puts the opening texts back into the boxes and also copies them into the current buffers
// directly, so the two agree without waiting for an edit notification.
void CDlgEditAnyName::RestoreInitialText() {
    if (orvik_plume::CDlgItemBase* kana = GetDlgItem(kIdKana))
        kana->SetWindowText(m_initialSecond);
    orvik_plume::CopyShiftJisText(m_currentSecond, sizeof(m_currentSecond), m_initialSecond);
    if (orvik_plume::CDlgItemBase* name = GetDlgItem(kIdName))
        name->SetWindowText(m_initial);
    orvik_plume::CopyShiftJisText(m_current, sizeof(m_current), m_initial);
}

// Every text the program takes from the user passes here, whichever caller keeps it.
bool CDlgEditAnyName::TextsAcceptable() const {
    // Only the story and the tweet are checked as multi-line text; the second text is always
    // checked as a single line.
    const bool multiLine = m_kind == KIND_SCENARIO_STORY || m_kind == KIND_TWEET;
    return IsEnteredTextAcceptable(m_current, multiLine) && IsEnteredTextAcceptable(m_currentSecond, false);
}

void CDlgEditAnyName::OnEditChange(int32_t id) {
    orvik_plume::CDlgItemBase* item = GetDlgItem(id);
    if (item == nullptr)
        return;
    // The text goes through a buffer of the largest entry size and is then copied with the
    // target's own size as the limit.
    char buffer[kTextEntryMaxBytes + 1] = {};
    item->GetWindowText(buffer, static_cast<int>(sizeof(buffer)));
    if (id == kIdName) {
        orvik_plume::CopyShiftJisText(m_current, sizeof(m_current), buffer);
        // A shorter text pulls the scroll position back.
        CountScrollLines();
    } else if (id == kIdKana)
        orvik_plume::CopyShiftJisText(m_currentSecond, sizeof(m_currentSecond), buffer);
}

void CDlgEditAnyName::OnFrame(SMouseSnapshot* mouse) {
    if (m_scrollActive) {
        if (mouse != nullptr)
            m_scrollBar.OnInput(*mouse);
        // Checked even without a mouse snapshot, since the position can also change elsewhere,
        // such as when CountScrollLines shortens the range or the text input uses the bar it got
        // from AttachIme.
        if (m_scrollBar.GetPos() != m_lastScroll)
            ScrollTextTo(m_scrollBar.GetPos());
    }
    if (m_kind == KIND_TWEET) {
        ShowThumbnails();
        UpdateTweetCount(nullptr);
    }
    if (!m_panelShown)
        return;
    // Only the panel's close button answers outside a text input.
    if (orvik_plume::CDlgItemBase* kill = m_panel.GetDlgItem(kExFontCommandKill))
        kill->OnInput(this, mouse);
}

void CDlgEditAnyName::OnCommand(int32_t id) {
    switch (id) {
    case kIdInitialize: RestoreInitialText(); break;
    case kIdDecide:
        // Refused text leaves the dialog open with its contents unchanged, so the user can correct
        // it or cancel.
        if (!TextsAcceptable())
            break;
        ShowExFont(false);
        OnOK();
        break;
    case kIdCancel: OnCancel(); break;
    case kIdExFont: ShowExFont(!m_panelShown); break;
    case kExFontCommandKill: ShowExFont(false); break;
    case kIdPictures:
        if (m_kind == KIND_TWEET && m_pictures != nullptr) {
            // The dialog is hidden while the picture chooser runs and shown again once it returns.
            ShowWindow(false);
            m_pictures->ChoosePictures();
            ShowWindow(true);
        }
        break;
    default:
        // Ids from kIdDeletePictureFirst up to 3 above it are the delete buttons; other ids are
        // ignored.
        if (m_kind == KIND_TWEET && m_pictures != nullptr && id >= kIdDeletePictureFirst && id < kIdDeletePictureFirst + 4)
            m_pictures->UnselectPicture(id - kIdDeletePictureFirst);
        break;
    }
}

void CDlgEditAnyName::OnCancel() {
    CDialog::OnCancel();
    // The panel would not go with this dialog's own layout, so it is closed here as well as on
    // decide.
    ShowExFont(false);
}

void CDlgEditAnyName::ShowExFont(bool show) {
    // A kind without the panel turns any request into a hide, so m_panelShown can never become
    // true for it.
    if (!HasPanel())
        show = false;
    Host().ShowLayout(LAYOUT_EDIT_EX_FONT, show, false);
    m_panelShown = show;
}

std::string CDlgEditAnyName::GetExtCharText(int32_t command) const { return GetExFontCharacter(command); }

bool CDlgEditAnyName::OwnsItem(const orvik_plume::CDlgItemBase* item) const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItem(i) == item)
            return true;
    return false;
}

// Lends the scroll bar to the text input, but only after InitScrollBar has set it up.
void CDlgEditAnyName::AttachIme(orvik_plume::CImeInput& input) {
    if (m_scrollActive)
        input.SetScrollBar(&m_scrollBar);
}

bool CDlgEditAnyName::OnImeMouseDown(orvik_plume::CImeInput& /*input*/, orvik_plume::CDlgItemBase* /*edit*/,
                                     orvik_plume::SPoint point) {
    // True means that the press hit the character button, an active scroll bar part or the open
    // panel. The first letter tells the two groups of panes apart: S panes count only while the
    // scroll bar is active, BTN_EXFONT only if this kind's item list has it.
    for (const char* pane : {"BTN_EXFONT", "SCR_BTM", "SCR_TOP", "SCR_BASE", "SCR_BLOCK"}) {
        const bool scroll = pane[0] == 'S';
        if (scroll ? !m_scrollActive : GetItemByPaneName(pane) == nullptr)
            continue;
        int32_t localX = 0, localY = 0;
        if (Host().HitTestPane(GetLayoutSlot(), pane, point.x, point.y, &localX, &localY))
            return true;
    }
    return HasPanel() && m_panelShown && m_panel.PtInWindow(point);

}

void CDlgEditAnyName::OnImeFrame(orvik_plume::CImeInput& input, orvik_plume::CDlgItemBase* edit,
                                 SMouseSnapshot* mouse) {
    // The text input may be editing a box that belongs to another dialog; nothing here applies to
    // it then.
    if (!OwnsItem(edit))
        return;
    // The counter follows the text as it is typed, not only once the box is left.
    if (m_kind == KIND_TWEET && edit == GetDlgItem(kIdName)) {
        char typed[orvik_plume::CImeTextEditor::kTextSize];
        input.GetText(typed, false);
        UpdateTweetCount(typed);
    }
    if (orvik_plume::CDlgItemBase* exFont = GetDlgItem(kIdExFont))
        if (exFont->IsWindowEnabled() && exFont->IsWindowVisible())
            exFont->OnInput(&input, mouse);
    // During text input all of the panel's items get the mouse, whereas OnFrame serves just the
    // close button.
    if (m_panelShown)
        m_panel.DispatchItemInput(&input, mouse);
}
