#pragma once
#include "orvik_plume/CSprite.h"

namespace plume::scl {
class CPaneBase;
}

namespace orvik_plume {

// A single text box: one text pane of the pool, addressed by its top-left corner, coloured by a sprite
// colour index. Its text can be scrolled up by whole lines with a vertical text offset.
class CTextSprite : public CSprite {
public:
    CTextSprite(const char* text, float x, float y, int32_t width, int32_t height, int32_t colourIndex,
                const SVector* scale);
    ~CTextSprite() override;

    void Update() override;
    void SetPosition(float x, float y) override { CSprite::SetPosition(x, y); }
    void SetPosition(const SVector& position) override;
    void SetWidth(int32_t width) override { m_width = width; }
    void SetHeight(int32_t height) override { m_height = height; }
    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }
    void SetZ(float z) override;

    // A Shift-JIS text (null: only the length becomes 0) and the vertical text offset in pixels (0, or
    // -30 x n to show the text from its line n on).
    void SetText(const char* text, float offset);
    // Where the text goes instead of the pool pane (null pane: the pool pane again).
    void SetAlternativePane(int32_t slot, plume::scl::CPaneBase* pane) {
        m_altSlot = slot;
        m_altPane = pane;
    }
    void Show();
    void Hide();
    bool IsVisible() const { return m_visible; }
    int32_t GetTextLength() const { return m_textLength; }
    plume::scl::CPaneBase* GetPane() const { return m_pane; }

private:
    bool m_visible = false;
    int32_t m_textLength = 0;
    plume::scl::CPaneBase* m_pane = nullptr;
    int32_t m_altSlot = 0;
    plume::scl::CPaneBase* m_altPane = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

}  // namespace orvik_plume
