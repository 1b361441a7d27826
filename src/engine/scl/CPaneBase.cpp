/*
 * Keeps the tree of panes and turns each pane's translation, rotation and scale into a world
 * matrix, an effective alpha and a depth. Setters only store values and change flags;
 * PropagateTransforms later walks from a root down and recomputes what the flags call for.
 * UpdateAlphaAndDepthTree has to follow it, since depth is read from the world positions cached
 * there. The LOCAL_VALID, WORLD_VALID and MOVED flags are the shared state: a mere move patches
 * the translation rows, while a turn or a rescale rebuilds whole matrices. A parent holds one
 * reference to each child, and a child points back without one.
 */
#include "engine/scl/CPaneBase.h"

#include "engine/scl/CFunctionCurve.h"
#include "engine/scl/CLayout.h"

#include <cmath>
#include <cstring>

namespace plume::scl {

// A nibble other than 0 or 2 counts as centre. For place 0x20 and a size of 100 by 40 the result
// is x = 50, y = 20, the top right corner.
void PlaceOffset(uint8_t place, float width, float height, float* x, float* y) {
    const uint8_t horizontal = place >> 4;
    const uint8_t vertical = place & 0x0F;
    *x = horizontal == 0 ? -width / 2.0f : horizontal == 2 ? width / 2.0f : 0.0f;
    *y = vertical == 0 ? height / 2.0f : vertical == 2 ? -height / 2.0f : 0.0f;
}

CPaneBase::CPaneBase(IMemoryAllocator* allocator, E_PANE_KIND kind, CLayout* layout, uint32_t bindSetCount) {
    // Has to come first: it clears the kind, layout, bind set count and flags that the next lines
    // set.
    ResetBase();
    m_allocator = allocator;
    m_kind = kind;
    m_layout = layout;
    m_bindSetCount = bindSetCount;
    m_world = Matrix4::Identity();
    m_local = Matrix4::Identity();
    m_children.SetAllocator(allocator);
    m_bindings.SetAllocator(allocator);
    m_bindFlags.SetAllocator(allocator);
    m_flags.fetch_or(1u << PANE_FLAG_CONSTRUCTED, std::memory_order_relaxed);
}

CPaneBase::~CPaneBase() { CPaneBase::Release(); }

bool CPaneBase::InitializeBase(uint32_t childCapacity) {
    if (!m_children.Reserve(childCapacity) || !m_bindFlags.Reserve(m_bindSetCount))
        return false;
    // Gives every bind set an empty mask pair, so a set's index is also its index in m_bindFlags.
    // The room was reserved above.
    for (uint32_t i = 0; i < m_bindSetCount; ++i)
        m_bindFlags.Push(S_ANIM_BIND_FLAG_SET{{0, 0}});
    return true;
}

void CPaneBase::Destroy() {
    // The allocator is read first; the destructor of the kind runs, then the memory goes back.
    IMemoryAllocator* allocator = m_allocator;
    this->~CPaneBase();
    allocator->Free(this);
}

void CPaneBase::FreeName() {
    if (m_name != nullptr && m_allocator != nullptr)
        m_allocator->Free(m_name);
    m_name = nullptr;
}

// Gives back what the pane owns but keeps m_allocator, because Destroy still needs the allocator
// to free the object itself.
void CPaneBase::Release() {
    if (m_allocator != nullptr) {
        FreeName();
        for (CPaneBase* child : m_children)
            child->ReleaseRef();
        // Each binding holds one reference to its curve, so these go before the array that lists
        // them.
        for (S_ANIMATION_BOUND_INFO& binding : m_bindings)
            binding.curve->ReleaseRef();
        m_children.Release();
        m_bindings.Release();
        m_bindFlags.Release();
    }
    ResetBase();
}

// Leaves the allocator and both matrices alone; the constructor sets those itself. Pointers are
// dropped here without being freed, so Release frees the name first.
void CPaneBase::ResetBase() {
    m_translation[0] = m_translation[1] = m_translation[2] = 0.0f;
    m_translation[3] = 1.0f;
    m_worldPosition[0] = m_worldPosition[1] = m_worldPosition[2] = 0.0f;
    m_worldPosition[3] = 1.0f;
    m_rotation[0] = m_rotation[1] = m_rotation[2] = m_rotation[3] = 0.0f;
    m_width = m_height = 0;
    m_listNode = nullptr;
    m_name = nullptr;
    m_parent = nullptr;
    m_layout = nullptr;
    m_scale[0] = m_scale[1] = 1.0f;
    m_worldScale[0] = m_worldScale[1] = 1.0f;
    m_origin = 0x11;
    m_parentAnchor = 0x11;
    m_paneId = 0xFFFF;
    m_flags.store(0, std::memory_order_relaxed);
    m_bindSetCount = 0;
    m_depth = 0.0f;
    m_kind = PANE_KIND_UNSET;
    m_effectiveAlpha = 255;
}

bool CPaneBase::AddChild(CPaneBase* child, bool keepWorldTransform) {
    if (child == nullptr)
        return false;
    // The pane's world matrix will be local * anchor * parent world, so the new local matrix is
    // the old placement times the inverse of the last two. With a parent at x = 100, 50 wide, an
    // anchor at its right edge and a parentless child at x = 200, the new x is 200 - 125 = 75. If
    // that product has no inverse, the child keeps its old values.
    if (keepWorldTransform) {
        if (!TestFlag(PANE_FLAG_WORLD_VALID))
            UpdateWorldMatrix();
        if (!child->TestFlag(PANE_FLAG_WORLD_VALID))
            child->UpdateWorldMatrix();
        float ox, oy;
        PlaceOffset(child->m_parentAnchor, m_width, m_height, &ox, &oy);
        const Matrix4 parentPlace = Multiply(Matrix4::Translation(ox, oy, 0.0f), m_world);
        Matrix4 inverse;
        if (Inverse(parentPlace, &inverse)) {
            Matrix4 l = Multiply(child->m_local, inverse);
            const float tx = l.m[3][0], ty = l.m[3][1], tz = l.m[3][2];
            // The translation is taken out so that only scale and rotation remain to be separated.
            l.m[3][0] = l.m[3][1] = l.m[3][2] = 0.0f;
            float scale[3];
            // Scale is applied before rotation, and rotation keeps lengths, so the length of each
            // row is the scale of that axis.
            for (int r = 0; r < 3; ++r)
                scale[r] = std::sqrt(l.m[r][0] * l.m[r][0] + l.m[r][1] * l.m[r][1] + l.m[r][2] * l.m[r][2]);
            Matrix4 unscale;
            float ex = 0.0f, ey = 0.0f, ez = 0.0f;
            // Dividing the scale out leaves a pure rotation to read the angles from. A scale that
            // cannot be inverted leaves all three angles at 0.
            if (Inverse(Matrix4::Scaling(scale[0], scale[1], scale[2]), &unscale))
                EulerFromMatrix(Multiply(unscale, l), &ex, &ey, &ez);
            child->SetTranslate(tx, ty, tz, 1.0f);
            child->SetRotation(ex * kRadiansToDegrees, ey * kRadiansToDegrees, ez * kRadiansToDegrees);
            // Panes store no z scale, so the third factor is dropped.
            child->SetScale(scale[0], scale[1]);
        }
    }
    // The reference and the parent link follow only once the child is in the array, so a failed
    // Push leaves both untouched.
    if (!m_children.Push(child))
        return false;
    child->AddRef();
    child->m_parent = this;
    return true;
}

CPaneBase* CPaneBase::GetChild(uint32_t index) const {
    return index < m_children.GetCount() ? m_children[index] : nullptr;
}

CPaneBase* CPaneBase::GetNextSibling() const {
    // A pane that is not registered in a layout has no list node. The list is the layout's, not
    // the parent's child array.
    if (m_listNode == nullptr)
        return nullptr;
    PaneList::Node* next = m_listNode->owner->Next(m_listNode);
    return next != nullptr ? next->element : nullptr;
}

void CPaneBase::SetFlag(unsigned bit, bool on) {
    // The mask keeps the shift below 32. Relaxed order makes the change of the bit atomic but does
    // not order any other memory around it.
    const uint32_t mask = 1u << (bit & 31);
    if (on)
        m_flags.fetch_or(mask, std::memory_order_relaxed);
    else
        m_flags.fetch_and(~mask, std::memory_order_relaxed);
}

bool CPaneBase::IsVisible() const {
    for (const CPaneBase* pane = this; pane != nullptr; pane = pane->m_parent)
        if (pane->TestFlag(PANE_FLAG_HIDDEN))
            return false;
    return true;
}

bool CPaneBase::SetName(const char* name) {
    // The old name goes first, so a failed allocation leaves the pane unnamed.
    FreeName();
    if (name == nullptr || name[0] == '\0' || m_allocator == nullptr)
        return true;
    const size_t length = std::strlen(name);
    auto* copy = static_cast<char*>(m_allocator->Allocate(static_cast<uint32_t>(length + 1), LayoutAllocAttr()));
    if (copy == nullptr)
        return false;
    std::memcpy(copy, name, length + 1);
    m_name = copy;
    return true;
}

bool CPaneBase::GetLayerTexture(const S_DX9_TEX_BINDING** out, uint32_t layer, uint32_t part) const {
    const S_TEXTURE_LAYER* list = GetTextureList(layer, part);
    // Kinds without texture layers return a null list; out is then not written here.
    if (list == nullptr || m_layout == nullptr)
        return false;
    return m_layout->FindTextureBinding(out, list->currentSlot);
}

void CPaneBase::SetTranslate(float x, float y, float z, float w) {
    // A value within the tolerance is not stored, so small steps are measured against the last
    // accepted value and take effect once their sum is large enough.
    if (NearlyEqual(m_translation[0], x) && NearlyEqual(m_translation[1], y) && NearlyEqual(m_translation[2], z) &&
        NearlyEqual(m_translation[3], w))
        return;
    m_translation[0] = x;
    m_translation[1] = y;
    m_translation[2] = z;
    m_translation[3] = w;
    // LOCAL_VALID stays set: a move changes only the translation row, which UpdateLocalMatrix can
    // patch without a rebuild.
    SetFlag(PANE_FLAG_MOVED, true);
}

void CPaneBase::SetScale(float x, float y) {
    if (NearlyEqual(m_scale[0], x) && NearlyEqual(m_scale[1], y))
        return;
    m_scale[0] = x;
    m_scale[1] = y;
    // Scale is mixed into the upper rows, so the local matrix must be rebuilt, and that rebuild in
    // turn invalidates the world matrix.
    SetFlag(PANE_FLAG_LOCAL_VALID, false);
}

void CPaneBase::SetRotation(float x, float y, float z) {
    if (NearlyEqual(m_rotation[0], x) && NearlyEqual(m_rotation[1], y) && NearlyEqual(m_rotation[2], z))
        return;
    m_rotation[0] = x;
    m_rotation[1] = y;
    m_rotation[2] = z;
    SetFlag(PANE_FLAG_LOCAL_VALID, false);
}

void CPaneBase::GetParentAnchorOffset(float* x, float* y) const {
    if (m_parent == nullptr) {
        *x = *y = 0.0f;
        return;
    }
    PlaceOffset(m_parentAnchor, m_parent->m_width, m_parent->m_height, x, y);
}

// Needs a parent. UpdateWorldMatrix does not write m_worldScale for a root, so a root's own scale
// is read instead.
void CPaneBase::ParentWorldScale(float* x, float* y) const {
    const CPaneBase* parent = m_parent;
    const float* source = parent->m_parent == nullptr ? parent->m_scale : parent->m_worldScale;
    *x = source[0];
    *y = source[1];
}

void CPaneBase::CacheWorldPosition() {
    m_worldPosition[0] = m_world.m[3][0];
    m_worldPosition[1] = m_world.m[3][1];
    m_worldPosition[2] = m_world.m[3][2];
    m_worldPosition[3] = 1.0f;
}

void CPaneBase::UpdateLocalMatrix() {
    if (TestFlag(PANE_FLAG_LOCAL_VALID)) {
        // MOVED stays set here, because UpdateWorldMatrix still has to carry the move into the
        // world matrix.
        if (TestFlag(PANE_FLAG_MOVED)) {
            m_local.m[3][0] = m_translation[0];
            m_local.m[3][1] = m_translation[1];
            m_local.m[3][2] = m_translation[2];
        }
        return;
    }
    m_local = BuildLocalMatrix();
    SetFlag(PANE_FLAG_LOCAL_VALID, true);
    // Clearing WORLD_VALID sends UpdateWorldMatrix down its full path, which covers the move too,
    // so MOVED can go.
    SetFlag(PANE_FLAG_WORLD_VALID, false);
    SetFlag(PANE_FLAG_MOVED, false);
}

// Vectors are rows, so the leftmost factor acts first: scale, then the turns about x, y and z in
// degrees, then translation. ComputeWorldMatrix uses the same function, so both routes start from
// the same local matrix.
Matrix4 CPaneBase::BuildLocalMatrix() const {
    const Matrix4 rotation =
        Multiply(Multiply(Matrix4::RotationX(m_rotation[0] * kDegreesToRadians),
                          Matrix4::RotationY(m_rotation[1] * kDegreesToRadians)),
                 Matrix4::RotationZ(m_rotation[2] * kDegreesToRadians));
    const Matrix4 rebuilt = MatrixFromQuaternion(QuaternionFromMatrix(rotation));
    return Multiply(Multiply(Matrix4::Scaling(m_scale[0], m_scale[1], 1.0f), rebuilt),
                    Matrix4::Translation(m_translation[0], m_translation[1], m_translation[2]));
}

// Ignores flags and caches and recurses to the root, so its cost grows with the depth of the pane.
Matrix4 CPaneBase::ComputeWorldMatrix() const {
    // The same product as the full update: local, then the parent's anchor point, then the parent's world.
    const Matrix4 local = BuildLocalMatrix();
    if (m_parent == nullptr)
        return local;
    float ox, oy;
    GetParentAnchorOffset(&ox, &oy);
    return Multiply(Multiply(local, Matrix4::Translation(ox, oy, 0.0f)), m_parent->ComputeWorldMatrix());
}

// Returns whether the world matrix was written. After a shortcut MOVED is still set, after the
// full path it is clear; PropagateTransforms tells the two apart by that.
bool CPaneBase::UpdateWorldMatrix() {
    UpdateLocalMatrix();
    // The shortcuts need a world matrix whose upper rows still hold; FULL_PATH denies them to a
    // moved pane.
    if (TestFlag(PANE_FLAG_WORLD_VALID) && (!TestFlag(PANE_FLAG_MOVED) || !TestFlag(PANE_FLAG_FULL_PATH))) {
        if (!TestFlag(PANE_FLAG_MOVED))
            return false;
        if (m_parent == nullptr) {
            m_world.m[3][0] = m_local.m[3][0];
            m_world.m[3][1] = m_local.m[3][1];
            m_world.m[3][2] = m_local.m[3][2];
            CacheWorldPosition();
            return true;
        }
        // Without rotation the axes do not mix, so the position follows by scale and sum. The
        // parent's flag also covers its ancestors, as UpdateAlphaAndDepth passes it down.
        if (!m_parent->TestFlag(PANE_FLAG_ROTATED)) {
            m_parent->UpdateWorldMatrix();
            float ox, oy, sx, sy;
            GetParentAnchorOffset(&ox, &oy);
            ParentWorldScale(&sx, &sy);
            const Matrix4& parentWorld = m_parent->m_world;
            // With a local x of 10, an anchor offset of 50, a parent scale of 2 and a parent x of
            // 100, this gives (10 + 50) * 2 + 100 = 220.
            m_world.m[3][0] = (m_local.m[3][0] + ox) * sx + parentWorld.m[3][0];
            m_world.m[3][1] = (m_local.m[3][1] + oy) * sy + parentWorld.m[3][1];
            m_world.m[3][2] = m_local.m[3][2] + parentWorld.m[3][2];
            CacheWorldPosition();
            return true;
        }
    }
    if (m_parent != nullptr) {
        // The parent comes first, since its matrix and stored scale are read below.
        m_parent->UpdateWorldMatrix();
        float ox, oy, sx, sy;
        GetParentAnchorOffset(&ox, &oy);
        ParentWorldScale(&sx, &sy);
        m_worldScale[0] = m_scale[0] * sx;
        m_worldScale[1] = m_scale[1] * sy;
        m_world = Multiply(Multiply(m_local, Matrix4::Translation(ox, oy, 0.0f)), m_parent->m_world);
    } else {
        m_world = m_local;
    }
    CacheWorldPosition();
    SetFlag(PANE_FLAG_MOVED, false);
    SetFlag(PANE_FLAG_WORLD_VALID, true);
    return true;
}

void CPaneBase::PropagateTransforms() {
    const bool changed = UpdateWorldMatrix();
    // Must be read after the update and before the flag is cleared. True means only the position
    // changed, so children may take the shortcut as well; otherwise their world matrices are
    // stale.
    const bool fastPath = TestFlag(PANE_FLAG_MOVED);
    SetFlag(PANE_FLAG_MOVED, false);
    const bool visible = !TestFlag(PANE_FLAG_HIDDEN);
    for (CPaneBase* child : m_children) {
        if (changed) {
            if (fastPath)
                child->SetFlag(PANE_FLAG_MOVED, true);
            else
                child->SetFlag(PANE_FLAG_WORLD_VALID, false);
        }
        // Under a hidden pane, children that merely moved are skipped and keep their MOVED flag
        // for a later pass, but those with a stale world matrix are still updated.
        if (visible || !child->TestFlag(PANE_FLAG_WORLD_VALID))
            child->PropagateTransforms();
    }
}

// Reads the parent's effective alpha and ROTATED flag, so the parent must have been handled first.
void CPaneBase::UpdateAlphaAndDepth(const float* cameraPos) {
    const S_PANE_MATERIAL* material = GetMaterial(0);
    const uint8_t own = material != nullptr ? material->alpha : 255;
    if (m_parent == nullptr || !m_parent->TestFlag(PANE_FLAG_INHERIT_ALPHA)) {
        m_effectiveAlpha = own;
    } else {
        // The product is cut down to a whole number: a parent at 128 and an own alpha of 128 give
        // 64.25, stored as 64.
        const float combined = static_cast<float>(m_parent->m_effectiveAlpha) / 255.0f *
                               static_cast<float>(own) / 255.0f * 255.0f;
        m_effectiveAlpha = static_cast<uint8_t>(static_cast<int>(combined));
    }
    if (cameraPos != nullptr) {
        const float dx = m_worldPosition[0] - cameraPos[0];
        const float dy = m_worldPosition[1] - cameraPos[1];
        const float dz = m_worldPosition[2] - cameraPos[2];
        m_depth = std::sqrt(dx * dx + dy * dy + dz * dz);
    } else {
        // Without a camera position, depth grows as z falls.
        m_depth = -m_worldPosition[2];
    }
    const bool rotated = !NearlyEqual(m_rotation[0], 0.0f) || !NearlyEqual(m_rotation[1], 0.0f) ||
                         !NearlyEqual(m_rotation[2], 0.0f) ||
                         (m_parent != nullptr && m_parent->TestFlag(PANE_FLAG_ROTATED));
    SetFlag(PANE_FLAG_ROTATED, rotated);
    // Clears the mark that AddToDisplayList sets, ready for the next build.
    SetFlag(PANE_FLAG_ADDED, false);
}

void CPaneBase::UpdateAlphaAndDepthTree(const float* cameraPos) {
    UpdateAlphaAndDepth(cameraPos);
    for (CPaneBase* child : m_children)
        child->UpdateAlphaAndDepthTree(cameraPos);
}

// The base form stops at this pane; AddSelfAndChildren is the one that descends.
bool CPaneBase::AddToDisplayListTree(CLayoutDisplayListMaster* displayList) { return AddToDisplayList(displayList); }

bool CPaneBase::AddSelfAndChildren(CLayoutDisplayListMaster* displayList) {
    if (!AddToDisplayList(displayList))
        return false;
    // A refusal ends the walk, and panes added before it are not taken back.
    for (uint32_t i = 0; i < GetChildCount(); ++i)
        if (!GetChild(i)->AddToDisplayListTree(displayList))
            return false;
    return true;
}

bool CPaneBase::AddToDisplayList(CLayoutDisplayListMaster* /*displayList*/) {
    SetFlag(PANE_FLAG_ADDED, true);
    return true;
}

void CPaneBase::SetVertexColorTree(uint32_t index, uint32_t color) {
    // The base SetVertexColor does nothing, so a kind without vertex colours simply passes the
    // colour on to its children.
    SetVertexColor(index, color);
    for (CPaneBase* child : m_children)
        child->SetVertexColorTree(index, color);
}

}  // namespace plume::scl
