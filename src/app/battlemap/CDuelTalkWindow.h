#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace plume::scl {
class CLayout;
class CPaneBase;
}  // namespace plume::scl
struct SGeneralData;

// One line pair of a one-to-one duel: the first selector chooses the windows 10 and 11 instead of 00 and
// 01, the second the window 01 or 11 instead of 00 or 10.
struct SDuelTalk {
    uint8_t secondPair = 0;
    uint8_t secondWindow = 0;
    const SGeneralData* general = nullptr;  // the speaker; null: only the lines change
    int32_t generalNumber = 999;            // the speaker's record number (999: the placeholder face)
    const char* lines[2] = {"", ""};
};

// What the duel's talk windows need of the screen manager (slot BTLONEVSONE_TALK).
class IDuelTalkHost {
public:
    virtual ~IDuelTalkHost() = default;
    // The slot's layout, loaded on demand; null when it cannot be loaded.
    virtual plume::scl::CLayout* GetTalkLayout() = 0;
    virtual void ShowTalkSlot(bool show) = 0;
    virtual void SetTalkText(const char* pane, const char* text) = 0;
    // The face of general number `general` (999: the placeholder).
    virtual void SetTalkFace(const char* pane, uint16_t faceId, int32_t general) = 0;
    // Redraws unless drawing is suspended.
    virtual void RedrawTalk() = 0;
};

// The four talk windows of a duel: IMG_TALK00, 01, 10 and 11, each with a face, a name and two lines.
class CDuelTalkWindow {
public:
    explicit CDuelTalkWindow(IDuelTalkHost& host) : m_host(host) {}

    static constexpr const char* kWindowSuffixes[4] = {"00", "01", "10", "11"};
    // The window a talk record goes to (0-3).
    static int32_t WindowOf(const SDuelTalk& talk) {
        return (talk.secondPair != 0 ? 2 : 0) + (talk.secondWindow != 0 ? 1 : 0);
    }

    // Binds the four windows, hides them and shows the slot.
    void OpenDuelTalk();
    void ShowDuelTalk(const SDuelTalk& talk);
    // Hides the four windows and the slot.
    void HideDuelTalk();
    plume::scl::CPaneBase* GetWindow(int32_t index) const { return m_windows[static_cast<size_t>(index & 3)]; }

private:
    IDuelTalkHost& m_host;
    std::array<plume::scl::CPaneBase*, 4> m_windows{};
};
