#include "app/CMainMapHost.h"

#include "app/COrvikApp.h"
#include "app/CScreenManager.h"
#include "app/Clock.h"
#include "app/LayoutSlots.h"

namespace {

sonel::IGameSoundService* Sound() {
    COrvikApp* app = GetApp();
    return app != nullptr ? app->Services().sound : nullptr;
}

}  // namespace

CMainMapHost::CMainMapHost(CScreenManager& screen)
    : m_screen(screen), m_layer(*this, static_cast<uint32_t>(GetTickMilliseconds())) {}

CMainMapHost::~CMainMapHost() = default;

void CMainMapHost::InvalidateMap() { m_screen.InvalidateSlot(LAYOUT_MAINMAP); }

// Partial: the campaign's country records are not reachable from the screen manager yet; the owners the
// screens recorded on the map stand in for them.
int32_t CMainMapHost::GetStateRuler(int32_t state) {
    const uint8_t owner = m_layer.GetStateOwner(state);
    return owner == CMainMapLayer::kNoOwner ? -1 : owner;
}

bool CMainMapHost::IsStateUnowned(int32_t state) { return GetStateRuler(state) < 0; }

// Partial: the current event and its country come with the event screens.
bool CMainMapHost::GetEventFlagPlace(int32_t*, int32_t*, int32_t*) { return false; }

// Partial: the clouds' pane animations are not handed to the framework's animation manager yet; until
// then every cloud is refused and stays hidden.
bool CMainMapHost::StartCloud(plume::scl::CPaneBase*, const SCloudAnimation&) { return false; }

uint64_t CMainMapHost::NowMilliseconds() { return GetTickMilliseconds(); }

uint32_t CMainMapHost::TickMilliseconds() { return static_cast<uint32_t>(GetTickMilliseconds()); }

// Partial: resource textures are put on panes by id once the texture packs are read.
void CMainMapHost::SetMapPaneTexture(const char*, int32_t) { InvalidateMap(); }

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
    COrvikApp* app = GetApp();
    return app != nullptr && app->Services().dialogs != nullptr ? app->Services().dialogs->GetOpenModalCount() : 0;
}
