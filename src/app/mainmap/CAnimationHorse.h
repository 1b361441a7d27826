#pragma once
#include <cstdint>
#include <mutex>

namespace plume::scl {
class CLayout;
class CPaneBase;
}  // namespace plume::scl

// What the messenger horse needs from the rest of the program.
class IAnimationHorseHost {
public:
    virtual ~IAnimationHorseHost() = default;
    virtual uint32_t TickMilliseconds() = 0;
    // Marks the MAINMAP slot for a rebuild.
    virtual void InvalidateMap() = 0;
    // Puts a resource texture on a pane of MAINMAP. Called on the render thread; the host may put it there
    // later, from the main thread.
    virtual void SetMapPaneTexture(const char* pane, int32_t texture) = 0;
    virtual bool IsSePlaying(int32_t id) = 0;
    virtual void PlaySe(int32_t id) = 0;
    // id -1 stops every effect.
    virtual void StopSe(int32_t id, int32_t fadeMs) = 0;
    virtual int32_t GetOpenModalCount() = 0;
};

// The messenger riding across the main map from one point to another in a given time: an eight-frame
// gallop from a sprite sheet, an optional marker and a looping hoof sound. The main thread sets the route
// and the duration, starts, pauses and cancels it while the render thread calls Tick every frame, so every
// operation holds the horse's lock.
class CAnimationHorse {
public:
    static constexpr int32_t kSheetTexture = 304;
    static constexpr int32_t kAltSheetTexture = 305;
    static constexpr int32_t kHoofSe = 12;
    static constexpr int32_t kHoofWithMarkerSe = 13;
    static constexpr const char* kRiderPane = "stg_map_ani_msgr_00";
    static constexpr const char* kMarkerPane = "stg_map_ani_msgr_mrk";

    CAnimationHorse() = default;
    virtual ~CAnimationHorse() = default;
    CAnimationHorse(const CAnimationHorse&) = delete;
    CAnimationHorse& operator=(const CAnimationHorse&) = delete;

    // The host stays with the horse until the next SetHost; null leaves it inert.
    void SetHost(IAnimationHorseHost* host) {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_host = host;
    }
    // Finds the rider and marker panes (both needed) and hides them. The layout's rider shows the first
    // sheet; a horse on the other one asks for it again with its next step.
    bool BindPanes(plume::scl::CLayout& mainMap);
    // Not running, arrived, panes forgotten.
    void Reset();
    void SetRoute(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, bool altTexture, bool resetFrame,
                  int32_t keepShown, uint8_t option);
    void SetDuration(uint64_t totalMs, uint32_t frames);
    uint64_t GetDuration() const {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        return m_duration;
    }
    void Show(bool show);
    bool Start();
    bool Pause();
    bool Resume();
    bool Cancel();
    bool ClearCancelled() {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_cancelled = false;
        return true;
    }
    bool HasArrived() const {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        return m_arrived;
    }
    bool Tick();

    bool IsShown() const {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        return m_shown;
    }
    bool IsRunning() const {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        return m_running;
    }
    bool IsForward() const {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        return m_forward;
    }
    int32_t GetFrame() const {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        return m_frame;
    }
    int32_t GetTexture() const {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        return m_texture;
    }
    uint64_t GetElapsed() const {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        return m_elapsed;
    }
    int32_t GetHoofSe() const {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        return m_hoofSe;
    }
    plume::scl::CPaneBase* GetRiderPane() const { return m_rider; }
    plume::scl::CPaneBase* GetMarkerPane() const { return m_marker; }

private:
    void StepPosition();
    void StartHoofSound();
    void StopHoofSound();
    void HidePanes();
    std::unique_lock<std::recursive_mutex> LockPanes() const;

    // Recursive: Tick resumes a paused ride through Resume.
    mutable std::recursive_mutex m_lock;
    IAnimationHorseHost* m_host = nullptr;
    plume::scl::CPaneBase* m_rider = nullptr;
    plume::scl::CPaneBase* m_marker = nullptr;
    int32_t m_fromX = 0;
    int32_t m_fromY = 0;
    int32_t m_toX = 0;
    int32_t m_toY = 0;
    int32_t m_texture = kSheetTexture;
    bool m_textureChanged = false;
    int32_t m_frame = -1;
    bool m_cancelled = false;
    bool m_running = false;
    bool m_arrived = true;
    uint64_t m_duration = 0;
    uint64_t m_frameTime = 0;
    uint32_t m_lastTick = 0;
    uint64_t m_elapsed = 0;
    bool m_shown = false;
    bool m_markerShown = false;
    bool m_forward = true;
    uint8_t m_option = 0;
    int32_t m_keepShown = 0;
    int32_t m_hoofSe = -1;
};

// The one messenger horse of the program.
CAnimationHorse* GetAnimationHorse();
