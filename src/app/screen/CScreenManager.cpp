// The screen manager's slots and panes, and the hand-over of changed slots to the render thread.
#include "app/screen/CScreenManager.h"
#include "app/screen/CPaneChangeLock.h"
#include "app/screen/PaneColour.h"

#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Surface.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CLayoutDisplayList.h"
#include "engine/scl/CLayoutDisplayListMaster.h"
#include "engine/scl/CLayoutRenderer.h"
#include "engine/scl/CPaneBase.h"

#include "orvik_plume/SlotHooks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace {

CScreenManager* g_screenManager = nullptr;

// Clear flags of the engine device (target, depth and stencil) and the opaque black a slot starts from.
constexpr uint32_t kClearTarget = 15;
constexpr uint32_t kOpaqueBlackClear = 0xff000000;

constexpr float kAnchorFactors[3] = {0.0f, 0.5f, 1.0f};

float AnchorFactor(uint32_t nibble) { return kAnchorFactors[nibble < 3 ? nibble : 0]; }

// The drawn parts of the slots' targets, which ROOT_LAYOUT's panes show: composing leaves out the rest, which
// holds the clear colour (opaque black, which blends over the slots below as nothing does), and what lies
// under their opaque parts.
class CSlotTargetParts final : public plume::scl::ITextureParts {
public:
    explicit CSlotTargetParts(const SLayoutSlot (&slots)[LAYOUT_COUNT]) : m_slots(slots) {}
    const plume::scl::CDrawnRegion* FindDrawnPart(const plume::S_DX9_TEX_BINDING* texture) const override {
        const SLayoutSlot* slot = Find(texture);
        return slot != nullptr ? &slot->drawnPart : nullptr;
    }
    const plume::scl::CCoveredRegion* FindOpaquePart(const plume::S_DX9_TEX_BINDING* texture) const override {
        const SLayoutSlot* slot = Find(texture);
        return slot != nullptr ? &slot->opaquePart : nullptr;
    }

private:
    const SLayoutSlot* Find(const plume::S_DX9_TEX_BINDING* texture) const {
        // The face cut-out's pane keeps its layout's own blending, for which the clear colour is not nothing.
        for (int32_t slot = 0; slot < LAYOUT_ROOT_LAYOUT && texture->texture != nullptr; ++slot)
            if (m_slots[slot].partTexture == texture->texture && slot != LAYOUT_EDIT_FACE_CUTOUT)
                return &m_slots[slot];
        return nullptr;
    }
    const SLayoutSlot (&m_slots)[LAYOUT_COUNT];
};

// The texels of slot targets drawn again since ROOT_LAYOUT last composed, by the graphics texture the root's
// panes show.
class CSlotTargetChanges final : public plume::scl::ITextureChanges {
public:
    CSlotTargetChanges(const SLayoutSlot (&slots)[LAYOUT_COUNT],
                       const std::array<SChangedPart, LAYOUT_ROOT_LAYOUT>& changed)
        : m_slots(slots), m_changed(changed) {}
    bool FindChangedTexels(const plume::S_DX9_TEX_BINDING* texture,
                           plume::scl::S_PIXEL_RECT* texels) const override {
        if (texture == nullptr || texture->texture == nullptr)
            return false;
        bool found = false;
        for (int32_t slot = 0; slot < LAYOUT_ROOT_LAYOUT; ++slot) {
            const SLayoutSlot& record = m_slots[slot];
            const SChangedPart& part = m_changed[static_cast<size_t>(slot)];
            if ((!part.whole && !part.any) || record.renderTarget == nullptr ||
                record.renderTarget->Binding().texture != texture->texture)
                continue;
            const plume::scl::S_PIXEL_RECT rect =
                part.whole ? plume::scl::S_PIXEL_RECT{0, 0, texture->width, texture->height}
                           : plume::scl::S_PIXEL_RECT{part.left, part.top, part.right, part.bottom};
            *texels = found ? plume::scl::S_PIXEL_RECT{std::min(texels->left, rect.left), std::min(texels->top, rect.top),
                                                       std::max(texels->right, rect.right),
                                                       std::max(texels->bottom, rect.bottom)}
                            : rect;
            found = true;
        }
        return found;
    }

private:
    const SLayoutSlot (&m_slots)[LAYOUT_COUNT];
    const std::array<SChangedPart, LAYOUT_ROOT_LAYOUT>& m_changed;
};

// The box around every rectangle of region (none for an empty region).
SChangedPart DrawnBounds(const plume::scl::CDrawnRegion& region) {
    SChangedPart part;
    for (uint32_t i = 0; i < region.GetCount(); ++i) {
        const plume::scl::S_PIXEL_RECT& rect = region.Get(i);
        part.Add(rect.left, rect.top, rect.right, rect.bottom);
    }
    return part;
}

// The slot's layout keeps bit 0 of its flag word between rebuilds only for these.
bool KeepsRebuildFlag(int32_t slot) { return slot == LAYOUT_EDIT_TEXT_INPUT || slot == LAYOUT_ROOT_LAYOUT; }

}  // namespace

CScreenManager::CScreenManager(ResourceReader reader) : m_reader(std::move(reader)) {
    m_input.SetKeyboardCheck([this](const plume::CDX9StandardKeyboard& keyboard) { CheckScreenshotKeys(keyboard); });
    m_slotHook = orvik_plume::RunSlotHook;
    for (auto& row : m_textureIndex)
        std::fill(std::begin(row), std::end(row), kNoTexture);
    g_screenManager = this;
}

CScreenManager::~CScreenManager() {
    Shutdown();
    if (g_screenManager == this)
        g_screenManager = nullptr;
}

CScreenManager* CScreenManager::GetInstance() { return g_screenManager; }

void CScreenManager::SetSlotDrawer(ISlotDrawer* drawer) {
    m_drawer.store(drawer);
}

bool CScreenManager::EnsureLoaded(int32_t slot) {
    if (slot < 0 || slot >= LAYOUT_COUNT)
        return false;
    if (m_slots[slot].state.load() != SLOT_NOT_LOADED)
        return true;
    return LoadSlot(slot);
}

void CScreenManager::WaitWhileBusy(int32_t slot) {
    // The render thread never waits here: its pane animations change panes under the layout's lock, which
    // the main thread takes while the slot is busy, so waiting would hold both threads for ever. The slot's
    // redraw mark it sets may be cleared by the rebuild under way; the next animation step sets it again.
    if (std::this_thread::get_id() == m_renderThreadId.load())
        return;
    for (int32_t state = m_slots[slot].state.load(); state == SLOT_BUSY; state = m_slots[slot].state.load())
        m_slots[slot].state.wait(state);
}

plume::scl::CLayout* CScreenManager::GetLayout(int32_t slot) {
    return EnsureLoaded(slot) ? m_slots[slot].layout : nullptr;
}

plume::scl::CPaneBase* CScreenManager::FindPane(int32_t slot, const char* name) {
    plume::scl::CLayout* layout = GetLayout(slot);
    return layout != nullptr && name != nullptr ? layout->FindPane(name) : nullptr;
}

int32_t CScreenManager::FindLayoutTextureIndex(int32_t slot, uint32_t layoutTexture) const {
    if (slot < 0 || slot >= LAYOUT_COUNT)
        return -1;
    for (uint32_t id = 0; id < kResourceTextureCount; ++id)
        if (m_textureIndex[slot][id] == layoutTexture)
            return static_cast<int32_t>(id);
    return -1;
}

uint16_t CScreenManager::GetTextureIndexEntry(int32_t slot, uint32_t resourceTexture) const {
    if (slot < 0 || slot >= LAYOUT_COUNT || resourceTexture >= kResourceTextureCount)
        return kNoTexture;
    return m_textureIndex[slot][resourceTexture];
}

void CScreenManager::GetPaneTopLeft(int32_t layoutWidth, int32_t layoutHeight, const plume::scl::CPaneBase& pane,
                                    int32_t* x, int32_t* y) {
    // Computed from the parent chain: the cached world position only follows at the slot's next rebuild, so
    // a child pane would be found where it stood before its parents (or it) last moved.
    const plume::scl::Matrix4 world = pane.ComputeWorldMatrix();
    const float translation[2] = {world.m[3][0], world.m[3][1]};
    const float* scale = pane.GetScale();
    const uint8_t origin = pane.GetOrigin();
    const float left = static_cast<float>(layoutWidth) / 2.0f + translation[0] -
                       static_cast<float>(pane.GetWidth()) * scale[0] * AnchorFactor(origin >> 4);
    const float top = static_cast<float>(layoutHeight) / 2.0f - translation[1] -
                      static_cast<float>(pane.GetHeight()) * scale[1] * AnchorFactor(origin & 0x0F);
    *x = static_cast<int32_t>(left);
    *y = static_cast<int32_t>(top);
}

bool CScreenManager::HitTestPane(int32_t slot, plume::scl::CPaneBase* pane, int32_t x, int32_t y, int32_t* localX,
                                 int32_t* localY) {
    if (!EnsureLoaded(slot))
        return false;
    const SLayoutSlot& record = m_slots[slot];
    int32_t left = record.originX, top = record.originY;
    float width = static_cast<float>(record.width), height = static_cast<float>(record.height);
    if (pane != nullptr) {
        if (!pane->IsVisible() || (record.rootPane != nullptr && !record.rootPane->IsVisible()))
            return false;
        int32_t paneX = 0, paneY = 0;
        GetPaneTopLeft(record.width, record.height, *pane, &paneX, &paneY);
        left += paneX;
        top += paneY;
        width = static_cast<float>(pane->GetWidth()) * pane->GetScale()[0];
        height = static_cast<float>(pane->GetHeight()) * pane->GetScale()[1];
    }
    // Half-open: a point on the right or bottom edge is outside.
    const bool inside = x >= left && static_cast<float>(x) < static_cast<float>(left) + width && y >= top &&
                        static_cast<float>(y) < static_cast<float>(top) + height;
    if (inside && localX != nullptr)
        *localX = x - left;
    if (inside && localY != nullptr)
        *localY = y - top;
    return inside;
}

void CScreenManager::SetPanePosition(int32_t slot, plume::scl::CPaneBase* pane, int32_t x, int32_t y, float z) {
    if (pane == nullptr || !EnsureLoaded(slot))
        return;
    InvalidateSlot(slot);
    const SLayoutSlot& record = m_slots[slot];
    if (record.titleBar != 0)
        y += m_lineHeight + 3;
    const CPaneChangeLock lock(pane);
    const uint8_t origin = pane->GetOrigin();
    const float tx = static_cast<float>(pane->GetWidth()) * AnchorFactor(origin >> 4) -
                     static_cast<float>(record.width) / 2.0f + static_cast<float>(x);
    const float ty = static_cast<float>(record.height) / 2.0f - static_cast<float>(y) -
                     static_cast<float>(pane->GetHeight()) * AnchorFactor(origin & 0x0F);
    pane->SetTranslate(tx, ty, z);
}

void CScreenManager::SetPanePosition(int32_t slot, const char* name, int32_t x, int32_t y) {
    SetPanePosition(slot, FindPane(slot, name), x, y, 0.0f);
}

void CScreenManager::SetLayoutPosition(int32_t slot, int32_t x, int32_t y) {
    if (!EnsureLoaded(LAYOUT_ROOT_LAYOUT) || !EnsureLoaded(slot) || slot == LAYOUT_ROOT_LAYOUT)
        return;
    SLayoutSlot& record = m_slots[slot];
    SLayoutSlot& root = m_slots[LAYOUT_ROOT_LAYOUT];
    if (record.rootPane == nullptr)
        return;
    WaitWhileBusy(LAYOUT_ROOT_LAYOUT);
    root.redraw.store(1);
    plume::scl::CPaneBase* pane = record.rootPane;
    const CPaneChangeLock lock(pane);
    const uint8_t origin = pane->GetOrigin();
    const float tx = static_cast<float>(pane->GetWidth()) * AnchorFactor(origin >> 4) -
                     static_cast<float>(root.width) / 2.0f + static_cast<float>(x);
    const float ty = static_cast<float>(root.height) / 2.0f - static_cast<float>(y) -
                     static_cast<float>(pane->GetHeight()) * AnchorFactor(origin & 0x0F);
    pane->SetTranslate(tx, ty, pane->GetTranslation()[2]);
    record.originX = x;
    record.originY = y;
}

void CScreenManager::ShowPane(int32_t slot, plume::scl::CPaneBase* pane, bool show, bool onlyIfChanged) {
    if (pane == nullptr)
        return;
    if (onlyIfChanged && pane->IsVisible() == show)
        return;
    InvalidateSlot(slot);
    const CPaneChangeLock lock(pane);
    pane->SetVisible(show);
}

void CScreenManager::ShowPaneByName(int32_t slot, const char* name, bool show) {
    ShowPane(slot, FindPane(slot, name), show, false);
}

void CScreenManager::SetPaneColour(int32_t slot, plume::scl::CPaneBase* pane, uint32_t colour) {
    if (pane == nullptr || HasColourEverywhere(*pane, colour))
        return;
    InvalidateSlot(slot);
    const CPaneChangeLock lock(pane);
    for (uint32_t corner = 0; corner < 4; ++corner)
        pane->SetVertexColorTree(corner, colour);
}

bool CScreenManager::GetPaneRect(int32_t slot, const char* name, SPaneRect* rect) {
    plume::scl::CPaneBase* pane = FindPane(slot, name);
    if (pane == nullptr || rect == nullptr)
        return false;
    const SLayoutSlot& record = m_slots[slot];
    int32_t x = 0, y = 0;
    GetPaneTopLeft(record.width, record.height, *pane, &x, &y);
    rect->left = record.originX + x;
    rect->top = record.originY + y;
    rect->right = rect->left + pane->GetWidth();
    rect->bottom = rect->top + pane->GetHeight();
    return true;
}

void CScreenManager::SetPaneSize(int32_t slot, const char* name, uint16_t width, uint16_t height) {
    plume::scl::CPaneBase* pane = FindPane(slot, name);
    if (pane == nullptr)
        return;
    InvalidateSlot(slot);
    const CPaneChangeLock lock(pane);
    pane->SetSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
}

void CScreenManager::SetLayoutAlpha(int32_t slot, uint8_t alpha) {
    plume::scl::CPaneBase* control = FindPane(slot, "AlphaCtrl");
    plume::scl::S_PANE_MATERIAL* material = control != nullptr ? control->GetMaterial(0) : nullptr;
    if (material == nullptr)
        return;
    InvalidateSlot(slot);
    const CPaneChangeLock lock(control);
    // Its children take its alpha.
    control->SetFlag(plume::scl::PANE_FLAG_INHERIT_ALPHA, true);
    material->blendState = slot == LAYOUT_EDIT_FACE_CUTOUT ? 0u : slot == LAYOUT_ROOT_LAYOUT ? 0x441100u : 0x550400u;
    material->alpha = alpha;
}

void CScreenManager::ShowLayout(int32_t slot, bool show, bool force) {
    if (slot < 0 || slot >= LAYOUT_ROOT_LAYOUT)
        return;
    switch (slot) {
    case LAYOUT_MAININFO_MSG_LINE_01:
        if (show && (IsLayoutVisible(LAYOUT_TALK) || IsLayoutVisible(LAYOUT_TALK_03)))
            return;
        break;
    case LAYOUT_MAININFO_CITY_01:
        // A game without human players shows the city panel's second form.
        if (show && m_showRules.isAllComputerGame && m_showRules.isAllComputerGame())
            slot = LAYOUT_MAININFO_CITY_02;
        break;
    case LAYOUT_MAINCOMMAND_NEW:
    case LAYOUT_WANDER_COMMAND:
        if (show && !force && !(m_showRules.isCommandMenuActive && m_showRules.isCommandMenuActive()))
            return;
        break;
    default: break;
    }
    if (!EnsureLoaded(LAYOUT_ROOT_LAYOUT))
        return;
    SLayoutSlot& root = m_slots[LAYOUT_ROOT_LAYOUT];
    plume::scl::CPaneBase* pane = root.layout->FindPane(GetLayoutSlotName(slot));
    WaitWhileBusy(LAYOUT_ROOT_LAYOUT);
    root.redraw.store(1);
    {
        const CPaneChangeLock lock(root.layout);
        if (pane != nullptr) {
            pane->SetVisible(show);
            m_slots[slot].shown.store(show ? 1 : 0);
        }
        if (slot == LAYOUT_MAINMAP) {
            for (int32_t extra : {LAYOUT_MAINMAP_CLOUD, LAYOUT_MAINMAP_FRAME}) {
                if (plume::scl::CPaneBase* extraPane = root.layout->FindPane(GetLayoutSlotName(extra))) {
                    extraPane->SetVisible(show);
                    m_slots[extra].shown.store(show ? 1 : 0);
                }
            }
        }
    }
    if (slot == LAYOUT_MAINMAP) {
        for (int32_t extra : {LAYOUT_MAINMAP_CLOUD, LAYOUT_MAINMAP_FRAME}) {
            if (show)
                RestoreSlotTarget(extra);
            else
                NoteSlotHidden(extra);
            InvalidateSlot(extra);
        }
    }
    if (show) {
        RestoreSlotTarget(slot);
        InvalidateSlot(slot);
    } else {
        NoteSlotHidden(slot);
        ReleaseHiddenTargetsOverBudget();
    }
}

bool CScreenManager::IsLayoutVisible(int32_t slot) {
    if (slot < 0 || slot >= LAYOUT_ROOT_LAYOUT || !EnsureLoaded(LAYOUT_ROOT_LAYOUT))
        return false;
    const plume::scl::CPaneBase* pane = m_slots[LAYOUT_ROOT_LAYOUT].layout->FindPane(GetLayoutSlotName(slot));
    return pane != nullptr && pane->IsVisible();
}

void CScreenManager::HideAllLayouts() {
    if (!EnsureLoaded(LAYOUT_ROOT_LAYOUT))
        return;
    SLayoutSlot& root = m_slots[LAYOUT_ROOT_LAYOUT];
    WaitWhileBusy(LAYOUT_ROOT_LAYOUT);
    root.redraw.store(1);
    {
        const CPaneChangeLock lock(root.layout);
        for (int32_t slot = 0; slot < LAYOUT_ROOT_LAYOUT; ++slot) {
            if (slot == LAYOUT_TWITTER_BUTTON)
                continue;
            if (plume::scl::CPaneBase* pane = root.layout->FindPane(GetLayoutSlotName(slot)))
                pane->SetVisible(false);
            if (m_slots[slot].shown.exchange(0) != 0)
                NoteSlotHidden(slot);
        }
    }
    ReleaseHiddenTargetsOverBudget();
}

void CScreenManager::HideMainCommandPanels(bool withMessageLine) {
    BeginUpdate();
    ShowLayout(LAYOUT_MAININFO_CITY_01, false, false);
    ShowLayout(LAYOUT_MAINCOMMAND_NEW, false, false);
    if (withMessageLine)
        ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
    ShowLayout(LAYOUT_MAININFO_CITY_02, true, false);
    EndUpdate();
}

void CScreenManager::ShowMainCommandPanels(bool withMessageLine) {
    BeginUpdate();
    ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
    ShowLayout(LAYOUT_MAININFO_CITY_01, true, false);
    ShowLayout(LAYOUT_MAINCOMMAND_NEW, true, false);
    if (withMessageLine)
        ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
    EndUpdate();
}

void CScreenManager::InvalidateSlot(int32_t slot) {
    if (!EnsureLoaded(slot))
        return;
    SLayoutSlot& record = m_slots[slot];
    WaitWhileBusy(slot);
    {
        const std::lock_guard<std::mutex> part(record.partLock);
        record.pendingPart.AddWhole();
    }
    record.redraw.store(1);
    if (slot == LAYOUT_ROOT_LAYOUT || record.rootPane == nullptr)
        return;
    // Nested slots drawn into this one's target change with it.
    for (uint32_t i = 0; i < record.rootPane->GetChildCount(); ++i) {
        const plume::scl::CPaneBase* child = record.rootPane->GetChild(i);
        if (child == nullptr || !child->IsVisible())
            continue;
        const int32_t nested = FindLayoutSlotByName(child->GetName());
        if (nested < LAYOUT_ROOT_LAYOUT && nested != slot)
            InvalidateSlot(nested);
    }
}

void CScreenManager::InvalidateAllSlots() {
    // A hidden slot is not drawn, and is marked whole again when it is shown.
    for (int32_t slot = 0; slot < LAYOUT_COUNT; ++slot)
        if (m_slots[slot].state.load() != SLOT_NOT_LOADED &&
            (slot == LAYOUT_ROOT_LAYOUT || m_slots[slot].shown.load() != 0))
            InvalidateSlot(slot);
}

bool CScreenManager::HasShownNestedSlot(int32_t slot) const {
    const plume::scl::CPaneBase* root = m_slots[slot].rootPane;
    if (root == nullptr)
        return false;
    for (uint32_t i = 0; i < root->GetChildCount(); ++i) {
        const plume::scl::CPaneBase* child = root->GetChild(i);
        if (child != nullptr && child->IsVisible() && FindLayoutSlotByName(child->GetName()) < LAYOUT_ROOT_LAYOUT)
            return true;
    }
    return false;
}

void CScreenManager::InvalidateSlotPart(int32_t slot, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // The root composes every slot, and a slot with others drawn into its target would lose their picture
    // inside the part: both are drawn whole.
    if (slot == LAYOUT_ROOT_LAYOUT || !EnsureLoaded(slot) || HasShownNestedSlot(slot)) {
        InvalidateSlot(slot);
        return;
    }
    SLayoutSlot& record = m_slots[slot];
    WaitWhileBusy(slot);
    {
        const std::lock_guard<std::mutex> part(record.partLock);
        record.pendingPart.Add(left, top, right, bottom);
    }
    record.redraw.store(1);
}

void CScreenManager::EndUpdate() {
    if (--m_updateDepth <= 0) {
        RebuildDisplayLists();
        m_updateDepth = 0;
    }
}

void CScreenManager::Redraw() {
    if (m_updateDepth > 0)
        return;
    RebuildDisplayLists();
    m_updateDepth = 0;
}

void CScreenManager::RebuildDisplayLists() {
    ApplyMainMapPaneTextures();
    const bool renderThreadDraws = m_drawingThread.load();
    const bool publish = m_shownPanes.IsEnabled();
    const bool copyAll = publish && m_shownPanes.TakeCopyAll();
    CShownPanes::SUpdate shown;
    for (int32_t slot = 0; slot < LAYOUT_COUNT; ++slot) {
        SLayoutSlot& record = m_slots[slot];
        if (record.redraw.load() == 0 || record.layout == nullptr || record.displayList == nullptr)
            continue;
        // Wait until the render thread is done with the slot. Without a render thread that draws, a queued
        // slot would never come back: it is taken as it stands.
        for (;;) {
            int32_t expected = SLOT_IDLE;
            if (record.state.compare_exchange_strong(expected, SLOT_BUSY))
                break;
            if (!renderThreadDraws && expected == SLOT_QUEUED &&
                record.state.compare_exchange_strong(expected, SLOT_BUSY))
                break;
            // A render thread that draws only the frames it is let through draws the slot in the next one.
            if (renderThreadDraws && RunRenderFrames(1))
                continue;
            // Sleeps until the render thread moves the slot on; it notifies every change (SetState). The
            // render thread is asked to draw at once rather than wait out its frame's time: the main thread
            // waits on it.
            if (renderThreadDraws)
                AskForFrame();
            record.state.wait(expected);
        }
        plume::scl::CLayoutDisplayListMaster* buffer = record.displayList->AcquireUpdateBuffer();
        if (buffer != nullptr) {
            buffer->BeginFrame();
            {
                // The mark goes before the panes are read, under the lock the render thread changes panes
                // and marks their slot under: a change it makes meanwhile is in this build or marks the slot
                // for the next one. A slot is only rebuilt when marked, so a lost mark would leave its last
                // change undrawn.
                const std::lock_guard<std::recursive_mutex> panes(record.layout->GetPaneLock());
                record.redraw.store(0);
                {
                    // Added, not replaced: a queued build that was taken back undrawn still owes its parts.
                    const std::lock_guard<std::mutex> part(record.partLock);
                    record.queuedPart.Add(record.pendingPart);
                    record.pendingPart.Clear();
                }
                record.layout->Update(nullptr);
                if (!KeepsRebuildFlag(slot))
                    record.layout->flags &= ~1u;
                buffer->AddLayout(*record.layout);
            }
            buffer->CreateDrawTextJobs();
            record.displayList->CommitUpdateBuffer();
        }
        if (publish)
            CopyShownPanes(slot, shown);
        if (slot != LAYOUT_ROOT_LAYOUT)
            m_slots[LAYOUT_ROOT_LAYOUT].redraw.store(1);
        else
            CopyComposition();
        if (buffer == nullptr)
            record.redraw.store(0);
        record.SetState(SLOT_QUEUED);
    }
    if (m_slots[LAYOUT_ROOT_LAYOUT].state.load() == SLOT_QUEUED) {
        // Ends the render thread's wait over an unchanged screen.
        std::lock_guard<std::mutex> lock(m_frameLock);
        m_frameSignal.notify_all();
    }
    if (copyAll) {
        // The slots not rebuilt now were drawn as they stand.
        for (int32_t slot = 0; slot < LAYOUT_COUNT; ++slot) {
            const bool copied = std::any_of(shown.slots.begin(), shown.slots.end(),
                                            [slot](const auto& entry) { return entry.first == slot; });
            if (!copied && m_slots[slot].layout != nullptr)
                CopyShownPanes(slot, shown);
        }
    }
    if (publish && (!shown.slots.empty() || shown.placesKnown))
        m_shownPanes.Publish(std::move(shown));
}

void CScreenManager::CopyShownPanes(int32_t slot, CShownPanes::SUpdate& update) {
    const SLayoutSlot& record = m_slots[slot];
    // The render thread's animations change panes under this lock.
    std::lock_guard<std::recursive_mutex> lock(record.layout->GetPaneLock());
    if (slot == LAYOUT_ROOT_LAYOUT) {
        update.placesKnown = true;
        for (int32_t shown = 0; shown < LAYOUT_ROOT_LAYOUT; ++shown) {
            const SLayoutSlot& placed = m_slots[shown];
            CShownPanes::SPlace& place = update.places[static_cast<size_t>(shown)];
            place.shown = placed.rootPane != nullptr && placed.rootPane->IsVisible();
            place.x = placed.originX;
            place.y = placed.originY;
        }
    }
    std::vector<CShownPanes::SPane> panes;
    panes.reserve(record.layout->GetPanes().GetCount());
    char text[256];
    const auto& list = record.layout->GetPanes();
    for (auto* node = list.First(); node != nullptr; node = list.Next(node)) {
        const plume::scl::CPaneBase& pane = *node->element;
        if (pane.GetName() == nullptr || pane.GetName()[0] == '\0')
            continue;
        CShownPanes::SPane& copy = panes.emplace_back();
        copy.name = pane.GetName();
        int32_t x = 0, y = 0;
        GetPaneTopLeft(record.width, record.height, pane, &x, &y);
        copy.rect.left = x;
        copy.rect.top = y;
        copy.rect.right = copy.rect.left + pane.GetWidth();
        copy.rect.bottom = copy.rect.top + pane.GetHeight();
        if (pane.GetText() != nullptr && GetPaneText(slot, const_cast<plume::scl::CPaneBase*>(&pane), text, sizeof(text)))
            copy.text = text;
        for (const plume::scl::CPaneBase* p = &pane; p != nullptr && copy.visible; p = p->GetParent())
            copy.visible = p->IsVisible();
    }
    update.slots.emplace_back(slot, std::move(panes));
}

void CScreenManager::CopyComposition() {
    // ROOT_LAYOUT is busy: the render thread reads these only while it is queued or drawing.
    for (int32_t slot = 0; slot < LAYOUT_ROOT_LAYOUT; ++slot) {
        SLayoutSlot& record = m_slots[slot];
        const plume::scl::CPaneBase* pane = record.rootPane;
        record.composeVisible = pane != nullptr && pane->IsVisible() && pane->GetParent() == nullptr ? 1 : 0;
        record.composeX = record.originX;
        record.composeY = record.originY;
        record.composeWidth = record.viewportWidth;
        record.composeHeight = record.viewportHeight;
    }
}

void CScreenManager::WaitRootLayoutIdle() {
    while (m_slots[LAYOUT_ROOT_LAYOUT].state.load() != SLOT_IDLE && m_drawingThread.load())
        if (!RunRenderFrames(1)) {
            AskForFrame();
            std::this_thread::yield();
        }
}

void CScreenManager::ShowCover(int32_t slot) {
    m_coverSlot.store(slot);
    m_coverShow.store(true);
    ApplyCoverRequests();
}

void CScreenManager::HideCover() {
    m_coverHide.store(true);
    ApplyCoverRequests();
}

void CScreenManager::ApplyCoverRequests() {
    // The Cover is a pane of ROOT_LAYOUT, so it is moved on the main thread like every other pane, while
    // ROOT_LAYOUT is not being built.
    if (!EnsureLoaded(LAYOUT_ROOT_LAYOUT))
        return;
    SLayoutSlot& root = m_slots[LAYOUT_ROOT_LAYOUT];
    plume::scl::CPaneBase* cover = root.layout->FindPane("Cover");
    const bool show = m_coverShow.exchange(false);
    const bool hide = m_coverHide.exchange(false);
    if (cover == nullptr || (!show && !hide))
        return;
    WaitWhileBusy(LAYOUT_ROOT_LAYOUT);
    root.redraw.store(1);
    const CPaneChangeLock lock(cover);
    if (show) {
        const int32_t slot = m_coverSlot.load();
        const float depth = slot >= 0 && slot < LAYOUT_COUNT ? m_slots[slot].depth : 0.0f;
        const float* t = cover->GetTranslation();
        cover->SetTranslate(t[0], t[1], depth);
        cover->SetVisible(true);
    } else {
        cover->SetVisible(false);
    }
}

void CScreenManager::DrawQueuedSlots() {
    ISlotDrawer* drawer = m_drawer.load();
    if (drawer == nullptr)
        drawer = m_layoutDrawer.load();
    for (int32_t slot = 0; slot < LAYOUT_COUNT; ++slot) {
        SLayoutSlot& record = m_slots[slot];
        int32_t expected = SLOT_QUEUED;
        if (!record.state.compare_exchange_strong(expected, SLOT_DRAWING))
            continue;
        const bool visible = slot == LAYOUT_ROOT_LAYOUT || record.shown.load() != 0;
        if (visible && record.renderTarget != nullptr && record.displayList != nullptr) {
            plume::CDX9Surface* surface = record.renderTarget->GetLevelDesc(0);
            const int32_t targetWidth = static_cast<int32_t>(record.renderTarget->Binding().width);
            const int32_t targetHeight = static_cast<int32_t>(record.renderTarget->Binding().height);
            const bool whole = record.viewportX == 0 && record.viewportY == 0 && record.viewportWidth >= targetWidth &&
                               record.viewportHeight >= targetHeight;
            // What changed since the slot was drawn: when only known parts of its own target did (and the
            // target is the one drawn before), those parts alone are cleared and drawn again.
            SChangedPart changed;
            {
                const std::lock_guard<std::mutex> part(record.partLock);
                changed = record.queuedPart;
                record.queuedPart.Clear();
            }
            bool drew = false;
            const bool composing = slot == LAYOUT_ROOT_LAYOUT;
            plume::scl::CLayoutDisplayListMaster* buffer = record.displayList->AcquireRenderBuffer();
            // ROOT_LAYOUT's part is found from what the slots drew since it last composed.
            if (composing)
                changed = FindComposedChange(record, buffer, targetWidth, targetHeight, changed.whole);
            const bool partial = whole && changed.IsPart() &&
                                 (composing || record.partTexture == record.renderTarget->Binding().texture);
            if (composing && !changed.whole && !changed.any) {
                // Nothing on the screen changed: the target holds the picture already.
                drew = true;
                m_lastComposedPixels.store(0);
                m_changedTargets.fill(SChangedPart{});
            } else if (surface != nullptr) {
                // A nested slot draws into the top-left part of its parent's target, without clearing it.
                const plume::S_DX9_VIEWPORT_RECT viewport{whole ? targetWidth : record.viewportWidth,
                                                          whole ? targetHeight : record.viewportHeight,
                                                          whole ? 0 : record.viewportX, whole ? 0 : record.viewportY};
                surface->SetViewport(&viewport);
                if (m_device->PushRenderTargetsAndClear(&surface, 1, false, whole && !partial ? kClearTarget : 0u,
                                                        kOpaqueBlackClear)) {
                    m_device->SetViewportDepthRange(record.minDepth, record.maxDepth);
                    // ROOT_LAYOUT blends every slot over the slots drawn before it (farthest first): the
                    // depth test would let the transparent parts of a nearer slot hide the slots below.
                    const bool depthTest = m_device->GetCachedDepthTest();
                    const CSlotTargetParts parts(m_slots);
                    if (composing) {
                        m_device->SetDepthTest(false);
                        if (m_layoutRenderer != nullptr)
                            m_layoutRenderer->SetTextureParts(&parts);
                    }
                    // What the slot drew: nothing yet; null when not known (its whole viewport).
                    const plume::scl::CDrawnRegion nothing;
                    const plume::scl::CDrawnRegion* drawn = &nothing;
                    // What it left opaque: nothing known, and nothing made transparent.
                    const plume::scl::CCoveredRegion noneOpaque;
                    const plume::scl::CCoveredRegion* opaque = &noneOpaque;
                    bool keptOpacity = true;
                    bool drawnByDrawer = false;
                    if (buffer != nullptr) {
                        record.drawingPart = partial ? changed : SChangedPart::Whole();
                        if (partial) {
                            // Cleared inside the part; the drawer scissors its own drawing to it (texts drawn into
                            // their targets on the way reset the device's scissor).
                            const platform::gfx::Rect scissor{changed.left, changed.top, changed.right, changed.bottom};
                            m_device->SetViewportScissor(&scissor);
                            plume::ClearDeviceTargets(kClearTarget, m_device, kOpaqueBlackClear, 0.0f, 0);
                        }
                        if (drawer != nullptr && drawer->DrawSlot(slot, record, *buffer)) {
                            drawn = drawer->GetLastDrawnRegion();
                            opaque = drawer->GetLastOpaqueRegion(&keptOpacity);
                            drawnByDrawer = true;
                        } else if (drawer != nullptr) {
                            drawn = nullptr;
                            opaque = nullptr;
                            keptOpacity = false;
                        }
                        if (partial)
                            m_device->SetViewportScissor(nullptr);
                    }
                    if (composing) {
                        if (m_layoutRenderer != nullptr)
                            m_layoutRenderer->SetTextureParts(nullptr);
                        m_device->SetDepthTest(depthTest);
                        // The composition is known only as the layout drawer drew it in full.
                        m_composedKnown = m_composedKnown && drawnByDrawer;
                        if (m_composedKnown)
                            m_composed.swap(m_composing);
                        record.partTexture = m_composedKnown ? record.renderTarget->Binding().texture : nullptr;
                        m_lastComposedPixels.store(partial ? int64_t{changed.right - changed.left} *
                                                                 (changed.bottom - changed.top)
                                                           : int64_t{targetWidth} * targetHeight);
                        m_changedTargets.fill(SChangedPart{});
                    } else {
                        // A target of its own cleared and drawn whole changed only where it held a picture before
                        // or holds one now: the rest was cleared alike both times.
                        const bool cleared = whole && !partial;
                        const bool ownTarget = record.targetSlot == slot;
                        const bool knownBefore =
                            cleared && ownTarget && record.partTexture == record.renderTarget->Binding().texture;
                        SChangedPart targetChange = partial ? changed : SChangedPart::Whole();
                        if (knownBefore)
                            targetChange = DrawnBounds(record.drawnPart);
                        NoteDrawnPart(record, viewport, cleared, drawn, opaque, keptOpacity);
                        if (knownBefore)
                            targetChange.Add(DrawnBounds(record.drawnPart));
                        NoteTargetChanged(record, viewport, targetChange);
                    }
                    m_device->PopRenderTargets();
                    drew = true;
                }
                const plume::S_DX9_VIEWPORT_RECT full{targetWidth, targetHeight, 0, 0};
                surface->SetViewport(&full);
            }
            if (buffer != nullptr)
                record.displayList->ReleaseRenderBuffer();
            if (!drew) {
                // Whatever changed stays owed to the next drawing, which takes the whole target.
                const std::lock_guard<std::mutex> part(record.partLock);
                record.queuedPart.AddWhole();
                if (composing)
                    m_composedKnown = false;
            }
        }
        record.SetState(SLOT_IDLE);
    }
}

SChangedPart CScreenManager::FindComposedChange(SLayoutSlot& root, plume::scl::CLayoutDisplayListMaster* buffer,
                                               int32_t width, int32_t height, bool rootMarked) {
    ISlotDrawer* drawer = m_drawer.load();
    const bool layoutDrawn = (drawer == nullptr || drawer == m_layoutDrawer.load()) && m_layoutRenderer != nullptr;
    // What is drawn now, kept as the last composition once it is drawn.
    const bool wasKnown = m_composedKnown;
    m_composedKnown = layoutDrawn && buffer != nullptr && m_layoutRenderer->DescribeFrame(*buffer, &m_composing);
    // The root's own panes changed, the target is not the one composed into, or the composition is another:
    // every pixel may have changed.
    if (rootMarked || !wasKnown || !m_composedKnown || root.partTexture != root.renderTarget->Binding().texture ||
        m_composing != m_composed)
        return SChangedPart::Whole();
    m_layoutRenderer->SetTargetSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    m_layoutRenderer->UpdateView();
    plume::scl::S_PIXEL_RECT box{};
    bool any = false;
    if (!m_layoutRenderer->FindChangedPixels(*buffer, CSlotTargetChanges(m_slots, m_changedTargets), &box, &any))
        return SChangedPart::Whole();
    SChangedPart part;
    if (any)
        part.Add(std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, width), std::min(box.bottom, height));
    return part;
}

void CScreenManager::NoteTargetChanged(const SLayoutSlot& record, const plume::S_DX9_VIEWPORT_RECT& viewport,
                                       const SChangedPart& part) {
    const bool nested = record.targetSlot >= 0 && record.targetSlot < LAYOUT_ROOT_LAYOUT;
    const auto owner = static_cast<size_t>(nested ? record.targetSlot : &record - m_slots);
    if (owner >= m_changedTargets.size())
        return;
    SChangedPart& changed = m_changedTargets[owner];
    if (part.whole)
        changed.Add(viewport.x, viewport.y, viewport.x + viewport.width, viewport.y + viewport.height);
    else
        changed.Add(part);
}

void CScreenManager::NoteDrawnPart(SLayoutSlot& record, const plume::S_DX9_VIEWPORT_RECT& viewport, bool cleared,
                                   const plume::scl::CDrawnRegion* drawn, const plume::scl::CCoveredRegion* opaque,
                                   bool keptOpacity) {
    const bool nested = record.targetSlot >= 0 && record.targetSlot < LAYOUT_ROOT_LAYOUT;
    SLayoutSlot& owner = nested ? m_slots[record.targetSlot] : record;
    const void* texture = record.renderTarget->Binding().texture;
    plume::scl::CDrawnRegion& part = owner.drawnPart;
    if (cleared) {
        part.Clear();
    } else if (owner.partTexture != texture) {
        // Drawn over a picture this thread knows nothing of.
        part.Clear();
        part.Add(plume::scl::CDrawnRegion::kEverything);
    }
    plume::scl::CCoveredRegion& opaquePart = owner.opaquePart;
    if (cleared || owner.partTexture != texture || !keptOpacity)
        opaquePart.Clear();
    if (opaque != nullptr) {
        plume::scl::CCoveredRegion inViewport;
        inViewport.Add(*opaque, viewport.x, viewport.y);
        inViewport.ClipTo({viewport.x, viewport.y, viewport.x + viewport.width, viewport.y + viewport.height});
        opaquePart.Add(inViewport, 0, 0);
    }
    owner.partTexture = texture;
    plume::scl::CDrawnRegion added;
    if (drawn != nullptr)
        added.Add(*drawn, viewport.x, viewport.y);
    else
        added.Add(plume::scl::CDrawnRegion::kEverything);
    added.ClipTo({viewport.x, viewport.y, viewport.x + viewport.width, viewport.y + viewport.height});
    part.Add(added, 0, 0);
    part.ClipTo({0, 0, static_cast<int32_t>(record.renderTarget->Binding().width),
                 static_cast<int32_t>(record.renderTarget->Binding().height)});
}

void CScreenManager::ReturnQueuedSlotsToIdle() {
    for (auto& record : m_slots)
        record.MoveState(SLOT_QUEUED, SLOT_IDLE);
}
