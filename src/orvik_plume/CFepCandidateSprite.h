#pragma once
#include "orvik_plume/CTextSprite.h"
#include "orvik_plume/CVertexSprite.h"

#include <memory>

namespace platform::ime {
class ITextInputService;
}

namespace orvik_plume {

// The input method's candidate list drawn by the game: a box with up to ten rows of candidates and a
// highlight bar on the selected one, paged so that a selection beyond the first page is the first row.
class CFepCandidateSprite final : public CVertexSprite {
public:
    static constexpr int kRows = 10;
    static constexpr int kRowHeight = 30;

    CFepCandidateSprite(float x, float y, int32_t width, int32_t height, uint32_t colour);
    ~CFepCandidateSprite() override;

    void Update() override;
    // The list goes 27 pixels below the point (the clause being converted).
    void SetAnchor(int32_t x, int32_t y);
    // Reads the candidates again; false when there is no input method to read.
    bool Refresh();
    // The input method the candidates come from (null: none).
    void SetWindow(platform::ime::ITextInputService* service) { m_service = service; }

    // First candidate shown and the number of rows shown for a list.
    static void GetPage(uint32_t count, uint32_t selection, uint32_t pageSize, uint32_t* start, uint32_t* shown);

    CVertexSprite& Highlight() { return *m_highlight; }
    CTextSprite& Row(int row) { return *m_rows[row]; }

private:
    platform::ime::ITextInputService* m_service = nullptr;
    int32_t m_lastSelection = -1;
    std::unique_ptr<CVertexSprite> m_highlight;
    int32_t m_anchorX = 0;
    int32_t m_anchorY = 0;
    int32_t m_baseX = 0;
    int32_t m_baseY = 0;
    uint32_t m_listColour = 0;
    std::unique_ptr<CTextSprite> m_rows[kRows];
    bool m_hasCandidates = false;
};

// The input-mode indicator: a box with an empty text, never shown while the text input runs.
class CFepStatSprite final : public CVertexSprite {
public:
    CFepStatSprite(float x, float y, int32_t width, int32_t height, uint32_t colour);
    void Update() override {}

private:
    uint32_t m_status[3] = {};
    std::unique_ptr<CTextSprite> m_text;
};

}  // namespace orvik_plume
