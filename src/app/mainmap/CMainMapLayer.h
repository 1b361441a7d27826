#pragma once
#include "util/Random.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace plume::scl {
class CLayout;
class CPaneBase;
}  // namespace plume::scl

// One drifting cloud as the map starts it: which CLOUD pane, how long, and its keys.
struct SCloudAnimation {
    enum EProperty : uint8_t { ALPHA, TRANSLATE_X, TRANSLATE_Y, SCALE_X, SCALE_Y };
    struct SKey {
        EProperty property;
        int32_t startFrame;
        int32_t endFrame;
        float startValue;
        float endValue;
    };
    int32_t cloud = 0;
    int32_t length = 0;
    int32_t cell = 0;  // 0-11; 6-11 are 0-5 mirrored
    std::vector<SKey> keys;
};

// What the map layer needs from the rest of the program.
class IMainMapHost {
public:
    virtual ~IMainMapHost() = default;
    // Marks the MAINMAP slot for a rebuild.
    virtual void InvalidateMap() = 0;
    // Marks the MAINMAP slot for a rebuild that draws again only the box of the given half sizes around the
    // pane's centre; by default the whole map.
    virtual void InvalidateMapAround(const plume::scl::CPaneBase& /*pane*/, int32_t /*halfWidth*/,
                                     int32_t /*halfHeight*/) {
        InvalidateMap();
    }
    // The influence index of the ruler owning a state in the game data; -1 when nobody owns it.
    virtual int32_t GetStateRuler(int32_t state) = 0;
    // Whether the game data counts the state as unowned.
    virtual bool IsStateUnowned(int32_t state) = 0;
    // The current ruler's palette index and the map position of the current event's country.
    virtual bool GetEventFlagPlace(int32_t* ruler, int32_t* x, int32_t* y) = 0;
    // Hands a cloud to the pane animations; false when refused (the pane is already animated).
    virtual bool StartCloud(plume::scl::CPaneBase* pane, const SCloudAnimation& animation) = 0;
    virtual uint64_t NowMilliseconds() = 0;
};

// The campaign map on MAINMAP and MAINMAP_CLOUD: the 41 states coloured by their owners, the selected state
// or ruler pulsing, the selection's flares, the battle marker, the event flags and the drifting clouds.
// Selections come from the main thread, the per-frame updates run on the render thread; the selection
// fields are atomic words read once per frame. The panes themselves (their alpha, scale, texture cells and
// positions, and which panes are bound) are changed by both threads and read by the main thread's display-list
// build: every change here holds the pane lock of the pane's layout, which that build holds too.
class CMainMapLayer {
public:
    static constexpr int32_t kStateCount = 41;
    static constexpr int32_t kCloudCount = 64;
    static constexpr int32_t kCloudCycle = 3840;
    static constexpr uint8_t kNoOwner = 255;
    static constexpr uint32_t kTransparent = 0x00ffffff;
    static constexpr uint32_t kUnownedFlareColour = 0xff22acec;
    static constexpr uint8_t kFlashAsUnowned = 1;
    static constexpr uint8_t kFlashAsOwned = 0;
    static constexpr uint8_t kFlashAskGame = 2;

    // The cosmetic generators are the map's own, seeded once.
    explicit CMainMapLayer(IMainMapHost& host, uint32_t seed = 1);

    // Binds the panes of a freshly loaded MAINMAP (hiding the flares and effects) or MAINMAP_CLOUD (hiding
    // the clouds); missing panes are left unbound and skipped.
    void BindMap(plume::scl::CLayout& layout);
    void BindClouds(plume::scl::CLayout& layout);
    void Unbind();
    void UnbindClouds();

    void SetStateRulerColour(int32_t state, int32_t ruler);
    void SetStateColour(int32_t state, uint32_t colour);
    void SelectStateOnMap(int32_t state);
    void SelectRulerOnMap(int32_t ruler);
    // Top-left of the state's AreaID pane plus half its size inside a layout of the given size, y down;
    // false for a state without one.
    bool GetStateCentre(int32_t state, int32_t layoutWidth, int32_t layoutHeight, int32_t* x, int32_t* y) const;
    void EnableMapClouds(bool on) { m_cloudsOn.store(on); }
    void ShowMainMapEffects(bool show);
    void HideMainMapEffects() { ShowMainMapEffects(false); }
    void ShowMapBattleMarker(bool showMarker, bool showSwords);
    void SetMapBattleMarkerPosition(int32_t x, int32_t y);
    void SetMapWarMarkerFrame(int32_t frame);
    void SetMapBattleMarkerFrame(int32_t frame);
    void PlaceEventFlags();
    void SetMapFlashMode(uint8_t mode) { m_flashMode.store(mode); }
    uint8_t GetMapFlashMode() const { return m_flashMode.load(); }

    // Render thread, every frame.
    void UpdateMapHighlight();
    void UpdateMapFlares();
    void StepClouds();

    uint8_t GetStateOwner(int32_t state) const;
    int32_t GetSelectedState() const { return m_selectedState.load(); }
    int32_t GetSelectedRuler() const { return m_selectedRuler.load(); }
    int32_t GetCloudCounter() const { return m_cloudCounter; }
    int32_t GetEventFlagCounter() const { return m_eventFlagCounter; }
    plume::scl::CPaneBase* GetEffectPane(int32_t state) const;
    plume::scl::CPaneBase* GetMaskPane(int32_t state) const;
    plume::scl::CPaneBase* GetFlarePane(int32_t index) const;
    plume::scl::CPaneBase* GetCloudPane(int32_t cloud) const;
    plume::scl::CPaneBase* GetWarMarkerPane() const { return m_warMarker; }
    plume::scl::CPaneBase* GetSwordsPane() const { return m_swords; }
    plume::scl::CPaneBase* GetFlagPane(int32_t index) const;

private:
    struct SState {
        plume::scl::CPaneBase* area = nullptr;
        plume::scl::CPaneBase* mask = nullptr;
        plume::scl::CPaneBase* effect = nullptr;
        plume::scl::CPaneBase* flares[2] = {};
    };

    // Whether the selected state is shown as unowned (flash mode, game data, recorded owner).
    bool ShowsAsUnowned(int32_t state);
    void RestoreEffectColours();
    void HideFlares(int32_t state);
    // True when a flare of the pair changed.
    bool StepFlarePair(int32_t state, int32_t s);
    // Marks the box a state's effect pane and flares can cover for a redraw (the whole map without a place).
    void InvalidateState(int32_t state);
    uint32_t OwnerColour(int32_t state) const;
    void UnbindMap();
    // Holds the pane lock of the bound layout; holds nothing while none is bound: then the tables are not read.
    static std::unique_lock<std::recursive_mutex> LockPanes(const std::atomic<plume::scl::CLayout*>& layout);

    IMainMapHost& m_host;
    CAppRandom m_random;
    CRandom15 m_random15;
    std::array<SState, kStateCount> m_states{};
    std::array<std::atomic<uint8_t>, kStateCount> m_owners;
    std::atomic<int32_t> m_selectedState{-1};
    std::atomic<int32_t> m_selectedRuler{-1};
    std::atomic<int32_t> m_flareState{-1};
    std::atomic<int32_t> m_flareRuler{-1};
    std::atomic<uint8_t> m_flashMode{kFlashAskGame};
    std::atomic<bool> m_cloudsOn{false};
    std::atomic<uint64_t> m_phaseStart{0};
    std::atomic<uint64_t> m_flareStart{0};
    int32_t m_highlightPhase = 0;
    int32_t m_cloudCounter = 0;
    int32_t m_eventFlagCounter = 0;
    uint32_t m_defaultFlareColour = 0xffffffff;
    plume::scl::CPaneBase* m_warMarker = nullptr;
    plume::scl::CPaneBase* m_swords = nullptr;
    std::array<plume::scl::CPaneBase*, 8> m_flags{};  // pairs: flag d at 2d, its "m" pane at 2d + 1
    std::array<plume::scl::CPaneBase*, kCloudCount> m_clouds{};
    std::atomic<plume::scl::CLayout*> m_mapLayout{nullptr};
    std::atomic<plume::scl::CLayout*> m_cloudLayout{nullptr};
};
