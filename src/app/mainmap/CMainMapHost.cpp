#include "app/mainmap/CMainMapHost.h"
#include "app/program/AppSoundService.h"

#include "app/program/COrvikApp.h"
#include "app/screen/CScreenManager.h"
#include "app/util/Clock.h"
#include "app/screen/LayoutSlots.h"
#include "engine/scl/CPaneBase.h"
#include "orvik_plume/CAnimationManager.h"
#include "orvik_plume/CAnimationObject.h"
#include "orvik_plume/IFrameworkHost.h"

#include <memory>
#include <vector>

namespace {


// A cloud's pane animation with its own keys: the render thread reads them while the animation is listed,
// so they live exactly as long as the animation does, whatever the map starts meanwhile.
class CCloudAnimation final : public orvik_plume::CAnimationObject {
public:
    CCloudAnimation(plume::scl::CPaneBase* pane, const SCloudAnimation& cloud) {
        m_keys.reserve(cloud.keys.size());
        for (const SCloudAnimation::SKey& key : cloud.keys) {
            orvik_plume::SAnimationKey converted;
            converted.property = Property(key.property);
            converted.startFrame = static_cast<float>(key.startFrame);
            converted.endFrame = static_cast<float>(key.endFrame);
            converted.startValue = key.startValue;
            converted.endValue = key.endValue;
            m_keys.push_back(converted);
        }
        // The storage is final now: the animation keeps pointers into it.
        for (const orvik_plume::SAnimationKey& key : m_keys)
            AddKey(&key);
        m_ready = Init(LAYOUT_MAINMAP_CLOUD, pane, static_cast<float>(cloud.length), false);
    }
    bool IsReady() const { return m_ready; }

private:
    static int32_t Property(SCloudAnimation::EProperty property) {
        switch (property) {
        case SCloudAnimation::ALPHA: return orvik_plume::ANIMATION_ALPHA;
        case SCloudAnimation::TRANSLATE_X: return orvik_plume::ANIMATION_X;
        case SCloudAnimation::TRANSLATE_Y: return orvik_plume::ANIMATION_Y;
        case SCloudAnimation::SCALE_X: return orvik_plume::ANIMATION_SCALE_X;
        case SCloudAnimation::SCALE_Y: return orvik_plume::ANIMATION_SCALE_Y;
        }
        return -1;
    }

    std::vector<orvik_plume::SAnimationKey> m_keys;
    bool m_ready = false;
};

}  // namespace

CMainMapHost::CMainMapHost(CScreenManager& screen)
    : m_screen(screen), m_layer(*this, static_cast<uint32_t>(GetTickMilliseconds())) {}

CMainMapHost::~CMainMapHost() = default;

void CMainMapHost::InvalidateMap() { m_screen.InvalidateSlot(LAYOUT_MAINMAP); }

void CMainMapHost::InvalidateMapAround(const plume::scl::CPaneBase& pane, int32_t halfWidth, int32_t halfHeight) {
    const SLayoutSlot& map = m_screen.GetSlot(LAYOUT_MAINMAP);
    int32_t x = 0;
    int32_t y = 0;
    CScreenManager::GetPaneTopLeft(map.width, map.height, pane, &x, &y);
    x += pane.GetWidth() / 2;
    y += pane.GetHeight() / 2;
    m_screen.InvalidateSlotPart(LAYOUT_MAINMAP, x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight);
}

// The campaign's owners while a game is loaded; before that (the title's scenario choice) the owners the
// screens recorded on the map.
int32_t CMainMapHost::GetStateRuler(int32_t state) {
    if (IMapStateOwners* owners = m_owners.load(); owners != nullptr && owners->IsCampaignLoaded())
        return owners->GetStateRuler(state);
    const uint8_t owner = m_layer.GetStateOwner(state);
    return owner == CMainMapLayer::kNoOwner ? -1 : owner;
}

bool CMainMapHost::IsStateUnowned(int32_t state) {
    if (IMapStateOwners* owners = m_owners.load(); owners != nullptr && owners->IsCampaignLoaded())
        return owners->IsStateUnowned(state);
    return GetStateRuler(state) < 0;
}

// The running campaign says where its current event happens; with no campaign there is no event, and the
// flags stay where they are.
bool CMainMapHost::GetEventFlagPlace(int32_t* palette, int32_t* x, int32_t* y) {
    IMapStateOwners* owners = m_owners.load();
    return owners != nullptr && owners->IsCampaignLoaded() && owners->GetEventFlagPlace(palette, x, y);
}

// The cloud drifts as one of the framework's pane animations; refused (and dropped) while its pane is still
// animated.
bool CMainMapHost::StartCloud(plume::scl::CPaneBase* pane, const SCloudAnimation& animation) {
    auto cloud = std::make_unique<CCloudAnimation>(pane, animation);
    if (!cloud->IsReady() || !orvik_plume::CAnimationManager::GetInstance().Add(cloud.get()))
        return false;
    cloud.release();
    return true;
}

uint64_t CMainMapHost::NowMilliseconds() { return GetTickMilliseconds(); }

uint32_t CMainMapHost::TickMilliseconds() { return static_cast<uint32_t>(GetTickMilliseconds()); }

// The horse asks for its sprite sheet from the render thread, but pictures go on panes on the main thread
// only: binding a texture changes the layout's texture table, which the screens' own bindings on the map
// change from the main thread. So the wish is noted under a small lock and the main thread puts it on the
// pane before its next rebuild of the display lists (ApplyPaneTextures), the rebuild that shows the step.
void CMainMapHost::SetMapPaneTexture(const char* pane, int32_t texture) {
    if (pane == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(m_paneTextureLock);
        bool replaced = false;
        for (auto& wanted : m_paneTextures) {
            if (wanted.first == pane) {
                wanted.second = texture;
                replaced = true;
            }
        }
        if (!replaced)
            m_paneTextures.emplace_back(pane, texture);
    }
    InvalidateMap();
}

std::vector<std::pair<std::string, int32_t>> CMainMapHost::TakePaneTextures() {
    std::vector<std::pair<std::string, int32_t>> taken;
    std::lock_guard<std::mutex> lock(m_paneTextureLock);
    taken.swap(m_paneTextures);
    return taken;
}

void CMainMapHost::ApplyPaneTextures() {
    // A map that has gone (or never loaded) takes no picture: the horse asks again once it is rebound.
    if (m_screen.GetSlot(LAYOUT_MAINMAP).layout == nullptr) {
        TakePaneTextures();
        return;
    }
    for (const auto& [pane, texture] : TakePaneTextures())
        if (texture >= 0)
            m_screen.SetPaneTextureById(LAYOUT_MAINMAP, pane.c_str(), static_cast<uint32_t>(texture));
}

bool CMainMapHost::IsSePlaying(int32_t id) {
    sonel::IGameSoundService* sound = Sound();
    return sound != nullptr && sound->IsSePlaying(id);
}

void CMainMapHost::PlaySe(int32_t id) {
    if (sonel::IGameSoundService* sound = Sound())
        sound->PlaySe(id);
}

void CMainMapHost::StopSe(int32_t id, int32_t fadeMs) {
    if (sonel::IGameSoundService* sound = Sound())
        sound->StopSe(id, fadeMs);
}

int32_t CMainMapHost::GetOpenModalCount() {
    // The horse asks from the render thread: the count is the framework's own atomic, not the app's.
    return orvik_plume::GetOpenModalCount();
}
