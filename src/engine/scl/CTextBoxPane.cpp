/*
 * Keeps a text, its style and three render targets, and submits a quad that shows the first
 * target. SetText stores a copy and marks it pending, AddToDisplayList sends it along once, and
 * GetTextElement packs text and style into the record for drawing the text. RefreshTextTargets
 * exchanges the targets after a resize and marks the text pending again. Old targets are released
 * through jobs, and those whose job cannot be queued wait in m_retired, which holds back the next
 * exchange.
 */
#include "engine/scl/CTextBoxPane.h"

#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/system/EngineObject.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CLayoutDisplayListMaster.h"
#include "engine/scl/CPicturePane.h"
#include "engine/scl/ILayoutTextServices.h"
#include "engine/scl/LayoutPaneFactory.h"

#include <cstring>
#include <string>

namespace plume::scl {

namespace {
// Format index of the text render targets: 32-bit colour with alpha.
constexpr uint32_t kTargetFormat = 1;
}  // namespace

// The device comes from the layout. With no layout or no device the pane is still made, only
// without render targets.
CPaneBase* CreateTextBoxPane(IMemoryAllocator* allocator, CLayout* layout, int16_t width, int16_t height,
                             uint32_t childCapacity) {
    CDX9GraphicsDevice* device = layout != nullptr ? layout->GetDevice() : nullptr;
    return CTextBoxPane::Create(device, allocator, layout, width, height, childCapacity);
}

CTextBoxPane::CTextBoxPane(IMemoryAllocator* allocator, CLayout* layout)
    : CPaneBase(allocator, PANE_KIND_TEXT_BOX, layout, 1), m_drawingData(this), m_drawInfo(this) {
    m_layer.patterns.SetAllocator(allocator);
    m_uv[0] = {0.0f, 0.0f};
    m_uv[1] = {1.0f, 0.0f};
    m_uv[2] = {0.0f, 1.0f};
    m_uv[3] = {1.0f, 1.0f};
}

CTextBoxPane::~CTextBoxPane() { CTextBoxPane::Release(); }

// Makes all targets or none: on failure those already made are released, so the caller owns
// nothing. A null device counts as success with three null entries, and a negative width or height
// is passed on as 0.
bool CTextBoxPane::MakeTargets(CDX9GraphicsDevice* device, int16_t width, int16_t height, CDX9Texture** out) {
    for (uint32_t i = 0; i < kTargetCount; ++i)
        out[i] = nullptr;
    if (device == nullptr)
        return true;
    const uint32_t w = width > 0 ? uint32_t(width) : 0;
    const uint32_t h = height > 0 ? uint32_t(height) : 0;
    for (uint32_t i = 0; i < kTargetCount; ++i) {
        out[i] = device->CreateRenderTargetTexture(w, h, 1, kTargetFormat, 0, 0);
        if (out[i] == nullptr) {
            for (uint32_t j = 0; j < i; ++j)
                out[j]->Release();
            return false;
        }
    }
    return true;
}

CTextBoxPane* CTextBoxPane::Create(CDX9GraphicsDevice* device, IMemoryAllocator* allocator, CLayout* layout,
                                   int16_t width, int16_t height, uint32_t childCapacity) {
    // The targets are made before the pane, so a failure here leaves no half-built pane to take
    // down.
    CDX9Texture* targets[kTargetCount];
    if (!MakeTargets(device, width, height, targets))
        return nullptr;
    auto* pane = NewEngineObject<CTextBoxPane>(allocator, USAGE_TAG_LAYOUT, allocator, layout);
    if (pane == nullptr) {
        // The pane does not own the targets yet, so they are released by hand. Entries are null
        // when there was no device.
        for (CDX9Texture* target : targets)
            if (target != nullptr)
                target->Release();
        return nullptr;
    }
    // From here on the pane owns the references, and destroying it releases them through Release
    // and DropTargets.
    for (uint32_t i = 0; i < kTargetCount; ++i)
        pane->m_targets[i] = targets[i];
    // Recording the size the targets were made with lets RefreshTextTargets see that nothing has
    // to be replaced until the pane is resized.
    pane->m_targetWidth = width;
    pane->m_targetHeight = height;
    if (!pane->InitializeBase(childCapacity)) {
        pane->Destroy();
        return nullptr;
    }
    pane->SetSize(width, height);
    return pane;
}

// Releases directly, without jobs, so it fits only when the pane goes and the drawing side no
// longer needs the targets.
void CTextBoxPane::DropTargets() {
    for (CDX9Texture*& target : m_retired) {
        if (target != nullptr)
            target->Release();
        target = nullptr;
    }
    for (CDX9Texture*& target : m_targets) {
        if (target != nullptr)
            target->Release();
        target = nullptr;
    }
}

void CTextBoxPane::Release() {
    if (m_text != nullptr && m_allocator != nullptr)
        m_allocator->Free(m_text);
    // Both pointers are cleared because m_pendingText points into m_text. With the targets nulled
    // as well, the destructor can run Release again after an explicit call without freeing
    // anything twice.
    m_text = nullptr;
    m_pendingText = nullptr;
    DropTargets();
    m_layer.patterns.Release();
    m_uv[0] = {0.0f, 0.0f};
    m_uv[1] = {1.0f, 0.0f};
    m_uv[2] = {0.0f, 1.0f};
    m_uv[3] = {1.0f, 1.0f};
    CPaneBase::Release();
}

bool CTextBoxPane::SetText(const char16_t* text, uint32_t length) {
    // The copy is made before the old text goes, so SetText(GetText(), ...) reads live memory.
    char16_t* copy = nullptr;
    if (m_allocator != nullptr) {
        // One extra char holds the terminator, which the zeroed memory supplies: 5 chars take 12
        // bytes. The 64-bit product keeps a huge length from wrapping to a small size; the longest
        // length that passes the check is 2147483646.
        const uint64_t bytes = (uint64_t{length} + 1) * sizeof(char16_t);
        if (bytes <= UINT32_MAX)
            copy = static_cast<char16_t*>(m_allocator->AllocateZeroed(static_cast<uint32_t>(bytes), LayoutAllocAttr()));
        // A null text with a length other than 0 leaves the zeroed copy as it is, which reads as
        // an empty text.
        if (copy != nullptr && text != nullptr && length != 0)
            std::memcpy(copy, text, size_t{length} * sizeof(char16_t));
    }
    if (m_text != nullptr)
        m_allocator->Free(m_text);
    m_text = copy;
    // The pending pointer must follow at once, as it would otherwise still point at the freed
    // text.
    m_pendingText = m_text;
    m_styleTouched = false;
    SetFlag(PANE_FLAG_TEXT_CHANGED, true);
    return copy != nullptr;
}

// True means the pane already holds this text at this size and with an untouched style. The
// caller's text need not be terminated, since only length chars are compared.
bool CTextBoxPane::ShowsText(const char16_t* text, uint32_t length) const {
    if (m_text == nullptr || (text == nullptr && length != 0) || m_styleTouched)
        return false;
    // Targets of another size are made anew (and the text drawn again) by the next refresh.
    for (const CDX9Texture* retired : m_retired)
        if (retired != nullptr)
            return false;
    if (GetWidth() != m_targetWidth || GetHeight() != m_targetHeight)
        return false;
    // The stored length is counted up to the first zero. A text of 5 chars with a zero at index 2
    // counts as 2 and so never matches a length of 5.
    return std::char_traits<char16_t>::length(m_text) == length &&
           std::char_traits<char16_t>::compare(m_text, text, length) == 0;
}

bool CTextBoxPane::RefreshTextTargets() {
    CLayout* layout = GetLayout();
    ITextTargetJobs* jobs = layout != nullptr ? layout->GetTextJobs() : nullptr;
    bool retiredLeft = false;
    // Each refresh first tries again to queue the releases left over from before, even when the
    // size has not changed.
    for (CDX9Texture*& retired : m_retired) {
        if (retired != nullptr && jobs != nullptr && jobs->QueueTextureRelease(retired))
            retired = nullptr;
        retiredLeft = retiredLeft || retired != nullptr;
    }
    if (GetWidth() == m_targetWidth && GetHeight() == m_targetHeight)
        return true;
    // Targets of an earlier refresh still wait for their release: the current ones stay until those went.
    if (retiredLeft)
        return false;
    // The new targets come first: when they cannot be made, the old ones and their queued jobs stay, so the
    // text is still drawn.
    CDX9Texture* fresh[kTargetCount];
    if (!MakeTargets(layout != nullptr ? layout->GetDevice() : nullptr, GetWidth(), GetHeight(), fresh))
        return false;
    // Waiting draw-text jobs are found by target 0, so they are withdrawn while m_targets[0] still
    // names the old texture and before its release is queued.
    if (jobs != nullptr && m_targets[0] != nullptr)
        jobs->WithdrawDrawTextJobs(m_targets[0]);
    for (uint32_t i = 0; i < kTargetCount; ++i) {
        // Old targets go through release jobs so the render side finishes with them first; with no job
        // service (nothing draws) the reference is simply dropped. One whose job cannot be queued is kept.
        CDX9Texture* old = m_targets[i];
        if (old != nullptr && jobs == nullptr)
            old->Release();
        else if (old != nullptr && !jobs->QueueTextureRelease(old))
            m_retired[i] = old;
        m_targets[i] = nullptr;
    }
    for (uint32_t i = 0; i < kTargetCount; ++i)
        m_targets[i] = fresh[i];
    m_targetWidth = GetWidth();
    m_targetHeight = GetHeight();
    // Setting the text to itself makes a new copy and clears m_styleTouched, so the fresh, still
    // undrawn targets get the text with the current style.
    if (m_text != nullptr)
        SetText(m_text, static_cast<uint32_t>(std::char_traits<char16_t>::length(m_text)));
    m_pendingText = m_text;
    SetFlag(PANE_FLAG_TEXT_CHANGED, true);
    return true;
}

bool CTextBoxPane::AddToDisplayListTree(CLayoutDisplayListMaster* displayList) { return AddSelfAndChildren(displayList); }

bool CTextBoxPane::AddToDisplayList(CLayoutDisplayListMaster* displayList) {
    if (!TestFlag(PANE_FLAG_WORLD_VALID) || !IsVisible() || GetEffectiveAlpha() == 0)
        return true;
    SetFlag(PANE_FLAG_ADDED, true);
    // The text goes along only with the first submission after a change. The first call finds the
    // flag set, keeps m_pendingText and clears the flag; the second finds it clear and drops the
    // pointer, so GetTextElement then reports a null text. A hidden pane returns before this, so
    // its change waits until it is shown.
    if (!TestFlag(PANE_FLAG_TEXT_CHANGED))
        m_pendingText = nullptr;
    SetFlag(PANE_FLAG_TEXT_CHANGED, false);
    return displayList->AddDrawInfo(&m_drawingData, &m_drawInfo, TestFlag(PANE_FLAG_COPY));
}

S_UV CTextBoxPane::GetUV(uint32_t /*layer*/, uint32_t corner, uint32_t part) const {
    return part == 0 && corner < 4 ? m_uv[corner] : S_UV{0.0f, 0.0f};
}

void CTextBoxPane::SetUV(uint32_t /*layer*/, uint32_t corner, float u, float v, uint32_t part) {
    if (part == 0 && corner < 4)
        m_uv[corner] = {u, v};
}

void CTextBoxPane::GetTextElement(S_TEXT_ELEMENT* out) const {
    // This is null when the text has not changed since the last submission, while the style fields
    // are filled in every time.
    out->text = m_pendingText;
    std::memcpy(out->mainColors, m_style.mainColors, sizeof(out->mainColors));
    out->format.glyphWidth = m_style.glyphWidth;
    out->format.glyphHeight = m_style.glyphHeight;
    out->format.letterSpacing = m_style.letterSpacing;
    out->format.lineSpacing = m_style.lineSpacing;
    out->format.originX = m_style.textOrigin[0];
    out->format.originY = m_style.textOrigin[1];
    out->format.styleIndex = m_style.styleIndex;
    out->format.paletteIndex = m_style.paletteIndex;
    out->format.blockAlignment = m_style.blockAlignment;
    out->format.alignment = m_style.alignment;
    out->format.wrapMode = m_style.wrapMode;
    out->shadowSwitch = m_style.shadowSwitch;
    out->shadowFactor[0] = m_style.shadowFactor[0];
    out->shadowFactor[1] = m_style.shadowFactor[1];
    std::memcpy(out->shadowColors, m_style.shadowColors, sizeof(out->shadowColors));
    out->outlineSwitch = m_style.outlineSwitch;
    out->outlineMode = m_style.outlineMode;
    out->outlineFactor = m_style.outlineFactor;
    out->outlineColor = m_style.outlineColor;
    out->fitMode = m_style.fitMode;
}

void CTextBoxPane::GetQuadGeometry(S_QUAD_GEOMETRY* out) const {
    out->width = GetWidth();
    out->height = GetHeight();
    out->vertexCount = 4;
    out->layerCount = 1;
    out->origin = GetOrigin();
    out->hasTransform = 0;
    for (int i = 0; i < 4; ++i) {
        out->colors[i] = m_colors[i].load(std::memory_order_relaxed);
        out->uv[0][i] = m_uv[i];
        // Only layer 0 is used, but the other two are zeroed so that the record has no
        // uninitialised UVs.
        out->uv[1][i] = out->uv[2][i] = S_UV{0.0f, 0.0f};
    }
    out->transform.Reset();
}

void CTextBoxPane::GetQuadDrawState(S_DRAW_STATE* out) const {
    FillDrawState(m_material, *this, GetEffectiveAlpha(), out);
}

bool CTextBoxPane::GetQuadLayerTexture(uint32_t layer, S_LAYER_TEXTURE* out) const {
    // Layer 0 is the text's main render target.
    if (layer != 0 || m_targets[0] == nullptr)
        return false;
    out->binding = &m_targets[0]->Binding();
    out->mode0 = m_layer.mode0;
    out->mode1 = m_layer.mode1;
    return true;
}

}  // namespace plume::scl
