// The resource textures: eight texture packs, one per id range, give each id its name and texture.
#include "app/screen/CScreenManager.h"
#include "app/screen/CTexturePackReader.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CLayoutSystem.h"
#include "engine/system/DebugPrintf.h"

#include <strings.h>

namespace {

struct SPackRange {
    uint32_t resource;
    uint32_t firstId;
    uint32_t lastId;
};
constexpr SPackRange kPacks[] = {
    {140, 0, 132}, {141, 133, 165}, {142, 166, 401}, {143, 402, 469},
    {144, 470, 474}, {145, 475, 490}, {146, 491, 493},
};
constexpr SPackRange kContentPack = {1603, 494, 745};

}  // namespace

bool CScreenManager::LoadTexturePacks() {
    for (const SPackRange& pack : kPacks)
        if (!LoadTexturePack(pack.resource, pack.firstId, pack.lastId))
            return false;
    return true;
}

bool CScreenManager::LoadContentTexturePack() {
    return LoadTexturePack(kContentPack.resource, kContentPack.firstId, kContentPack.lastId);
}

bool CScreenManager::LoadTexturePack(uint32_t resource, uint32_t firstId, uint32_t lastId) {
    const auto fail = [&](const char* why) {
        m_texturePackError = "texture pack " + std::to_string(resource) + ": " + why;
        plume::DebugPrintf("%s\n", m_texturePackError.c_str());
        return false;
    };
    if (m_device == nullptr)
        return fail("no graphics device");
    std::vector<uint8_t> bytes;
    if (!m_reader(resource, bytes))
        return fail("missing");
    CTexturePackReader reader;
    switch (reader.Open(bytes.data(), bytes.size(), lastId - firstId + 1)) {
    case CTexturePackReader::OPEN_OK: break;
    // A pack that is no texture pack at all leaves its range empty; the later packs still load.
    case CTexturePackReader::OPEN_BAD_HEADER: return true;
    case CTexturePackReader::OPEN_DAMAGED: return fail("damaged (a record or the directory lies outside the pack)");
    }
    // Every texture is made before any is stored, so that a pack that fails leaves nothing of it behind.
    std::vector<plume::CDX9Texture*> made;
    for (const STexturePackEntry& entry : reader.Entries()) {
        plume::CDX9Texture* texture = reader.ReadTexture(entry, m_device);
        if (texture == nullptr) {
            for (plume::CDX9Texture* t : made)
                t->Release();
            return fail(("texture \"" + entry.name + "\" cannot be made").c_str());
        }
        made.push_back(texture);
    }
    for (size_t j = 0; j < made.size(); ++j) {
        const uint32_t id = firstId + static_cast<uint32_t>(j);
        plume::CDX9Texture* replaced = m_resourceTextures[id];
        m_resourceTextures[id] = made[j];
        m_textureNames[id] = reader.Entries()[j].name.substr(0, 63);
        if (replaced != nullptr)
            RetireResourceTexture(replaced, made[j]);
    }
    return true;
}

void CScreenManager::RetireResourceTexture(plume::CDX9Texture* replaced, plume::CDX9Texture* replacement) {
    // Slots borrow the binding of the resource textures they show: each names the new texture from now on and
    // is drawn again with it.
    const plume::S_DX9_TEX_BINDING* old = &replaced->Binding();
    for (int32_t slot = 0; slot < LAYOUT_COUNT; ++slot) {
        plume::scl::CLayout* layout = m_slots[slot].layout;
        if (layout == nullptr)
            continue;
        bool rebound = false;
        for (uint32_t i = 0; i < layout->GetTextureSlotCount(); ++i) {
            const plume::scl::CLayout::S_RESOURCE_TEX_INFO& entry = layout->GetTextureSlot(i);
            if (entry.bound && entry.texture == nullptr && entry.binding == old && entry.name != nullptr) {
                layout->SetTextureByName(entry.name, &replacement->Binding(), true);
                rebound = true;
            }
        }
        if (rebound)
            InvalidateSlot(slot);
    }
    // Display lists built before may still be drawn from it on the render thread: it goes once the render side
    // has moved past them, as a layout's replaced textures do.
    if (m_layoutSystem == nullptr || !m_layoutSystem->QueueTextureRelease(replaced))
        replaced->Release();
}

void CScreenManager::ReleaseResourceTextures() {
    for (uint32_t id = 0; id < kResourceTextureCount; ++id) {
        if (m_resourceTextures[id] != nullptr)
            m_resourceTextures[id]->Release();
        m_resourceTextures[id] = nullptr;
        m_textureNames[id].clear();
    }
    for (plume::CDX9Texture*& texture : m_stillTextures) {
        if (texture != nullptr)
            texture->Release();
        texture = nullptr;
    }
    if (m_closingTexture != nullptr)
        m_closingTexture->Release();
    m_closingTexture = nullptr;
    for (plume::CDX9Texture*& texture : m_itemTextures) {
        if (texture != nullptr)
            texture->Release();
        texture = nullptr;
    }
    ReleaseFaceTextures();
}

const char* CScreenManager::GetTextureName(uint32_t id) const {
    return id < kResourceTextureCount ? m_textureNames[id].c_str() : "";
}

const plume::S_DX9_TEX_BINDING* CScreenManager::GetTexture(uint32_t id) const {
    return id < kResourceTextureCount && m_resourceTextures[id] != nullptr ? &m_resourceTextures[id]->Binding()
                                                                          : nullptr;
}

const plume::S_DX9_TEX_BINDING* CScreenManager::FindTextureByName(const char* name, uint32_t* id) const {
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    for (uint32_t i = 0; i < kResourceTextureCount; ++i) {
        if (m_resourceTextures[i] == nullptr || strcasecmp(m_textureNames[i].c_str(), name) != 0)
            continue;
        if (id != nullptr)
            *id = i;
        return &m_resourceTextures[i]->Binding();
    }
    return nullptr;
}
