#pragma once
#include "app/mainmap/CAnimationHorse.h"
#include "app/mainmap/CMainMapLayer.h"
#include "app/IMapStateOwners.h"

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CScreenManager;

// The main map layer and the messenger horse as the screen manager runs them: invalidations go to the
// MAINMAP slot, times come from the engine's clock, sounds from the program's sound service.
class CMainMapHost final : public IMainMapHost, public IAnimationHorseHost {
public:
    explicit CMainMapHost(CScreenManager& screen);
    ~CMainMapHost() override;
    CMainMapHost(const CMainMapHost&) = delete;
    CMainMapHost& operator=(const CMainMapHost&) = delete;

    CMainMapLayer& Layer() { return m_layer; }

    // The campaign's owners of the states; null (the default) leaves the owners recorded on the map.
    void SetStateOwners(IMapStateOwners* owners) { m_owners.store(owners); }
    // Main thread: puts the pictures asked for on MAINMAP's panes since the last call, each once.
    void ApplyPaneTextures();
    // Main thread: takes the pictures asked for (pane, resource texture), the latest per pane, in the order
    // first asked.
    std::vector<std::pair<std::string, int32_t>> TakePaneTextures();

    // IMainMapHost
    void InvalidateMap() override;
    void InvalidateMapAround(const plume::scl::CPaneBase& pane, int32_t halfWidth, int32_t halfHeight) override;
    int32_t GetStateRuler(int32_t state) override;
    bool IsStateUnowned(int32_t state) override;
    bool GetEventFlagPlace(int32_t* ruler, int32_t* x, int32_t* y) override;
    bool StartCloud(plume::scl::CPaneBase* pane, const SCloudAnimation& animation) override;
    uint64_t NowMilliseconds() override;

    // IAnimationHorseHost
    uint32_t TickMilliseconds() override;
    void SetMapPaneTexture(const char* pane, int32_t texture) override;
    bool IsSePlaying(int32_t id) override;
    void PlaySe(int32_t id) override;
    void StopSe(int32_t id, int32_t fadeMs) override;
    int32_t GetOpenModalCount() override;

private:
    CScreenManager& m_screen;
    CMainMapLayer m_layer;
    std::atomic<IMapStateOwners*> m_owners{nullptr};
    // Asked for by the horse on the render thread, put on the panes by the main thread.
    std::mutex m_paneTextureLock;
    std::vector<std::pair<std::string, int32_t>> m_paneTextures;
};
