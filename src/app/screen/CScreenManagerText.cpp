// Pane texts: the message file's mark-up set on text boxes with their colours, read back and measured.
#include "app/screen/CScreenManager.h"
#include "app/screen/CPaneChangeLock.h"
#include "app/screen/PaneTextMarkup.h"
#include "orvik_plume/ShiftJis.h"
#include "engine/font/CFontset.h"
#include "engine/font/S_FONTSET_GLYPH.h"
#include "engine/scl/CFontRenderCmdGenarateWithFormatting.h"
#include "engine/scl/CFontsetMetrics.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/TextMeasure.h"
#include "engine/scl/TextStyle.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr float kOutlineFactor = 1.0f;
constexpr float kShadowFactor = 2.0f;

// The pane's own colour code (kept in its text style's palette index).
int32_t OwnColourCode(plume::scl::CPaneBase& pane) {
    const plume::scl::S_TEXT_STYLE* style = pane.ReadTextStyle();
    // A pane without a text style counts as having colour code 0.
    return style != nullptr ? style->paletteIndex : 0;
}

// The text's colour on a text box that has a style, its text drawn again in it (pane lock held).
void SetFontColours(plume::scl::CPaneBase& pane, uint32_t colour) {
    for (uint32_t& c : pane.GetTextStyle()->mainColors)
        c = colour;
    // The new colours are in the style by now; this call makes the drawn text follow them.
    pane.RefreshTextTargets();
}

// Whether the pane already shows the text as its style draws it now.
bool ShowsText(const plume::scl::CPaneBase& pane, const std::u16string& text) {
    return pane.ShowsText(text.c_str(), static_cast<uint32_t>(text.size()));
}

}  // namespace

uint32_t CScreenManager::GetMarkupColour(int32_t code) { return GetMarkupColourRow(code).text; }

bool CScreenManager::TextTagCallback(plume::scl::CFontRenderCmdGenarateWithFormatting* formatter, uint8_t code,
                                     const char16_t* parameter) {
    return formatter != nullptr && ApplyTextTag(*formatter, code, parameter);
}

// Null text is shown as an empty string. The mark-up is converted before the comparison, because
// the pane holds converted text; when nothing changed, the slot is not invalidated.
void CScreenManager::SetTextBoxText(int32_t slot, plume::scl::CPaneBase* pane, const char* text) {
    if (pane == nullptr)
        return;
    const std::u16string wide = PaneTextToUtf16(ConvertTextMarkup(text != nullptr ? text : ""));
    if (ShowsText(*pane, wide))
        return;
    InvalidateSlot(slot);
    const CPaneChangeLock lock(pane);
    pane->SetText(wide.c_str(), static_cast<uint32_t>(wide.size()));
}

void CScreenManager::SetTextBoxFontColours(int32_t slot, plume::scl::CPaneBase* pane, uint32_t colour) {
    // SetFontColours uses the style without a null test, so panes without one must be turned away
    // here.
    if (pane == nullptr || pane->ReadTextStyle() == nullptr)
        return;
    InvalidateSlot(slot);
    const CPaneChangeLock lock(pane);
    SetFontColours(*pane, colour);
}

// Works out the complete style on a copy, compares style and text with what the pane shows, and
// writes only if one of them differs. A colourCode outside 0 to kLastPaneColourCode means the
// pane's own code.
void CScreenManager::SetPaneText(int32_t slot, const char* name, const char* text, int32_t colourCode) {
    plume::scl::CPaneBase* pane = FindPane(slot, name);
    if (pane == nullptr || pane->ReadTextStyle() == nullptr)
        return;
    const char* shown = text != nullptr ? text : "";
    const int32_t own = OwnColourCode(*pane);
    const SMarkupColour& ownRow = GetMarkupColourRow(own);
    // The colouring is worked out on a copy first: a list that sets every row again each time one changes
    // leaves the other rows' slots alone.
    plume::scl::S_TEXT_STYLE style = *pane->ReadTextStyle();
    // Both helpers write to the copy only, so no lock is needed until the style is stored in the
    // pane.
    const auto outline = [&style](uint32_t colour) {
        style.outlineSwitch = 1;
        style.outlineFactor = kOutlineFactor;
        style.outlineColor = colour;
    };
    const auto shadow = [&style](uint32_t colour) {
        style.shadowSwitch = 1;
        for (uint32_t& c : style.shadowColors)
            c = colour;
        style.shadowFactor[0] = kShadowFactor;
        style.shadowFactor[1] = kShadowFactor;
    };
    uint32_t fontColour = 0;
    // Text with mark-up ignores colourCode, and its outline and shadow are switched on from the
    // pane's own row even when a colour there is 0.
    if (HasTextMarkup(shown)) {
        // The colour tags inside the text change the colour from code 0's onwards.
        fontColour = GetMarkupColourRow(0).text;
        outline(ownRow.outline);
        shadow(ownRow.shadow);
    } else {
        const int32_t code = colourCode >= 0 && colourCode <= kLastPaneColourCode ? colourCode : own;
        const SMarkupColour& row = GetMarkupColourRow(code);
        // Here the text and shadow come from the requested row. Its outline value only decides
        // whether there is an outline, and a 0 for outline or shadow switches that effect off.
        fontColour = row.text;
        // The outline keeps the pane's own colour, also when another code was asked for.
        if (row.outline != 0)
            outline(ownRow.outline);
        else
            style.outlineSwitch = 0;
        if (row.shadow != 0)
            shadow(row.shadow);
        else
            style.shadowSwitch = 0;
    }
    for (uint32_t& c : style.mainColors)
        c = fontColour;
    // Both tests are needed: the same text may need other colours, and new text may come with an
    // unchanged style.
    if (style == *pane->ReadTextStyle() && ShowsText(*pane, PaneTextToUtf16(ConvertTextMarkup(shown))))
        return;
    InvalidateSlot(slot);
    {
        // The inner block releases this lock before SetTextBoxText takes its own on the same pane.
        const CPaneChangeLock lock(pane);
        *pane->GetTextStyle() = style;
        // The stored style already has this colour; the call is needed for the refresh of the
        // drawn text.
        SetFontColours(*pane, fontColour);
    }
    // The text is set after its colouring: a pane that showed it in other colours draws it again.
    SetTextBoxText(slot, pane, shown);
}

void CScreenManager::SetPaneText(int32_t slot, const char* name, const char* text) {
    // -1 is outside the range of codes, so the pane keeps its own colour.
    SetPaneText(slot, name, text, -1);
}

void CScreenManager::PrintPaneText(int32_t slot, const char* name, const char* format, ...) {
    if (format == nullptr)
        return;
    char buffer[kPaneTextBufferSize];
    va_list args;
    va_start(args, format);
    // Output longer than the buffer is cut to fit and still shown, ending in a terminator. Only a
    // negative result, a formatting error, leaves the pane unchanged.
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (written < 0)
        return;
    SetPaneText(slot, name, buffer, -1);
}

// Copies out the text the pane holds, which is the converted form and not the marked-up source. On
// false the buffer is not written, so callers must check the result before reading it.
bool CScreenManager::GetPaneText(int32_t /*slot*/, plume::scl::CPaneBase* pane, char* buffer, size_t size) {
    if (pane == nullptr || buffer == nullptr || size == 0)
        return false;
    const char16_t* wide = pane->GetText();
    const std::string text = PaneTextFromUtf16(wide != nullptr ? std::u16string_view(wide) : std::u16string_view());
    // One byte is kept for the terminator. The test for size 0 above matters here, since size - 1
    // would otherwise wrap to a huge limit.
    const size_t length = orvik_plume::ShiftJisPrefixLength(text.data(), text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return true;
}

bool CScreenManager::GetPaneTextByName(int32_t slot, const char* name, char* buffer, size_t size) {
    return GetPaneText(slot, FindPane(slot, name), buffer, size);
}

// Tags are stripped first so that they add no width. A result of 0 can mean empty text as well as
// a missing pane, style, text or font set.
int32_t CScreenManager::MeasureLineWidth(int32_t /*slot*/, plume::scl::CPaneBase* pane, const char* text) {
    if (pane == nullptr || pane->ReadTextStyle() == nullptr || text == nullptr || m_fontset == nullptr)
        return 0;
    const std::u16string wide = PaneTextToUtf16(StripTextMarkup(text));
    const plume::scl::CFontsetMetrics metrics(m_fontset);
    return plume::scl::MeasureStringWidth(wide.c_str(), metrics, pane->ReadTextStyle()->styleIndex, 1.0f, 0, -1);
}

// The width given back is that of the box, not of the longest line; only the height depends on the
// text. Both outputs must be valid pointers, and they stay 0 for empty text or a pane without a
// style.
void CScreenManager::MeasureText(int32_t slot, plume::scl::CPaneBase* pane, const char* text, int32_t* width,
                                 int32_t* height) {
    *width = 0;
    *height = 0;
    if (pane == nullptr || pane->ReadTextStyle() == nullptr || text == nullptr || *text == '\0')
        return;
    const std::string stripped = StripTextMarkup(text);
    const int32_t boxWidth = pane->GetWidth();
    uint8_t glyphWidth = 0, glyphHeight = 0;
    // The cell height of "X" serves as the height of each line: three lines at a height of 20 give
    // 60.
    plume::scl::CFontsetMetrics(m_fontset).GetGlyphCell(pane->ReadTextStyle()->styleIndex, u'X', &glyphWidth,
                                                         &glyphHeight);
    const int32_t lines = CountMeasuredLines(stripped, boxWidth, [&](std::string_view segment) {
        // The segment is a view that need not end in a terminator, so it is copied into a string
        // before being measured.
        return MeasureLineWidth(slot, pane, std::string(segment).c_str());
    });
    *width = boxWidth;
    *height = lines * glyphHeight;
}

void CScreenManager::MeasureTextByName(int32_t slot, const char* name, const char* text, int32_t* width,
                                       int32_t* height) {
    MeasureText(slot, FindPane(slot, name), text, width, height);
}

// Measures the text already in the pane and returns only its height. Text beyond
// kPaneTextBufferSize - 1 bytes is cut by GetPaneText and does not count.
int32_t CScreenManager::MeasureTextByName(int32_t slot, const char* name) {
    plume::scl::CPaneBase* pane = FindPane(slot, name);
    char text[kPaneTextBufferSize];
    if (!GetPaneText(slot, pane, text, sizeof text))
        return 0;
    int32_t width = 0, height = 0;
    MeasureText(slot, pane, text, &width, &height);
    return height;
}

// Estimates lines from a single advance for all characters, whereas MeasureText measures each
// segment with the font's metrics, so the two can disagree on the same text.
int32_t CScreenManager::CountTextLines(int32_t /*slot*/, plume::scl::CPaneBase* pane, const char* text) {
    if (pane == nullptr || pane->ReadTextStyle() == nullptr || text == nullptr || m_fontset == nullptr)
        return 0;
    const uint8_t* block = m_fontset->GetStyleBlock(pane->ReadTextStyle()->styleIndex);
    if (block == nullptr)
        return 0;
    // The glyph "X": its width and its left spacing give every character's advance.
    const plume::S_FONTSET_GLYPH glyph = plume::ReadFontsetGlyph(block, u'X');
    // The leading :: picks the free function; without it the name would find this member instead.
    return ::CountTextLines(text, pane->GetWidth(), glyph.width, glyph.xOffset);
}
