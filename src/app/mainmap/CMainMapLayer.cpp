/*
 * Keeps the main map's overlay panes in step with who owns each state, which state or ruler is
 * selected and where the event is. The binding methods look the panes up by name; the methods that
 * change panes later work on those tables under the layout's pane lock and leave them alone when
 * nothing is bound. UpdateMapHighlight and UpdateMapFlares derive their frame from the clock,
 * while StepClouds counts its calls. Owners and selections outlast a rebinding.
 */
#include "app/mainmap/CMainMapLayer.h"
#include "app/screen/PaneColour.h"
#include "app/screen/PaneVisibility.h"

#include "app/screen/CScreenManager.h"
#include "app/mainmap/MapColours.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"

#include <cstdio>

using plume::scl::CLayout;
using plume::scl::CPaneBase;

namespace {

// Steps of 16 ms, so a full cycle lasts 2112 ms; the highlight and the flares both count in it.
constexpr int32_t kCycleFrames = 132;
constexpr uint32_t kDefaultPaneColour = 0xffffffff;
// Half the box around a state's place that its pulse and flares can change: the effect pane (104 x 44) and a
// 48-pixel flare at its largest scale (1.5), with a margin for the filtering of its edge.
constexpr int32_t kStateBoxHalfWidth = 58;
constexpr int32_t kStateBoxHalfHeight = 40;

// The setters below tell whether the pane changed: the per-frame steps mark the map for a redraw only then.
bool SetColour(CPaneBase* pane, uint32_t colour) {
    if (pane == nullptr || HasColourEverywhere(*pane, colour))
        return false;
    for (uint32_t corner = 0; corner < 4; ++corner)
        pane->SetVertexColorTree(corner, colour);
    return true;
}

bool SetAlpha(CPaneBase* pane, uint8_t alpha) {
    if (pane == nullptr)
        return false;
    plume::scl::S_PANE_MATERIAL* material = pane->GetMaterial(0);
    if (material == nullptr || material->alpha == alpha)
        return false;
    material->alpha = alpha;
    return true;
}

bool SetShown(CPaneBase* pane, bool show) {
    if (pane == nullptr || pane->TestFlag(plume::scl::PANE_FLAG_HIDDEN) == !show)
        return false;
    pane->SetVisible(show);
    return true;
}

bool SetEvenScale(CPaneBase* pane, float scale) {
    if (pane == nullptr || (pane->GetScale()[0] == scale && pane->GetScale()[1] == scale))
        return false;
    pane->SetScale(scale, scale);
    return true;
}

// Texture coordinates of a cell rectangle on a pane's first layer; corners 0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right.
void SetCell(CPaneBase* pane, float uLeft, float uRight, float vTop, float vBottom) {
    if (pane == nullptr)
        return;
    pane->SetUV(0, 0, uLeft, vTop, 0);
    pane->SetUV(0, 1, uRight, vTop, 0);
    pane->SetUV(0, 2, uLeft, vBottom, 0);
    pane->SetUV(0, 3, uRight, vBottom, 0);
}

}  // namespace

CMainMapLayer::CMainMapLayer(IMainMapHost& host, uint32_t seed) : m_host(host), m_random(seed), m_random15(seed) {
    for (auto& owner : m_owners)
        owner.store(kNoOwner);
}

// The bound layout's pane lock, taken only while that layout is still the one bound: a binding or letting go
// changes the pane tables under the lock of the layout they belong to, so a step that finds no lock (nothing
// bound, or the layout changed while it waited) leaves the tables alone.
std::unique_lock<std::recursive_mutex> CMainMapLayer::LockPanes(const std::atomic<CLayout*>& layout) {
    CLayout* bound = layout.load();
    if (bound == nullptr)
        return {};
    std::unique_lock<std::recursive_mutex> lock(bound->GetPaneLock());
    if (layout.load() != bound)
        return {};
    return lock;
}

// The new layout's lock is held until the tables are full, so a render step that finds the new
// layout waits for them. UnbindMap comes first because the old tables belong to the old layout's
// lock.
void CMainMapLayer::BindMap(CLayout& layout) {
    UnbindMap();
    std::lock_guard<std::recursive_mutex> panes(layout.GetPaneLock());
    m_mapLayout.store(&layout);
    char name[32];
    // Names count states from 1 but flares from 0: k = 4 is AreaID05, Mask05 and Effect05 with
    // FLARE_0008 and FLARE_0009.
    for (int32_t k = 0; k < kStateCount; ++k) {
        SState& state = m_states[static_cast<size_t>(k)];
        std::snprintf(name, sizeof name, "AreaID%02d", k + 1);
        state.area = layout.FindPane(name);
        std::snprintf(name, sizeof name, "Mask%02d", k + 1);
        state.mask = layout.FindPane(name);
        std::snprintf(name, sizeof name, "Effect%02d", k + 1);
        state.effect = layout.FindPane(name);
        for (int32_t i = 0; i < 2; ++i) {
            std::snprintf(name, sizeof name, "FLARE_%04d", 2 * k + i);
            CPaneBase* flare = layout.FindPane(name);
            state.flares[i] = flare;
            if (flare == nullptr)
                continue;
            flare->SetVisible(false);
            // A flare sits on its state's area; without the area it stays where the layout has it.
            if (state.area != nullptr) {
                const float* t = state.area->GetTranslation();
                flare->SetTranslate(t[0], t[1], t[2]);
            }
        }
    }
    m_warMarker = layout.FindPane("stg_map_ani_war");
    m_swords = layout.FindPane("MAPWAR_EFF");
    Show(m_warMarker, false);
    Show(m_swords, false);
    // Each d fills two entries, the plain pane at the even index and its m pane at the odd one;
    // PlaceEventFlags tints by that parity.
    for (int32_t d = 0; d < 4; ++d) {
        std::snprintf(name, sizeof name, "stg_map_ani_flgup_0%d", d);
        m_flags[static_cast<size_t>(2 * d)] = layout.FindPane(name);
        std::snprintf(name, sizeof name, "stg_map_ani_flgup_0%dm", d);
        m_flags[static_cast<size_t>(2 * d + 1)] = layout.FindPane(name);
    }
    for (CPaneBase* flag : m_flags)
        Show(flag, false);
    // Read before a step can tint the newly bound flares, so UpdateMapFlares can give an owned
    // state this colour back after kUnownedFlareColour.
    if (CPaneBase* first = m_states[0].flares[0]; first != nullptr)
        m_defaultFlareColour = first->GetVertexColor(0);
}

void CMainMapLayer::BindClouds(CLayout& layout) {
    UnbindClouds();
    std::lock_guard<std::recursive_mutex> panes(layout.GetPaneLock());
    m_cloudLayout.store(&layout);
    char name[32];
    for (int32_t n = 0; n < kCloudCount; ++n) {
        std::snprintf(name, sizeof name, "CLOUD_%04d", n);
        m_clouds[static_cast<size_t>(n)] = layout.FindPane(name);
        Show(m_clouds[static_cast<size_t>(n)], false);
    }
}

// The layouts still stand when they are let go (the slot frees them after): the tables are cleared under
// their locks, so a render-side step sees them whole or not at all.
void CMainMapLayer::Unbind() {
    UnbindMap();
    UnbindClouds();
}

// Storing null while the lock is held makes a step that was waiting for it fail the second check
// in LockPanes. Owners and selection stay, so the next binding can be coloured from them.
void CMainMapLayer::UnbindMap() {
    const auto panes = LockPanes(m_mapLayout);
    m_mapLayout.store(nullptr);
    m_states = {};
    m_warMarker = nullptr;
    m_swords = nullptr;
    m_flags = {};
}

void CMainMapLayer::UnbindClouds() {
    const auto clouds = LockPanes(m_cloudLayout);
    m_cloudLayout.store(nullptr);
    m_clouds = {};
}

uint8_t CMainMapLayer::GetStateOwner(int32_t state) const {
    return state >= 0 && state < kStateCount ? m_owners[static_cast<size_t>(state)].load() : kNoOwner;
}

CPaneBase* CMainMapLayer::GetEffectPane(int32_t state) const {
    return state >= 0 && state < kStateCount ? m_states[static_cast<size_t>(state)].effect : nullptr;
}

CPaneBase* CMainMapLayer::GetMaskPane(int32_t state) const {
    return state >= 0 && state < kStateCount ? m_states[static_cast<size_t>(state)].mask : nullptr;
}

CPaneBase* CMainMapLayer::GetFlarePane(int32_t index) const {
    return index >= 0 && index < 2 * kStateCount ? m_states[static_cast<size_t>(index / 2)].flares[index % 2] : nullptr;
}

CPaneBase* CMainMapLayer::GetCloudPane(int32_t cloud) const {
    return cloud >= 0 && cloud < kCloudCount ? m_clouds[static_cast<size_t>(cloud)] : nullptr;
}

CPaneBase* CMainMapLayer::GetFlagPane(int32_t index) const {
    return index >= 0 && index < 8 ? m_flags[static_cast<size_t>(index)] : nullptr;
}

uint32_t CMainMapLayer::OwnerColour(int32_t state) const {
    const uint8_t owner = GetStateOwner(state);
    return owner == kNoOwner ? kTransparent : GetRulerPaletteColour(owner);
}

// Records the owner even when no map is bound, so RestoreEffectColours and the highlight can use
// it after a later binding. The ruler is narrowed to a byte: -1 is stored as 255.
void CMainMapLayer::SetStateRulerColour(int32_t state, int32_t ruler) {
    if (state < 0 || state >= kStateCount)
        return;
    m_host.InvalidateMap();
    m_owners[static_cast<size_t>(state)].store(static_cast<uint8_t>(ruler));
    const auto panes = LockPanes(m_mapLayout);
    if (!panes)
        return;
    const SState& record = m_states[static_cast<size_t>(state)];
    const uint32_t colour = OwnerColour(state);
    Show(record.mask, true);
    Show(record.effect, true);
    SetColour(record.mask, colour);
    SetColour(record.effect, colour);
}

// Leaves the recorded owner alone, so RestoreEffectColours later replaces this colour on the
// effect pane but not on the mask.
void CMainMapLayer::SetStateColour(int32_t state, uint32_t colour) {
    if (state < 0 || state >= kStateCount)
        return;
    m_host.InvalidateMap();
    const auto panes = LockPanes(m_mapLayout);
    if (!panes)
        return;
    const SState& record = m_states[static_cast<size_t>(state)];
    Show(record.mask, true);
    Show(record.effect, true);
    SetColour(record.mask, colour);
    SetColour(record.effect, colour);
}

// Undoes the pulse by working out each effect pane's colour again from the recorded owner; the
// pulse doesn't touch the masks. The new start time makes the next highlight begin at phase 0.
void CMainMapLayer::RestoreEffectColours() {
    if (const auto panes = LockPanes(m_mapLayout))
        for (int32_t state = 0; state < kStateCount; ++state)
            SetColour(m_states[static_cast<size_t>(state)].effect, OwnerColour(state));
    m_phaseStart.store(m_host.NowMilliseconds());
}

// Needed on deselection because UpdateMapFlares stops stepping a state that is no longer chosen
// and would leave its flares at their last size.
void CMainMapLayer::HideFlares(int32_t state) {
    if (state < 0 || state >= kStateCount)
        return;
    const auto panes = LockPanes(m_mapLayout);
    if (!panes)
        return;
    for (CPaneBase* flare : m_states[static_cast<size_t>(state)].flares)
        Show(flare, false);
}

// A number outside the states means no selection. Choosing the same state again skips the
// clean-up, so its pulse runs on without a jump.
void CMainMapLayer::SelectStateOnMap(int32_t state) {
    if (state < 0 || state >= kStateCount)
        state = -1;
    const int32_t previous = m_selectedState.load();
    if (state != previous && previous >= 0) {
        m_host.InvalidateMap();
        RestoreEffectColours();
        HideFlares(previous);
    }
    m_selectedState.store(state);
    m_flareState.store(state);
}

void CMainMapLayer::SelectRulerOnMap(int32_t ruler) {
    const int32_t previous = m_selectedRuler.load();
    if (ruler == -1 && previous != -1) {
        m_host.InvalidateMap();
        RestoreEffectColours();
        const int32_t flared = m_flareRuler.load();
        for (int32_t state = 0; state < kStateCount && flared != -1; ++state) {
            if (m_host.GetStateRuler(state) == flared)
                HideFlares(state);
        }
    }
    m_selectedRuler.store(ruler);
    m_flareRuler.store(ruler);
}

// False leaves x and y untouched. An area of 40 x 20 with its corner at 300, 200 has its centre at
// 320, 210; odd sizes round down.
bool CMainMapLayer::GetStateCentre(int32_t state, int32_t layoutWidth, int32_t layoutHeight, int32_t* x,
                                   int32_t* y) const {
    if (state < 0 || state >= kStateCount || m_states[static_cast<size_t>(state)].area == nullptr)
        return false;
    const CPaneBase& area = *m_states[static_cast<size_t>(state)].area;
    CScreenManager::GetPaneTopLeft(layoutWidth, layoutHeight, area, x, y);
    *x += area.GetWidth() / 2;
    *y += area.GetHeight() / 2;
    return true;
}

void CMainMapLayer::ShowMainMapEffects(bool show) {
    // The map's lock ends with this block, before the clouds' lock is taken, so this method
    // doesn't hold one while waiting for the other.
    if (const auto panes = LockPanes(m_mapLayout)) {
        Show(m_warMarker, show);
        for (CPaneBase* flag : m_flags)
            Show(flag, show);
    }
    const auto clouds = LockPanes(m_cloudLayout);
    if (!clouds)
        return;
    for (CPaneBase* cloud : m_clouds)
        Show(cloud, show);
}

void CMainMapLayer::ShowMapBattleMarker(bool showMarker, bool showSwords) {
    m_host.InvalidateMap();
    const auto panes = LockPanes(m_mapLayout);
    if (!panes)
        return;
    Show(m_warMarker, showMarker);
    Show(m_swords, showSwords);
}

// Map y counts downward and pane y upward, hence the sign. For 200, 100 the marker goes to 200,
// -100 and the swords to 166, -48.
void CMainMapLayer::SetMapBattleMarkerPosition(int32_t x, int32_t y) {
    const auto panes = LockPanes(m_mapLayout);
    if (!panes)
        return;
    if (m_warMarker != nullptr)
        m_warMarker->SetTranslate(static_cast<float>(x), static_cast<float>(-y), 0.0f);
    if (m_swords != nullptr)
        m_swords->SetTranslate(static_cast<float>(x - 34), static_cast<float>(52 - y), 0.0f);
}

// The sheet is one row of eight cells and the frame isn't wrapped here, so the caller has to keep
// it within 0 to 7; frame 3 is u 0.375 to 0.5.
void CMainMapLayer::SetMapWarMarkerFrame(int32_t frame) {
    const auto panes = LockPanes(m_mapLayout);
    if (!panes)
        return;
    SetCell(m_warMarker, static_cast<float>(frame) / 8.0f, static_cast<float>(frame + 1) / 8.0f, 0.0f, 1.0f);
}

void CMainMapLayer::SetMapBattleMarkerFrame(int32_t frame) {
    // Eight columns and quarter-high rows: frame 13 is column 5, row 1, so u 0.625 to 0.75 and v
    // 0.25 to 0.5.
    const int32_t column = frame % 8;
    const int32_t row = frame / 8 % 32;
    const float u = static_cast<float>(column) / 8.0f;
    const float v = static_cast<float>(row) / 4.0f;
    const auto panes = LockPanes(m_mapLayout);
    if (!panes)
        return;
    SetCell(m_swords, u, u + 0.125f, v, v + 0.25f);
}

void CMainMapLayer::PlaceEventFlags() {
    m_eventFlagCounter = 0;
    int32_t ruler = -1;
    int32_t x = 0;
    int32_t y = 0;
    if (!m_host.GetEventFlagPlace(&ruler, &x, &y))
        return;
    // The top byte is fixed at 0xc8, whatever the palette colour has there.
    const uint32_t colour = (GetRulerPaletteColour(ruler) & 0x00ffffffu) | 0xc8000000u;
    const auto panes = LockPanes(m_mapLayout);
    if (!panes)
        return;
    for (size_t i = 0; i < m_flags.size(); ++i) {
        if (m_flags[i] == nullptr)
            continue;
        if (i % 2 == 1)
            SetColour(m_flags[i], colour);
        m_flags[i]->SetTranslate(static_cast<float>(x - 32), static_cast<float>(90 - y), 0.0f);
    }
}

// The order matters: a forced unowned flash wins, then a state with no recorded owner counts as
// unowned even under kFlashAsOwned, as it has no ruler colour to use, and only then is the host
// asked.
bool CMainMapLayer::ShowsAsUnowned(int32_t state) {
    const uint8_t mode = m_flashMode.load();
    if (mode == kFlashAsUnowned)
        return true;
    if (GetStateOwner(state) == kNoOwner)
        return true;
    return mode != kFlashAsOwned && m_host.IsStateUnowned(state);
}

// Marks the map only when a colour changed: the render loop runs faster than the phase moves.
void CMainMapLayer::UpdateMapHighlight() {
    const int32_t state = m_selectedState.load();
    const int32_t ruler = m_selectedRuler.load();
    if (state < 0 && ruler < 0)
        return;
    const auto panes = LockPanes(m_mapLayout);
    if (!panes)
        return;
    const uint64_t elapsed = m_host.NowMilliseconds() - m_phaseStart.load();
    // Taken from the clock, so skipped frames don't slow the pulse: 2500 ms is step 156, phase 24.
    m_highlightPhase = static_cast<int32_t>(elapsed / 16 % kCycleFrames);
    const float level = MapHighlightLevel(m_highlightPhase);
    // Each changed state is marked under the pane lock, after the change: the display-list build clears the
    // mark under it too.
    if (ruler >= 0) {
        for (int32_t k = 0; k < kStateCount; ++k) {
            // Two owners are looked at: the host's decides whether the state belongs to the ruler,
            // the recorded one gives the colour, so a state without a record is passed over.
            const uint8_t owner = GetStateOwner(k);
            if (owner == kNoOwner || m_host.GetStateRuler(k) != ruler)
                continue;
            if (SetColour(m_states[static_cast<size_t>(k)].effect,
                          BrightenMapColour(GetMapHighlightColour(owner), 0.5f, level)))
                InvalidateState(k);
        }
    }
    const uint8_t owner = GetStateOwner(state);
    // Comes after the ruler's states so that the selected state's own colour is the one that
    // stays. A state the host gives a ruler but the map has no owner for is left out.
    if (state >= 0 && !(owner == kNoOwner && m_host.GetStateRuler(state) >= 0)) {
        const bool unowned = ShowsAsUnowned(state);
        const SMapRgb base = unowned ? SMapRgb{222, 222, 222} : GetMapHighlightColour(owner);
        if (SetColour(m_states[static_cast<size_t>(state)].effect, BrightenMapColour(base, unowned ? 1.0f : 0.5f, level)))
            InvalidateState(state);
    }
}

// Call with the pane lock held, as the tables are read. Without an area pane there is no centre
// for the box, so the whole map is marked.
void CMainMapLayer::InvalidateState(int32_t state) {
    const CPaneBase* area = m_states[static_cast<size_t>(state)].area;
    if (area != nullptr)
        m_host.InvalidateMapAround(*area, kStateBoxHalfWidth, kStateBoxHalfHeight);
    else
        m_host.InvalidateMap();
}

// Plays two overlapping flares: the even one over steps 0 to 29, the odd one over 14 to 43, each
// growing from scale 0.5 towards 1.5 while it fades out. At s = 15 the even flare has f = 0.5,
// scale 1.0 and alpha 127.
bool CMainMapLayer::StepFlarePair(int32_t state, int32_t s) {
    CPaneBase* even = m_states[static_cast<size_t>(state)].flares[0];
    CPaneBase* odd = m_states[static_cast<size_t>(state)].flares[1];
    bool changed = false;
    if (odd != nullptr) {
        // From 44 the odd flare is hidden and put back to its starting size and alpha. Steps 0 to
        // 13 don't touch it and rely on that.
        if (s >= 44) {
            changed |= SetShown(odd, false);
            changed |= SetEvenScale(odd, 0.5f);
            changed |= SetAlpha(odd, 255);
        } else if (s >= 14) {
            const float f = static_cast<float>(s - 14) / 30.0f;
            changed |= SetShown(odd, true);
            changed |= SetEvenScale(odd, f + 0.5f);
            changed |= SetAlpha(odd, static_cast<uint8_t>((1.0f - f) * 255.0f));
        }
    }
    if (even != nullptr) {
        if (s < 30) {
            const float f = static_cast<float>(s) / 30.0f;
            changed |= SetShown(even, true);
            changed |= SetEvenScale(even, f + 0.5f);
            changed |= SetAlpha(even, static_cast<uint8_t>((1.0f - f) * 255.0f));
        } else {
            changed |= SetShown(even, false);
            changed |= SetEvenScale(even, 0.5f);
            changed |= SetAlpha(even, 255);
        }
    }
    return changed;
}

// Both flares are hidden from step 44 until the cycle starts again at 130, and a step lasts 16 ms: the map
// is marked only when a flare changed.
void CMainMapLayer::UpdateMapFlares() {
    const uint64_t now = m_host.NowMilliseconds();
    // The remainder keeps s within 0 to 131 however long the steps were away: 5000 ms is step 312,
    // so s is 48.
    int32_t s = static_cast<int32_t>((now - m_flareStart.load()) / 16 % kCycleFrames);
    const int32_t state = m_flareState.load();
    const int32_t ruler = m_flareRuler.load();
    if (state < 0 && ruler < 0)
        return;
    if (s >= 130) {
        m_flareStart.store(now);
        return;
    }
    // Steps 44 to 95 leave about 830 ms in which a single call is enough to hide and reset the
    // flares, so the rest of the cycle can be skipped.
    if (s >= 96)
        return;
    const auto panes = LockPanes(m_mapLayout);
    if (!panes)
        return;
    if (state >= 0) {
        bool changed = StepFlarePair(state, s);
        // Chosen afresh on each step since the owner or the flash mode can change during a
        // selection; SetColour reports no change when the colour is already right.
        const uint32_t colour = ShowsAsUnowned(state) ? kUnownedFlareColour : m_defaultFlareColour;
        for (CPaneBase* flare : m_states[static_cast<size_t>(state)].flares)
            changed |= SetColour(flare, colour);
        if (changed)
            InvalidateState(state);
    }
    if (ruler >= 0) {
        for (int32_t k = 0; k < kStateCount; ++k) {
            if (k != state && m_host.GetStateRuler(k) == ruler && StepFlarePair(k, s))
                InvalidateState(k);
        }
    }
}

void CMainMapLayer::StepClouds() {
    if (!m_cloudsOn.load())
        return;
    // Counted in calls, not time: every 60th call starts a cloud, and counter 180 means cloud 3.
    // kCloudCycle must not exceed 60 times kCloudCount, or the index would run past m_clouds.
    m_cloudCounter = (m_cloudCounter + 1) % kCloudCycle;
    if (m_cloudCounter % 60 != 0)
        return;
    SCloudAnimation animation;
    animation.cloud = m_cloudCounter / 60;
    const int32_t length = 1200 - static_cast<int32_t>(m_random.Below(400));
    animation.length = length;
    const int32_t fadeIn = static_cast<int32_t>(m_random.Below(100)) + 200;
    const float x = static_cast<float>(m_random.Below(600));
    const float drift = static_cast<float>(50 + m_random.Below(50));
    float y;
    // Left of 520 the cloud starts either near the top or far down, with no start in the band
    // between; further right its height is drawn from one wide range.
    if (x < 520.0f) {
        const bool top = m_random15.Next() % 100 < 50;
        y = top ? -static_cast<float>(m_random.Below(100)) : static_cast<float>(m_random.Below(50)) - 675.0f;
    } else {
        y = -static_cast<float>(m_random.Below(800));
    }
    const float scale = 0.5f - static_cast<float>(m_random.Below(10)) / 100.0f;
    const float grow = static_cast<float>(m_random.Below(100)) / 100.0f;
    using K = SCloudAnimation;
    // The second alpha key begins one frame after the first ends, so the two don't overlap. Both
    // scale keys share the same values, which keeps the cloud's proportions.
    animation.keys = {
        {K::ALPHA, 0, fadeIn, 0.0f, 160.0f},
        {K::ALPHA, fadeIn + 1, length, 160.0f, 0.0f},
        {K::TRANSLATE_X, 0, length, x, x + drift},
        {K::TRANSLATE_Y, 0, length, y, y + 50.0f},
        {K::SCALE_X, 0, length, scale, scale + grow},
        {K::SCALE_Y, 0, length, scale, scale + grow},
    };
    // Twelve cells from six pictures: 0 to 5 as drawn, 6 to 11 the same ones mirrored.
    const int32_t cell = static_cast<int32_t>(m_random15.Next() % 12);
    animation.cell = cell;
    CPaneBase* pane = nullptr;
    {
        const auto panes = LockPanes(m_cloudLayout);
        if (!panes)
            return;
        pane = m_clouds[static_cast<size_t>(animation.cloud)];
        if (pane == nullptr)
            return;
        // Cell 9 is picture 3, column 1 and row 1: mirrored, its u runs from 1.0 to 0.5 and its v
        // from 0.25 to 0.5.
        const int32_t picture = cell % 6;
        const float u = static_cast<float>(picture % 2) / 2.0f;
        const float v = static_cast<float>(picture / 2) / 4.0f;
        if (cell < 6)
            SetCell(pane, u, u + 0.5f, v, v + 0.25f);
        else
            SetCell(pane, u + 0.5f, u, v, v + 0.25f);
    }
    // Handed over unlocked: the pane animations take their own lock before this layout's.
    m_host.StartCloud(pane, animation);
}
