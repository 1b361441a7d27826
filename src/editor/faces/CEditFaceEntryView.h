#pragma once
#include "editor/faces/CDlgEditFaceCutout.h"
#include "editor/faces/CDlgEditFaceList.h"
#include "editor/faces/CFaceEntrySession.h"
#include "editor/faces/ChosenPicture.h"
#include "editor/faces/FaceCutout.h"
#include "editor/kit/CEditorViewBase.h"

#include <cstdint>
#include <vector>

// The face editor (view type 7): the user's 9,999 face slots in a list; a clicked slot asks the desktop's
// file chooser for a picture (JPEG or BMP) and opens the cut-out screen, where a 96 x 120 frame is moved
// over the magnified picture and the face under it is previewed. Deciding stores the preview as the slot's
// face file (the old file kept once in the backup folder); deciding on the list writes the registered
// generals and leaves, cancelling on the list puts back every file of the visit after asking.
// The preview is cut out of the decoded picture by the program itself, on the main thread, so storing a
// face needs no read-back of a drawn texture.
class CEditFaceEntryView : public CEditorViewBase {
public:
    static constexpr int32_t kViewType = 7;
    enum EMode : int32_t { MODE_LIST = 0, MODE_CUTOUT = 1 };

    explicit CEditFaceEntryView(SEditorContext& context);

    void OnActivateView(bool activate) override;
    void OnFrame() override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonHeld(int32_t x, int32_t y) override;

    int32_t Mode() const { return m_mode; }
    int32_t ChosenSlot() const { return m_slot; }
    int32_t Magnification() const { return m_cutout.Magnification(); }
    // The face the frame cuts out now: 96 x 120 pixels of blue, green, red.
    const std::vector<uint8_t>& Preview() const { return m_preview; }
    // The fixed frame's top-left corner on the screen.
    int32_t FrameLeft() const { return m_frameLeft; }
    int32_t FrameTop() const { return m_frameTop; }
    CFaceEntrySession& Session() { return m_session; }

private:
    void StepList();
    void StepCutout();
    void PickPicture();
    void ShowLayouts(bool show);
    void ResetCutoutScreen();
    void ShowPicture();
    void UpdatePreview();
    void StoreFace();
    void Leave();
    // Moves the fixed frame so that its bottom-right corner is at (x, y), when that corner is allowed.
    bool PlaceFixedFrame(int32_t x, int32_t y);
    void PlaceMovingFrame(int32_t x, int32_t y);
    SCutoutRect PaneRect(const char* pane);
    void Notice(const std::string& text);

    CDlgEditFaceList m_list;
    CDlgEditFaceCutout m_cutout;
    CFaceEntrySession m_session;
    int32_t m_mode = MODE_LIST;
    int32_t m_slot = kUserFaceSlots;
    SChosenPicture m_picture;
    std::vector<uint8_t> m_preview;
    int32_t m_frameLeft = 0;
    int32_t m_frameTop = 0;
    bool m_frameActive = false;
    bool m_previewStale = true;
};
