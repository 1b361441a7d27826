#pragma once
#include "engine/system/EngineObject.h"
#include "engine/scl/CSclResource.h"
#include "engine/scl/DrawInterfaces.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/PaneRecords.h"
#include "engine/scl/SclContainers.h"
#include "engine/scl/SclMath.h"

#include <atomic>
#include <cstdint>

namespace plume::scl {

class CLayout;
class CFunctionCurve;
struct S_TEXT_STYLE;

// One curve bound to one attribute of one drawable part of a pane.
struct S_ANIMATION_BOUND_INFO {
    CFunctionCurve* curve;  // one reference held
    uint32_t bindSet;       // 0 the pane itself, 1-9 the parts of a window
    uint16_t attribute;
};

// Which attributes (ids 0-31 in mask 0, 32-63 in mask 1) of one bind set already have a curve.
struct S_ANIM_BIND_FLAG_SET {
    uint32_t mask[2];
};

// Number of attribute kinds Animate can enable separately.
inline constexpr int kAttributeKindCount = 7;

// Kind of an animated attribute id (0-56), -1 for any other id.
int AttributeKindOf(uint32_t attribute);

// A named node of a layout's pane tree with a transform, a size, an alpha and a flag word. Kinds derive from
// it and answer the virtual operations for their drawing data. Positions are in layout units with y upwards,
// relative to the parent's anchor point.
class CPaneBase : public CSclResource {
public:
    using PaneList = S_SCL_LIST<CPaneBase*>;

    void Destroy() override;

    // Appends child (one reference taken) and makes this pane its parent. keepWorldTransform first recomputes
    // the child's translation, rotation and scale so that its world transform stays the same under this pane.
    bool AddChild(CPaneBase* child, bool keepWorldTransform);
    CPaneBase* GetChild(uint32_t index) const;
    uint32_t GetChildCount() const { return m_children.GetCount(); }
    uint32_t GetChildCapacity() const { return m_children.GetCapacity(); }
    // The next pane of the layout's pane list (draw order), null after the last.
    CPaneBase* GetNextSibling() const;

    void SetFlag(unsigned bit, bool on);
    bool TestFlag(unsigned bit) const { return (m_flags.load(std::memory_order_relaxed) & (1u << (bit & 31))) != 0; }
    uint32_t GetFlags() const { return m_flags.load(std::memory_order_relaxed); }
    void SetVisible(bool visible) { SetFlag(PANE_FLAG_HIDDEN, !visible); }
    // True when neither this pane nor an ancestor is hidden.
    bool IsVisible() const;

    // Keeps a copy of name (null or empty clears it). False when the copy cannot be allocated.
    bool SetName(const char* name);
    const char* GetName() const { return m_name; }

    // The binding of the current texture slot of a layer; false when the layout has no such slot.
    bool GetLayerTexture(const S_DX9_TEX_BINDING** out, uint32_t layer, uint32_t part) const;

    // Binds curve to an attribute of a bind set. The first curve bound to an attribute stays unless force is
    // set. False when refused, also for a bind set the pane does not have.
    bool BindCurve(uint16_t attribute, CFunctionCurve* curve, bool force, uint32_t bindSet);
    // Writes the value of every bound curve whose attribute kind is enabled at time.
    void Animate(float time, const bool (&enable)[kAttributeKindCount]);
    uint32_t GetBindingCount() const { return m_bindings.GetCount(); }
    const S_ANIMATION_BOUND_INFO& GetBinding(uint32_t index) const { return m_bindings[index]; }

    // Setters that compare with the tolerance: a change marks the translation moved or the local matrix stale.
    void SetTranslate(float x, float y, float z, float w = 1.0f);
    void SetScale(float x, float y);
    void SetRotation(float x, float y, float z);

    const float* GetTranslation() const { return m_translation; }
    const float* GetRotation() const { return m_rotation; }
    const float* GetScale() const { return m_scale; }
    const float* GetWorldPosition() const { return m_worldPosition; }
    const float* GetWorldScale() const { return m_worldScale; }
    int16_t GetWidth() const { return m_width; }
    int16_t GetHeight() const { return m_height; }
    void SetSize(int16_t width, int16_t height) {
        m_width = width;
        m_height = height;
    }
    uint8_t GetOrigin() const { return m_origin; }
    void SetOrigin(uint8_t origin) { m_origin = origin; }
    uint8_t GetParentAnchor() const { return m_parentAnchor; }
    void SetParentAnchor(uint8_t anchor) { m_parentAnchor = anchor; }
    uint16_t GetPaneId() const { return m_paneId; }
    void SetPaneId(uint16_t id) { m_paneId = id; }
    E_PANE_KIND GetKind() const { return static_cast<E_PANE_KIND>(m_kind); }
    uint8_t GetEffectiveAlpha() const { return m_effectiveAlpha; }
    float GetDepth() const { return m_depth; }
    CPaneBase* GetParent() const { return m_parent; }
    CLayout* GetLayout() const { return m_layout; }
    const Matrix4& GetLocalMatrix() const { return m_local; }
    uint32_t GetBindSetCount() const { return m_bindSetCount; }

    // Offset of this pane's anchor point from the parent's centre (zero without a parent).
    void GetParentAnchorOffset(float* x, float* y) const;
    // The world matrix as the next update will make it, from the current translation, rotation and scale of
    // this pane and its parents. The cached world matrix only follows at the layout's update, so questions
    // asked between updates (pane rectangles, hit tests) use this; it writes nothing.
    Matrix4 ComputeWorldMatrix() const;

    // The per-frame transform step over this pane's tree (run by the layout for every root pane).
    void PropagateTransforms();
    // The per-frame alpha and depth step over this pane's tree.
    void UpdateAlphaAndDepthTree(const float* cameraPos);

    // Registration in a layout (done by the layout).
    void AttachToLayout(CLayout* layout, PaneList::Node* node) {
        m_layout = layout;
        m_listNode = node;
    }
    PaneList::Node* GetListNode() const { return m_listNode; }

    // Virtual operations the kinds answer.
    virtual bool AddToDisplayListTree(CLayoutDisplayListMaster* displayList);
    virtual bool AddToDisplayList(CLayoutDisplayListMaster* displayList);
    virtual uint32_t GetVertexColor(uint32_t /*index*/) const { return 0; }
    virtual void SetVertexColor(uint32_t /*index*/, uint32_t /*color*/) {}
    virtual void SetVertexColorTree(uint32_t index, uint32_t color);
    virtual S_UV GetUV(uint32_t /*layer*/, uint32_t /*corner*/, uint32_t /*part*/) const { return {0.0f, 0.0f}; }
    virtual void SetUV(uint32_t /*layer*/, uint32_t /*corner*/, float /*u*/, float /*v*/, uint32_t /*part*/) {}
    virtual S_COLOR_PAIR* GetColorPair(uint32_t /*part*/) { return nullptr; }
    virtual S_PANE_MATERIAL* GetMaterial(uint32_t /*part*/) { return nullptr; }
    virtual S_TEXTURE_LAYER* GetTextureList(uint32_t /*layer*/, uint32_t /*part*/) { return nullptr; }
    virtual S_TEXT_STYLE* GetTextStyle() { return nullptr; }
    // The style to read only (GetTextStyle is for changing it).
    virtual const S_TEXT_STYLE* ReadTextStyle() const { return nullptr; }
    virtual S_SHADER_PARAMS* GetShaderParams(uint32_t /*part*/) { return nullptr; }
    virtual S_FRAME_SIZE* GetFrameSize() { return nullptr; }
    virtual const char16_t* GetText() const { return nullptr; }
    virtual void UpdateAlphaAndDepth(const float* cameraPos);
    virtual bool UpdateWorldMatrix();
    virtual uint32_t GetVertexCount() const = 0;
    virtual void SetLayerCount(uint32_t /*count*/, uint32_t /*part*/) {}
    virtual const Matrix4& GetWorldMatrix() const { return m_world; }
    virtual uint32_t GetLayerCount(uint32_t /*part*/) const { return 0; }
    virtual bool SetText(const char16_t* /*text*/, uint32_t /*length*/) { return false; }
    virtual bool RefreshTextTargets() { return true; }
    // Whether the pane's targets already hold that text as its style now draws it: setting it again would
    // draw the same picture anew. False for a pane without text.
    virtual bool ShowsText(const char16_t* /*text*/, uint32_t /*length*/) const { return false; }
    virtual CDX9Texture* GetTextTarget(uint32_t /*index*/) const { return nullptr; }
    virtual const char16_t* GetPendingText() const { return nullptr; }
    virtual S_TEXTURE_TRANSFORM* GetTextureTransform(uint32_t /*part*/) { return nullptr; }
    virtual bool SupportsAttributeKind(uint32_t /*part*/, int /*kind*/) const { return false; }
    virtual uint32_t GetPartCount() const = 0;
    virtual uint32_t GetVertexBytes() const = 0;
    virtual uint32_t GetQuadBytes() const = 0;
    virtual uint32_t GetDrawObjectBytes() const = 0;
    // Gives back names, children and curve bindings and resets every field (also run on destruction).
    virtual void Release();

    // Read-only forms of the record getters.
    const S_COLOR_PAIR* GetColorPair(uint32_t part) const { return const_cast<CPaneBase*>(this)->GetColorPair(part); }
    const S_PANE_MATERIAL* GetMaterial(uint32_t part) const { return const_cast<CPaneBase*>(this)->GetMaterial(part); }
    const S_TEXTURE_LAYER* GetTextureList(uint32_t layer, uint32_t part) const {
        return const_cast<CPaneBase*>(this)->GetTextureList(layer, part);
    }
    const S_SHADER_PARAMS* GetShaderParams(uint32_t part) const {
        return const_cast<CPaneBase*>(this)->GetShaderParams(part);
    }
    const S_TEXTURE_TRANSFORM* GetTextureTransform(uint32_t part) const {
        return const_cast<CPaneBase*>(this)->GetTextureTransform(part);
    }

protected:
    CPaneBase(IMemoryAllocator* allocator, E_PANE_KIND kind, CLayout* layout, uint32_t bindSetCount);
    ~CPaneBase() override;
    // Sizes the arrays; false when their memory cannot be had.
    bool InitializeBase(uint32_t childCapacity);
    // Makes a pane of a kind whose constructor takes (allocator, layout), with its arrays and size set;
    // null when memory cannot be had.
    template <class Pane>
    static Pane* CreateSized(IMemoryAllocator* allocator, CLayout* layout, int16_t width, int16_t height,
                             uint32_t childCapacity) {
        auto* pane = NewEngineObject<Pane>(allocator, USAGE_TAG_LAYOUT, allocator, layout);
        if (pane == nullptr)
            return nullptr;
        if (!pane->InitializeBase(childCapacity)) {
            pane->Destroy();
            return nullptr;
        }
        pane->SetSize(width, height);
        return pane;
    }
    // Parent's world scale as the world updates use it: a root parent's own scale, else its stored one.
    void ParentWorldScale(float* x, float* y) const;
    void CacheWorldPosition();
    void ResetBase();
    // Adds this pane, then each child's tree, in draw order; false at the first refusal.
    bool AddSelfAndChildren(CLayoutDisplayListMaster* displayList);

    IMemoryAllocator* m_allocator = nullptr;
    Matrix4 m_world;
    Matrix4 m_local;

private:
    void UpdateLocalMatrix();
    // Scale, rotation, then translation, from the current fields.
    Matrix4 BuildLocalMatrix() const;
    void ApplyValue(const S_ANIMATION_BOUND_INFO& binding, int kind, double value);
    void FreeName();

    S_SCL_ARRAY_EX<CPaneBase*> m_children;
    S_SCL_ARRAY_EX<S_ANIMATION_BOUND_INFO> m_bindings;
    S_SCL_ARRAY_EX<S_ANIM_BIND_FLAG_SET> m_bindFlags;
    float m_translation[4] = {0, 0, 0, 1};
    float m_worldPosition[4] = {0, 0, 0, 1};
    float m_rotation[4] = {0, 0, 0, 0};
    PaneList::Node* m_listNode = nullptr;
    char* m_name = nullptr;
    CPaneBase* m_parent = nullptr;
    CLayout* m_layout = nullptr;
    int16_t m_width = 0;
    int16_t m_height = 0;
    float m_scale[2] = {1, 1};
    float m_worldScale[2] = {1, 1};
    // Set bit by bit from two threads (the render thread's map steps show and hide panes while the main
    // thread's display-list build marks them): each change is one atomic operation, so none is lost.
    std::atomic<uint32_t> m_flags{0};
    uint32_t m_bindSetCount = 0;
    float m_depth = 0.0f;
    uint8_t m_origin = 0x11;
    uint8_t m_parentAnchor = 0x11;
    uint16_t m_paneId = 0xFFFF;
    uint8_t m_kind = PANE_KIND_UNSET;
    uint8_t m_effectiveAlpha = 255;
};

// Horizontal and vertical offsets of a point given by a place byte (high nibble 0 left, 1 centre, 2 right;
// low nibble 0 top, 1 centre, 2 bottom) from the centre of a rectangle of that size, y upwards.
void PlaceOffset(uint8_t place, float width, float height, float* x, float* y);

}  // namespace plume::scl
