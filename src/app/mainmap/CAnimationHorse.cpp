/*
 * Moves two panes along a straight line by elapsed time and picks the sprite cell for each moment.
 * A ride needs SetRoute and SetDuration, then Start; from there Tick drives StepPosition, which
 * works out the place afresh from start, end and elapsed time, so uneven frames add no drift.
 * Arrival ends the sound and, unless the route says otherwise, hides the panes.
 */
#include "app/mainmap/CAnimationHorse.h"

#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"

#include <utility>

namespace {

// The hoof sound starts only for ids 0 to 70; the initial -1 starts nothing until Show has picked
// one.
constexpr int32_t kHighestLoopingSe = 70;
constexpr int32_t kFadeMs = 100;

}  // namespace

CAnimationHorse* GetAnimationHorse() {
    static CAnimationHorse horse;
    return &horse;
}

bool CAnimationHorse::BindPanes(plume::scl::CLayout& mainMap) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_rider = mainMap.FindPane(kRiderPane);
    m_marker = mainMap.FindPane(kMarkerPane);
    if (m_rider == nullptr || m_marker == nullptr) {
        m_rider = nullptr;
        m_marker = nullptr;
        return false;
    }
    // The lock is reached through m_rider, so it can be taken only after the panes are found.
    const auto panes = LockPanes();
    HidePanes();
    // A freshly loaded map shows the layout's own sheet: a horse on the other sheet puts it back with its
    // next step.
    if (m_texture != kSheetTexture)
        m_textureChanged = true;
    return true;
}

void CAnimationHorse::Reset() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_running = false;
    m_arrived = true;
    m_rider = nullptr;
    m_marker = nullptr;
}

void CAnimationHorse::SetRoute(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, bool altTexture,
                               bool resetFrame, int32_t keepShown, uint8_t option) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_fromX = fromX;
    m_fromY = fromY;
    m_toX = toX;
    m_toY = toY;
    m_option = option;
    m_forward = toX >= fromX;
    m_markerShown = (option & 1) != 0;
    const int32_t texture = altTexture ? kAltSheetTexture : kSheetTexture;
    if (texture != m_texture) {
        m_texture = texture;
        m_textureChanged = true;
    }
    m_keepShown = keepShown;
    // No cell is numbered -1, so the next step is sure to write the texture coordinates, even for
    // frame 0.
    if (resetFrame)
        m_frame = -1;
}

void CAnimationHorse::SetDuration(uint64_t totalMs, uint32_t frames) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_duration = totalMs;
    // No frame count would divide by zero: the whole ride is then one gallop frame.
    m_frameTime = frames == 0 ? totalMs : totalMs / frames;
}

std::unique_lock<std::recursive_mutex> CAnimationHorse::LockPanes() const {
    // The horse steps on the render thread while the main thread updates the map's layout: both hold the
    // layout's pane lock while they touch its panes (after the horse's own lock, never before it).
    plume::scl::CLayout* layout = m_rider != nullptr ? m_rider->GetLayout() : nullptr;
    return layout != nullptr ? std::unique_lock<std::recursive_mutex>(layout->GetPaneLock())
                             : std::unique_lock<std::recursive_mutex>();
}

void CAnimationHorse::HidePanes() {
    if (m_rider != nullptr)
        m_rider->SetVisible(false);
    if (m_marker != nullptr)
        m_marker->SetVisible(false);
}

void CAnimationHorse::StartHoofSound() {
    if (m_host != nullptr && m_hoofSe >= 0 && m_hoofSe <= kHighestLoopingSe && !m_host->IsSePlaying(m_hoofSe))
        m_host->PlaySe(m_hoofSe);
}

void CAnimationHorse::StopHoofSound() {
    if (m_host != nullptr && m_hoofSe >= 0 && m_host->IsSePlaying(m_hoofSe))
        m_host->StopSe(m_hoofSe, kFadeMs);
}

void CAnimationHorse::Show(bool show) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto panes = LockPanes();
    m_shown = show;
    if (m_host == nullptr)
        return;
    m_host->InvalidateMap();
    if (!show) {
        HidePanes();
        m_host->StopSe(-1, kFadeMs);
        // A ride hidden before its end is resumed by a Tick that finds no modal open, and
        // StepPosition then shows it again.
        m_running = false;
        return;
    }
    if (m_rider != nullptr)
        m_rider->SetVisible(true);
    if (m_marker != nullptr)
        m_marker->SetVisible(m_markerShown);
    // The previous ride may have had the other marker setting, so its loop is faded out before
    // this one starts.
    const int32_t other = m_markerShown ? kHoofSe : kHoofWithMarkerSe;
    m_hoofSe = m_markerShown ? kHoofWithMarkerSe : kHoofSe;
    if (m_host->IsSePlaying(other))
        m_host->StopSe(other, kFadeMs);
    if (!m_host->IsSePlaying(m_hoofSe))
        m_host->PlaySe(m_hoofSe);
}

// A set m_cancelled survives Start and makes the next Tick stop the ride, so after Cancel the
// caller has to call ClearCancelled too.
bool CAnimationHorse::Start() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_host != nullptr)
        m_lastTick = m_host->TickMilliseconds();
    m_elapsed = 0;
    m_arrived = false;
    if (m_shown)
        StartHoofSound();
    m_running = true;
    return true;
}

// A pause holds just as long as a modal is open: the first Tick that finds none resumes the ride.
bool CAnimationHorse::Pause() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_arrived)
        return false;
    if (m_shown)
        StopHoofSound();
    m_running = false;
    return true;
}

bool CAnimationHorse::Resume() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_arrived)
        return false;
    if (m_shown)
        StartHoofSound();
    m_running = true;
    return true;
}

// Counts as arrived, so Pause and Resume refuse from here on; the panes stay as they are and the
// next Tick clears m_running.
bool CAnimationHorse::Cancel() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_elapsed = 0;
    m_arrived = true;
    if (m_shown)
        StopHoofSound();
    m_cancelled = true;
    return true;
}

bool CAnimationHorse::Tick() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto panes = LockPanes();
    if (m_host == nullptr)
        return true;
    if (m_cancelled) {
        m_running = false;
        return true;
    }
    if (m_running) {
        if (m_rider != nullptr && m_marker != nullptr)
            StepPosition();
    } else if (m_host->GetOpenModalCount() == 0) {
        Resume();
    }
    // Kept current while paused too, so that time spent paused isn't added to the ride when it
    // resumes.
    if (!m_arrived)
        m_lastTick = m_host->TickMilliseconds();
    return true;
}

void CAnimationHorse::StepPosition() {
    const uint32_t now = m_host->TickMilliseconds();
    // The unsigned difference stays right when the 32-bit clock wraps: from 0xfffffffb to 5 is 10
    // ms.
    m_elapsed += static_cast<uint32_t>(now - m_lastTick);
    if (m_elapsed > m_duration)
        m_elapsed = m_duration;
    m_host->InvalidateMap();
    if (m_textureChanged) {
        m_host->SetMapPaneTexture(kRiderPane, m_texture);
        m_textureChanged = false;
    }
    // A ride of no length is at its end at once.
    int64_t x = m_toX;
    int64_t y = m_toY;
    if (m_duration != 0) {
        // Signed 64-bit values let a leftward ride go negative and keep distance times
        // milliseconds from overflowing. From 100 to 400, 1000 of 3000 ms gives 100 + 300 * 1000 /
        // 3000 = 200.
        const auto elapsed = static_cast<int64_t>(m_elapsed);
        const auto duration = static_cast<int64_t>(m_duration);
        x = m_fromX + (static_cast<int64_t>(m_toX) - m_fromX) * elapsed / duration;
        y = m_fromY + (static_cast<int64_t>(m_toY) - m_fromY) * elapsed / duration;
    }
    // Pane y grows upward, map y downward; SetTranslate moves a pane only beyond its tolerance.
    const float* z = m_rider->GetTranslation();
    m_rider->SetTranslate(static_cast<float>(x - 30), static_cast<float>(30 - y), z[2]);
    const float* zm = m_marker->GetTranslation();
    m_marker->SetTranslate(static_cast<float>(x - 15), static_cast<float>(48 - y), zm[2]);
    // At 125 ms a frame, 1300 ms is gallop step 10 and so frame 2, the cell from 0.25 to 0.375.
    const int32_t frame = m_frameTime == 0 ? 0 : static_cast<int32_t>(m_elapsed / m_frameTime % 8);
    if (frame != m_frame) {
        m_frame = frame;
        float left = static_cast<float>(frame) / 8.0f;
        float right = static_cast<float>(frame + 1) / 8.0f;
        if (m_forward)
            std::swap(left, right);
        m_rider->SetUV(0, 0, left, 0.0f, 0);
        m_rider->SetUV(0, 1, right, 0.0f, 0);
        m_rider->SetUV(0, 2, left, 1.0f, 0);
        m_rider->SetUV(0, 3, right, 1.0f, 0);
    }
    if (m_elapsed < m_duration) {
        // Shown only after place and cell are set, so the horse doesn't appear where its last ride
        // ended.
        if (!m_shown)
            Show(true);
        return;
    }
    m_arrived = true;
    StopHoofSound();
    // With m_keepShown set, m_running stays true and later ticks repeat the end position.
    if (m_keepShown == 0) {
        m_shown = false;
        m_host->InvalidateMap();
        HidePanes();
        m_host->StopSe(-1, kFadeMs);
        m_running = false;
    }
}
