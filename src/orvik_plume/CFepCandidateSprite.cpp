/*
 * Draws the input method's candidates as a box, a highlight bar and a fixed set of text rows.
 * Refresh reads the list, uses GetPage to choose the visible part and places the sprites; Update
 * then runs on each of them while there are candidates. SetAnchor supplies the point the list
 * hangs from and takes effect on the rows at the next layout in Refresh.
 */
#include "orvik_plume/CFepCandidateSprite.h"

#include "orvik_plume/IPaneScreen.h"
#include "orvik_plume/PanePool.h"
#include "orvik_plume/ShiftJis.h"
#include "platform/ime/ITextInputService.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orvik_plume {
namespace {
const char kPlaceholder[] = "\x8C\xF3\x95\xE2";  // the word "candidate"
constexpr size_t kMaxCandidateBytes = 2047;
}  // namespace

CFepCandidateSprite::CFepCandidateSprite(float x, float y, int32_t width, int32_t height, uint32_t colour)
    : CVertexSprite(x, y, width, height, colour), m_baseX(static_cast<int32_t>(x)), m_baseY(static_cast<int32_t>(y)),
      m_listColour(colour) {
    m_highlight = std::make_unique<CVertexSprite>(x, y, 480, kRowHeight, GetSpriteColour(5));
    m_highlight->Hide();
    // The bar's Z lies between the box at 50 and the rows at 60.
    m_highlight->SetZ(55.0f);
    for (int k = 0; k < kRows; ++k) {
        m_rows[k] = std::make_unique<CTextSprite>(kPlaceholder, x, y + 3.0f + static_cast<float>(kRowHeight * k), 0, 0,
                                                  8, nullptr);
        m_rows[k]->Hide();
        m_rows[k]->SetZ(60.0f);
    }
    SetZ(50.0f);
}

CFepCandidateSprite::~CFepCandidateSprite() = default;

void CFepCandidateSprite::GetPage(uint32_t count, uint32_t selection, uint32_t pageSize, uint32_t* start,
                                  uint32_t* shown) {
    // No page may exceed the rows that exist. With 25 candidates and pages of 9, selection 12
    // gives start 12, but selection 20 gives min(16, 20) = 16, so the last page stays full and the
    // selection is its fifth row.
    pageSize = std::min<uint32_t>(pageSize, kRows);
    *shown = std::min(count, pageSize);
    *start = 0;
    if (pageSize < count && selection >= pageSize) *start = std::min(count - pageSize, selection);
}

void CFepCandidateSprite::SetAnchor(int32_t x, int32_t y) {
    // The base is added here and taken off again in Refresh. With base (10, 20), the point (100,
    // 200) is stored as (110, 244), and the list is laid out at (100, 227).
    m_anchorX = m_baseX + x;
    m_anchorY = y + 24 + m_baseY;
    SetPosition(static_cast<float>(x), static_cast<float>(y));
}

bool CFepCandidateSprite::Refresh() {
    if (m_service == nullptr) return false;
    if (IPaneScreen* screen = GetPaneScreen()) screen->InvalidateSlot(kSpriteSlot);
    platform::ime::SCandidateList list;
    m_service->GetCandidates(&list);
    const uint32_t count = static_cast<uint32_t>(list.candidates.size());
    m_hasCandidates = count > 0;
    if (count == 0) {
        // Forgetting the selection forces a full layout for the next list, even if it starts on
        // the same index.
        m_lastSelection = -1;
        m_highlight->Hide();
        for (auto& row : m_rows) row->Hide();
        Hide();
        return true;
    }
    // Texts, rows and box are rebuilt only when the selected index differs from the last one laid
    // out.
    if (static_cast<int32_t>(list.selection) != m_lastSelection) {
        m_lastSelection = static_cast<int32_t>(list.selection);
        uint32_t start = 0, shown = 0;
        GetPage(count, list.selection, list.pageSize, &start, &shown);
        std::vector<std::string> texts;
        size_t longest = 0;
        for (uint32_t k = 0; k < shown; ++k) {
            const std::string& candidate = list.candidates[start + k];
            // A candidate longer than a text line is cut at a character boundary.
            std::string text = candidate.substr(0, ShiftJisPrefixLength(candidate.data(), candidate.size(), kMaxCandidateBytes));
            longest = std::max(longest, text.size());
            texts.push_back(std::move(text));
        }
        // Twelve pixels for each byte, not each character: a longest text of 8 bytes makes the box
        // 96 wide, and a two-byte character takes 24.
        const int32_t width = static_cast<int32_t>(longest) * 12;
        const int32_t x = m_anchorX - m_baseX;
        const int32_t y = m_anchorY - m_baseY + 3;
        SetRect(x, y, width, kRowHeight * static_cast<int32_t>(shown), m_listColour);
        // Hidden first, so the bar shows only if a row below matches the selection.
        m_highlight->Hide();
        for (uint32_t k = 0; k < kRows; ++k) {
            CTextSprite& row = *m_rows[k];
            if (k >= shown) {
                row.Hide();
                row.SetText(" ", 0.0f);
                continue;
            }
            row.SetText(texts[k].c_str(), 0.0f);
            row.SetPosition(static_cast<float>(x), static_cast<float>(y + 3 + kRowHeight * static_cast<int32_t>(k)));
            row.Show();
            if (start + k == list.selection) {
                m_highlight->SetRect(x, y + kRowHeight * static_cast<int32_t>(k), width, kRowHeight, GetSpriteColour(5));
                m_highlight->Show();
            }
        }
    }
    ApplyPosition();
    Show();
    return true;
}

void CFepCandidateSprite::Update() {
    if (!m_hasCandidates) {
        Hide();
        return;
    }
    ApplyPosition();
    if (m_visible) ApplyPosition();
    m_highlight->Update();
    for (auto& row : m_rows) row->Update();
    Show();
}

CFepStatSprite::CFepStatSprite(float x, float y, int32_t width, int32_t height, uint32_t colour)
    : CVertexSprite(x, y, width, height, colour) {
    // Both the text and its box start hidden, and the empty Update leaves them so.
    m_text = std::make_unique<CTextSprite>("", x, y, width, height, 7, nullptr);
    m_text->Hide();
    Hide();
}

}  // namespace orvik_plume
