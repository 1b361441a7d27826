#pragma once
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CFixedSizeString.h"
#include "orvik_plume/MessageBoxLayout.h"

// The general question: Yes/No (or OK alone), sized around its text and placed by its placement kind.
// DoModal gives IDYES, IDNO or IDOK (IDCANCEL on a right click).
class CCommonYesNoSafeDialog : public orvik_plume::CDialog {
public:
    static constexpr int32_t kSlot = 69;
    static constexpr int32_t kTwitterSlot = 166;

    CCommonYesNoSafeDialog(const char* text, int32_t placement, bool topAlignedText, bool twitterLayer);

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override { EndDialog(id); }

    int32_t GetPlacementKind() const { return m_placement; }
    const char* GetTextPaneName() const { return m_textPane.c_str(); }
    SMessageBoxSize GetBoxSize() const { return {m_width, m_height}; }
    int32_t GetExtraLines() const { return m_extraLines; }

protected:
    CCommonYesNoSafeDialog(int32_t slot, const char* text, int32_t placement, bool topAlignedText, bool appQuestion);
    // The question's panes for its text: the text, the frame, the buttons and the position.
    void Place();

    orvik_plume::CFixedSizeString<256> m_text;
    orvik_plume::CFixedSizeString<256> m_textPane;
    int32_t m_placement;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_extraLines = 0;
    // Top-aligned text starts at the top left; otherwise each line is centred across the top.
    bool m_topAligned;
    bool m_appQuestion;
};

// The close-the-program question: Yes and No, centred.
class CCommonYesNoAppDialog : public CCommonYesNoSafeDialog {
public:
    static constexpr int32_t kAppSlot = 70;
    explicit CCommonYesNoAppDialog(const char* text);
};
