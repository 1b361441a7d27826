// Faces on panes: one texture per general, made from the face's picture the first time the general's face is
// shown and kept until the faces are released (after a game is loaded) or he is shown with another face.
#include "app/screen/CScreenManager.h"
#include "data/SFaceBlock.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Texture.h"

#include <cstring>
#include <vector>

namespace {

// Custom faces (the editor's face blocks) and user faces (the user's face files) are the player's own
// pictures; every other face is a picture of the archive or of a content bundle.
bool IsOwnFace(uint16_t face) { return face >= CUSTOM_FACE_FIRST && face <= USER_FACE_LAST; }

}  // namespace

plume::CDX9Texture* CScreenManager::MakeFaceTexture(uint16_t face) {
    std::vector<uint8_t> pixels(FACE_PIXEL_BYTES);
    if (m_device == nullptr || !m_faceReader || !m_faceReader(face, pixels.data()))
        return nullptr;
    // Archive faces are BMP pictures and read as every BMP picture is (pure magenta is see-through).
    const bool own = IsOwnFace(face);
    return CreateTextureFromPixels24(pixels.data(), FACE_WIDTH, FACE_HEIGHT, !own, !own);
}

bool CScreenManager::SetPaneFaceImage(int32_t slot, const char* paneName, uint32_t /*windowFlags*/, uint16_t face,
                                      uint32_t /*size*/, uint32_t /*windowFlag*/, int32_t general) {
    if (paneName == nullptr || general < 0 || general > kDefaultFaceGeneral)
        return false;
    plume::CDX9Texture* placeholder = m_resourceTextures[kPlaceholderTexture];
    if (face == kNoFace || general == kDefaultFaceGeneral) {
        SetPaneTexture(slot, paneName, placeholder, paneName, false);
        return true;
    }
    plume::CDX9Texture*& entry = m_faceTextures[general][0];
    // The same general number is another man in another scenario: a texture of another face is not his.
    // Panes showing it keep their own reference.
    if (entry != nullptr && m_faceTextureFaces[general] != face) {
        entry->Release();
        entry = nullptr;
    }
    if (entry == nullptr) {
        entry = MakeFaceTexture(face);
        m_faceTextureFaces[general] = face;
        if (entry == nullptr && !IsOwnFace(face))
            return false;
        if (entry == nullptr) {
            // A custom or user face that cannot be read shows the placeholder; nothing is cached for it.
            SetPaneTexture(slot, paneName, placeholder, paneName, false);
            return true;
        }
    }
    // The layout keeps its own reference, so a pane still showing a face after the faces are released
    // draws that face until it is given another picture.
    SetPaneTexture(slot, paneName, entry, paneName, true);
    return true;
}

void CScreenManager::ReleaseFaceTextures() {
    for (auto& pair : m_faceTextures) {
        for (plume::CDX9Texture*& texture : pair) {
            if (texture != nullptr)
                texture->Release();
            texture = nullptr;
        }
    }
}

plume::CDX9Texture* CScreenManager::GetCachedFace(int32_t general) const {
    return general >= 0 && general < static_cast<int32_t>(kFaceCacheCount) ? m_faceTextures[general][0] : nullptr;
}
