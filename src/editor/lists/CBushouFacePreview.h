#pragma once
#include <cstdint>

class CScreenManager;
namespace orvik_plume {
class CDialog;
}

// The face of the general under the pointer in a general list, shown beside his row: the list's pane "FACE"
// takes the place of "FACE_P_%04d" for the row's visible position (0-10) and the general's face. A face of
// 40,000 or more, or one the face cache cannot make, shows nothing. The cache keeps one picture for the
// preview under its own number, made again only when another face is shown.
class CBushouFacePreview {
public:
    static constexpr int32_t kPositions = 11;
    static constexpr uint16_t kFaceLimit = 40000;
    // The face cache's number for the preview (the face list uses 970-987, the general editor 998).
    static constexpr int32_t kCacheNumber = 996;

    explicit CBushouFacePreview(CScreenManager* screens) : m_screens(screens) {}
    void SetScreens(CScreenManager* screens) {
        m_screens = screens;
        m_made = kNothingMade;
    }

    // Each frame before the list's input: hidden until a row under the pointer shows it again.
    void Hide(orvik_plume::CDialog& dialog);
    // The face of the row at that visible position; true when it shows.
    bool Show(orvik_plume::CDialog& dialog, uint16_t face, int32_t position);
    // A list that closes forgets its picture (the cache may be released by others meanwhile).
    void Forget() { m_made = kNothingMade; }

private:
    static constexpr int32_t kNothingMade = -1;
    CScreenManager* m_screens;
    int32_t m_made = kNothingMade;
};
