/*
 * Lets the dialog framework work on panes by slot and name, while the screen manager works on pane
 * objects. Most calls find the pane and pass the request on; those that write to a pane directly
 * do so under its layout's pane lock. Texts, textures and alphas set here are also remembered in
 * maps keyed by slot and pane name, and the matching getters answer from those maps, not from the
 * panes. A separate map keeps the texture a pane had before its first change, which GetPanes
 * reports.
 */
#include "app/screen/CScreenFrameworkHost.h"

#include "app/screen/CPaneChangeLock.h"
#include "app/screen/CScreenManager.h"
#include "engine/gfx/S_DX9_TEX_BINDING.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/SclMath.h"
#include "engine/scl/CPaneGroup.h"
#include "engine/scl/PaneRecords.h"
#include "engine/scl/TextStyle.h"
#include "orvik_plume/CDlgItemButton.h"
#include "sound/IGameSoundService.h"

#include <algorithm>

namespace {

constexpr uint32_t kMaxPaneParts = 9;
// Marks a material layer that shows no texture.
constexpr uint16_t kNoTextureSlot = 0xFFFF;
// The face windows' picture size, as the dialogs give it with a face.
constexpr uint32_t kHostFaceSize = 34616;

// The texture of the last textured material layer over the pane's drawable parts.
// The pane's own texture: its last textured layer's, none when no layer shows a texture (a pane drawn in
// its colours; texture 0 would be whatever texture the layout lists first).
uint32_t OwnTexture(plume::scl::CPaneBase& pane) {
    // Later layers overwrite earlier ones: layers showing 3, nothing and 7 give 7, and a pane
    // whose layers show nothing keeps kNoOwnTexture.
    uint32_t texture = orvik_plume::kNoOwnTexture;
    for (uint32_t part = 0; part < kMaxPaneParts; ++part)
        for (uint32_t layer = 0; layer < pane.GetLayerCount(part); ++layer)
            if (const plume::scl::S_TEXTURE_LAYER* list = pane.GetTextureList(layer, part);
                list != nullptr && list->currentSlot != kNoTextureSlot)
                texture = list->currentSlot;
    return texture;
}

}  // namespace

// The screen manager and the sound service are not owned and must outlive the host. The pumps, the
// message lookup and the sound may be left empty: the calls that use them then do nothing, or
// return false or an empty string.
CScreenFrameworkHost::CScreenFrameworkHost(CScreenManager& screens, Pump pumpFrame, MessagePump pumpMessage,
                                           sonel::IGameSoundService* sound, MessageLookup messages)
    : m_screens(screens),
      m_pumpFrame(std::move(pumpFrame)),
      m_pumpMessage(std::move(pumpMessage)),
      m_sound(sound),
      m_messages(std::move(messages)) {}

void CScreenFrameworkHost::PumpFrame() {
    if (m_pumpFrame)
        m_pumpFrame();
}

bool CScreenFrameworkHost::PumpOneMessage() {
    // Without a pump the answer is false, so a caller that loops until no message is left comes to
    // an end.
    return m_pumpMessage && m_pumpMessage();
}

void CScreenFrameworkHost::PlaySe(int id) {
    if (m_sound != nullptr)
        m_sound->PlaySe(id);
}

SMouseSnapshot CScreenFrameworkHost::GetMouseState() { return m_screens.Input().TakeMouseState(); }
bool CScreenFrameworkHost::IsMouseButtonDownNow(int32_t button) { return m_screens.Input().IsButtonDownNow(button); }

std::string CScreenFrameworkHost::GetMessageText(int32_t line) { return m_messages ? m_messages(line) : std::string(); }

// Entries are added to the caller's list, which is not cleared first. The result is false only
// when the slot has no layout; a layout without named panes still gives true.
bool CScreenFrameworkHost::GetPanes(int32_t slot, std::vector<orvik_plume::SPaneInfo>& panes) {
    plume::scl::CLayout* layout = m_screens.GetLayout(slot);
    if (layout == nullptr)
        return false;
    const auto& list = layout->GetPanes();
    for (auto* node = list.First(); node != nullptr; node = list.Next(node)) {
        plume::scl::CPaneBase* pane = node->element;
        // The framework addresses panes by name, so one without a name could not be reached and is
        // left out.
        if (pane == nullptr || pane->GetName() == nullptr)
            continue;
        orvik_plume::SPaneInfo info;
        info.name = pane->GetName();
        // The parent's name stays empty both for a pane without a parent and for one whose parent
        // has no name.
        if (pane->GetParent() != nullptr && pane->GetParent()->GetName() != nullptr)
            info.parent = pane->GetParent()->GetName();
        info.kind = static_cast<int32_t>(pane->GetKind());
        // A pane whose texture a dialog has changed reports the one its layout gave it: a button's skin row
        // follows the layout, not the state an earlier dialog left the pane in.
        const auto given = m_layoutTextures.find({slot, info.name});
        // If the layout gave texture 4 and a dialog has since set 9, this reports 4.
        info.ownTexture = given != m_layoutTextures.end() ? given->second : OwnTexture(*pane);
        panes.push_back(std::move(info));
    }
    return true;
}

// Adds to the caller's list as GetPanes does. A named group is reported even when none of its
// members has a name, with an empty pane list.
bool CScreenFrameworkHost::GetPaneGroups(int32_t slot, std::vector<orvik_plume::SPaneGroupInfo>& groups) {
    plume::scl::CLayout* layout = m_screens.GetLayout(slot);
    if (layout == nullptr)
        return false;
    for (uint32_t i = 0; i < layout->GetGroupCount(); ++i) {
        const plume::scl::CPaneGroup* group = layout->GetGroup(i);
        if (group == nullptr || group->GetName() == nullptr)
            continue;
        orvik_plume::SPaneGroupInfo info;
        info.name = group->GetName();
        for (uint32_t m = 0; m < group->GetMemberCount(); ++m)
            if (const plume::scl::CPaneBase* member = group->GetMember(m); member != nullptr && member->GetName() != nullptr)
                info.panes.emplace_back(member->GetName());
        groups.push_back(std::move(info));
    }
    return true;
}

void CScreenFrameworkHost::ShowLayout(int32_t slot, bool show, bool force) { m_screens.ShowLayout(slot, show, force); }

bool CScreenFrameworkHost::IsLayoutVisible(int32_t slot) { return m_screens.IsLayoutVisible(slot); }

void CScreenFrameworkHost::SetLayoutAlpha(int32_t slot, uint8_t alpha) { m_screens.SetLayoutAlpha(slot, alpha); }

void CScreenFrameworkHost::Redraw() { m_screens.Redraw(); }

bool CScreenFrameworkHost::HasTitleBar(int32_t slot) {
    return m_screens.GetLayout(slot) != nullptr && m_screens.GetSlot(slot).titleBar != 0;
}

bool CScreenFrameworkHost::GetLayoutRect(int32_t slot, orvik_plume::SSlotRect* rect) {
    if (rect == nullptr || m_screens.GetLayout(slot) == nullptr)
        return false;
    const SLayoutSlot& record = m_screens.GetSlot(slot);
    // The window pane's size; a layout without one (a menu of bare buttons) is as large as the whole layout.
    int32_t width = record.width;
    int32_t height = record.height;
    // WndBase's size replaces the record's, while the position still comes from the record. Right
    // and bottom are origin plus size: a 300 by 200 window at (100, 50) gives (100, 50, 400, 250).
    if (const plume::scl::CPaneBase* base = m_screens.FindPane(slot, "WndBase")) {
        width = base->GetWidth();
        height = base->GetHeight();
    }
    *rect = {record.originX, record.originY, record.originX + width, record.originY + height};
    return true;
}

void CScreenFrameworkHost::SetLayoutPosition(int32_t slot, int32_t x, int32_t y) { m_screens.SetLayoutPosition(slot, x, y); }

void CScreenFrameworkHost::ScreenToSlotRect(int32_t slot, orvik_plume::SSlotRect* rect) {
    if (rect == nullptr || m_screens.GetLayout(slot) == nullptr)
        return;
    const SLayoutSlot& record = m_screens.GetSlot(slot);
    // Content starts below the title bar, which takes one text line and 3 more pixels. With the
    // slot at y 50 and a line height of 16, content starts at 69, so a screen y of 80 becomes 11.
    // Left and right need only the slot's origin.
    const int32_t top = record.originY + (record.titleBar != 0 ? m_screens.GetLineHeight() + 3 : 0);
    rect->left -= record.originX;
    rect->right -= record.originX;
    rect->top -= top;
    rect->bottom -= top;
}

bool CScreenFrameworkHost::HitTestPane(int32_t slot, const char* pane, int32_t x, int32_t y, int32_t* localX,
                                       int32_t* localY) {
    // A null name goes on as a null pane, but a name the slot lacks is a miss, so an unknown name
    // never turns into the null-pane test.
    plume::scl::CPaneBase* found = nullptr;
    if (pane != nullptr) {
        found = m_screens.FindPane(slot, pane);
        if (found == nullptr)
            return false;
    }
    return m_screens.HitTestPane(slot, found, x, y, localX, localY);
}

bool CScreenFrameworkHost::IsPaneVisible(int32_t slot, const char* pane) {
    plume::scl::CPaneBase* found = m_screens.FindPane(slot, pane);
    // A pane that is not found counts as hidden.
    return found != nullptr && found->IsVisible();
}

void CScreenFrameworkHost::ShowPane(int32_t slot, const char* pane, bool show, bool onlyIfChanged) {
    m_screens.ShowPane(slot, m_screens.FindPane(slot, pane), show, onlyIfChanged);
}

void CScreenFrameworkHost::SetPaneText(int32_t slot, const char* pane, const char* text) {
    // The text setters all end in SetPaneTextInColour, which is the one place that remembers the
    // text; -1 stands for no colour named by the caller.
    SetPaneTextInColour(slot, pane, text, -1);
}

void CScreenFrameworkHost::SetPaneTextInColour(int32_t slot, const char* pane, const char* text, int32_t colourCode) {
    if (pane == nullptr || text == nullptr)
        return;
    // Remembered before the screen manager is asked and without looking the pane up, so
    // GetPaneText returns it even when the slot has no such pane.
    m_texts[{slot, pane}] = text;
    m_screens.SetPaneText(slot, pane, text, colourCode);
}

void CScreenFrameworkHost::SetPaneTextPlain(int32_t slot, const char* pane, const char* text) {
    SetPaneText(slot, pane, text);
}

// Gives the text last set through this host. A pane still showing the text its layout came with
// gives an empty string.
std::string CScreenFrameworkHost::GetPaneText(int32_t slot, const char* pane) {
    if (pane == nullptr)
        return {};
    auto it = m_texts.find({slot, pane});
    return it != m_texts.end() ? it->second : std::string();
}

void CScreenFrameworkHost::SetPaneTextureById(int32_t slot, const char* pane, uint32_t texture, bool copySize) {
    // The id is kept too, so that the screens' tests can read what a dialog put on a pane.
    plume::scl::CPaneBase* found = pane != nullptr ? m_screens.FindPane(slot, pane) : nullptr;
    // Unlike a text, a texture for an unknown pane is not remembered.
    if (found == nullptr)
        return;
    m_textures[{slot, pane}] = texture;
    // This has to come before the change below, while the pane still shows its earlier texture.
    // try_emplace keeps the first entry: for a pane that goes from 4 to 9 and then to 12, the map
    // still says 4.
    m_layoutTextures.try_emplace({slot, pane}, OwnTexture(*found));
    m_screens.SetPaneTextureById(slot, pane, texture);
    // Skins whose states differ in size give the pane the size of the texture it now shows.
    if (const plume::S_DX9_TEX_BINDING* binding = copySize ? m_screens.GetTexture(texture) : nullptr) {
        // The lock is taken only now, after the screen manager's own work on the pane, which may
        // have to wait for the render thread.
        const CPaneChangeLock lock(found);
        found->SetSize(static_cast<int16_t>(binding->width), static_cast<int16_t>(binding->height));
    }
}

int32_t CScreenFrameworkHost::FindLayoutTextureIndex(int32_t slot, uint32_t layoutTexture) {
    return m_screens.FindLayoutTextureIndex(slot, layoutTexture);
}

void CScreenFrameworkHost::SetPaneAlpha(int32_t slot, const char* pane, uint8_t alpha, bool onlyIfChanged) {
    plume::scl::CPaneBase* found = m_screens.FindPane(slot, pane);
    if (found == nullptr)
        return;
    {
        auto key = std::make_pair(slot, std::string(pane));
        // This lock guards the map alone. The block ends before InvalidateSlot, so the map is not
        // locked during a possible wait for the render thread.
        std::lock_guard<std::mutex> lock(m_alphaLock);
        auto it = m_alphas.find(key);
        // The comparison is with the alpha last set through this host, not with the material's.
        // The first call for a pane therefore goes through even if the pane already has that
        // alpha.
        if (onlyIfChanged && it != m_alphas.end() && it->second == alpha)
            return;
        // Recorded even when the pane turns out to have no material to carry it.
        m_alphas[key] = alpha;
    }
    if (plume::scl::S_PANE_MATERIAL* material = found->GetMaterial(0)) {
        // Invalidating comes before the pane lock, here and in the setters below. InvalidateSlot
        // may wait for the render thread, and that thread may need the pane lock to finish; the
        // other order could leave each waiting for the other.
        m_screens.InvalidateSlot(slot);
        const CPaneChangeLock lock(found);
        material->alpha = alpha;
    }
}

void CScreenFrameworkHost::SetPaneColour(int32_t slot, const char* pane, uint32_t colour) {
    m_screens.SetPaneColour(slot, m_screens.FindPane(slot, pane), colour);
}

void CScreenFrameworkHost::SetPaneScale(int32_t slot, const char* pane, float x, float y) {
    plume::scl::CPaneBase* found = m_screens.FindPane(slot, pane);
    // The pane keeps its scale for a change within the tolerance; the slot is not drawn again for it.
    if (found == nullptr ||
        (plume::scl::NearlyEqual(found->GetScale()[0], x) && plume::scl::NearlyEqual(found->GetScale()[1], y)))
        return;
    m_screens.InvalidateSlot(slot);
    const CPaneChangeLock lock(found);
    found->SetScale(x, y);
}

void CScreenFrameworkHost::MovePaneTranslation(int32_t slot, const char* pane, float dx, float dy) {
    plume::scl::CPaneBase* found = m_screens.FindPane(slot, pane);
    if (found == nullptr)
        return;
    m_screens.InvalidateSlot(slot);
    // Read and written under one hold: a pane animation's step in between would be lost.
    const CPaneChangeLock lock(found);
    const float* t = found->GetTranslation();
    // The offset is added to x and y; the last two components are written back as they were.
    found->SetTranslate(t[0] + dx, t[1] + dy, t[2], t[3]);
}

// On failure the caller's rectangle is left as it was. A null rectangle is refused before the pane
// is looked up.
bool CScreenFrameworkHost::GetPaneScreenRect(int32_t slot, const char* pane, orvik_plume::SSlotRect* rect) {
    SPaneRect found;
    if (rect == nullptr || !m_screens.GetPaneRect(slot, pane, &found))
        return false;
    *rect = {found.left, found.top, found.right, found.bottom};
    return true;
}

int32_t CScreenFrameworkHost::MeasureTextHeight(int32_t slot, const char* pane) {
    return m_screens.MeasureTextByName(slot, pane);
}

void CScreenFrameworkHost::SetPaneTextPosition(int32_t slot, const char* pane, uint8_t position) {
    plume::scl::CPaneBase* found = m_screens.FindPane(slot, pane);
    // A pane without a text style has no alignment to set, and the slot is then not invalidated
    // either.
    if (found == nullptr || found->GetTextStyle() == nullptr)
        return;
    m_screens.InvalidateSlot(slot);
    const CPaneChangeLock lock(found);
    found->GetTextStyle()->alignment = position;
}

int32_t CScreenFrameworkHost::MeasureTextWidth(int32_t slot, const char* pane, const char* text) {
    // One line as drawn, not the wrapped box width.
    return m_screens.MeasureLineWidth(slot, m_screens.FindPane(slot, pane), text);
}

bool CScreenFrameworkHost::GetRulerColour(int32_t paletteIndex, uint32_t* colour) {
    return m_screens.GetRulerColour(0, paletteIndex, colour);
}

// The size is the difference of the pane rectangle's edges: left 10 and right 110 give a width of
// 100. Both pointers must be valid, and they are written only on success.
bool CScreenFrameworkHost::GetPaneSize(int32_t slot, const char* pane, int32_t* width, int32_t* height) {
    SPaneRect found;
    if (!m_screens.GetPaneRect(slot, pane, &found))
        return false;
    *width = found.right - found.left;
    *height = found.bottom - found.top;
    return true;
}

void CScreenFrameworkHost::SetPaneSize(int32_t slot, const char* pane, uint16_t width, uint16_t height) {
    m_screens.SetPaneSize(slot, pane, width, height);
}

void CScreenFrameworkHost::SetPaneLocalPosition(int32_t slot, const char* pane, int32_t x, int32_t y) {
    plume::scl::CPaneBase* found = m_screens.FindPane(slot, pane);
    if (found == nullptr)
        return;
    m_screens.InvalidateSlot(slot);
    const CPaneChangeLock lock(found);
    // Sets x and y outright, where MovePaneTranslation adds to them. The other two components are
    // read under the same lock that covers the write, so a step of the render thread cannot change
    // them in between.
    const float* t = found->GetTranslation();
    found->SetTranslate(static_cast<float>(x), static_cast<float>(y), t[2], t[3]);
}

void CScreenFrameworkHost::SetPaneShadow(int32_t slot, const char* pane, bool shadow) {
    plume::scl::CPaneBase* found = m_screens.FindPane(slot, pane);
    if (found == nullptr)
        return;
    const CPaneChangeLock lock(found);
    if (plume::scl::S_TEXT_STYLE* style = found->GetTextStyle())
        style->shadowSwitch = shadow ? 1 : 0;
}

// Gives the texture last set through this host, and 0 when none was, so 0 alone does not tell an
// untouched pane from one given texture 0. The texture a layout came with is found through
// GetPanes instead.
uint32_t CScreenFrameworkHost::GetPaneTexture(int32_t slot, const char* pane) const {
    auto it = m_textures.find({slot, pane != nullptr ? pane : ""});
    return it != m_textures.end() ? it->second : 0;
}

// A pane whose alpha was never set through this host reads as 255, whatever its material holds.
// The map's lock is taken here too, as SetPaneAlpha may be writing on another thread.
uint8_t CScreenFrameworkHost::GetPaneAlpha(int32_t slot, const char* pane) const {
    std::lock_guard<std::mutex> lock(m_alphaLock);
    auto it = m_alphas.find({slot, pane != nullptr ? pane : ""});
    return it != m_alphas.end() ? it->second : 255;
}

// xyzw must have room for four floats. The values can be handed back unchanged to
// SetPaneTranslation to return the pane to its place.
bool CScreenFrameworkHost::GetPaneTranslation(int32_t slot, const char* pane, float* xyzw) {
    const plume::scl::CPaneBase* found = m_screens.FindPane(slot, pane);
    if (found == nullptr || xyzw == nullptr)
        return false;
    const float* t = found->GetTranslation();
    std::copy(t, t + 4, xyzw);
    return true;
}

void CScreenFrameworkHost::SetPaneTranslation(int32_t slot, const char* pane, const float* xyzw) {
    plume::scl::CPaneBase* found = m_screens.FindPane(slot, pane);
    if (found == nullptr || xyzw == nullptr)
        return;
    m_screens.InvalidateSlot(slot);
    const CPaneChangeLock lock(found);
    // All four components are replaced, so nothing has to be read from the pane first.
    found->SetTranslate(xyzw[0], xyzw[1], xyzw[2], xyzw[3]);
}

void CScreenFrameworkHost::ShowStillPicture(int32_t slot, const char* pane, int32_t index) {
    m_screens.SetPaneStillImage(slot, pane, index);
}

void CScreenFrameworkHost::HideMainCommandPanels(bool withMessageLine) {
    m_screens.HideMainCommandPanels(withMessageLine);
}
void CScreenFrameworkHost::ShowMainCommandPanels(bool withMessageLine) {
    m_screens.ShowMainCommandPanels(withMessageLine);
}
void CScreenFrameworkHost::PlaceEventFlags() { m_screens.PlaceEventFlags(); }
void CScreenFrameworkHost::RunEventMapBlink(bool on) { m_screens.RunEventMapBlink(on); }
void CScreenFrameworkHost::StepEventMapBlink() { m_screens.StepEventMapBlink(); }
void CScreenFrameworkHost::ResetEventSprite() { m_screens.ResetEventSprite(); }
void CScreenFrameworkHost::RunEventSpriteAnimation(bool on) { m_screens.RunEventSpriteAnimation(on); }
void CScreenFrameworkHost::StepEventSprite() { m_screens.StepEventSprite(); }
bool CScreenFrameworkHost::IsEventSpriteDone() { return m_screens.IsEventSpriteDone(); }

void CScreenFrameworkHost::ShowItemPicture(int32_t slot, const char* pane, int32_t index) {
    m_screens.SetPaneItemImage(slot, pane, index);
}

void CScreenFrameworkHost::ShowFace(int32_t slot, const char* pane, uint16_t faceCacheSlot, uint16_t faceId) {
    // The cache slot goes in as the last argument, apart from the face id; ShowGeneralFace below
    // uses the general's number for it.
    m_screens.SetPaneFaceImage(slot, pane, 0, faceId, kHostFaceSize, 0, faceCacheSlot);
}

void CScreenFrameworkHost::ShowGeneralFace(int32_t slot, const char* pane, int32_t general) {
    constexpr uint16_t kPlaceholderGeneral = 999;
    constexpr uint16_t kNoFace = 0xFFFF;
    // With no lookup set the face is -1, which leads to the placeholder below.
    const int32_t face = m_generalFaces ? m_generalFaces(general) : -1;
    // Both numbers are narrowed to 16 bits further down, so their ranges are checked first.
    // Generals from 999 up are refused because 999 is the placeholder's own cache slot. General 12
    // with face 340 passes and shows face 340 in cache slot 12; general 12 with face -1 shows no
    // face, in slot 999.
    if (face < 0 || face > 0xFFFF || general < 0 || general >= kPlaceholderGeneral) {
        m_screens.SetPaneFaceImage(slot, pane, 0, kNoFace, kHostFaceSize, 0, kPlaceholderGeneral);
        return;
    }
    m_screens.SetPaneFaceImage(slot, pane, 0, static_cast<uint16_t>(face), kHostFaceSize, 0,
                               static_cast<uint16_t>(general));
}
