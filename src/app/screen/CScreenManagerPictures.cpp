// Pictures on picture panes: resource textures by id, weather and wind icons, BMP pictures made into
// textures, and the ruler-colour palette.
#include "app/screen/BmpTexels.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/CPaneChangeLock.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"

#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Each entry is opaque, with 0xff in its top byte. RulerColour looks colours up by position, so
// moving an entry changes the colour that existing indices give.
constexpr uint32_t kRulerColours[] = {
    0xffe82828, 0xff007838, 0xff2800d0, 0xff29658c, 0xff700020, 0xff5a5a5a, 0xffdfde20, 0xff48e4e9, 0xffb19bf5,
    0xff87d390, 0xff363636, 0xff0c5ef2, 0xffac85a2, 0xff46165b, 0xff17008f, 0xff31c789, 0xff7a43c4, 0xffb99185,
    0xff81ffc5, 0xff799900, 0xff003946, 0xff803a42, 0xff9c9c9c, 0xff416473, 0xff9d5b00, 0xff4f2baa, 0xff5151f2,
    0xff26a8c8, 0xff198be6, 0xff54a0c2, 0xff772b93, 0xff940077, 0xff1e4686, 0xff507100, 0xff6499f6, 0xff5c4912,
    0xffb76b86, 0xffc38e00, 0xff3ca500, 0xff4f34ef, 0xff80cdff, 0xff00ffd8, 0xff77b570, 0xff485a00, 0xff75bce5,
    0xff889bf8, 0xffad8cbd, 0xfff325f4, 0xff2cf425, 0xff0d8189, 0xffcba57f, 0xffa86f00, 0xff1d80b3, 0xffa6b76e,
    0xff32ff32, 0xff17ffa5, 0xfffbff71, 0xff3042b3, 0xff6f87ff, 0xffff86ae,
};
// Stops the build if an entry is dropped or added by accident, which would shift or extend the
// indices that have a colour of their own.
static_assert(std::size(kRulerColours) == 60);

// Resource texture ids by weather value, in an order of their own: weather 0 gives 440, weather 1
// gives 437. They lie in the range 402 to 469, which LoadTexturePacks fills from pack 143.
constexpr uint32_t kWeatherIcons[] = {440, 437, 438, 439};

// The still and item pictures: packs of BMPs in records of a fixed size.
constexpr uint32_t kStillResource = 138;
// The record size is also the stride: still 2 starts at byte 2 * 534584 = 1069168 of the pack.
constexpr size_t kStillBytes = 534584;
constexpr uint32_t kItemResource = 137;
constexpr size_t kItemBytes = 43254;
constexpr uint32_t kWindIcons[] = {446, 447, 443, 445, 441, 442, 444};

}  // namespace

// Only the low eight bits of the index count. 256 therefore wraps to 0 and gives the first colour,
// while -1 becomes 255, lies past the table and gives opaque black.
uint32_t CScreenManager::RulerColour(int32_t index) {
    const auto i = static_cast<uint8_t>(index);
    return i < std::size(kRulerColours) ? kRulerColours[i] : 0xff000000u;
}

// The palette number has no effect. An index without a colour still succeeds, with the black from
// RulerColour; only a null output pointer returns false.
bool CScreenManager::GetRulerColour(int32_t /*palette*/, int32_t index, uint32_t* colour) {
    if (colour == nullptr)
        return false;
    *colour = RulerColour(index);
    return true;
}

// The lower bound is tested as well because the value is signed; any value outside the table gives
// the placeholder id, so callers can pass the result on unchecked.
uint32_t CScreenManager::WeatherIconTexture(int32_t weather) {
    return weather >= 0 && weather < static_cast<int32_t>(std::size(kWeatherIcons)) ? kWeatherIcons[weather]
                                                                                    : kPlaceholderTexture;
}

uint32_t CScreenManager::WindIconTexture(int32_t wind) {
    return wind >= 0 && wind < static_cast<int32_t>(std::size(kWindIcons)) ? kWindIcons[wind] : kPlaceholderTexture;
}

// Returns a texture that the caller must release or keep in a cache, or null when the device is
// missing, the BMP does not convert, or the texture cannot be made or locked.
plume::CDX9Texture* CScreenManager::CreateTextureFromBmp(const uint8_t* bmp, size_t size) {
    SBmpTexels texels;
    if (m_device == nullptr || ConvertBmpToTexels(bmp, size, &texels) != EBmpTexels::Ok)
        return nullptr;
    plume::CDX9Texture* texture = m_device->CreateTexture(static_cast<uint32_t>(texels.width),
                                                          static_cast<uint32_t>(texels.height), 1, 1, 0);
    if (texture == nullptr)
        return nullptr;
    texture->SetSamplerModes(1, 1, 0);
    void* bits = nullptr;
    const int32_t pitch = texture->Lock(&bits, 0, 1);
    // Rows of four bytes a texel must fit the pitch, or the copy below would overrun them. The
    // comparison is signed, so a negative pitch is refused too, and Unlock is called only if the
    // lock gave out memory.
    if (pitch < texels.width * 4 || bits == nullptr) {
        if (bits != nullptr)
            texture->Unlock(0);
        texture->Release();
        return nullptr;
    }
    const size_t row = static_cast<size_t>(texels.width) * 4;
    // Rows are copied one at a time because the pitch may be larger than a row. With 100 texels a
    // row has 400 bytes; at a pitch of 512, row 2 is read from byte 800 and written at byte 1024.
    for (int32_t y = 0; y < texels.height; ++y)
        std::memcpy(static_cast<uint8_t*>(bits) + static_cast<size_t>(y) * pitch, &texels.bgra[y * row], row);
    texture->Unlock(0);
    return texture;
}

// The source has three bytes a pixel and no padding between rows, unlike rows in a BMP file. No
// size is passed, so the caller must supply width * height * 3 bytes. The returned texture belongs
// to the caller.
plume::CDX9Texture* CScreenManager::CreateTextureFromPixels24(const uint8_t* pixels, uint32_t width, uint32_t height,
                                                             bool pointSampled, bool magentaKeyed) {
    if (m_device == nullptr || pixels == nullptr)
        return nullptr;
    plume::CDX9Texture* texture = m_device->CreateTexture(width, height, 1, 1, 0);
    if (texture == nullptr)
        return nullptr;
    if (pointSampled)
        texture->SetSamplerModes(1, 1, 0);
    void* bits = nullptr;
    const int32_t pitch = texture->Lock(&bits, 0, 1);
    if (bits == nullptr || pitch < static_cast<int32_t>(width * 4)) {
        if (bits != nullptr)
            texture->Unlock(0);
        texture->Release();
        return nullptr;
    }
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = static_cast<uint8_t*>(bits) + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        const uint8_t* source = pixels + static_cast<size_t>(y) * width * 3;
        for (uint32_t x = 0; x < width; ++x, source += 3, row += 4) {
            // Only exact magenta is keyed: 255, 0, 255 reads the same in either channel order,
            // while 254, 0, 255 stays an opaque pixel.
            const bool keyed = magentaKeyed && source[0] == 255 && source[1] == 0 && source[2] == 255;
            // A keyed pixel loses its colour as well as its alpha, so a filtered edge does not
            // pick up magenta from it.
            row[0] = keyed ? 0 : source[0];
            row[1] = keyed ? 0 : source[1];
            row[2] = keyed ? 0 : source[2];
            row[3] = keyed ? 0 : 255;
        }
    }
    texture->Unlock(0);
    return texture;
}

// Registers the texture with the slot's layout under textureName, then points the pane's layers at
// the index this gives. Nothing is reported back when a step fails. Without byTexture the layout
// gets only the address of the texture's binding, so the texture has to outlive its use there.
void CScreenManager::SetPaneTexture(int32_t slot, const char* paneName, plume::CDX9Texture* texture,
                                    const char* textureName, bool byTexture) {
    plume::scl::CLayout* layout = GetLayout(slot);
    if (layout == nullptr || texture == nullptr || textureName == nullptr)
        return;
    const uint16_t index = byTexture ? layout->SetTexture(textureName, texture, true)
                                     : layout->SetTextureByName(textureName, &texture->Binding(), true);
    if (index == kNoTexture)
        return;
    plume::scl::CPaneBase* pane = FindPane(slot, paneName);
    if (pane == nullptr || pane->GetKind() == plume::scl::PANE_KIND_NULL)
        return;
    InvalidateSlot(slot);
    // Held to the end of the function, so that the layers change together under one lock.
    const CPaneChangeLock lock(pane);
    // One map: it shows the picture; more: the first stays (a frame or mask) and the others show it.
    const uint32_t maps = pane->GetLayerCount(0);
    // With three maps, map 0 is left alone and maps 1 and 2 get the index; with a single map, map
    // 0 gets it.
    for (uint32_t map = maps > 1 ? 1 : 0; map < maps; ++map)
        if (plume::scl::S_TEXTURE_LAYER* layer = pane->GetTextureList(map, 0))
            layer->currentSlot = index;
}

// The id must already be below kResourceTextureCount, because it indexes m_resourceTextures here
// without a test. SetPaneTextureById makes that check first.
bool CScreenManager::ShowsResourceTexture(int32_t slot, const char* paneName, uint32_t id) {
    plume::scl::CLayout* layout = GetLayout(slot);
    const char* name = ResourceTextureName(id);
    plume::scl::CPaneBase* pane = FindPane(slot, paneName);
    if (layout == nullptr || name == nullptr || m_resourceTextures[id] == nullptr || pane == nullptr ||
        pane->GetKind() == plume::scl::PANE_KIND_NULL)
        return false;
    for (uint32_t i = 0; i < layout->GetTextureSlotCount(); ++i) {
        const plume::scl::CLayout::S_RESOURCE_TEX_INFO& entry = layout->GetTextureSlot(i);
        if (entry.name == nullptr || std::strcmp(entry.name, name) != 0)
            continue;
        // A matching name is not enough: a pack loaded later can put another texture under the
        // same name, so the binding's address must match too. The first entry with the name
        // decides the answer.
        if (!entry.bound || entry.binding != &m_resourceTextures[id]->Binding())
            return false;
        const uint32_t maps = pane->GetLayerCount(0);
        // The choice of maps must stay the same as in SetPaneTexture, or a pane that is already
        // right would be set again on each call. A pane without maps counts as showing the
        // texture, since there is nothing to set.
        for (uint32_t map = maps > 1 ? 1 : 0; map < maps; ++map) {
            const plume::scl::S_TEXTURE_LAYER* layer = pane->GetTextureList(map, 0);
            if (layer != nullptr && layer->currentSlot != entry.slotIndex)
                return false;
        }
        return true;
    }
    return false;
}

void CScreenManager::SetPaneTextureById(int32_t slot, const char* paneName, uint32_t id) {
    // An id without a texture (or without a name to bind it by) leaves the pane as it was.
    const char* name = ResourceTextureName(id);
    // The range test has to come before ShowsResourceTexture and the array access below. An id in
    // range whose texture was not loaded gets past it and is dropped by the null test in
    // SetPaneTexture.
    if (id >= kResourceTextureCount || name == nullptr)
        return;
    // The archive's pictures never change: a pane that already shows this one is left alone (lists set
    // every row's icons again each time one row changes).
    if (ShowsResourceTexture(slot, paneName, id))
        return;
    SetPaneTexture(slot, paneName, m_resourceTextures[id], name, false);
}

void CScreenManager::SetPaneWeatherIcon(int32_t slot, const char* paneName, int32_t weather) {
    SetPaneTextureById(slot, paneName, WeatherIconTexture(weather));
}

void CScreenManager::SetPaneWindIcon(int32_t slot, const char* paneName, int32_t wind) {
    SetPaneTextureById(slot, paneName, WindIconTexture(wind));
}

// Makes a picture on its first use and keeps it in the cache, which owns it until
// ReleaseResourceTextures. A failure leaves the entry null, so the next call reads the pack again.
plume::CDX9Texture* CScreenManager::CachedPicture(plume::CDX9Texture** cache, uint32_t count, int32_t index,
                                                  uint32_t resource, size_t recordSize) {
    if (index < 0 || static_cast<uint32_t>(index) >= count)
        return nullptr;
    // A reference, so that the assignment below fills the cache itself.
    plume::CDX9Texture*& entry = cache[index];
    if (entry == nullptr) {
        std::vector<uint8_t> pack;
        const size_t offset = static_cast<size_t>(index) * recordSize;
        // The whole record must lie inside the pack: item 2 needs at least 3 * 43254 = 129762
        // bytes.
        if (m_reader(resource, pack) && pack.size() >= offset + recordSize)
            entry = CreateTextureFromBmp(pack.data() + offset, recordSize);
    }
    return entry;
}

// The picture has no resource name, so it is bound under the pane's own. True means that the
// picture exists; a missing pane goes unnoticed, because SetPaneTexture returns nothing.
bool CScreenManager::SetPaneStillImage(int32_t slot, const char* paneName, int32_t index) {
    plume::CDX9Texture* texture = CachedPicture(m_stillTextures, kStillCount, index, kStillResource, kStillBytes);
    if (texture == nullptr)
        return false;
    SetPaneTexture(slot, paneName, texture, paneName, false);
    return true;
}

bool CScreenManager::SetPaneClosingPicture(int32_t slot, const char* paneName, uint32_t resource) {
    // The resource is read only while no closing picture is held. After that the kept texture is
    // shown, whatever resource is passed, until ReleaseResourceTextures clears it.
    if (m_closingTexture == nullptr) {
        std::vector<uint8_t> picture;
        if (!m_reader || !m_reader(resource, picture) || picture.empty())
            return false;
        m_closingTexture = CreateTextureFromBmp(picture.data(), picture.size());
        if (m_closingTexture == nullptr)
            return false;
    }
    // The root layout composes the slot's picture: it changes between two compositions.
    WaitWhileBusy(LAYOUT_ROOT_LAYOUT);
    SetPaneTexture(slot, paneName, m_closingTexture, paneName, false);
    if (plume::scl::CPaneBase* pane = FindPane(slot, paneName)) {
        const plume::S_DX9_TEX_BINDING& binding = m_closingTexture->Binding();
        InvalidateSlot(slot);
        const CPaneChangeLock lock(pane);
        // The pane takes the size of the picture. SetPaneTexture changes only layers, so the
        // resize needs its own invalidation and lock.
        pane->SetSize(static_cast<int16_t>(binding.width), static_cast<int16_t>(binding.height));
    }
    return true;
}

bool CScreenManager::SetPaneItemImage(int32_t slot, const char* paneName, int32_t index) {
    plume::CDX9Texture* texture = CachedPicture(m_itemTextures, kItemCount, index, kItemResource, kItemBytes);
    if (texture == nullptr)
        return false;
    SetPaneTexture(slot, paneName, texture, paneName, false);
    return true;
}
