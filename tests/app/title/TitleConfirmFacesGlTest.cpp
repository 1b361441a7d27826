// The new-game confirmation on the real screen stack with the demo data's layout: its faces grid binds, and
// each chosen ruler's tile shows his name and, through the screen manager's face cache, his face.
#include "runtime/CAppHeapManager.h"
#include "app/title/CTitleConfirmDialog.h"
#include "app/screen/LayoutSlots.h"
#include "data/SFaceBlock.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"
#include "orvik_plume/ListSkins.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// The program's game heap over a region of the test's, for the tiles' storage (1,024 tiles of about 1 KB).
class ScopedConfirmFacesHeap {
public:
    static constexpr uint32_t kSize = 4u << 20;
    ScopedConfirmFacesHeap() : m_region(new (std::align_val_t{16}) uint8_t[kSize]) {
        GetAppHeapManager()->GetGameHeap().Init(m_region.get(), kSize);
    }
    ~ScopedConfirmFacesHeap() { GetAppHeapManager()->GetGameHeap().Init(nullptr, 0); }
    ScopedConfirmFacesHeap(const ScopedConfirmFacesHeap&) = delete;
    ScopedConfirmFacesHeap& operator=(const ScopedConfirmFacesHeap&) = delete;

private:
    struct Deleter {
        void operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t{16}); }
    };
    std::unique_ptr<uint8_t[], Deleter> m_region;
};

struct OpenConfirmFacesDialog : CTitleConfirmDialog {
    using CTitleConfirmDialog::CTitleConfirmDialog;
    using CDialog::Create;
};

// The texture binding a pane's first layer draws, null when it has none.
const plume::S_DX9_TEX_BINDING* PaneBinding(CScreenManager& screens, const char* name,
                                            int32_t slot = LAYOUT_SCENARIO_CONFIRM) {
    plume::scl::CPaneBase* pane = screens.FindPane(slot, name);
    const plume::scl::S_TEXTURE_LAYER* layer = pane != nullptr ? pane->GetTextureList(0, 0) : nullptr;
    const plume::S_DX9_TEX_BINDING* binding = nullptr;
    if (layer == nullptr || !pane->GetLayout()->FindTextureBinding(&binding, layer->currentSlot))
        return nullptr;
    return binding;
}

TEST(TitleConfirmFacesGlTest, TheDemoConfirmationShowsEachChosenRulerOnAFaceTile) {
    ScopedConfirmFacesHeap heap;
    {
        test_support::UiDriver ui;
        ASSERT_TRUE(ui.Started()) << ui.Error();
        std::vector<uint16_t> read;
        ui.Screens().SetFacePictureReader([&read](uint16_t face, uint8_t* pixels) {
            read.push_back(face);
            std::memset(pixels, 0x50, FACE_PIXEL_BYTES);
            return true;
        });
        ui.Host().SetGeneralFaces([](int32_t general) { return general + 100; });
        SNewGameChoice choice;
        choice.scenarioName = "Demo";
        choice.rulerNames = {"Aldric", "Ivo"};
        choice.rulerGenerals = {7, 3};
        OpenConfirmFacesDialog dialog(choice, nullptr, nullptr);
        ASSERT_TRUE(dialog.Create());
        ASSERT_TRUE(dialog.Kings().IsBound()) << "the demo layout's faces grid";
        EXPECT_EQ(dialog.Kings().GetItemCount(), 2);
        EXPECT_EQ(ui.PaneText(LAYOUT_SCENARIO_CONFIRM, "CGNLIST_ROW_000_TXT_0"), "Aldric");
        EXPECT_EQ(ui.PaneText(LAYOUT_SCENARIO_CONFIRM, "CGNLIST_ROW_001_TXT_0"), "Ivo");
        EXPECT_EQ(ui.PaneText(LAYOUT_SCENARIO_CONFIRM, "CGNLIST_ROW_002_TXT_0"), "");
        EXPECT_EQ(read, (std::vector<uint16_t>{107, 103}));
        for (const auto& [pane, general] : {std::pair{"CGNLIST_ROW_000_FACE", 7}, std::pair{"CGNLIST_ROW_001_FACE", 3}}) {
            plume::CDX9Texture* face = ui.Screens().GetCachedFace(general);
            ASSERT_NE(face, nullptr) << general;
            EXPECT_EQ(PaneBinding(ui.Screens(), pane), &face->Binding()) << pane;
        }
        EXPECT_EQ(ui.PaneTexture(LAYOUT_SCENARIO_CONFIRM, "CGNLIST_ROW_002_FACE"),
                  uint32_t(orvik_plume::kEmptyFaceTilePicture));
        EXPECT_FALSE(ui.IsPaneVisible(LAYOUT_SCENARIO_CONFIRM, "NLIST_DOWN")) << "two rulers need no scrolling";
        dialog.CloseImmediately();
    }
}

// The ruler selection's info panel shows the ruler's face on its still pane through the same cache.
TEST(TitleConfirmFacesGlTest, TheDemoRulerInfoPanelShowsTheRulersFace) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    ui.Screens().SetFacePictureReader([](uint16_t, uint8_t* pixels) {
        std::memset(pixels, 0x50, FACE_PIXEL_BYTES);
        return true;
    });
    ASSERT_TRUE(ui.Screens().SetPaneFaceImage(LAYOUT_SCENARIO_KUNSYU_INFO, "cmn_face_still", 0, 12, 0, 0, 5));
    plume::CDX9Texture* face = ui.Screens().GetCachedFace(5);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(PaneBinding(ui.Screens(), "cmn_face_still", LAYOUT_SCENARIO_KUNSYU_INFO), &face->Binding());
    // The panel stands beside the ruler list, not over it.
    SPaneRect panel{};
    SPaneRect list{};
    ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_SCENARIO_KUNSYU_INFO, "BG_02", &panel));
    ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_SCENARIO_KUNSYU, "PANEL", &list));
    EXPECT_GE(panel.left, list.right);
    EXPECT_LE(panel.right, 1280);
}

}  // namespace
