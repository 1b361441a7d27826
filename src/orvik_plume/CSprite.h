#pragma once
#include <cstdint>

namespace orvik_plume {

// A small screen object outside any dialog layout, drawn with one pane borrowed from the pane pool of the
// sprite slot: x, y in screen pixels (1280 x 720), a colour, a scale and a depth that orders the pool panes.
class CSprite {
public:
    struct SVector {
        float x;
        float y;
    };

    CSprite() = default;
    virtual ~CSprite() = default;
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    virtual void Update() = 0;
    virtual void ApplyPosition() {}
    virtual void MoveBy(float dx, float dy) { MoveBy(SVector{dx, dy}); }
    virtual void MoveBy(const SVector& delta) {
        m_x += delta.x;
        m_y += delta.y;
    }
    virtual void SetPosition(float x, float y) { SetPosition(SVector{x, y}); }
    virtual void SetPosition(const SVector& position) {
        SetX(position.x);
        SetY(position.y);
    }
    virtual void SetColour(uint32_t colour) { m_colour = colour; }
    virtual uint32_t GetColour() const { return m_colour; }
    virtual void SetScale(float sx, float sy) { SetScale(SVector{sx, sy}); }
    virtual void SetScale(const SVector& scale) {
        m_scaleX = scale.x;
        m_scaleY = scale.y;
    }
    virtual float GetX() const { return m_x; }
    virtual float GetY() const { return m_y; }
    virtual void SetX(float x) { m_x = x; }
    virtual void SetY(float y) { m_y = y; }
    virtual void SetWidth(int32_t width) = 0;
    virtual void SetHeight(int32_t height) = 0;
    virtual float GetScaledWidth() const { return static_cast<float>(GetWidth()) * m_scaleX; }
    virtual float GetScaledHeight() const { return static_cast<float>(GetHeight()) * m_scaleY; }
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual void SetZ(float z) { m_z = z; }
    virtual float GetZ() const { return m_z; }

protected:
    float m_x = 0.0f;
    float m_y = 0.0f;
    uint32_t m_colour = 0;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_z = 0.0f;
};

}  // namespace orvik_plume
