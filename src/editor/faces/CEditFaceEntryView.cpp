/*
 * Steps the user through replacing faces: a slot is clicked in the list, a picture file is loaded,
 * a frame is placed over it and the pixels under the frame are stored. m_mode decides which of the
 * two screens is shown and stepped in a frame. Changes of the frame or the magnification just mark
 * the preview as stale, and it is drawn again later in the step. The bytes of that preview are the
 * ones stored, so it has to be up to date before a face is saved. Stored faces belong to the
 * session, which is rolled back on cancel and committed when the view is left.
 */
#include "editor/faces/CEditFaceEntryView.h"

#include "app/screen/CScreenManager.h"
#include "util/FormatText.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/PickImageFile.h"
#include "platform/dialog/IFileDialog.h"
#include "data/SFaceBlock.h"
#include "editor/kit/EditorIds.h"
#include "editor/kit/EditorQuestions.h"
#include "editor/kit/EditorStrings.h"
#include "editor/kit/IEditorData.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "engine/gfx/CDX9Texture.h"
#include "orvik_plume/IFrameworkHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace editor_ids;

namespace {

constexpr int32_t kFaceEntrySlot = 109;
constexpr int32_t kFaceCutoutSlot = CDlgEditFaceCutout::kSlot;
// The picture the cut-out pane shows while there is none.
constexpr uint32_t kNoPictureTexture = 492;
// The file chooser's path buffer.
constexpr size_t kFacePickPathBytes = 2048;

std::string FaceMessage(int32_t line) { return orvik_plume::GetFrameworkHost().GetMessageText(line); }

}  // namespace

// The list keeps a reference to the session's face filter, so that session has to outlive the
// view. The preview buffer gets its full size here, 96 x 120 x 3 = 34,560 bytes, and is afterwards
// just written over in place.
CEditFaceEntryView::CEditFaceEntryView(SEditorContext& context)
    : CEditorViewBase(context),
      m_list(CDlgEditFaceList::MODE_REGISTRATION, context.session.FaceFilter(), &context.screens),
      m_session(GetRegisteredGeneralStore()),
      m_preview(static_cast<size_t>(CUTOUT_WIDTH) * CUTOUT_HEIGHT * 3, 0) {}

void CEditFaceEntryView::OnActivateView(bool activate) {
    if (activate) {
        m_list.Open();
        m_cutout.Open();
        m_context.screens.ReleaseFaceTextures();
        ShowLayouts(true);
        return;
    }
    // Leaving commits the visit's files.
    m_session.Leave();
    m_list.Close();
    m_cutout.Close();
    // The pane goes back to the stand-by texture before the chosen picture is dropped.
    m_context.screens.SetPaneTextureById(kFaceCutoutSlot, "OriginalImage", kNoPictureTexture);
    m_context.screens.ReleaseFaceTextures();
    m_picture = SChosenPicture{};
    ShowLayouts(false);
}

// Hides all the layouts first, then shows the background and the one screen that m_mode names, so
// callers set m_mode before calling. Entering the cut-out screen this way also resets its
// magnification and frame.
void CEditFaceEntryView::ShowLayouts(bool show) {
    for (int32_t slot : {kSlotEditBg, kFaceEntrySlot, kFaceCutoutSlot, kSlotEditMain})
        ShowLayout(slot, false);
    if (!show)
        return;
    ShowLayout(kSlotEditBg, true);
    if (m_mode == MODE_LIST) {
        ShowLayout(kFaceEntrySlot, true);
    } else {
        ShowLayout(kFaceCutoutSlot, true);
        ResetCutoutScreen();
    }
    // The next step of either dialog then enables its items again, whatever state it remembered
    // from before the switch.
    m_list.ForgetEnables();
    m_cutout.ForgetEnables();
}

// Asks for the rectangle on each call, because the picture and frame panes are moved and resized
// while the screen is open. A pane that is not found gives a default rectangle.
SCutoutRect CEditFaceEntryView::PaneRect(const char* pane) {
    SPaneRect rect;
    if (!m_context.screens.GetPaneRect(kFaceCutoutSlot, pane, &rect))
        return {};
    return {static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
            static_cast<float>(rect.bottom)};
}

void CEditFaceEntryView::ResetCutoutScreen() {
    m_cutout.ShowFaceHint();
    // The magnification is reset before the picture's sides are worked out below, as they depend
    // on it.
    m_cutout.ResetMagnification();
    const SCutoutRect start = PaneRect("_NULL_STARTUP_CURSOR_POS");
    m_frameLeft = static_cast<int32_t>(start.left);
    m_frameTop = static_cast<int32_t>(start.top);
    if (!m_picture.Empty()) {
        // A picture that does not reach the usual starting place gets the frame over itself, so that the
        // preview shows a part of it at once rather than black.
        const SCutoutRect area = PaneRect("BaseColor");
        const int32_t left = static_cast<int32_t>(area.left), top = static_cast<int32_t>(area.top);
        const int32_t width = MagnifiedSide(m_picture.width, m_cutout.Magnification());
        const int32_t height = MagnifiedSide(m_picture.height, m_cutout.Magnification());
        // Example: with the area's left at 100, a magnified width of 300 and a start at 500, the
        // frame goes to 100 + 300 - 96 = 304. With a width of 50 the limit would be 54, left of
        // the picture, so the outer max brings it back to 100.
        m_frameLeft = std::max(left, std::min(m_frameLeft, left + width - CUTOUT_WIDTH));
        m_frameTop = std::max(top, std::min(m_frameTop, top + height - CUTOUT_HEIGHT));
    }
    m_context.screens.SetPanePosition(kFaceCutoutSlot, "FixCutoutFrame", m_frameLeft, m_frameTop);
    m_context.screens.SetPanePosition(kFaceCutoutSlot, "MoveCutoutFrame", m_frameLeft, m_frameTop);
    // Clicks do not move the fixed frame until StepCutout has run once on the new screen.
    m_frameActive = false;
    ShowPicture();
}

// Sizes and places the pane for the current magnification. The texture itself is set once by
// PickPicture, so a change of magnification needs no new upload.
void CEditFaceEntryView::ShowPicture() {
    CScreenManager& screens = m_context.screens;
    if (m_picture.Empty()) {
        screens.SetPaneTextureById(kFaceCutoutSlot, "OriginalImage", kNoPictureTexture);
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(m_cutout.Magnification()));
    screens.SetPaneText(kFaceCutoutSlot, "TextBox_001", text);
    const int32_t width = MagnifiedSide(m_picture.width, m_cutout.Magnification());
    const int32_t height = MagnifiedSide(m_picture.height, m_cutout.Magnification());
    const SCutoutRect area = PaneRect("BaseColor");
    // Past the screen nothing is seen: the pane never grows beyond what a 16-bit size holds.
    screens.SetPaneSize(kFaceCutoutSlot, "OriginalImage", static_cast<uint16_t>(std::clamp(width, 1, 32767)),
                        static_cast<uint16_t>(std::clamp(height, 1, 32767)));
    screens.SetPanePosition(kFaceCutoutSlot, "OriginalImage", static_cast<int32_t>(area.left),
                            static_cast<int32_t>(area.top));
    m_previewStale = true;
}

// Draws the preview at most once per change, however many moves set the flag since the last call.
// The cut-out's place is passed relative to the picture: a cut at 350 over a picture at 100 gives
// an offset of 250 in magnified pixels.
void CEditFaceEntryView::UpdatePreview() {
    if (!m_previewStale || m_picture.Empty())
        return;
    m_previewStale = false;
    const SCutoutRect picture = PaneRect("OriginalImage");
    const SCutoutRect cut = PaneRect("_NULL_TRUE_CUTOUT_AREA");
    RenderCutoutPreview(m_picture, m_cutout.Magnification(), static_cast<int32_t>(cut.left - picture.left),
                        static_cast<int32_t>(cut.top - picture.top), m_preview.data());
    // Without a texture the pane is left as it was, but m_preview already holds the new pixels and
    // can be stored.
    if (plume::CDX9Texture* texture =
            m_context.screens.CreateTextureFromPixels24(m_preview.data(), CUTOUT_WIDTH, CUTOUT_HEIGHT, true, false)) {
        m_context.screens.SetPaneTexture(kFaceCutoutSlot, "face_preview", texture, "face_preview", true);
        texture->Release();
    }
}

void CEditFaceEntryView::OnFrame() {
    // A step can open the file chooser, a notice or a question; a frame that arrives while it is
    // still running returns here instead of starting a second step.
    CStepGuard guard(m_inStep);
    if (!guard.Entered())
        return;
    if (m_mode == MODE_LIST)
        StepList();
    else
        StepCutout();
}

void CEditFaceEntryView::StepList() {
    const int32_t r = m_list.PumpInput(true);
    if (r < 0) {
        CBaseView::OnFrame();
        return;
    }
    if (r >= kFaceButtonFirstId && r < kFaceButtonFirstId + kFaceButtons) {
        m_slot = FaceButtonToIndex(r, m_list.TopLine());
        // The 9,999 slots fill 1,666 lines of six and three buttons of one more, so a button on
        // the last line can stand for no slot.
        if (m_slot < kUserFaceSlots)
            PickPicture();
        return;
    }
    // Writes the registered generals here, while the face files are committed later, when the view
    // is deactivated. A failed write is reported and the view still goes back to the editor.
    if (r == kFaceListDecideId) {
        if (!m_context.session.Data().WriteRegisteredGenerals())
            Notice(GetEditorString(EDITOR_STRING_REGISTER_FAILED));
        Post(kCmdEditor);
        return;
    }
    if (r == kFaceListCancelId) {
        // The question is asked only when this visit has written a face. Refusing it keeps the
        // list open with the session untouched.
        if (m_session.FacesWritten() &&
            !AskEditorQuestion(JoinQuestionLines({FaceMessage(2533), FaceMessage(2143)}))) {
            m_list.ForgetEnables();
            return;
        }
        // A face whose old file could not be put back keeps that file in the backup folder; the user is
        // told so that it is not taken for lost.
        if (!m_session.RollBack())
            Notice(GetEditorString(EDITOR_STRING_FACE_RESTORE_FAILED));
        Post(kCmdEditor);
    }
}

// Asks for a file again after a path that is too long or a picture that cannot be used. The loop
// ends with a loaded picture on the cut-out screen, or back on the list when the chooser gives no
// file.
void CEditFaceEntryView::PickPicture() {
    for (;;) {
        char path[kFacePickPathBytes];
        bool tooLong = false;
        if (m_context.fileDialog == nullptr ||
            !PickImageFile(path, sizeof path, *m_context.fileDialog, nullptr, &tooLong)) {
            if (tooLong) {
                Notice(GetEditorString(EDITOR_STRING_PICTURE_PATH_TOO_LONG));
                continue;
            }
            // Without any chooser on this machine the click would seem to do nothing: say why.
            if (m_context.fileDialog == nullptr || m_context.fileDialog->ChooserMissing())
                Notice(GetEditorString(EDITOR_STRING_NO_FILE_CHOOSER));
            m_mode = MODE_LIST;
            ShowLayouts(true);
            return;
        }
        SChosenPicture picture;
        const int32_t code = LoadChosenPicture(path, picture);
        if (code == 0 && !picture.Empty()) {
            m_picture = std::move(picture);
            plume::CDX9Texture* texture = nullptr;
            {
                // The texture keeps the picture's bytes in their stored order (blue, green, red).
                std::vector<uint8_t> bgr(static_cast<size_t>(m_picture.width) * m_picture.height * 3);
                // Drops the fourth byte of each pixel: pixel 2 is copied from bytes 8 to 10 into
                // bytes 6 to 8.
                for (size_t i = 0, n = bgr.size() / 3; i < n; ++i)
                    std::memcpy(&bgr[i * 3], &m_picture.bgra[i * 4], 3);
                texture = m_context.screens.CreateTextureFromPixels24(bgr.data(), static_cast<uint32_t>(m_picture.width),
                                                                      static_cast<uint32_t>(m_picture.height), false,
                                                                      false);
            }
            if (texture != nullptr) {
                m_context.screens.SetPaneTexture(kFaceCutoutSlot, "OriginalImage", texture, "FaceMap", true);
                texture->Release();
            }
            // m_picture and the mode are both set by now, as ShowLayouts picks the screen by the
            // mode and sizes the pane from the picture.
            m_mode = MODE_CUTOUT;
            ShowLayouts(true);
            return;
        }
        m_mode = MODE_LIST;
        const uint32_t line = FacePictureNoticeMessage(code);
        if (line != 0) {
            char text[512];
            const std::string format = FaceMessage(static_cast<int32_t>(line));
            // The text for code 1 takes two numbers. The others are passed through "%s", so a
            // percent sign in them is not read as a format.
            if (code == 1)
                FormatText(text, sizeof text, format.c_str(), 4096, 4096);
            else
                FormatText(text, sizeof text, "%s", format.c_str());
            Notice(text);
        }
        ShowLayouts(true);
    }
}

void CEditFaceEntryView::StepCutout() {
    const int32_t r = m_cutout.PumpInput(true);
    if (r == CDlgEditFaceCutout::kDecideId || r == CDlgEditFaceCutout::kCancelId) {
        if (r == CDlgEditFaceCutout::kDecideId) {
            // A click may have moved the frame since the last step, so the preview is brought up
            // to date before its bytes are stored.
            UpdatePreview();
            StoreFace();
        }
        m_mode = MODE_LIST;
        m_list.SkipNextFrame();
        ShowLayouts(true);
        return;
    }
    if (r < 0) {
        CBaseView::OnFrame();
        // ShowPicture marks the preview as stale, and the UpdatePreview below draws it at the new
        // magnification in the same step.
        if (m_cutout.TakeMagnificationChange())
            ShowPicture();
        int32_t dx = 0, dy = 0;
        m_context.screens.Input().GetCursorKeyAxes(&dx, &dy);
        // PlaceFixedFrame takes the bottom-right corner, so the frame's size is added first: a
        // left edge of 200 moved by 1 is passed as 297 and comes back as 201.
        if (dx != 0 || dy != 0)
            PlaceFixedFrame(m_frameLeft + dx + CUTOUT_WIDTH, m_frameTop + dy + CUTOUT_HEIGHT);
        const SMouseSnapshot& mouse = GetMouseSnapshot();
        PlaceMovingFrame(mouse.x, mouse.y);
    }
    UpdatePreview();
    // From now on a click places the fixed frame: the screen has been shown once.
    m_frameActive = true;
}

void CEditFaceEntryView::OnLButtonDown(int32_t x, int32_t y) {
    if (m_mode == MODE_CUTOUT && m_frameActive)
        PlaceFixedFrame(x, y);
}

// Holding the button drags both frames along; the preview follows at the next step.
void CEditFaceEntryView::OnLButtonHeld(int32_t x, int32_t y) {
    if (m_mode != MODE_CUTOUT)
        return;
    PlaceMovingFrame(x, y);
    if (m_frameActive)
        PlaceFixedFrame(x, y);
}

// A corner at (400, 300) puts the frame's top left at (304, 180). A corner that is not allowed
// leaves the frame and the preview as they were.
bool CEditFaceEntryView::PlaceFixedFrame(int32_t x, int32_t y) {
    if (!IsAllowedFrameCorner(PaneRect("BaseColor"), static_cast<float>(x), static_cast<float>(y)))
        return false;
    m_frameLeft = x - CUTOUT_WIDTH;
    m_frameTop = y - CUTOUT_HEIGHT;
    m_context.screens.SetPanePosition(kFaceCutoutSlot, "FixCutoutFrame", m_frameLeft, m_frameTop);
    m_previewStale = true;
    return true;
}

// Follows the mouse as a hint and is hidden where a click would be refused; it does not change the
// stored frame position or the preview.
void CEditFaceEntryView::PlaceMovingFrame(int32_t x, int32_t y) {
    const bool allowed = IsAllowedFrameCorner(PaneRect("BaseColor"), static_cast<float>(x), static_cast<float>(y));
    m_context.screens.ShowPaneByName(kFaceCutoutSlot, "MoveCutoutFrame", allowed);
    if (allowed)
        m_context.screens.SetPanePosition(kFaceCutoutSlot, "MoveCutoutFrame", x - CUTOUT_WIDTH, y - CUTOUT_HEIGHT);
}

void CEditFaceEntryView::StoreFace() {
    // m_slot starts at kUserFaceSlots, which means no slot chosen and is turned away here.
    if (m_slot < 0 || m_slot >= kUserFaceSlots || m_picture.Empty())
        return;
    auto block = std::make_unique<SFaceBlock>();
    // Whatever part of the block is not filled in below is stored as zeros.
    std::memset(block.get(), 0, sizeof(SFaceBlock));
    block->faceNumber = static_cast<uint16_t>(m_slot);
    block->used = 1;
    // The preview has to hold at least FACE_PIXEL_BYTES, so its size in the constructor and the
    // block's pixel size belong together.
    std::memcpy(block->pixels, m_preview.data(), FACE_PIXEL_BYTES);
    // A face whose old file could not be kept in the backup folder is not written over it.
    if (!m_session.StoreFace(static_cast<uint32_t>(m_slot), *block))
        Notice(GetEditorString(EDITOR_STRING_FACE_STORE_FAILED));
    m_list.ReloadFaces();
}

void CEditFaceEntryView::Notice(const std::string& text) { ShowEditorNotice(m_context.screens, text, true); }
