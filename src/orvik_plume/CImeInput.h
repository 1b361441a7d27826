#pragma once
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CImeTextEditor.h"
#include "orvik_plume/IImeInputOwner.h"
#include "platform/ime/ITextInputService.h"

#include <memory>

namespace orvik_plume {

class CDlgItemBase;
class CFepCandidateSprite;
class CFepStatSprite;
class CPaneScrollBar;
class CTextSprite;
class CVertexSprite;

// The modal text editor that opens over an edit item: one Shift-JIS text in a box of the edit pane's size,
// drawn with sprites on the sprite slot (box, text, caret, selection, the composition in place, the clause
// being converted and the candidate list), fed with keys, typed bytes and results by the process-wide text
// input service while it runs. Enter (single line), Tab and a click outside end it with IDOK; a right click
// cancels it. Over an edit of a name-editing dialog (slots 143-145 and 162) the owner's hooks run too: its
// presses, its per-frame step, its scroll bar and its extended-character panel. The tweet overlay stays
// hidden for the input's whole life.
class CImeInput : public CDialog, public platform::ime::ITextInputSink {
public:
    static constexpr int32_t kSlot = 155;
    // Commands of the owner's extended-character panel.
    static constexpr int32_t kCommandToggleExFont = 0x10000004;
    static constexpr int32_t kCommandHideExFont = 0x10001001;
    static constexpr int32_t kCommandExtCharFirst = 0x10001002;
    static constexpr int32_t kExtCharCount = 124;

    // mode: 0 input method closed, 1 hiragana, 2 half-width katakana.
    CImeInput(int32_t x, int32_t y, int32_t width, int32_t height, int32_t maxLength, int32_t lines,
              const char* initialText, int32_t mode, EEditFilter filter = EDIT_FILTER_NONE);
    ~CImeInput() override;

    void SetOwner(CDlgItemBase* edit, CDialog* owner);
    void SetScrollBar(CPaneScrollBar* bar);
    // The text into a 2,048-byte buffer (line breaks as line feeds); wrapped: as laid out in the box.
    void GetText(char (&out)[CImeTextEditor::kTextSize], bool wrapped) const;
    const CImeTextEditor& Editor() const { return m_editor; }
    // Whether a left press outside the box ended the input, and where.
    bool EndedByPressOutside(SPoint* point) const {
        if (m_endedByPress && point != nullptr)
            *point = m_endPress;
        return m_endedByPress;
    }

    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnLButtonDown(uint32_t flags, SPoint point) override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnCommand(int32_t id) override;

    // The text input service's target while the input runs.
    void OnTextKey(uint32_t virtualKey) override;
    void OnTextChar(uint8_t byte) override;
    void OnTextCommit(const std::string& text) override;
    void OnCompositionChanged() override;

protected:
    virtual void Setup();
    virtual void UpdateSprites();
    virtual void Cleanup();

private:
    void UpdateDisplay();
    static void Place(CVertexSprite& sprite, const SImeBox& box, uint32_t colour);

    CImeTextEditor m_editor;
    int32_t m_mode;
    int32_t m_x, m_y, m_width, m_height;
    CDlgItemBase* m_edit = nullptr;
    CDialog* m_owner = nullptr;
    IImeInputOwner* m_hooks = nullptr;  // the owner, when it is a name-editing dialog
    CPaneScrollBar* m_scrollBar = nullptr;
    bool m_commandHandled = false;
    bool m_endedByPress = false;
    SPoint m_endPress;
    platform::ime::ITextInputService* m_service = nullptr;
    bool m_taken = false;
    std::unique_ptr<CFepCandidateSprite> m_candidates;
    std::unique_ptr<CFepStatSprite> m_indicator;
    std::unique_ptr<CVertexSprite> m_box;
    std::unique_ptr<CVertexSprite> m_selection[3];
    std::unique_ptr<CVertexSprite> m_composition[3];  // the first doubles as the caret
    std::unique_ptr<CVertexSprite> m_clause[3];
    std::unique_ptr<CTextSprite> m_text;
    std::unique_ptr<CTextSprite> m_overlay;
};

}  // namespace orvik_plume
