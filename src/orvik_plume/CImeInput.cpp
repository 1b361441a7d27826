/*
 * Drives one on-screen text box: keys, typed bytes, results and presses go to m_editor, which
 * holds the text, and UpdateDisplay then turns the editor's layout into sprite rectangles. Setup
 * takes the text input service and makes the two text sprites, and Cleanup gives them up again;
 * m_taken marks the time between, and UpdateDisplay does nothing outside it. The composition is
 * not stored here but read from the service for each redraw.
 */
#include "orvik_plume/CImeInput.h"

#include "engine/scl/CPaneBase.h"
#include "engine/scl/TextStyle.h"

#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CFepCandidateSprite.h"
#include "orvik_plume/CPaneScrollBar.h"
#include "orvik_plume/CTextSprite.h"
#include "orvik_plume/CVertexSprite.h"
#include "orvik_plume/DialogIds.h"
#include "orvik_plume/PanePool.h"
#include "orvik_plume/ShiftJis.h"

#include <cstring>

namespace orvik_plume {

namespace {

// Layout slots of the name-editing dialogs whose edits hook into the input, and of those among them whose
// scroll bar scrolls it.
bool IsHookedSlot(int32_t slot) { return (slot >= 143 && slot <= 145) || slot == 162; }
bool IsScrolledSlot(int32_t slot) { return slot == 145 || slot == 162; }

}  // namespace

CImeInput::CImeInput(int32_t x, int32_t y, int32_t width, int32_t height, int32_t maxLength, int32_t lines,
                     const char* initialText, int32_t mode, EEditFilter filter)
    : CDialog(kSlot, 0), m_editor(x, y, width, height, maxLength, lines, initialText, filter), m_mode(mode), m_x(x),
      m_y(y), m_width(width), m_height(height) {
    m_editor.SetEndHandler([this](int32_t result) { EndDialog(result); });
    // The service is looked up at each call, not captured, so the editor can ask before Setup or
    // after Cleanup and simply hears that Shift is up.
    m_editor.SetShiftSource([this] { return m_service != nullptr && m_service->IsShiftHeld(); });
    Host().ShowTweetButton(false);
    InitPanePool();
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    m_candidates = std::make_unique<CFepCandidateSprite>(fx, fy, 384, 240, GetSpriteColour(4));
    // The 96 x 24 indicator ends flush with the box's right edge and sits directly above it: a box
    // at x 100, y 200 and 300 wide puts it at x 304, y 176.
    m_indicator = std::make_unique<CFepStatSprite>(fx + static_cast<float>(width - 96), fy - 24.0f, 96, 24, GetSpriteColour(9));
    m_box = std::make_unique<CVertexSprite>(fx, fy, width, height, GetSpriteColour(0));
    m_box->SetZ(0.0f);
    for (auto& box : m_selection) {
        box = std::make_unique<CVertexSprite>(fx, fy, 0, 24, GetSpriteColour(8));
        box->Hide();
        box->SetZ(10.0f);
    }
    for (size_t i = 0; i < 3; ++i) {
        m_composition[i] = std::make_unique<CVertexSprite>(fx, fy, 0, 24, GetSpriteColour(8));
        if (i > 0) m_composition[i]->Hide();
        // The depths rise layer by layer: box 0, selection and text 10, composition 40, clause 50,
        // overlay text 100. Keep that order when adding a layer.
        m_composition[i]->SetZ(40.0f);
    }
    for (auto& box : m_clause) {
        box = std::make_unique<CVertexSprite>(fx, fy, width, 24, GetSpriteColour(7));
        box->Hide();
        box->SetZ(50.0f);
    }
}

CImeInput::~CImeInput() {
    // OnDestroy has normally released everything already, and then this is skipped. From a
    // destructor the call reaches this class's own Cleanup, not an override in a derived class.
    if (m_taken) Cleanup();
    Host().ShowTweetButton(true);
}

void CImeInput::SetOwner(CDlgItemBase* edit, CDialog* owner) {
    m_edit = edit;
    m_owner = owner;
    // Cleared first, so that a second call with another edit does not keep the earlier owner's
    // hooks. The cast also gives null for an owner without the interface, and the input then runs
    // without hooks.
    m_hooks = nullptr;
    if (edit != nullptr && IsHookedSlot(edit->GetSlot())) m_hooks = dynamic_cast<IImeInputOwner*>(owner);
    if (m_hooks != nullptr) m_hooks->AttachIme(*this);
}

void CImeInput::SetScrollBar(CPaneScrollBar* bar) {
    m_scrollBar = bar;
    m_editor.SetScrollBar(bar);
}

void CImeInput::GetText(char (&out)[CImeTextEditor::kTextSize], bool wrapped) const {
    CopyShiftJisText(out, sizeof(out), m_editor.GetText(wrapped).c_str());
}

bool CImeInput::OnInitDialog() {
    if (!CDialog::OnInitDialog()) return false;
    Setup();
    return true;
}

void CImeInput::OnDestroy() {
    Cleanup();
    CDialog::OnDestroy();
}

void CImeInput::Setup() {
    const float fx = static_cast<float>(m_x);
    // A single line is centred in a taller box, so a height of 40 moves it down by 8. The editor
    // derives the same offset for its caret and highlights, and the two must agree.
    const float textY = static_cast<float>(m_y + (m_editor.IsMultiLine() || m_height <= 24 ? 0 : (m_height - 24) / 2));
    m_text = std::make_unique<CTextSprite>("", fx, textY, m_width, m_height, 7, nullptr);
    m_text->SetZ(10.0f);
    m_overlay = std::make_unique<CTextSprite>("", fx, textY, m_width, m_height, 7, nullptr);
    m_overlay->SetZ(100.0f);
    // The lines are drawn where the caret stands: 24 pixels and the spacing apart (the panes are shared, so
    // a one-line input sets its spacing back).
    for (CTextSprite* sprite : {m_text.get(), m_overlay.get()})
        if (plume::scl::CPaneBase* pane = sprite->GetPane())
            if (plume::scl::S_TEXT_STYLE* style = pane->GetTextStyle())
                style->lineSpacing = static_cast<int16_t>(m_editor.GetLineSpacing());
    m_service = platform::ime::GetTextInputService();
    m_candidates->SetWindow(m_service);
    if (m_service != nullptr) {
        m_service->SetTarget(this);
        m_service->Open(m_mode);
    }
    // Set only once the text sprites exist, because UpdateDisplay uses them unchecked. A
    // notification that comes in while the service opens therefore draws nothing, and the call
    // below makes the first drawing.
    m_taken = true;
    UpdateDisplay();
}

void CImeInput::Cleanup() {
    if (!m_taken) return;
    // Cleared before anything is released, so a notification raised while the service closes
    // cannot redraw with sprites that are going away, and a second Cleanup does nothing.
    m_taken = false;
    if (m_service != nullptr) {
        // The target is withdrawn only if it is still this input; one that has since been set by
        // somebody else stays.
        if (m_service->GetTarget() == this) m_service->SetTarget(nullptr);
        m_service->Close();
    }
    m_candidates->SetWindow(nullptr);
    m_service = nullptr;
    m_text.reset();
    m_overlay.reset();
}

void CImeInput::OnLButtonDown(uint32_t flags, SPoint point) {
    const bool taken = m_hooks != nullptr && m_hooks->OnImeMouseDown(*this, m_edit, point);
    // The owner sees the press first and may keep it. A press that has just toggled the character
    // panel is held back as well, since the editor would take it as a click outside the box and
    // end the input.
    if (!taken && !m_commandHandled) {
        m_editor.OnLeftPress(point.x, point.y);
        if (IsRunning()) {
            UpdateDisplay();
        } else {
            // The editor has ended the dialog through the end handler. The point is kept so that
            // the opener can read it with EndedByPressOutside after the input is gone.
            m_endedByPress = true;
            m_endPress = point;
        }
    }
    CDialog::OnLButtonDown(flags, point);
}

void CImeInput::OnFrame(SMouseSnapshot* mouse) {
    // The mark set by OnCommand holds only until the next frame.
    m_commandHandled = false;
    if (m_hooks == nullptr || m_edit == nullptr) return;
    m_hooks->OnImeFrame(*this, m_edit, mouse);
    if (m_scrollBar == nullptr || !IsScrolledSlot(m_edit->GetSlot())) return;
    if (mouse != nullptr) m_scrollBar->OnInput(*mouse);
    // A bar the player moved scrolls the text.
    if (static_cast<int32_t>(m_scrollBar->GetPos()) != m_editor.GetFirstVisibleLine()) {
        // Only the first visible line changes. The caret may scroll out of view, and Layout does
        // not bring it back; the next edit or caret move does.
        m_editor.SyncFromScrollBar();
        UpdateDisplay();
    }
}

void CImeInput::OnCommand(int32_t id) {
    if (m_hooks == nullptr) return;
    if (id == kCommandToggleExFont) {
        m_hooks->ShowExFont(!m_hooks->IsExFontShown());
        m_commandHandled = true;
    } else if (id == kCommandHideExFont) {
        m_hooks->ShowExFont(false);
    } else if (id >= kCommandExtCharFirst && id < kCommandExtCharFirst + kExtCharCount) {
        // The ids run from 0x10001002 to 0x1000107D, 124 in all. Text that is not exactly two
        // bytes long is ignored.
        const std::string character = m_hooks->GetExtCharText(id);
        if (character.size() != 2) return;
        m_editor.InsertExtendedCharacter(character.c_str());
        UpdateDisplay();
    }
}

void CImeInput::OnTextKey(uint32_t virtualKey) {
    // The editor needs the composition to leave Backspace and Delete alone while one is open, as
    // they then belong to the input method.
    const std::string composition = m_service != nullptr ? m_service->GetComposition().text : std::string();
    if (virtualKey == 0x09 && m_service != nullptr) {
        // Tab takes the composition as the result.
        m_editor.OnKey(virtualKey, m_service->TakeComposition());
    } else {
        m_editor.OnKey(virtualKey, composition);
    }
    UpdateDisplay();
}

void CImeInput::OnTextChar(uint8_t byte) {
    m_editor.OnChar(byte);
    // A key the field's character rule refuses sounds as a disabled button does, so that it is not taken
    // for a key that was lost.
    if (m_editor.TakeRefused()) Host().PlaySe(kSeDisabledPress);
    UpdateDisplay();
}

void CImeInput::OnTextCommit(const std::string& text) {
    m_editor.Commit(text);
    UpdateDisplay();
}

void CImeInput::OnCompositionChanged() { UpdateDisplay(); }

void CImeInput::Place(CVertexSprite& sprite, const SImeBox& box, uint32_t colour) {
    if (!box.visible) {
        // A hidden sprite keeps its last rectangle and colour; both are set anew before it is
        // shown again.
        sprite.Hide();
        return;
    }
    sprite.SetRect(box.x, box.y, box.width, box.height, colour);
    sprite.Show();
}

void CImeInput::UpdateDisplay() {
    if (!m_taken) return;
    platform::ime::SComposition composition;
    // Without a service the composition stays empty, and the plain text with its caret is drawn.
    if (m_service != nullptr) composition = m_service->GetComposition();
    const SImeDisplay display = m_editor.Layout(composition.text, composition.clauseStart, composition.clauseEnd);
    m_text->SetText(display.wrappedText.c_str(), display.textOffset);
    for (int i = 0; i < 3; ++i) Place(*m_selection[i], display.selection[i], GetSpriteColour(6));
    // Layout fills the overlay text only when it accepts the composition, so this one test chooses
    // between drawing the composition and drawing the caret.
    const bool composing = !display.overlayText.empty();
    if (composing) {
        for (int i = 0; i < 3; ++i) Place(*m_composition[i], display.composition[i], GetSpriteColour(1));
        for (int i = 0; i < 3; ++i) Place(*m_clause[i], display.clause[i], GetSpriteColour(2));
        m_overlay->SetText(display.overlayText.c_str(), 0.0f);
        m_overlay->SetPosition(static_cast<float>(display.overlayX), static_cast<float>(display.overlayY));
        m_overlay->Show();
    } else {
        for (auto& box : m_clause) box->Hide();
        for (int i = 1; i < 3; ++i) m_composition[i]->Hide();
        // The caret borrows the first composition box, which is why the loop above hides only the
        // other two. Place still hides it when the caret is scrolled out of the box.
        Place(*m_composition[0], display.caret, GetSpriteColour(3));
        m_overlay->SetText("", 0.0f);
        m_overlay->Hide();
    }
    m_candidates->SetAnchor(display.candidateX, display.candidateY);
    if (m_service != nullptr) m_service->SetCandidateRect(display.candidateX, display.candidateY, 24, 24);
    m_candidates->Refresh();
    UpdateSprites();
}

void CImeInput::UpdateSprites() {
    m_box->Update();
    for (auto& box : m_selection) box->Update();
    for (auto& box : m_composition) box->Update();
    for (auto& box : m_clause) box->Update();
    // The text sprites exist only between Setup and Cleanup, while the other sprites live as long
    // as the input.
    if (m_text) m_text->Update();
    if (m_overlay) m_overlay->Update();
    m_candidates->Update();
}

}  // namespace orvik_plume
