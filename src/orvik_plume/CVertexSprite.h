#pragma once
#include "orvik_plume/CSprite.h"

namespace plume::scl {
class CPaneBase;
}

namespace orvik_plume {

// A coloured box: one box pane of the pool, sized and coloured. Without a free pane it still works as an
// object but draws nothing.
class CVertexSprite : public CSprite {
public:
    CVertexSprite(float x, float y, int32_t width, int32_t height, uint32_t colour);
    ~CVertexSprite() override;

    void Update() override;
    void ApplyPosition() override;
    void SetWidth(int32_t width) override { m_width = width; }
    void SetHeight(int32_t height) override { m_height = height; }
    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }

    // Position, size and colour at once; the pane follows.
    void SetRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);
    virtual void Show();
    virtual void Hide();
    bool IsVisible() const { return m_visible; }
    plume::scl::CPaneBase* GetPane() const { return m_pane; }

protected:
    bool m_visible = false;
    int32_t m_pixelX = 0;
    int32_t m_pixelY = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    plume::scl::CPaneBase* m_pane = nullptr;
};

}  // namespace orvik_plume
