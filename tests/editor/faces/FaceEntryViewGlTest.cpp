// The face editor as a user meets it, with the desktop's file chooser played by the test: a slot clicked,
// a picture too large refused with its notice and the chooser asked again, a picture cut out where the
// user clicked and stored as the slot's face; replacing a face and cancelling the visit puts every file
// back as it was; a cancelled chooser changes nothing; deciding on the list writes the registered generals.
#include "app/PresentedFrame.h"
#include "app/screen/CScreenManager.h"
#include "util/AppStrings.h"
#include "data/UserDocuments.h"
#include "app/screen/LayoutSlots.h"
#include "data/CRegisteredGeneralStore.h"
#include "editor/EditorScreenFixture.h"
#include "editor/faces/CEditFaceEntryView.h"
#include "editor/kit/EditorStrings.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "platform/dialog/IFileDialog.h"
#include "support/TempFolder.h"
#include "tools/lib/PictureFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

void WriteFaceBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
std::vector<uint8_t> ReadFaceBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file chooser: its answers in turn (nothing: the user cancels), then cancels.
class ScriptedFileDialog final : public platform::dialog::IFileDialog {
public:
    std::optional<std::string> ChooseFile(const std::string&, const platform::dialog::FileFilter&) override {
        ++asked;
        if (answers.empty())
            return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool ChooserMissing() const override { return missing; }
    std::deque<std::optional<std::string>> answers;
    int asked = 0;
    bool missing = false;  // as on a machine with no portal and no dialog program
};

class FaceEntryViewGl : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadAppStrings());
        ASSERT_NO_FATAL_FAILURE(StartScreens());
        ui.messages[2285] = "TOO LARGE %dx%d";
        ui.messages[2533] = "UNSAVED";
        ui.messages[2143] = "SURE?";
        // Slot 0 holds a face of the user's from before the visit.
        WriteFaceBytes(FaceFile(1), std::vector<uint8_t>(FACE_PIXEL_BYTES, 0x11));
        GetRegisteredGeneralStore().ScanUserFaceFiles();
        // The questions are answered yes, the notices taken away.
        ui.onFrame = [this](int) {
            const bool asking = ui.IsLayoutVisible(CCommonYesNoSafeDialog::kSlot);
            questions += asking && !wasAsking ? 1 : 0;
            wasAsking = asking;
            if (ui.InputPending())
                return;
            if (asking) {
                ui.ClickPane(CCommonYesNoSafeDialog::kSlot, "BTN_YES");
            } else if (ui.IsLayoutVisible(CCommonNotifyMessageDialog::kSlot)) {
                notices.push_back(ui.PaneText(CCommonNotifyMessageDialog::kSlot, "TEXT_COMMON"));
                ui.ClickAt(8, 8);
            }
        };
        context = std::make_unique<SEditorContext>(SEditorContext{ui.Screens(), session, nullptr, &files});
        view = std::make_unique<CEditFaceEntryView>(*context);
        view->OnActivateView(true);
        Run(4);
    }
    void TearDown() override {
        if (view)
            view->OnActivateView(false);
        ui.onFrame = nullptr;
        StopScreens();
    }
    static fs::path FaceFile(uint32_t number, bool backup = false) {
        return GetFaceFolderPath(backup) / UserFaceFileName(number);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ui.Frame();
            view->OnFrame();
        }
    }
    void Click(int32_t slot, const char* pane) {
        ASSERT_TRUE(ui.IsLayoutVisible(slot)) << pane;
        ASSERT_TRUE(ui.ClickPane(slot, pane)) << pane;
        Run(8);
    }
    std::string WritePicture(const char* name, const kvtools::RgbPicture& picture) {
        const std::vector<uint8_t> bmp = kvtools::WriteBmp(picture, 24, false);
        const fs::path path = temp.Path() / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
        return path.string();
    }
    void Keep(const char* name) {
        KeepScreen(name, [&] { Run(1); });
    }

    test_support::ScopedUserHome home;
    test_support::TempFolder temp;
    editor_test::CountingEditorData data;
    CScenarioEditSession session{data};
    ScriptedFileDialog files;
    std::unique_ptr<SEditorContext> context;
    std::unique_ptr<CEditFaceEntryView> view;
    int questions = 0;
    bool wasAsking = false;
    std::vector<std::string> notices;
};

TEST_F(FaceEntryViewGl, AFaceIsCutOutWhereTheUserClickedAndCancelPutsEveryFileBack) {
    Keep("face_entry_list");
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_FACE_ENTRY, "face_txt_001"), "0002");
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_FACE_ENTRY, "TextBox_000"), "   1/9999");

    const kvtools::RgbPicture picture = kvtools::MakePatternPicture(200, 150, 5);
    files.answers = {WritePicture("wide.bmp", kvtools::MakePatternPicture(4097, 1, 1)),
                     WritePicture("face.bmp", picture)};
    Click(LAYOUT_EDIT_FACE_ENTRY, "BTN_Face_001");
    EXPECT_EQ(files.asked, 2) << "a refused picture opens the chooser again";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "TOO LARGE 4096x4096");
    ASSERT_EQ(view->Mode(), CEditFaceEntryView::MODE_CUTOUT);
    EXPECT_EQ(view->ChosenSlot(), 1);
    ASSERT_TRUE(ui.IsLayoutVisible(LAYOUT_EDIT_FACE_CUTOUT));

    // The frame's corner where the user clicks: 10 and 5 pixels into the picture, which starts at the
    // area's top-left corner.
    SPaneRect area;
    ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_EDIT_FACE_CUTOUT, "BaseColor", &area));
    ui.ClickAt(area.left + 10 + 96, area.top + 5 + 120);
    Run(6);
    EXPECT_EQ(view->FrameLeft(), area.left + 10);
    EXPECT_EQ(view->FrameTop(), area.top + 5);
    Keep("face_cutout");
    const std::vector<uint8_t>& preview = view->Preview();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{95, 119}, std::pair{40, 60}}) {
        const uint8_t* rgb = &picture.rgb[((y + 5) * 200 + (x + 10)) * 3];
        const uint8_t* bgr = &preview[(y * 96 + x) * 3];
        EXPECT_EQ(bgr[0], rgb[2]) << x << "," << y;
        EXPECT_EQ(bgr[1], rgb[1]) << x << "," << y;
        EXPECT_EQ(bgr[2], rgb[0]) << x << "," << y;
    }
    // A corner one pixel left of the area's allowed edge is refused.
    ui.ClickAt(area.left + 95, area.top + 200);
    Run(6);
    EXPECT_EQ(view->FrameLeft(), area.left + 10);

    Click(LAYOUT_EDIT_FACE_CUTOUT, "BTN_DECIDE");
    EXPECT_EQ(view->Mode(), CEditFaceEntryView::MODE_LIST);
    const std::vector<uint8_t> stored = ReadFaceBytes(FaceFile(2));
    ASSERT_EQ(stored.size(), FACE_PIXEL_BYTES);
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), preview.begin()));
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_FACE_ENTRY, "TextBox_000"), "   2/9999");

    // The user's own face in slot 0 replaced, then the whole visit cancelled.
    files.answers = {WritePicture("other.bmp", kvtools::MakePatternPicture(120, 130, 9))};
    Click(LAYOUT_EDIT_FACE_ENTRY, "BTN_Face_000");
    ASSERT_EQ(view->Mode(), CEditFaceEntryView::MODE_CUTOUT);
    Click(LAYOUT_EDIT_FACE_CUTOUT, "BTN_DECIDE");
    EXPECT_NE(ReadFaceBytes(FaceFile(1))[0], 0x11);
    EXPECT_TRUE(fs::exists(FaceFile(1, true)));
    Click(LAYOUT_EDIT_FACE_ENTRY, "BTN_CANCEL");
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(ReadFaceBytes(FaceFile(1)), std::vector<uint8_t>(FACE_PIXEL_BYTES, 0x11));
    EXPECT_FALSE(fs::exists(FaceFile(2)));
    EXPECT_FALSE(fs::exists(GetFaceFolderPath(true)));
    EXPECT_EQ(GetRegisteredGeneralStore().GetUserFaceCount(), 1);
}

// Opened on a picture smaller than the frame's usual starting place, the cut-out screen starts the frame
// over the picture and shows at once the part under it, before the slider or the frame is touched (the
// frame started past the picture's edge, and the preview stayed black until the slider enlarged it).
TEST_F(FaceEntryViewGl, ThePreviewShowsTheStartingCutOutAtOnce) {
    const kvtools::RgbPicture picture = kvtools::MakePatternPicture(300, 240, 7);
    files.answers = {WritePicture("face.bmp", picture)};
    Click(LAYOUT_EDIT_FACE_ENTRY, "BTN_Face_001");
    ASSERT_EQ(view->Mode(), CEditFaceEntryView::MODE_CUTOUT);
    SPaneRect area, shown;
    ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_EDIT_FACE_CUTOUT, "BaseColor", &area));
    ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_EDIT_FACE_CUTOUT, "face_preview", &shown));
    const int32_t dx = view->FrameLeft() - area.left;
    const int32_t dy = view->FrameTop() - area.top;
    EXPECT_TRUE(dx >= 0 && dy >= 0 && dx + 96 <= 300 && dy + 120 <= 240)
        << "the frame starts over the picture: " << dx << "," << dy;
    const std::vector<uint8_t>& preview = view->Preview();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{95, 119}, std::pair{40, 60}}) {
        const int32_t px = std::clamp(x + dx, 0, 299), py = std::clamp(y + dy, 0, 239);
        const uint8_t* rgb = &picture.rgb[(py * 300 + px) * 3];
        const uint8_t* bgr = &preview[(y * 96 + x) * 3];
        EXPECT_EQ(bgr[2], rgb[0]) << x << "," << y;
        EXPECT_EQ(bgr[1], rgb[1]) << x << "," << y;
        EXPECT_EQ(bgr[0], rgb[2]) << x << "," << y;
    }
    // And on screen: the preview box is not black.
    const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(ui.Screens(), [&] { Run(1); }, 3000);
    ASSERT_FALSE(frame.empty());
    int32_t lit = 0;
    for (int32_t y = shown.top + 4; y < shown.bottom - 4; y += 8)
        for (int32_t x = shown.left + 4; x < shown.right - 4; x += 8)
            lit += test_support::ColourNear(frame[static_cast<size_t>(y) * 1280 + x], 0x000000, 24) ? 0 : 1;
    EXPECT_GT(lit, 20) << "the preview box shows the picture";
    Keep("face_cutout_opened");
}

TEST_F(FaceEntryViewGl, ACancelledChooserChangesNothingAndDecideWritesTheGenerals) {
    Click(LAYOUT_EDIT_FACE_ENTRY, "BTN_Face_003");
    EXPECT_EQ(files.asked, 1);
    EXPECT_EQ(view->Mode(), CEditFaceEntryView::MODE_LIST);
    EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_EDIT_FACE_ENTRY));
    EXPECT_FALSE(fs::exists(FaceFile(4)));
    // Nothing was written in this visit: cancel would ask nothing; decide writes the generals all the same.
    Click(LAYOUT_EDIT_FACE_ENTRY, "BTN_DECIDE");
    EXPECT_EQ(data.writes, 1);
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(notices.empty());
}

// On a machine where no file chooser can be shown, a click on a face slot says so rather than doing
// nothing, and the list stays as it was; a plain cancel stays silent (above).
TEST_F(FaceEntryViewGl, WithNoFileChooserTheUserIsToldWhy) {
    files.missing = true;
    Click(LAYOUT_EDIT_FACE_ENTRY, "BTN_Face_003");
    Run(8);
    EXPECT_EQ(files.asked, 1);
    EXPECT_EQ(view->Mode(), CEditFaceEntryView::MODE_LIST);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], GetEditorString(EDITOR_STRING_NO_FILE_CHOOSER));
    EXPECT_FALSE(fs::exists(FaceFile(4)));
}

// The cut-out slider's knob follows the pointer: pressed where the knob is drawn and dragged in one jump
// (as a quick hand does) or a few pixels a frame (as a slow one does), or pressed on the track beside it and
// dragged, it is drawn as far along as the pointer went, the first time and again from where
// it stopped, and the magnification follows it.
TEST_F(FaceEntryViewGl, TheSliderKnobFollowsTheDraggedPointer) {
    files.answers = {WritePicture("face.bmp", kvtools::MakePatternPicture(200, 150, 5))};
    Click(LAYOUT_EDIT_FACE_ENTRY, "BTN_Face_001");
    ASSERT_EQ(view->Mode(), CEditFaceEntryView::MODE_CUTOUT);
    SPaneRect track;
    ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_EDIT_FACE_CUTOUT, "SLIDER_MAGNIFICENT", &track));
    const int32_t y = (track.top + track.bottom) / 2;
    // The middle column of the knob's colour in the row just above the track, where only the knob is drawn.
    const auto drawnKnob = [&] {
        const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(ui.Screens(), [&] { Run(1); }, 3000);
        int32_t first = -1, last = -1;
        for (int32_t x = track.left - 40; x < track.right + 40 && !frame.empty(); ++x)
            if (test_support::ColourNear(frame[static_cast<size_t>(track.top - 3) * 1280 + x], 0xFFFFFF, 40)) {
                first = first < 0 ? x : first;
                last = x;
            }
        return first < 0 ? -1000 : (first + last) / 2;
    };
    ASSERT_EQ(view->Magnification(), 100);
    // Dragged in one jump, back in one jump, then as a slow hand does: ten pixels a frame.
    for (const auto& [by, step] : {std::pair{118, 118}, std::pair{-80, -80}, std::pair{118, 10}, std::pair{-118, -10}}) {
        const int32_t before = drawnKnob();
        ASSERT_GT(before, -1000) << "the knob is drawn";
        const int32_t magnification = view->Magnification();
        PushPointer(SDL_MOUSEMOTION, before, y, false);
        Run(2);
        PushPointer(SDL_MOUSEBUTTONDOWN, before, y, true);
        Run(6);
        for (int32_t moved = 0; moved != by;) {
            moved = std::abs(by - moved) < std::abs(step) ? by : moved + step;
            PushPointer(SDL_MOUSEMOTION, before + moved, y, true);
            Run(step == by ? 6 : 1);
        }
        PushPointer(SDL_MOUSEBUTTONUP, before + by, y, false);
        Run(4);
        EXPECT_NEAR(drawnKnob() - before, by, 4) << "dragged by " << by;
        // 300 pixels for the 175 steps from 25 to 200.
        EXPECT_NEAR(view->Magnification() - magnification, by * 175 / 300, 3) << "dragged by " << by;
    }
    // Pressed on the track beside the knob, the knob comes under the pointer and follows the drag from there
    // (it stayed where it was pressed: dragged 118 pixels, it had moved by only the 20 to the press).
    const int32_t press = drawnKnob() - 30;
    PushPointer(SDL_MOUSEMOTION, press, y, false);
    Run(2);
    PushPointer(SDL_MOUSEBUTTONDOWN, press, y, true);
    Run(6);
    for (int32_t moved = 10; moved <= 80; moved += 10) {
        PushPointer(SDL_MOUSEMOTION, press - moved, y, true);
        Run(1);
    }
    PushPointer(SDL_MOUSEBUTTONUP, press - 80, y, false);
    Run(4);
    EXPECT_NEAR(drawnKnob(), press - 80, 4) << "pressed beside the knob and dragged";
    Keep("face_cutout_slider");
}

}  // namespace
