// The screen manager's slots over a recording graphics device: loading from the demo archive (and from
// layouts written here), the update bracket, the special show rules, pane geometry, and the hand-over of
// slot states between the main thread and a drawing thread (also run under ThreadSanitizer).
#include "app/mainmap/CMainMapLayer.h"
#include "app/screen/CScreenManager.h"
#include "data/CArchiveGameDataServices.h"
#include "data/CContentRegistry.h"
#include "data/LittleEndian.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9RecordingDirect3D.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CLayoutDisplayListMaster.h"
#include "engine/gfx/CDX9Surface.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"
#include "engine/scl/TextStyle.h"
#include "platform/gfx/IDevice.h"
#include "engine/system/CDX9System.h"
#include "orvik_plume/CAnimationManager.h"
#include "orvik_plume/CAnimationObject.h"
#include "support/TempFolder.h"
#include "support/RenderThreadStandIn.h"
#include "tools/lib/ArchiveWriter.h"
#include "tools/lib/ContentBundleWriter.h"
#include "tools/lib/LayoutDescription.h"
#include "tools/lib/LcspWriter.h"
#include "tools/lib/TexturePackWriter.h"

#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <mutex>
#include <thread>

namespace {

// Writes a layout from its description.
// A picture that names a texture no texture pack gives.
std::vector<uint8_t> Compile(const std::string& text) {
    // Failures here are recorded with EXPECT, since a function that returns a value cannot use
    // ASSERT. A description that does not parse therefore still goes on to the writer and returns
    // whatever bytes there are, and the calling test carries on with its failure already noted.
    tools::LayoutDesc desc;
    std::string error;
    EXPECT_TRUE(tools::ParseLayoutDescription(text, &desc, &error)) << error;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(tools::WriteLayoutFile(desc, 31, &bytes, &error)) << error;
    return bytes;
}

// Keeps the colour of the first vertex of a slot's first record as drawn, and whether any slot was drawn
// in a state other than drawing.
// A content bundle in folder's RES that registers the layout archive (content 0) and brings the content texture
// pack (archive index 1603) of these textures; false when a file cannot be written.
bool WriteContentTextureBundle(const std::filesystem::path& folder, const std::vector<kvtools::PackTexture>& textures) {
    // The RES folder must exist before either file is written. Both writes are joined by &&, so
    // the content file is only attempted once the bundle file has been written. The index 1603
    // appears twice, in the registered list and in the content file's name, and the two have to
    // agree.
    std::filesystem::create_directories(folder / "RES");
    kvtools::ContentPackSpec layouts;
    layouts.contentId = CONTENT_LAYOUT_ARCHIVE;
    layouts.archiveIndices = {1603};
    const std::string res = (folder / "RES").string() + "/";
    return kvtools::WriteWholeFile(res + kvtools::BundleFileName(1),
                                   kvtools::BuildContentBundle({kvtools::BuildContentPack(layouts)})) &&
           kvtools::WriteWholeFile(res + kvtools::BundleContentFileName(1603), kvtools::WriteTexturePack(textures));
}

// DrawSlot passes the object itself to BuildVertices, which hands the quads back through AddQuad;
// the sink base is private because only that round trip needs it. The drawing side calls DrawSlot
// while a test may be reading from another thread, so the results sit behind a mutex and the error
// count is atomic.
class RecordingDrawer final : public ISlotDrawer, private plume::scl::IQuadSink {
public:
    explicit RecordingDrawer(CScreenManager& screens) : m_screens(screens) {}
    bool DrawSlot(int32_t slot, const SLayoutSlot&, plume::scl::CLayoutDisplayListMaster& buffer) override {
        // The state is read in the middle of the draw, when the slot should still be marked as
        // drawing. A wrong one is counted rather than asserted, as this may run on the drawing
        // thread, and the tests check the count at the end.
        if (m_screens.GetSlotState(slot) != SLOT_DRAWING)
            wrongState.fetch_add(1);
        // Cleared for each slot, so a slot without records files colour 0 and not the colour left
        // by the slot drawn before it. An entry is added either way, which is what makes the
        // length of the list equal to the number of draws.
        m_colour = 0;
        if (buffer.GetRecordCount() > 0)
            buffer.GetDrawingData(0)->BuildVertices(this);
        // Only the map is shared with the test's thread. m_colour is used by the drawing side
        // alone, so the vertices are built before the lock is taken and a waiting reader is not
        // held up by them.
        std::lock_guard<std::mutex> lock(mutex);
        drawn[slot].push_back(m_colour);
        return true;
    }
    // Returns a copy made under the lock, so a caller can walk it while more draws are filed.
    // Asking for a slot that has not been drawn creates an empty list, so Count gives 0 for it.
    std::vector<uint32_t> Colours(int32_t slot) {
        std::lock_guard<std::mutex> lock(mutex);
        return drawn[slot];
    }
    size_t Count(int32_t slot) { return Colours(slot).size(); }

    std::atomic<int> wrongState{0};
    std::mutex mutex;
    std::map<int32_t, std::vector<uint32_t>> drawn;

private:
    // Each quad overwrites the colour, so what DrawSlot files is taken from the last quad the
    // first record handed over. For a record of one quad that is simply its first corner's colour.
    bool AddQuad(const plume::scl::S_LAYOUT_VERTEX (&vertices)[4], const uint32_t (&)[4]) override {
        m_colour = vertices[0].color;
        return true;
    }
    CScreenManager& m_screens;
    uint32_t m_colour = 0;
};

// Builds a whole graphics stack over a recording Direct3D, with the demo archive behind it, and
// loads the start-up slots. A test changes what a slot loads by putting bytes into layouts before
// that slot's first use, then drives frames with Redraw followed by DrawFrame and reads the
// outcome from drawer.
class ScreenManagerSlotsTest : public ::testing::Test {
protected:
    // The order is fixed: the engine system first, then the device, then the archive, then the
    // screen manager over both. A failed ASSERT ends SetUp and skips the test body, but TearDown
    // still runs, so the pointers start as null and are tested there before release.
    void SetUp() override {
        // aligned_alloc wants a size that is a multiple of the alignment. 96 << 20 is 100663296,
        // which 64 divides evenly; keep that true if the size is changed.
        m_block.reset(static_cast<uint8_t*>(std::aligned_alloc(64, kBlockBytes)));
        plume::S_SYSTEM_CONFIG config;
        config.fileSystem.flags = 0;
        m_system = plume::CDX9System::Create(m_block.get(), kBlockBytes, &config);
        ASSERT_NE(m_system, nullptr);
        m_direct3D = new plume::CDX9RecordingDirect3D(1);
        plume::S_DX9_DEVICE_DESC desc;
        desc.direct3D = m_direct3D;
        plume::S_DX9_DEVICE_CREATE create;
        create.desc = &desc;
        device = plume::CDX9GraphicsDevice::Create(&create);
        ASSERT_NE(device, nullptr);
        plume::S_DX9_PRESENT_CONFIG present;
        present.width = 1280;
        present.height = 720;
        present.backBufferFormat = 1;
        ASSERT_TRUE(device->Reset(&present, true));
        ASSERT_TRUE(data.StartResourceArchive());
        // The one source of resources for the manager. Each request is counted first, even one
        // that then fails, so a test can tell whether a load was tried again. Next comes the
        // test's own map, looked up at the time of the call, so entries added later take effect;
        // only then is the archive asked. The map is keyed by resource number, so it can replace
        // packs as well as layouts.
        screens = std::make_unique<CScreenManager>([this](uint32_t resource, std::vector<uint8_t>& out) {
            ++reads[resource];
            const auto own = layouts.find(resource);
            if (own != layouts.end()) {
                out = own->second;
                return true;
            }
            return data.LoadArchiveResource(resource, out);
        });
        // The manager is given a raw pointer to the drawer, so the drawer has to outlive its use
        // there. TearDown resets the manager first, while the drawer is still alive.
        drawer = std::make_unique<RecordingDrawer>(*screens);
        screens->SetSlotDrawer(drawer.get());
        ASSERT_TRUE(screens->AttachDevice(device, 1280, 720));
        // Has to come before LoadLayouts, or a replaced start-up layout such as ROOT_LAYOUT would
        // already have been read from the archive. Being called from SetUp and not from a
        // constructor, it reaches the derived fixture's override.
        PrepareLayouts();
        ASSERT_TRUE(screens->LoadLayouts());
    }
    // Layouts of this test that replace the demo archive's before the start-up slots load.
    virtual void PrepareLayouts() {}
    // Goes backwards through SetUp. The manager is dropped first so that whatever it holds on the
    // device is given up, and the device's own Release must then return 0: any other value means
    // that something still keeps a reference. The Direct3D object and the system are released only
    // after the device.
    void TearDown() override {
        screens.reset();
        data.ShutdownResourceArchive();
        if (device != nullptr) {
            EXPECT_EQ(device->Release(), 0);
        }
        if (m_direct3D != nullptr)
            m_direct3D->Release();
        if (m_system != nullptr)
            m_system->Release();
    }
    // One frame of the drawing side, on this thread.
    void DrawFrame() {
        // Without a queued ROOT_LAYOUT no scene is opened and nothing is drawn, so calling this
        // after a Redraw that found no change leaves the draw counts as they were. A failed ASSERT
        // here returns from this helper only, not from the test that called it.
        if (screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_QUEUED) {
            ASSERT_TRUE(device->BeginScene(15, 0, 1.0f, 0));
            screens->DrawQueuedSlots();
            device->EndScene();
        }
    }

    static constexpr uint32_t kBlockBytes = 96u << 20;
    // Memory from aligned_alloc has to go back through free; the default deleter would use
    // delete[] on it.
    struct FreeBlock {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, FreeBlock> m_block;
    plume::CDX9System* m_system = nullptr;
    plume::CDX9RecordingDirect3D* m_direct3D = nullptr;
    plume::CDX9GraphicsDevice* device = nullptr;
    CArchiveGameDataServices data;
    // Keyed by resource number, as reads is. Tests usually fill it through GetLayoutResourceId,
    // but a plain pack number such as 137 works as well.
    std::map<uint32_t, std::vector<uint8_t>> layouts;
    std::map<uint32_t, int> reads;
    std::unique_ptr<CScreenManager> screens;
    std::unique_ptr<RecordingDrawer> drawer;
};

TEST_F(ScreenManagerSlotsTest, TheUpdateBracketHoldsRebuildsBackUntilTheLastEnd) {
    screens->ShowLayout(LAYOUT_MAINBG, true, false);
    // Two nested brackets, depth 2. The first EndUpdate brings it to 1 and must leave the slots
    // idle; the second brings it to 0. No Redraw follows that one, so the slots being queued
    // afterwards shows that the last EndUpdate does the rebuild itself.
    screens->BeginUpdate();
    screens->BeginUpdate();
    screens->Redraw();
    EXPECT_EQ(screens->GetSlotState(LAYOUT_MAINBG), SLOT_IDLE) << "nothing rebuilt inside the bracket";
    screens->EndUpdate();
    EXPECT_EQ(screens->GetSlotState(LAYOUT_MAINBG), SLOT_IDLE);
    EXPECT_EQ(screens->GetUpdateDepth(), 1);
    screens->EndUpdate();
    EXPECT_EQ(screens->GetUpdateDepth(), 0);
    EXPECT_EQ(screens->GetSlotState(LAYOUT_MAINBG), SLOT_QUEUED);
    EXPECT_EQ(screens->GetSlotState(LAYOUT_ROOT_LAYOUT), SLOT_QUEUED) << "ROOT_LAYOUT is rebuilt in the same pass";
    DrawFrame();
    EXPECT_EQ(drawer->Count(LAYOUT_MAINBG), 1u);
    EXPECT_EQ(drawer->Count(LAYOUT_ROOT_LAYOUT), 1u);
    EXPECT_EQ(screens->GetSlotState(LAYOUT_MAINBG), SLOT_IDLE);
    EXPECT_EQ(drawer->wrongState.load(), 0);
}

TEST_F(ScreenManagerSlotsTest, AHiddenQueuedSlotGoesBackToIdleUndrawn) {
    screens->ShowLayout(LAYOUT_MAINBG, true, false);
    screens->Redraw();
    ASSERT_EQ(screens->GetSlotState(LAYOUT_MAINBG), SLOT_QUEUED);
    // Hidden after it was queued but before it was drawn. The second Redraw and the frame must
    // take the slot back to idle without passing it to the drawer. ROOT_LAYOUT counts one draw and
    // not two, since two rebuilds were followed by a single frame.
    screens->ShowLayout(LAYOUT_MAINBG, false, false);
    screens->Redraw();
    DrawFrame();
    EXPECT_EQ(screens->GetSlotState(LAYOUT_MAINBG), SLOT_IDLE);
    EXPECT_EQ(drawer->Count(LAYOUT_MAINBG), 0u);
    EXPECT_EQ(drawer->Count(LAYOUT_ROOT_LAYOUT), 1u);
}

// A list sets every row's text, colour and picture again whenever one row changes. A setter given what its
// pane already shows leaves the slot as drawn; one that changes anything draws it again.
TEST_F(ScreenManagerSlotsTest, ASetterGivenWhatThePaneShowsLeavesTheSlotAsDrawnAndAChangeDrawsIt) {
    // The replacement works although start-up is over, because this slot is loaded on its first
    // use, which is the GetLayout call below. Pane P carries one layer so that a picture can be
    // set on it, and T carries a text.
    layouts[GetLayoutResourceId(LAYOUT_TITLE_MENU)] =
        Compile("layout settings=400,200\ntexture cmn_base_com_00.tex\npane picture P size=400x200\n"
                "  layer tex=cmn_base_com_00\npane text T size=300x24 text=\"a\"\n");
    ASSERT_NE(screens->GetLayout(LAYOUT_TITLE_MENU), nullptr);
    plume::scl::CPaneBase* picture = screens->FindPane(LAYOUT_TITLE_MENU, "P");
    ASSERT_NE(picture, nullptr);
    screens->ShowLayout(LAYOUT_TITLE_MENU, true, false);
    // Tells whether a change leads to a new draw of the slot. The first Redraw and frame use up
    // anything still pending, so a count that grows afterwards can only come from set.
    const auto draws = [&](const std::function<void()>& set) {
        screens->Redraw();
        DrawFrame();
        const size_t before = drawer->Count(LAYOUT_TITLE_MENU);
        set();
        screens->Redraw();
        DrawFrame();
        return drawer->Count(LAYOUT_TITLE_MENU) > before;
    };
    // The rows run in order on the same two panes and build on each other. The second row starts
    // from the text the first one left, "row two", so only the colour argument is new there. The
    // colours differ by 1 in their lowest byte, 0xff102030 against 0xff102031, so even the
    // smallest change has to be noticed.
    const struct {
        const char* what;
        std::function<void()> first;
        std::function<void()> same;
        std::function<void()> other;
    } cases[] = {
        {"a text", [&] { screens->SetPaneText(LAYOUT_TITLE_MENU, "T", "row one"); },
         [&] { screens->SetPaneText(LAYOUT_TITLE_MENU, "T", "row one"); },
         [&] { screens->SetPaneText(LAYOUT_TITLE_MENU, "T", "row two"); }},
        {"a text in a colour", [&] { screens->SetPaneText(LAYOUT_TITLE_MENU, "T", "row two", 2); },
         [&] { screens->SetPaneText(LAYOUT_TITLE_MENU, "T", "row two", 2); },
         [&] { screens->SetPaneText(LAYOUT_TITLE_MENU, "T", "row two", 3); }},
        {"a colour", [&] { screens->SetPaneColour(LAYOUT_TITLE_MENU, picture, 0xff102030u); },
         [&] { screens->SetPaneColour(LAYOUT_TITLE_MENU, picture, 0xff102030u); },
         [&] { screens->SetPaneColour(LAYOUT_TITLE_MENU, picture, 0xff102031u); }},
        {"a picture", [&] { screens->SetPaneTextureById(LAYOUT_TITLE_MENU, "P", 133); },
         [&] { screens->SetPaneTextureById(LAYOUT_TITLE_MENU, "P", 133); },
         [&] { screens->SetPaneTextureById(LAYOUT_TITLE_MENU, "P", 164); }},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(draws(c.first)) << c.what << ": set first";
        EXPECT_FALSE(draws(c.same)) << c.what << ": set again as it is";
        EXPECT_TRUE(draws(c.other)) << c.what << ": changed";
    }
    // A style changed by hand between two sets of the same text is drawn with the second.
    EXPECT_TRUE(draws([&] {
        // The style is written past the setters, then the very text and colour left by the rows
        // above are set again. Comparing those two arguments alone would find nothing new and
        // leave the old alignment on screen, so the comparison has to take in the style too.
        screens->FindPane(LAYOUT_TITLE_MENU, "T")->GetTextStyle()->alignment = 0x12;
        screens->SetPaneText(LAYOUT_TITLE_MENU, "T", "row two", 3);
    }));
}

TEST_F(ScreenManagerSlotsTest, SpecialShowRules) {
    // The third argument forces the show. The same request is refused without it and granted with
    // it, while hiding needs no force.
    screens->ShowLayout(LAYOUT_MAINCOMMAND_NEW, true, false);
    EXPECT_FALSE(screens->IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW)) << "not forced, outside the command menu";
    screens->ShowLayout(LAYOUT_MAINCOMMAND_NEW, true, true);
    EXPECT_TRUE(screens->IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW));
    screens->ShowLayout(LAYOUT_MAINCOMMAND_NEW, false, false);
    EXPECT_FALSE(screens->IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW)) << "hiding always happens";

    // The talk's layout is supplied here so that the slot can load. With it visible, an unforced
    // show of the message line is held back.
    layouts[GetLayoutResourceId(LAYOUT_TALK)] = Compile("layout settings=600,200\npane picture P size=600x200\n");
    screens->ShowLayout(LAYOUT_TALK, true, false);
    screens->ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
    EXPECT_FALSE(screens->IsLayoutVisible(LAYOUT_MAININFO_MSG_LINE_01)) << "the message line waits for the talk";

    // Only the map is asked for, yet its cloud and frame slots become visible with it.
    // HideAllLayouts has to take down the slot that was asked for and those that came along.
    screens->ShowLayout(LAYOUT_MAINMAP, true, false);
    EXPECT_TRUE(screens->IsLayoutVisible(LAYOUT_MAINMAP_CLOUD));
    EXPECT_TRUE(screens->IsLayoutVisible(LAYOUT_MAINMAP_FRAME));
    screens->HideAllLayouts();
    for (int32_t slot : {LAYOUT_MAINMAP, LAYOUT_MAINMAP_CLOUD, LAYOUT_TALK})
        EXPECT_FALSE(screens->IsLayoutVisible(slot)) << GetLayoutSlotName(slot);
}

TEST_F(ScreenManagerSlotsTest, SlotsLoadOnFirstUseAndAFailedLoadIsTriedAgain) {
    EXPECT_EQ(screens->GetSlotState(LAYOUT_TITLE_MENU), SLOT_NOT_LOADED);
    layouts[GetLayoutResourceId(LAYOUT_TITLE_MENU)] =
        Compile("layout settings=400,200\npane picture P size=400x200 colors=ff0000ff,ff0000ff,ff0000ff,ff0000ff\n");
    screens->InvalidateSlot(LAYOUT_TITLE_MENU);
    EXPECT_EQ(screens->GetSlotState(LAYOUT_TITLE_MENU), SLOT_IDLE) << "loaded by its first use";
    const SLayoutSlot& menu = screens->GetSlot(LAYOUT_TITLE_MENU);
    // A layout smaller than the screen is centred: (1280 - 400) / 2 = 440 across and (720 - 200) /
    // 2 = 260 down. Other tests add these two numbers to go from layout to screen coordinates.
    EXPECT_EQ(menu.originX, 440);
    EXPECT_EQ(menu.originY, 260);
    EXPECT_EQ(menu.viewportWidth, 400);
    // The fades' black cover, the number keypad's and the four common message boxes' panes lie at the end of
    // ROOT_LAYOUT, above the title's dialogs (the cover fades every screen; the keypad opens over any dialog,
    // the editor's too).
    EXPECT_EQ(menu.depth, 2.0f * static_cast<float>(LAYOUT_TITLE_MENU - 6)) << "twice its pane's index in ROOT_LAYOUT";

    // A layout that names a texture no texture pack gives does not load, and stays unloaded.
    layouts[GetLayoutResourceId(LAYOUT_COMMON_YESNO_SAFE)] =
        Compile("layout settings=400,200\ntexture NO_SUCH_PICTURE.tex\npane picture P size=400x200\n"
                "  layer tex=NO_SUCH_PICTURE\n");
    EXPECT_EQ(screens->GetLayout(LAYOUT_COMMON_YESNO_SAFE), nullptr);
    EXPECT_EQ(screens->GetSlotState(LAYOUT_COMMON_YESNO_SAFE), SLOT_NOT_LOADED);
    // Taken after the failed load, so the read it caused is already counted. FindPane on the slot
    // that is still not loaded must cause exactly one more read: the failure is not remembered as
    // final, and a single use does not try twice.
    const int before = reads[GetLayoutResourceId(LAYOUT_COMMON_YESNO_SAFE)];
    EXPECT_EQ(screens->FindPane(LAYOUT_COMMON_YESNO_SAFE, "TITLE"), nullptr);
    EXPECT_EQ(reads[GetLayoutResourceId(LAYOUT_COMMON_YESNO_SAFE)], before + 1) << "the next use tries again";
    // A damaged layout is refused the same way.
    layouts[GetLayoutResourceId(LAYOUT_TITLE_BG)] = {'L', 'C', 'S', 'P', 0, 0};
    EXPECT_EQ(screens->GetLayout(LAYOUT_TITLE_BG), nullptr);
    EXPECT_EQ(screens->FindLayoutTextureIndex(173, 0), -1);
}

TEST_F(ScreenManagerSlotsTest, PaneGeometryFollowsAnchorsAndHitTestsAreHalfOpen) {
    // Three 40x20 panes at the same position in a 400x200 layout, differing in origin, with BR
    // also at double scale. Positions count from the layout's centre with y up, so 10,-10 is the
    // point 200 + 10 = 210, 100 + 10 = 110 from the top left.
    layouts[GetLayoutResourceId(LAYOUT_TITLE_BG)] = Compile(
        "layout settings=400,200\n"
        "pane picture TL size=40x20 origin=0x00 pos=10,-10,0\n"
        "pane picture C size=40x20 origin=0x11 pos=10,-10,0\n"
        "pane picture BR size=40x20 origin=0x22 pos=10,-10,0 scale=2,2\n");
    screens->ShowLayout(LAYOUT_TITLE_BG, true, true);
    plume::scl::CLayout* layout = screens->GetLayout(LAYOUT_TITLE_BG);
    ASSERT_NE(layout, nullptr);
    // The origin says which part of the pane sits on the point 210,110. TL has its top left there,
    // so 210,110. C is moved back by half its size: 210 - 20 = 190 and 110 - 10 = 100. BR is moved
    // back by its full scaled size of 80x40: 210 - 80 = 130 and 110 - 40 = 70.
    const struct {
        const char* name;
        int32_t x, y;
    } cases[] = {{"TL", 210, 110}, {"C", 190, 100}, {"BR", 130, 70}};
    for (const auto& c : cases) {
        plume::scl::CPaneBase* pane = layout->FindPane(c.name);
        ASSERT_NE(pane, nullptr);
        int32_t x = 0, y = 0;
        CScreenManager::GetPaneTopLeft(400, 200, *pane, &x, &y);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
        // Moving the pane to where it is keeps it there.
        screens->SetPanePosition(LAYOUT_TITLE_BG, pane, x, y, 0.0f);
        // The round trip through SetPanePosition is compared for the two unscaled panes only. BR
        // has been given a position too, which is why its place is read afresh before its hit
        // tests below.
        if (pane->GetScale()[0] == 1.0f) {
            CScreenManager::GetPaneTopLeft(400, 200, *pane, &x, &y);
            EXPECT_EQ(x, c.x) << c.name;
            EXPECT_EQ(y, c.y) << c.name;
        }
    }
    plume::scl::CPaneBase* topLeft = layout->FindPane("TL");
    // Hit tests take screen coordinates: the slot's origin 440,260 plus the pane's place 210,110
    // gives 650,370. The 40x20 pane then covers x 650 to 689 and y 370 to 389; x 690 and y 390
    // already lie outside, so neighbouring panes do not both claim a shared edge.
    const int32_t left = 440 + 210, top = 260 + 110;
    // Started at -1 so that the zeros expected afterwards prove that the call wrote the place
    // within the pane. Callers that do not want it pass null.
    int32_t lx = -1, ly = -1;
    EXPECT_TRUE(screens->HitTestPane(LAYOUT_TITLE_BG, topLeft, left, top, &lx, &ly));
    EXPECT_EQ(lx, 0);
    EXPECT_EQ(ly, 0);
    EXPECT_TRUE(screens->HitTestPane(LAYOUT_TITLE_BG, topLeft, left + 39, top + 19, nullptr, nullptr));
    EXPECT_FALSE(screens->HitTestPane(LAYOUT_TITLE_BG, topLeft, left + 40, top, nullptr, nullptr)) << "right edge";
    EXPECT_FALSE(screens->HitTestPane(LAYOUT_TITLE_BG, topLeft, left, top + 20, nullptr, nullptr)) << "bottom edge";
    plume::scl::CPaneBase* scaled = layout->FindPane("BR");
    int32_t sx = 0, sy = 0;
    CScreenManager::GetPaneTopLeft(400, 200, *scaled, &sx, &sy);
    // At double scale the 40x20 pane covers 80x40, so 79,39 from its top left is the last point
    // inside and 80 across is the first outside.
    EXPECT_TRUE(screens->HitTestPane(LAYOUT_TITLE_BG, scaled, 440 + sx + 79, 260 + sy + 39, nullptr, nullptr))
        << "scaled panes hit over their scaled size";
    EXPECT_FALSE(screens->HitTestPane(LAYOUT_TITLE_BG, scaled, 440 + sx + 80, 260 + sy, nullptr, nullptr));
    screens->ShowLayout(LAYOUT_TITLE_BG, false, false);
    EXPECT_FALSE(screens->HitTestPane(LAYOUT_TITLE_BG, topLeft, left, top, nullptr, nullptr)) << "hidden slot";
    // A null pane stands for the slot's whole layout, here x 440 to 839, so 840 misses. Unlike the
    // calls before it, this one is made after an unforced hide.
    EXPECT_TRUE(screens->HitTestPane(LAYOUT_TITLE_BG, nullptr, 440, 260, nullptr, nullptr)) << "whole layout";
    EXPECT_FALSE(screens->HitTestPane(LAYOUT_TITLE_BG, nullptr, 840, 260, nullptr, nullptr));
}

// Keeps, per slot, the layout-space rectangles (x right, y down from the top left) of the quads as drawn:
// the vertices through the world matrix of the draw record the drawing side uses.
class QuadRectDrawer final : public ISlotDrawer, private plume::scl::IQuadSink {
public:
    bool DrawSlot(int32_t slot, const SLayoutSlot& record, plume::scl::CLayoutDisplayListMaster& buffer) override {
        for (uint32_t i = 0; i < buffer.GetRecordCount(); ++i) {
            // A record may have no drawing data and is passed over. The matrix pointer set below
            // belongs to the record in the buffer, so it is good only during the BuildVertices
            // call that follows.
            const plume::scl::IDrawingData* data = buffer.GetDrawingData(i);
            if (data == nullptr)
                continue;
            m_world = &buffer.GetDrawInfo(i)->GetWorldMatrix();
            m_width = record.width;
            m_height = record.height;
            m_slot = slot;
            data->BuildVertices(this);
        }
        return true;
    }
    // Rectangles of every draw are appended and not cleared between frames, so a test that wants
    // one frame's quads draws one frame.
    std::map<int32_t, std::vector<SPaneRect>> drawn;

private:
    bool AddQuad(const plume::scl::S_LAYOUT_VERTEX (&vertices)[4], const uint32_t (&)[4]) override {
        // Starting from opposite extremes and widening over all four corners gives the bounding
        // rectangle whatever order the corners come in.
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (const plume::scl::S_LAYOUT_VERTEX& v : vertices) {
            // Vertices are row vectors, so the translation is in row 3 of the matrix. Adding half
            // the width moves the zero from the centre to the left edge; for y the whole sum is
            // subtracted from half the height, as y goes up in the layout and down in the result.
            // A corner at x -160 with no scaling or translation, in a layout 1280 wide, lands on
            // 640 - 160 = 480.
            const float x = static_cast<float>(m_width) / 2.0f + v.x * m_world->m[0][0] + v.y * m_world->m[1][0] +
                            m_world->m[3][0];
            const float y = static_cast<float>(m_height) / 2.0f -
                            (v.x * m_world->m[0][1] + v.y * m_world->m[1][1] + m_world->m[3][1]);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        drawn[m_slot].push_back({static_cast<int32_t>(std::lround(left)), static_cast<int32_t>(std::lround(top)),
                                 static_cast<int32_t>(std::lround(right)), static_cast<int32_t>(std::lround(bottom))});
        return true;
    }
    const plume::scl::Matrix4* m_world = nullptr;
    int32_t m_width = 0, m_height = 0, m_slot = 0;
};

TEST_F(ScreenManagerSlotsTest, AChildPanesRectangleAndHitTestFollowItsMovedParentBeforeAndAfterDrawing) {
    // The title menu's buttons lie under the slot's alpha control. Only the New game button stays shown, so
    // it is the one 320-wide quad drawn.
    plume::scl::CPaneBase* button = screens->FindPane(LAYOUT_TITLE_MENU, "BTN_TITLE_MENU_01");
    plume::scl::CPaneBase* control = screens->FindPane(LAYOUT_TITLE_MENU, "AlphaCtrl");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(button->GetParent(), control);
    for (const char* other : {"BTN_TITLE_MENU_00", "BTN_TITLE_MENU_02", "BTN_TITLE_MENU_03"})
        screens->FindPane(LAYOUT_TITLE_MENU, other)->SetVisible(false);
    screens->ShowLayout(LAYOUT_TITLE_MENU, true, true);
    const SLayoutSlot& slot = screens->GetSlot(LAYOUT_TITLE_MENU);
    ASSERT_EQ(slot.width, 1280);
    ASSERT_EQ(slot.height, 720);

    // Placed at 0,-168 from the centre of a 1280x720 layout, before any rebuild brought the cache up to date.
    SPaneRect rect{};
    // The expected left edge follows from the 320-wide button being centred on x: 1280 / 2 - 160 =
    // 480. The slot's origin is taken off because GetPaneRect answers in screen coordinates.
    ASSERT_TRUE(screens->GetPaneRect(LAYOUT_TITLE_MENU, "BTN_TITLE_MENU_01", &rect));
    EXPECT_EQ(rect.left - slot.originX, 480);
    EXPECT_EQ(rect.top - slot.originY, 502);
    // The parent moves 30 right and 20 down (y up in the layout): the child's rectangle and hit test follow
    // at once, not only after the next rebuild.
    const float* t = control->GetTranslation();
    // Moving down means taking 20 off y, so the rectangle's left goes from 480 to 510 and its top
    // from 502 to 522. The pane is moved directly and not through the screen manager, so the slot
    // is marked for redrawing by hand on the next line.
    control->SetTranslate(t[0] + 30.0f, t[1] - 20.0f, t[2]);
    screens->InvalidateSlot(LAYOUT_TITLE_MENU);
    ASSERT_TRUE(screens->GetPaneRect(LAYOUT_TITLE_MENU, "BTN_TITLE_MENU_01", &rect));
    EXPECT_EQ(rect.left - slot.originX, 510);
    EXPECT_EQ(rect.top - slot.originY, 522);
    const int32_t centreX = (rect.left + rect.right) / 2, centreY = (rect.top + rect.bottom) / 2;
    EXPECT_TRUE(screens->HitTestPane(LAYOUT_TITLE_MENU, button, centreX, centreY, nullptr, nullptr));
    EXPECT_TRUE(screens->HitTestPane(LAYOUT_TITLE_MENU, button, rect.right - 1, rect.bottom - 1, nullptr, nullptr));
    // One pixel left of the new rectangle is 509 in the layout, which lay inside the old one, 480
    // to 799. A test against the place before the move would still report a hit here.
    EXPECT_FALSE(screens->HitTestPane(LAYOUT_TITLE_MENU, button, rect.left - 1, centreY, nullptr, nullptr))
        << "where the button stood before its parent moved";

    // Drawn where the rectangle says.
    QuadRectDrawer quads;
    // The manager keeps a plain pointer to this local drawer, so the fixture's drawer is put back
    // straight after the frame, before quads can go out of scope.
    screens->SetSlotDrawer(&quads);
    screens->Redraw();
    DrawFrame();
    screens->SetSlotDrawer(drawer.get());
    // The title menu draws more than one kind of quad. With the other three buttons hidden, a
    // width of 320 picks out the New game button, and finding exactly one makes the comparison
    // with its rectangle meaningful.
    std::vector<SPaneRect> wide;
    for (const SPaneRect& quad : quads.drawn[LAYOUT_TITLE_MENU])
        if (quad.right - quad.left == 320)
            wide.push_back(quad);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].left, rect.left - slot.originX);
    EXPECT_EQ(wide[0].top, rect.top - slot.originY);
    EXPECT_EQ(wide[0].bottom, rect.bottom - slot.originY);
    SPaneRect after{};
    ASSERT_TRUE(screens->GetPaneRect(LAYOUT_TITLE_MENU, "BTN_TITLE_MENU_01", &after));
    EXPECT_EQ(after.left, rect.left) << "the rebuild leaves the rectangle where it was drawn";
    EXPECT_EQ(after.top, rect.top);
}

TEST_F(ScreenManagerSlotsTest, FadingSlotsGetOneAlphaControlOverTheirPanesSizedLikeTheFirst) {
    // The map's control is the first and sets the size for the rest, so the command menu's control
    // is also 1280x720 although its own layout is 320 wide. The layouts' panes hang below the
    // control, as PANEL's parent shows, and that is how one alpha reaches them all.
    plume::scl::CPaneBase* map = screens->FindPane(LAYOUT_MAINMAP, "AlphaCtrl");
    plume::scl::CPaneBase* menu = screens->FindPane(LAYOUT_MAINCOMMAND_NEW, "AlphaCtrl");
    ASSERT_NE(map, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(screens->FindPane(LAYOUT_MAINBG, "AlphaCtrl"), nullptr) << "not a fading slot";
    EXPECT_EQ(map->GetWidth(), 1280);
    EXPECT_EQ(menu->GetWidth(), 1280) << "the first control's size, not its own layout's (320)";
    EXPECT_EQ(menu->GetHeight(), 720);
    plume::scl::CPaneBase* panel = screens->FindPane(LAYOUT_MAINCOMMAND_NEW, "PANEL");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetParent(), menu);
    screens->SetLayoutAlpha(LAYOUT_MAINCOMMAND_NEW, 102);
    EXPECT_EQ(screens->GetSlot(LAYOUT_MAINCOMMAND_NEW).redraw.load(), 1);
    EXPECT_EQ(menu->GetMaterial(0)->blendState, 0x550400u);
    // The effective alpha is worked out in the layout's update from the chain of parents, so it
    // has to run before the check; until then only the control itself has the new value. No draw
    // is needed for it.
    screens->GetLayout(LAYOUT_MAINCOMMAND_NEW)->Update(nullptr);
    EXPECT_EQ(panel->GetEffectiveAlpha(), 102) << "the whole layout fades";
    screens->SetLayoutAlpha(LAYOUT_MAINBG, 10);  // nothing to fade with: nothing happens
    EXPECT_EQ(screens->FindPane(LAYOUT_MAINBG, "PANEL")->GetMaterial(0)->alpha, 255);
}

TEST_F(ScreenManagerSlotsTest, WindowsGetFourEdgesAndATitleBarOnlyWithATitle) {
    // Three windows that differ in what they contain: a WndBase with a TITLE, a WndBase alone, and
    // neither of them. The second also leaves out the layout's size, so its width of 300 can only
    // have come from its WndBase.
    layouts[GetLayoutResourceId(LAYOUT_SETTING)] = Compile(
        "layout settings=480,240\n"
        "pane null WndBase size=480x240\n"
        "  pane text TITLE size=400x24 pos=0,96,0 text=\"Settings\"\n");
    layouts[GetLayoutResourceId(LAYOUT_DELEGATION)] = Compile("layout\npane null WndBase size=300x200\n");
    layouts[GetLayoutResourceId(LAYOUT_PRISONER)] = Compile("layout settings=300,200\npane picture P size=300x200\n");
    const struct {
        int32_t slot;
        bool edges, titleBar;
    } cases[] = {
        {LAYOUT_SETTING, true, true}, {LAYOUT_DELEGATION, true, false}, {LAYOUT_PRISONER, false, false}};
    for (const auto& c : cases) {
        plume::scl::CLayout* layout = screens->GetLayout(c.slot);
        ASSERT_NE(layout, nullptr) << GetLayoutSlotName(c.slot);
        // The four edges must come together or not at all. GetLayout has just loaded the slot, and
        // the edges and the bar are added during that load; the slot's titleBar flag must agree
        // with whether the pane exists.
        for (const char* edge : {"WndEdgeL", "WndEdgeT", "WndEdgeR", "WndEdgeB"})
            EXPECT_EQ(layout->FindPane(edge) != nullptr, c.edges) << GetLayoutSlotName(c.slot) << " " << edge;
        EXPECT_EQ(layout->FindPane("TitleBar") != nullptr, c.titleBar) << GetLayoutSlotName(c.slot);
        EXPECT_EQ(screens->GetSlot(c.slot).titleBar != 0, c.titleBar) << GetLayoutSlotName(c.slot);
    }
    plume::scl::CLayout* settings = screens->GetLayout(LAYOUT_SETTING);
    // Measured against the 480x240 window: the left edge is one shorter than the height and the
    // top edge one shorter than the width, while the bottom runs the full 480. The title bar is
    // six narrower than the window. The bar and the title text both take the font's line height,
    // replacing the 24 written in the layout.
    EXPECT_EQ(settings->FindPane("WndEdgeL")->GetHeight(), 239);
    EXPECT_EQ(settings->FindPane("WndEdgeT")->GetWidth(), 479);
    EXPECT_EQ(settings->FindPane("WndEdgeB")->GetWidth(), 480);
    EXPECT_EQ(settings->FindPane("TitleBar")->GetWidth(), 474);
    EXPECT_EQ(settings->FindPane("TitleBar")->GetHeight(), screens->GetLineHeight());
    EXPECT_EQ(settings->FindPane("TITLE")->GetHeight(), screens->GetLineHeight());
    EXPECT_EQ(screens->GetSlot(LAYOUT_DELEGATION).width, 300) << "a window's layout takes its WndBase's size";
}

TEST_F(ScreenManagerSlotsTest, TheCoverGoesUnderTheRequestedSlotAndAway) {
    plume::scl::CPaneBase* cover = screens->FindPane(LAYOUT_ROOT_LAYOUT, "Cover");
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->IsVisible());
    EXPECT_EQ(cover->GetWidth(), 1280);
    EXPECT_EQ(cover->GetHeight(), 720);
    EXPECT_EQ(cover->GetMaterial(0)->alpha, 216);
    EXPECT_EQ(cover->GetTranslation()[2], 3.0f * 172.0f) << "above every slot until a dialog asks for it";
    // Showing the cover for a slot gives it that slot's depth in place of its resting depth of 3 *
    // 172 = 516, and marks ROOT_LAYOUT for redrawing, as the cover is one of its panes.
    screens->ShowCover(LAYOUT_MAININFO_CITY_01);
    EXPECT_TRUE(cover->IsVisible());
    EXPECT_EQ(cover->GetTranslation()[2], screens->GetSlot(LAYOUT_MAININFO_CITY_01).depth);
    EXPECT_EQ(screens->GetSlot(LAYOUT_ROOT_LAYOUT).redraw.load(), 1);
    screens->HideCover();
    EXPECT_FALSE(cover->IsVisible());
}

// The binding a pane's map shows.
const plume::S_DX9_TEX_BINDING* MapBinding(plume::scl::CPaneBase* pane, uint32_t map) {
    // Follows the pane's first texture layer of the given map to a texture slot number, then looks
    // that number up in the pane's layout. The result is null for a null pane, for a map without
    // layers, and for a texture slot that is not bound. Tests compare the pointers: the same
    // binding means the same texture.
    const plume::S_DX9_TEX_BINDING* binding = nullptr;
    const plume::scl::S_TEXTURE_LAYER* layer = pane != nullptr ? pane->GetTextureList(map, 0) : nullptr;
    if (layer == nullptr || !pane->GetLayout()->FindTextureBinding(&binding, layer->currentSlot))
        return nullptr;
    return binding;
}

TEST_F(ScreenManagerSlotsTest, TheDemoTexturePacksGiveNamedResourceTexturesThatLayoutsAndPanesUse) {
    EXPECT_TRUE(screens->GetTexturePackError().empty()) << screens->GetTexturePackError();
    const struct {
        uint32_t id;
        const char* name;
    } named[] = {{0, "MSG_BOX_BASE"}, {5, "cmn_base_com_00"}, {133, "kv_still_opening_0"}, {164, "title_logo"},
                 {401, "kv_tex_401"}, {493, "kv_frame"}};
    for (const auto& n : named) {
        EXPECT_STREQ(screens->GetTextureName(n.id), n.name) << n.id;
        ASSERT_NE(screens->GetTexture(n.id), nullptr) << n.id;
        std::string other = n.name;
        // toupper is undefined for negative values, so each char goes through unsigned char first.
        // The upper-cased name must find the very same texture and id as the name that was packed.
        for (char& c : other)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        uint32_t id = 0;
        EXPECT_EQ(screens->FindTextureByName(other.c_str(), &id), screens->GetTexture(n.id)) << "ignoring case";
        EXPECT_EQ(id, n.id);
    }
    EXPECT_STREQ(screens->GetTextureName(494), "") << "the content pack is not loaded at start";
    EXPECT_STREQ(screens->GetTextureName(746), "");
    EXPECT_EQ(screens->GetTexture(746), nullptr);
    EXPECT_EQ(screens->FindTextureByName("no such texture", nullptr), nullptr);

    // A layout that names textures now loads; a skin's texture brings the skin's other states along.
    std::ifstream sample(KV_SOURCE_DIR "/assets/layouts/sample_dialog.layout");
    std::stringstream sampleText;
    sampleText << sample.rdbuf();
    layouts[GetLayoutResourceId(LAYOUT_COMMON_YESNO_SAFE)] = Compile(sampleText.str());
    ASSERT_NE(screens->GetLayout(LAYOUT_COMMON_YESNO_SAFE), nullptr) << "the sample dialog's textures are packed";
    EXPECT_NE(screens->GetTextureIndexEntry(LAYOUT_COMMON_YESNO_SAFE, 123), CScreenManager::kNoTexture);
    // P has one layer and Q has two, which is the difference the picture setters below depend on.
    // Naming only cmn_base_com_00 must also register ids 6, 7 and 8, the other states of that
    // button's skin.
    layouts[GetLayoutResourceId(LAYOUT_TITLE_MENU)] =
        Compile("layout settings=400,200\ntexture cmn_base_com_00.tex\npane picture P size=400x200\n"
                "  layer tex=cmn_base_com_00\npane picture Q size=40x20\n  layer tex=cmn_base_com_00\n"
                "  layer tex=cmn_base_com_00\n");
    ASSERT_NE(screens->GetLayout(LAYOUT_TITLE_MENU), nullptr);
    for (uint32_t id : {5u, 6u, 7u, 8u})
        EXPECT_NE(screens->GetTextureIndexEntry(LAYOUT_TITLE_MENU, id), CScreenManager::kNoTexture) << id;

    // Pictures by id: one map shows it; of two maps the first stays and the second shows it.
    screens->SetPaneTextureById(LAYOUT_TITLE_MENU, "P", 133);
    EXPECT_EQ(MapBinding(screens->FindPane(LAYOUT_TITLE_MENU, "P"), 0), screens->GetTexture(133));
    // On a pane with two maps the first keeps texture 5 as its base and the second takes the new
    // picture. On P, with a single map, the picture set replaces what was there.
    screens->SetPaneTextureById(LAYOUT_TITLE_MENU, "Q", 134);
    EXPECT_EQ(MapBinding(screens->FindPane(LAYOUT_TITLE_MENU, "Q"), 0), screens->GetTexture(5));
    EXPECT_EQ(MapBinding(screens->FindPane(LAYOUT_TITLE_MENU, "Q"), 1), screens->GetTexture(134));
    screens->SetPaneWeatherIcon(LAYOUT_TITLE_MENU, "P", 4);
    EXPECT_EQ(MapBinding(screens->FindPane(LAYOUT_TITLE_MENU, "P"), 0), screens->GetTexture(492))
        << "an unknown weather shows the placeholder";
    // Id 600 lies in the range that has no textures yet. P was left with the placeholder 492 by
    // the weather call above, so still finding 492 shows that nothing was changed.
    screens->SetPaneTextureById(LAYOUT_TITLE_MENU, "P", 600);
    EXPECT_EQ(MapBinding(screens->FindPane(LAYOUT_TITLE_MENU, "P"), 0), screens->GetTexture(492))
        << "an id without a texture leaves the pane as it was";

    // The Cover and the window frames show the frame texture.
    EXPECT_EQ(MapBinding(screens->FindPane(LAYOUT_ROOT_LAYOUT, "Cover"), 0), screens->GetTexture(493));
    EXPECT_EQ(MapBinding(screens->FindPane(LAYOUT_COMMON_YESNO_SAFE, "WndEdgeL"), 0), screens->GetTexture(493));
}

TEST_F(ScreenManagerSlotsTest, StillAndItemPicturesAreMadeOnceFromTheirPacksAndOnlyWhenThere) {
    layouts[GetLayoutResourceId(LAYOUT_TITLE_MENU)] =
        Compile("layout settings=400,200\ntexture kv_blank.tex\npane picture P size=400x200\n  layer tex=kv_blank\n");
    ASSERT_NE(screens->GetLayout(LAYOUT_TITLE_MENU), nullptr);
    plume::scl::CPaneBase* pane = screens->FindPane(LAYOUT_TITLE_MENU, "P");
    // The indices sit on both sides of each limit: still 12 is shown and 13 is not, item 9 is
    // shown and 10 is not, and -1 is refused as well. A refused picture must also leave the pane
    // as it was, so the binding is compared with the one from before the call.
    const struct {
        const char* what;
        bool still;
        int32_t index;
        bool shown;
        int32_t width;
    } cases[] = {
        {"still 0", true, 0, true, 464},     {"still 12", true, 12, true, 464}, {"still 13", true, 13, false, 0},
        {"still -1", true, -1, false, 0},    {"item 9", false, 9, true, 120},   {"item 10 (past the pack)", false, 10, false, 0},
        {"item 367", false, 367, false, 0},
    };
    for (const auto& c : cases) {
        const plume::S_DX9_TEX_BINDING* before = MapBinding(pane, 0);
        const bool shown = c.still ? screens->SetPaneStillImage(LAYOUT_TITLE_MENU, "P", c.index)
                                   : screens->SetPaneItemImage(LAYOUT_TITLE_MENU, "P", c.index);
        EXPECT_EQ(shown, c.shown) << c.what;
        const plume::S_DX9_TEX_BINDING* after = MapBinding(pane, 0);
        ASSERT_NE(after, nullptr) << c.what;
        if (c.shown) {
            EXPECT_EQ(after->width, c.width) << c.what;
        } else {
            EXPECT_EQ(after, before) << c.what << ": the pane keeps its picture";
        }
    }
    // Made once: showing a still again reads no pack.
    const int reads138 = reads[138];
    EXPECT_TRUE(screens->SetPaneStillImage(LAYOUT_TITLE_MENU, "P", 0));
    EXPECT_EQ(reads[138], reads138);
    // A pack cut inside a picture gives no picture.
    std::vector<uint8_t> items;
    ASSERT_TRUE(data.LoadArchiveResource(137, items));
    // Each item takes 43254 bytes here, so this keeps items 0 and 1 whole and cuts the last byte
    // off item 2. Item 2 must be refused and item 1 shown. Neither was shown earlier in this test,
    // so neither can come from an already made texture.
    items.resize(43254 * 3 - 1);
    layouts[137] = items;
    EXPECT_FALSE(screens->SetPaneItemImage(LAYOUT_TITLE_MENU, "P", 2));
    EXPECT_TRUE(screens->SetPaneItemImage(LAYOUT_TITLE_MENU, "P", 1));
}

// Faces are made once per general from the reader's pixels; the placeholder for "no face" and for general
// 999; a general outside 0-999 or an unreadable built-in face is refused and leaves the pane and the cache
// as they were; an unreadable own face (custom or user) shows the placeholder, uncached.
TEST_F(ScreenManagerSlotsTest, FacesAreMadeOncePerGeneralAndRefusedWithoutHalfCaching) {
    layouts[GetLayoutResourceId(LAYOUT_TITLE_MENU)] =
        Compile("layout settings=400,200\ntexture kv_blank.tex\npane picture P size=96x120\n  layer tex=kv_blank\n");
    ASSERT_NE(screens->GetLayout(LAYOUT_TITLE_MENU), nullptr);
    plume::scl::CPaneBase* pane = screens->FindPane(LAYOUT_TITLE_MENU, "P");
    std::map<uint16_t, int> faceReads;
    // Only faces 5 and 9000 can be read, one built in and one of a user. The buffer holds 96 * 120
    // * 3 = 34560 bytes, all set to one value. The reads are counted per face, so the checks below
    // can tell a cached face from one read again.
    screens->SetFacePictureReader([&](uint16_t face, uint8_t* pixels) {
        ++faceReads[face];
        if (face != 5 && face != 9000)
            return false;
        std::fill(pixels, pixels + 96 * 120 * 3, static_cast<uint8_t>(face == 5 ? 0x40 : 0x80));
        return true;
    });
    const plume::S_DX9_TEX_BINDING* placeholder = screens->GetTexture(CScreenManager::kPlaceholderTexture);
    ASSERT_NE(placeholder, nullptr);
    // Every row uses a general of its own, so a face cached by one row cannot answer for another.
    // The result takes three forms: refused with the pane unchanged, placeholder without a cache
    // entry, and a cached face of the general's own.
    const struct {
        const char* what;
        uint16_t face;
        int32_t general;
        bool shown;
        bool cached;
        bool showsPlaceholder;
    } cases[] = {
        {"general -1", 5, -1, false, false, false},
        {"general 1000", 5, 1000, false, false, false},
        {"built-in face that cannot be read", 7, 3, false, false, false},
        {"face past the catalogue", 40000, 4, false, false, false},
        {"custom face that cannot be read", 8001, 5, true, false, true},
        {"no face", 0xFFFF, 6, true, false, true},
        {"general 999, whatever the face", 5, 999, true, false, true},
        {"a readable face", 5, 7, true, true, false},
        {"a user face", 9000, 8, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts a known picture on the pane before each row. Otherwise a refused row could not be
        // told from one that happened to set what the row before had left.
        screens->SetPaneTextureById(LAYOUT_TITLE_MENU, "P", 133);
        const plume::S_DX9_TEX_BINDING* before = MapBinding(pane, 0);
        EXPECT_EQ(screens->SetPaneFaceImage(LAYOUT_TITLE_MENU, "P", 0, c.face, 34616, 0, c.general), c.shown);
        const plume::S_DX9_TEX_BINDING* after = MapBinding(pane, 0);
        EXPECT_EQ(screens->GetCachedFace(c.general) != nullptr, c.cached);
        if (!c.shown) {
            EXPECT_EQ(after, before) << "the pane keeps its picture";
        } else if (c.showsPlaceholder) {
            EXPECT_EQ(after, placeholder);
        } else {
            ASSERT_NE(after, nullptr);
            // The addresses are compared, so the pane must show the cached texture itself and not
            // a second copy made from the same pixels.
            EXPECT_EQ(after, &screens->GetCachedFace(c.general)->Binding());
            EXPECT_EQ(after->width, 96u);
            EXPECT_EQ(after->height, 120u);
        }
    }
    // "No face" is settled before the reader is called, so it costs no read.
    EXPECT_EQ(faceReads.count(0xFFFF), 0u);

    // Cached by general: the same general shows its cached face again without reading, whatever face is asked.
    const int reads5 = faceReads[5];
    // General 7 already has face 5. Asking for the same face and then for face 9000 must both
    // succeed without a read and leave face 5 on the pane, because the cache is looked up by
    // general alone. To see a changed face, the cache has to be released first.
    EXPECT_TRUE(screens->SetPaneFaceImage(LAYOUT_TITLE_MENU, "P", 0, 5, 34616, 0, 7));
    EXPECT_TRUE(screens->SetPaneFaceImage(LAYOUT_TITLE_MENU, "P", 0, 9000, 34616, 0, 7));
    EXPECT_EQ(faceReads[5], reads5);
    EXPECT_EQ(MapBinding(pane, 0), &screens->GetCachedFace(7)->Binding());

    // Released: every entry goes; the pane still shows its face (the layout holds it) until drawn anew.
    screens->ReleaseFaceTextures();
    for (int32_t general = 0; general < 999; ++general)
        ASSERT_EQ(screens->GetCachedFace(general), nullptr) << general;
    // Emptying the cache must not pull the texture away from a pane that still shows it, so its
    // binding is read after the release. Asking for general 7 once more then has to read face 5
    // again, since there is no entry left.
    const plume::S_DX9_TEX_BINDING* shown = MapBinding(pane, 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 96u);
    EXPECT_TRUE(screens->SetPaneFaceImage(LAYOUT_TITLE_MENU, "P", 0, 5, 34616, 0, 7));
    EXPECT_EQ(faceReads[5], reads5 + 1) << "made again after the release";
}

// A content bundle that registers the layout archive (content 0) brings the content texture pack: once the
// scan has registered it, the main thread's work loads pack 1603 (from the bundle's content file) into ids
// 494 on, as the program's registration handler does.
TEST_F(ScreenManagerSlotsTest, TheContentTexturePackLoadsWhenItsContentRegisters) {
    test_support::TempFolder folder;
    ASSERT_TRUE(WriteContentTextureBundle(folder.Path(), {kvtools::MakeFlatTexture("dlc_a", 4, 4, 0xFF102030),
                                                          kvtools::MakeFlatTexture("dlc_b", 8, 2, 0xFF405060)}));
    EXPECT_EQ(screens->GetTexture(494), nullptr) << "no content texture before the content registers";

    // Set before the scan starts, so the content is registered with a handler in place. The
    // handler captures this fixture while the registry is global, which is why it is taken out
    // again at the end.
    GetContentRegistry().SetLayoutReloadHandler([this] { screens->LoadContentTexturePack(); });
    ASSERT_TRUE(StartContentScan(folder.Path().string()));
    WakeContentScan();
    // The scan works on its own and the test waits for it here. Even when it is idle the texture
    // is still missing: the scan only leaves work behind, and RunMainThreadWork runs the handler
    // on the calling thread.
    while (!IsContentScanIdle())
        std::this_thread::yield();
    EXPECT_EQ(screens->GetTexture(494), nullptr) << "the load waits for the main thread";
    EXPECT_TRUE(GetContentRegistry().RunMainThreadWork());
    EXPECT_STREQ(screens->GetTextureName(494), "dlc_a");
    EXPECT_STREQ(screens->GetTextureName(495), "dlc_b");
    ASSERT_NE(screens->GetTexture(495), nullptr);
    // The second texture was packed as 8x2, so a width of 8 shows that id 495 holds that one and
    // that the pack's order decides the ids from 494 on.
    EXPECT_EQ(screens->GetTexture(495)->width, 8u);
    uint32_t id = 0;
    EXPECT_NE(screens->FindTextureByName("DLC_B", &id), nullptr);
    EXPECT_EQ(id, 495u);
    // The scan is stopped before the handler is removed, so it is no longer working when the
    // handler goes.
    StopContentScan();
    GetContentRegistry().SetLayoutReloadHandler(nullptr);
}

// Loaded again (a bundle registered anew), the content pack replaces its textures: a pane that showed one
// shows the new texture, and no layout keeps the binding of the texture replaced (which goes once the render
// side has moved past the frames that may still draw it).
TEST_F(ScreenManagerSlotsTest, AContentTextureShownOnAPaneIsReplacedThereWhenThePackLoadsAgain) {
    test_support::TempFolder folder;
    ASSERT_TRUE(WriteContentTextureBundle(folder.Path(), {kvtools::MakeFlatTexture("dlc_a", 4, 4, 0xFF102030)}));
    GetContentRegistry().SetLayoutReloadHandler([this] { screens->LoadContentTexturePack(); });
    ASSERT_TRUE(StartContentScan(folder.Path().string()));
    WakeContentScan();
    while (!IsContentScanIdle())
        std::this_thread::yield();
    EXPECT_TRUE(GetContentRegistry().RunMainThreadWork());
    // The scan and the handler end with the test, whatever it finds.
    struct SScanStop {
        ~SScanStop() {
            StopContentScan();
            GetContentRegistry().SetLayoutReloadHandler(nullptr);
        }
    } scanStop;
    ASSERT_NE(screens->GetTexture(494), nullptr);

    plume::scl::CLayout* layout = screens->GetLayout(LAYOUT_TITLE_MENU);
    ASSERT_NE(layout, nullptr);
    screens->SetPaneTextureById(LAYOUT_TITLE_MENU, "P", 494);
    // Looks through the layout's own table of texture slots by name, not through the pane. This is
    // the place where a binding of the old texture would linger after the pack is loaded again.
    const auto boundDlcA = [&]() -> const plume::S_DX9_TEX_BINDING* {
        for (uint32_t i = 0; i < layout->GetTextureSlotCount(); ++i) {
            const auto& entry = layout->GetTextureSlot(i);
            if (entry.bound && entry.name != nullptr && std::strcmp(entry.name, "dlc_a") == 0)
                return entry.binding;
        }
        return nullptr;
    };
    ASSERT_EQ(boundDlcA(), screens->GetTexture(494));
    // Brings the redraw mark down to 0, so that a mark found after the reload can only have been
    // set by the reload.
    screens->Redraw();
    ASSERT_EQ(screens->GetSlot(LAYOUT_TITLE_MENU).redraw.load(), 0);

    ASSERT_TRUE(screens->LoadContentTexturePack());
    const plume::S_DX9_TEX_BINDING* replaced = screens->GetTexture(494);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(boundDlcA(), replaced) << "the pane's layout still names the texture the pack replaced";
    EXPECT_NE(screens->GetSlot(LAYOUT_TITLE_MENU).redraw.load(), 0) << "the slot is drawn again with it";
}

// The clouds' pane animations go with the cloud slot's layout; another slot's animations stay.
TEST_F(ScreenManagerSlotsTest, TheCloudsAnimationsAreDroppedBeforeTheirLayoutGoes) {
    // The animation manager is a single object shared by the whole program, so anything left by
    // another test is cleared before counting.
    orvik_plume::CAnimationManager& animations = orvik_plume::CAnimationManager::GetInstance();
    animations.DeleteAll();
    // Add takes over the animation only when it succeeds, so the unique_ptr lets go after that
    // check; on a failure before it, the object is freed here. The ASSERTs return from the lambda
    // only. The animation refers to a pane of the slot's layout, which is why it must not outlive
    // that layout.
    const auto add = [&](int32_t slot) {
        auto animation = std::make_unique<orvik_plume::CAnimationObject>();
        plume::scl::CLayout* layout = screens->GetLayout(slot);
        ASSERT_NE(layout, nullptr);
        ASSERT_TRUE(animation->Init(slot, layout->GetPanes().First()->element, 10.0f, true));
        ASSERT_TRUE(animations.Add(animation.get()));
        animation.release();
    };
    add(LAYOUT_MAINMAP_CLOUD);
    add(LAYOUT_MAINBG);
    screens->Shutdown();
    EXPECT_EQ(animations.GetCount(), 1u) << "only the other slot's animation is left";
    // Removes the animation that was left, since the shared manager outlives this test, and the
    // count of 1 proves that it belonged to MAINBG.
    EXPECT_EQ(animations.DeleteForSlot(LAYOUT_MAINBG), 1u);
}

// A pack that cannot be used is refused whole, with its reason kept; of the later packs, a missing or damaged
// one ends the loading, and one that is no texture pack at all is skipped.
TEST_F(ScreenManagerSlotsTest, ATexturePackThatCannotBeUsedIsRefusedWholeAndNothingOfItLoads) {
    // Each damaged pack is made from the real pack 141 with one thing changed, so a refusal can be
    // put down to that change. This pack fills ids 133 to 165, which is 33 textures, hence 34 as
    // one too many.
    std::vector<uint8_t> pack141;
    ASSERT_TRUE(data.LoadArchiveResource(141, pack141));
    std::vector<uint8_t> cut(pack141.begin(), pack141.end() - 100);
    std::vector<uint8_t> notAPack = pack141;
    notAPack[0] = 'X';
    std::vector<uint8_t> tooMany = pack141;
    tooMany[8] = 34;  // one texture more than ids 133-165 hold
    std::vector<uint8_t> badType = pack141;
    // The word at byte 68 is the offset of the first record. It is read from the intact copy and
    // used as an index into the changed one, where only that single byte differs.
    badType[LoadLe32(&pack141[64 + 4])] = 9;  // the first record's type
    // The first four rows stop the loading: the result is false, later packs stay unloaded and the
    // reason is kept. The last row has lost its leading mark, so it is passed over and the packs
    // after it still load.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool present;
        bool result;
        bool laterLoaded;
        const char* error;
    } cases[] = {
        {"missing", {}, false, false, false, "texture pack 141: missing"},
        {"cut short", cut, true, false, false, "texture pack 141: damaged"},
        {"more textures than its ids", tooMany, true, false, false, "texture pack 141: damaged"},
        {"a record of no known type", badType, true, false, false, "texture pack 141: damaged"},
        {"no texture pack", notAPack, true, true, true, ""},
    };
    for (const auto& c : cases) {
        // A manager of its own for each row, as the fixture's has already loaded its packs. The
        // reader swaps only resource 141 and holds c by reference, which is fine because the
        // manager ends within the same pass of the loop.
        CScreenManager other([&](uint32_t resource, std::vector<uint8_t>& out) {
            if (resource == 141) {
                out = c.bytes;
                return c.present;
            }
            return data.LoadArchiveResource(resource, out);
        });
        ASSERT_TRUE(other.AttachDevice(device, 1280, 720)) << c.what;
        EXPECT_EQ(other.LoadTexturePacks(), c.result) << c.what;
        EXPECT_STREQ(other.GetTextureName(0), "MSG_BOX_BASE") << c.what << ": the pack before it stays";
        // The first, a middle and the last id of the pack. All three must be empty, in texture and
        // in name, even when the damage lies only at the pack's end, so nothing is kept from the
        // records before it.
        for (uint32_t id : {133u, 150u, 165u}) {
            EXPECT_EQ(other.GetTexture(id), nullptr) << c.what << " " << id;
            EXPECT_STREQ(other.GetTextureName(id), "") << c.what << " " << id;
        }
        EXPECT_EQ(other.GetTexture(200) != nullptr, c.laterLoaded) << c.what;
        // rfind with position 0 tests only whether the message begins with the expected text,
        // leaving room for further detail. An empty expectation matches any message.
        EXPECT_EQ(other.GetTexturePackError().rfind(c.error, 0), 0u) << c.what << ": " << other.GetTexturePackError();
        other.Shutdown();
    }
}

// Start-up fails, without a crash, when a resource it needs is missing or damaged, and says which.
TEST_F(ScreenManagerSlotsTest, StartupFailsOnAMissingOrDamagedResource) {
    // Read from the archive once, then cut or altered, so that every row differs from a resource
    // that is known to load.
    std::vector<uint8_t> fontset, shader;
    ASSERT_TRUE(data.LoadArchiveResource(CScreenManager::kFontsetResource, fontset));
    ASSERT_TRUE(data.LoadArchiveResource(CScreenManager::kLayoutShaderResource, shader));
    std::vector<uint8_t> notAShader = shader;
    notAShader[0] = 'X';
    std::vector<uint8_t> cutShader(shader.begin(), shader.begin() + 40);
    std::vector<uint8_t> cutFontset(fontset.begin(), fontset.begin() + fontset.size() / 2);
    // Each row replaces one resource and names a piece of text the failure must contain. The rows
    // follow the parts of start-up: the font set, the layout shader, ROOT_LAYOUT, then start-up
    // layouts, and last a layout that is read at start although its slot loads later.
    const struct {
        const char* what;
        uint32_t resource;
        std::vector<uint8_t> bytes;
        bool present;
        const char* named;
    } cases[] = {
        {"no font set", CScreenManager::kFontsetResource, {}, false, "font set (resource 132) is missing"},
        {"half a font set", CScreenManager::kFontsetResource, cutFontset, true, "font set (resource 132) is damaged"},
        {"a shader file of another kind", CScreenManager::kLayoutShaderResource, notAShader, true,
         "layout shader (resource 133) is damaged"},
        {"a cut shader file", CScreenManager::kLayoutShaderResource, cutShader, true, "layout shader (resource 133)"},
        {"no ROOT_LAYOUT", GetLayoutResourceId(LAYOUT_ROOT_LAYOUT), {}, false, "ROOT_LAYOUT (resource 451)"},
        {"a damaged start-up layout", GetLayoutResourceId(LAYOUT_MAINMAP), {'L', 'C', 'S', 'P', 31, 0, 0, 0}, true,
         "MAINMAP (resource 282)"},
        {"a start-up layout with a texture no pack has", GetLayoutResourceId(LAYOUT_BTLBG),
         Compile("layout settings=64,64\ntexture NOWHERE.tex\npane picture P size=64x64\n  layer tex=NOWHERE\n"), true,
         "BTLBG (resource 304)"},
        // Loaded on first use, but read at start: without it the title would have no way on.
        {"a damaged title menu", GetLayoutResourceId(LAYOUT_TITLE_MENU), {'L', 'C', 'S', 'P', 31, 0, 0, 0}, true,
         "TITLE_MENU (resource 378)"},
    };
    for (const auto& c : cases) {
        CScreenManager other([&](uint32_t resource, std::vector<uint8_t>& out) {
            if (resource == c.resource) {
                out = c.bytes;
                return c.present;
            }
            return data.LoadArchiveResource(resource, out);
        });
        ASSERT_TRUE(other.AttachDevice(device, 1280, 720)) << c.what;
        // Attaching the device still succeeds in every row; it is LoadLayouts that must fail. The
        // manager must then say that it is not ready and name the resource, and Shutdown must cope
        // with a manager that was only partly started.
        EXPECT_FALSE(other.LoadLayouts()) << c.what;
        EXPECT_FALSE(other.IsReady()) << c.what;
        EXPECT_NE(other.GetStartFailure().find(c.named), std::string::npos) << c.what << ": " << other.GetStartFailure();
        other.Shutdown();
    }
}

// The main thread shows, hides and recolours slots and commits while a drawing thread draws: no slot is
// drawn in any state but drawing, and the last committed change of every shown slot is drawn.
TEST_F(ScreenManagerSlotsTest, SlotStatesHoldWhileTheMainThreadChangesAndAThreadDraws) {
    const int32_t slots[] = {LAYOUT_MAINBG, LAYOUT_MAININFO_CITY_01, LAYOUT_MAININFO_BATTLE, LAYOUT_INFO_BUSHOU};
    std::atomic<bool> stop{false};
    // Switched on before the thread starts and off after it has been joined, so the manager knows
    // about the second thread for as long as it exists.
    screens->SetDrawingThread(true);
    // The threaded form of DrawFrame. A scene that cannot begin is not an error here: the slot
    // stays queued and the loop tries again. With nothing queued the thread yields rather than
    // holding the processor.
    std::thread drawing([&] {
        while (!stop.load()) {
            if (screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_QUEUED) {
                if (device->BeginScene(15, 0, 1.0f, 0)) {
                    screens->DrawQueuedSlots();
                    device->EndScene();
                }
            } else {
                std::this_thread::yield();
            }
        }
    });
    constexpr uint32_t kRounds = 600;
    // The round number goes into the low 24 bits of the colour, so colours rise with time and each
    // drawn colour tells which round it came from. The slots take turns, every fifth round hides
    // its slot, and every third wraps the Redraw in a bracket so that EndUpdate does the rebuild.
    for (uint32_t round = 1; round <= kRounds; ++round) {
        const int32_t slot = slots[round % 4];
        screens->ShowLayout(slot, round % 5 != 0, false);
        screens->SetPaneColour(slot, screens->FindPane(slot, "PANEL"), 0xff000000u | round);
        if (round % 3 == 0)
            screens->BeginUpdate();
        screens->Redraw();
        if (round % 3 == 0)
            screens->EndUpdate();
    }
    // Everything shown with a last colour of its own, then wait for it to be drawn.
    for (int32_t i = 0; i < 4; ++i) {
        screens->ShowLayout(slots[i], true, false);
        screens->SetPaneColour(slots[i], screens->FindPane(slots[i], "PANEL"), 0xff000000u | (kRounds + 1 + i));
    }
    screens->Redraw();
    bool allDrawn = false;
    // Looks up to 5000 times, about a millisecond apart, so a change that is never drawn makes the
    // test fail instead of hang. In each look, all four slots must have ended on their last
    // colour.
    for (int wait = 0; wait < 5000 && !allDrawn; ++wait) {
        allDrawn = true;
        for (int32_t i = 0; i < 4; ++i) {
            const std::vector<uint32_t> colours = drawer->Colours(slots[i]);
            allDrawn = allDrawn && !colours.empty() && (colours.back() & 0xFFFFFF) == kRounds + 1 + i;
        }
        if (!allDrawn)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Waits for the frame in hand before stopping the thread. Stopped earlier, it could leave
    // slots queued or part way through, and the idle check below would fail.
    screens->WaitRootLayoutIdle();
    stop.store(true);
    drawing.join();
    screens->SetDrawingThread(false);
    EXPECT_TRUE(allDrawn) << "the last change of every shown slot was drawn";
    EXPECT_EQ(drawer->wrongState.load(), 0);
    for (int32_t slot : slots) {
        // Frames may be skipped, and a colour may be drawn twice, so the colours need not be
        // consecutive or different. They must only never go down, which would mean that an older
        // build was drawn after a newer one.
        const std::vector<uint32_t> colours = drawer->Colours(slot);
        for (size_t i = 1; i < colours.size(); ++i)
            EXPECT_LE(colours[i - 1] & 0xFFFFFF, colours[i] & 0xFFFFFF) << "never an older frame after a newer one";
        EXPECT_EQ(screens->GetSlotState(slot), SLOT_IDLE);
    }
}

// The screen manager's setters change panes of the main map on the main thread while the render thread steps
// the same panes (the selected state's highlight, the flares, a pane animation). The render side holds the
// map's pane lock; the setters hold it too, so each change is whole (ThreadSanitizer sees no race) and the
// place set last on the main thread keeps the x that the animation does not move.
TEST_F(ScreenManagerSlotsTest, MapPanesChangedByTheSettersWhileTheRenderThreadStepsThem) {
    CMainMapLayer& map = screens->GetMainMap();
    ASSERT_NE(map.GetEffectPane(3), nullptr);
    ASSERT_NE(map.GetFlarePane(6), nullptr);
    ASSERT_NE(map.GetWarMarkerPane(), nullptr);
    ASSERT_NE(map.GetFlarePane(6)->GetMaterial(0), nullptr);
    const std::string flare = map.GetFlarePane(6)->GetName();
    // An owned state: its highlight pulses from its owner's colour.
    map.SetStateRulerColour(3, 1);
    map.SelectStateOnMap(3);

    uint32_t round = 0;
    const plume::scl::CPaneBase* effect = map.GetEffectPane(3);
    // Each row has a render function and a main function that write to the same pane at the same
    // time, and a check that is run after both have finished. The colour row can see a half-made
    // change, as corners would then differ; the alpha is a single byte and wraps past 255, so it
    // leaves nothing to compare.
    const struct {
        const char* what;
        std::function<void()> render;
        std::function<void()> main;
        std::function<void()> check;
    } cases[] = {
        {"the highlighted state's colour", [&] { map.UpdateMapHighlight(); },
         [&] { screens->SetPaneColour(LAYOUT_MAINMAP, map.GetEffectPane(3), 0xff000000u | ++round); },
         [&] {
             // The setter's colour and the highlight's each went on the four corners whole.
             for (uint32_t corner = 1; corner < 4; ++corner)
                 EXPECT_EQ(effect->GetVertexColor(corner), effect->GetVertexColor(0)) << "corner " << corner;
         }},
        {"a flare's alpha", [&] { map.UpdateMapFlares(); },
         [&] { screens->SetPaneMaterialAlpha(LAYOUT_MAINMAP, flare.c_str(), static_cast<uint8_t>(++round)); },
         [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::RunBesideRenderThread(c.render, c.main, 500);
        c.check();
    }

    // The war marker rises and falls in a pane animation (keeping its x) while the main thread places it.
    plume::scl::CPaneBase* marker = map.GetWarMarkerPane();
    // Returns the x of the last placement, and a value above 0 serves as proof that the animation
    // ran. The animation rewrites the marker's translation as it steps, so working from an x read
    // before a placement would put the old one back.
    const int32_t x = test_support::PlaceBesideARisingAnimation(
        LAYOUT_MAINMAP, marker, [&](int32_t at) { screens->SetPanePosition(LAYOUT_MAINMAP, marker, at, 120, 0.0f); });
    ASSERT_GT(x, 0) << "the animation started";
    // Setting the same place again, now that nothing else is running, gives the value that x ought
    // to have. If the two differ, the last placement was lost to the animation.
    const float placed = marker->GetTranslation()[0];
    screens->SetPanePosition(LAYOUT_MAINMAP, marker, x, 120, 0.0f);
    EXPECT_FLOAT_EQ(placed, marker->GetTranslation()[0]) << "the last place's x was kept";
}

// The timed fade is stepped on the render thread, which sets the fade pane's alpha through the screen manager,
// while the main thread rebuilds the fade slot's display list from that alpha (the render side's change and the
// build hold the fade layout's pane lock); the next rebuild draws the last alpha set.
TEST_F(ScreenManagerSlotsTest, TheTimedFadeSteppedOnTheRenderThreadWhileTheMainThreadRebuildsIt) {
    layouts[GetLayoutResourceId(LAYOUT_FADE)] = Compile(
        "layout settings=1280,720\npane picture FADE size=1280x720 colors=ff000000,ff000000,ff000000,ff000000\n");
    plume::scl::CPaneBase* fade = screens->FindPane(LAYOUT_FADE, "FADE");
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(fade->GetMaterial(0), nullptr);
    screens->BeginTimedFade(false, 150, false);
    ASSERT_TRUE(screens->IsTimedFadeRunning());
    // One side advances the fade and so sets the pane's alpha; the other marks the slot and
    // rebuilds it, which reads that alpha. The two run beside each other, and the last argument
    // tells whether the fade has ended.
    test_support::RunBesideRenderThread([&] { screens->StepTimedFades(); },
                         [&] {
                             screens->InvalidateSlot(LAYOUT_FADE);
                             screens->Redraw();
                         },
                         200, [&] { return !screens->IsTimedFadeRunning(); });
    // One more rebuild once both sides are finished. The effective alpha is worked out during a
    // rebuild, so without this one it could still be that of the step before the last.
    screens->InvalidateSlot(LAYOUT_FADE);
    screens->Redraw();
    EXPECT_FALSE(screens->IsTimedFadeRunning());
    EXPECT_GT(fade->GetMaterial(0)->alpha, 0) << "the fade went on towards black";
    EXPECT_EQ(fade->GetEffectiveAlpha(), fade->GetMaterial(0)->alpha) << "drawn with the last alpha set";
}

TEST_F(ScreenManagerSlotsTest, ShowRulesAskTheRunningGame) {
    bool menuActive = false, allComputer = false;
    // The two rules capture local flags by reference, so changing the flags in the loop changes
    // the answers without setting the rules again.
    screens->SetShowRules({[&] { return menuActive; }, [&] { return allComputer; }});
    const struct {
        bool menuActive, allComputer;
        int32_t shown;
        bool command, city1, city2;
    } cases[] = {
        {false, false, LAYOUT_MAINCOMMAND_NEW, false, false, false},
        {true, false, LAYOUT_MAINCOMMAND_NEW, true, false, false},
        {true, false, LAYOUT_WANDER_COMMAND, true, false, false},
        {false, false, LAYOUT_MAININFO_CITY_01, false, true, false},
        {false, true, LAYOUT_MAININFO_CITY_01, false, false, true},
    };
    // Everything is hidden first, so what is visible afterwards comes from this row's single show.
    // The command column is meant for the command slots only, so a visible first city panel is
    // left out of it and checked in its own column.
    for (const auto& c : cases) {
        screens->HideAllLayouts();
        menuActive = c.menuActive;
        allComputer = c.allComputer;
        screens->ShowLayout(c.shown, true, false);
        const std::string what = std::string(GetLayoutSlotName(c.shown)) + (c.menuActive ? " menu" : "") +
                                 (c.allComputer ? " all computer" : "");
        EXPECT_EQ(screens->IsLayoutVisible(c.shown) && c.shown != LAYOUT_MAININFO_CITY_01, c.command) << what;
        EXPECT_EQ(screens->IsLayoutVisible(LAYOUT_MAININFO_CITY_01), c.city1) << what;
        EXPECT_EQ(screens->IsLayoutVisible(LAYOUT_MAININFO_CITY_02), c.city2) << what;
    }
    // Hiding the first city panel in an all-computer game hides that panel, not the second.
    screens->ShowLayout(LAYOUT_MAININFO_CITY_01, false, false);
    EXPECT_TRUE(screens->IsLayoutVisible(LAYOUT_MAININFO_CITY_02));
}

TEST_F(ScreenManagerSlotsTest, TheSlotHookRunsOnceAfterEachLoadThatSucceeds) {
    std::vector<std::pair<int32_t, int32_t>> calls;  // slot, its state in the hook
    // The hook notes the slot's state at the moment of the call, so the test can see that the slot
    // is already loaded and idle when the hook runs and may be used from there.
    screens->SetSlotHook([&](int32_t slot) { calls.emplace_back(slot, screens->GetSlotState(slot)); });
    layouts[GetLayoutResourceId(LAYOUT_TITLE_MENU)] = Compile("layout settings=400,200\npane picture P size=400x200\n");
    // The first call loads the slot and runs the hook; the second finds it loaded and must not.
    // The layout with the missing texture fails to load and must not run it either, which leaves
    // one call in all.
    screens->InvalidateSlot(LAYOUT_TITLE_MENU);
    screens->InvalidateSlot(LAYOUT_TITLE_MENU);
    layouts[GetLayoutResourceId(LAYOUT_COMMON_YESNO_SAFE)] =
        Compile("layout settings=400,200\ntexture NO_SUCH_PICTURE.tex\npane picture P size=400x200\n");
    EXPECT_EQ(screens->GetLayout(LAYOUT_COMMON_YESNO_SAFE), nullptr) << "names a texture no pack gives";
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, LAYOUT_TITLE_MENU);
    EXPECT_EQ(calls[0].second, SLOT_IDLE);
}

TEST_F(ScreenManagerSlotsTest, TitlesAreCentredInTheFontSetsSecondStyleAndPlacedByTheirOldAlignment) {
    // The upper half of the alignment is the horizontal part and the lower half the vertical one.
    // 0x01 and 0x21 both become 0x11, while 0x12 stays as it is. The old horizontal part decides
    // the place: 0 leaves the title at x 10, 1 and 2 at x 0. The y of 96 and the style 0 in the
    // layout are replaced in all three.
    const struct {
        int32_t slot;
        const char* align;
        float x;
    } cases[] = {{LAYOUT_SETTING, "0x01", 10.0f}, {LAYOUT_DELEGATION, "0x21", 0.0f}, {LAYOUT_PRISONER, "0x12", 0.0f}};
    for (const auto& c : cases) {
        layouts[GetLayoutResourceId(c.slot)] = Compile(std::string("layout settings=480,240\n"
                                                                   "pane null WndBase size=480x240\n"
                                                                   "  pane text TITLE size=400x24 pos=0,96,0 align=") +
                                                       c.align + " style=0 text=\"T\"\n");
        plume::scl::CPaneBase* title = screens->FindPane(c.slot, "TITLE");
        ASSERT_NE(title, nullptr) << GetLayoutSlotName(c.slot);
        const plume::scl::S_TEXT_STYLE* style = title->GetTextStyle();
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->alignment >> 4, 1) << GetLayoutSlotName(c.slot);
        EXPECT_EQ(style->alignment & 0x0F, std::stoi(c.align, nullptr, 16) & 0x0F) << "the vertical part stays";
        EXPECT_EQ(style->styleIndex, 1);
        EXPECT_EQ(title->GetTranslation()[0], c.x) << GetLayoutSlotName(c.slot);
        EXPECT_EQ(title->GetTranslation()[1], -3.0f);
    }
}

TEST_F(ScreenManagerSlotsTest, ButtonSkinsAreFoundByTheirExactNames) {
    // The rows are points in the table where its numbering could slip. edit_menu_com_font_07_00 is
    // row 32 and edit_menu_com_font_10_00 is row 33, with textures running on from 700 to 701, so
    // the names between them have no row; 08_00 is among the refused names below. Unused places in
    // a skin hold 492, the placeholder texture.
    const struct {
        const char* name;
        int32_t row;
        uint16_t normal, hover, pressed, disabled, fifth;
    } cases[] = {
        {"cmn_base_com_00", 0, 5, 6, 7, 8, 492},
        {"title_com_tex_new00_00", 11, 153, 154, 155, 492, 492},
        {"edit_menu_com_font_00_00", 25, 669, 670, 671, 672, 492},
        {"edit_menu_com_font_07_00", 32, 697, 698, 699, 700, 492},
        {"edit_menu_com_font_10_00", 33, 701, 702, 703, 704, 492},
        {"edit_menu_com_font_18_00", 41, 733, 734, 735, 736, 492},
        {"edit_base_sp_00", 46, 499, 500, 501, 502, 499},
        {"cmn_base_icon_06", 53, 48, 49, 50, 51, 492},
    };
    for (const auto& c : cases) {
        // An ASSERT, because a row of -1 would make the skin pointer below unusable.
        ASSERT_EQ(CScreenManager::FindButtonSkin(c.name), c.row) << c.name;
        const CScreenManager::SButtonSkin* skin = CScreenManager::GetButtonSkin(c.row);
        const uint16_t want[5] = {c.normal, c.hover, c.pressed, c.disabled, c.fifth};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(skin->textures[i], want[i]) << c.name << " texture " << i;
    }
    // A name has to match in full and in case: upper case, a shortened name, a gap in the
    // numbering and an empty name all give -1. Row 53 was found above, and 54 is the first past
    // the end.
    for (const char* name : {"CMN_BASE_COM_00", "cmn_base_com", "edit_menu_com_font_08_00", ""})
        EXPECT_EQ(CScreenManager::FindButtonSkin(name), -1) << name;
    EXPECT_EQ(CScreenManager::GetButtonSkin(54), nullptr);
}

TEST_F(ScreenManagerSlotsTest, ActivationMarksADeviceThatWaitsForAResetLost) {
    screens->ReacquireInput();
    EXPECT_FALSE(device->IsLost()) << "a working device is left alone";
    // The loss is simulated on the underlying device, and the second ReacquireInput has to carry
    // it over to the graphics device's own lost flag. The first call shows that the flag is not
    // set without a cause.
    device->GetD3DDevice()->SimulateDeviceLoss();
    screens->ReacquireInput();
    EXPECT_TRUE(device->IsLost());
}

TEST_F(ScreenManagerSlotsTest, DialogBoxModeIsNotAskedForInAWindow) {
    screens->RequestDialogBoxMode(true);
    // A whole scene is passed before the check, so a request that was merely put off until the
    // next frame would show up as well.
    ASSERT_TRUE(device->BeginScene(15, 0, 1.0f, 0));
    device->EndScene();
    EXPECT_FALSE(screens->IsDialogBoxModeActive());
}

// MAINBG's pane in ROOT_LAYOUT holds TITLE_MENU's: the nested slot draws into MAINBG's target.
class NestedSlotTest : public ScreenManagerSlotsTest {
protected:
    // Starts from the real root layout's text and moves one pane in it, so the rest of the screen
    // stays as the program has it. The pieces are found by exact text: if the layout's wording or
    // spacing changes, the ASSERTs stop the edit here and the strings have to be brought up to
    // date.
    void PrepareLayouts() override {
        std::ifstream file(KV_SOURCE_DIR "/assets/layouts/root_layout.layout");
        std::stringstream text;
        text << file.rdbuf();
        std::string root = text.str();
        const std::string menu = "pane picture TITLE_MENU size=1280x720 origin=0x11 hidden pair=00000000,ffffffff\n"
                                 "  layer tex=TITLE_MENU\n";
        const std::string background = "  layer tex=MAINBG\n";
        const size_t menuAt = root.find(menu);
        ASSERT_NE(menuAt, std::string::npos);
        root.erase(menuAt, menu.size());
        // Searched for only after the erase, which may have shifted the position. The pane is
        // inserted right after MAINBG's layer line and indented by two more spaces, and that
        // indentation is what makes it MAINBG's child.
        const size_t backgroundAt = root.find(background);
        ASSERT_NE(backgroundAt, std::string::npos);
        root.insert(backgroundAt + background.size(),
                    "  pane picture TITLE_MENU size=1280x720 origin=0x11 hidden pair=00000000,ffffffff\n"
                    "    layer tex=TITLE_MENU\n");
        layouts[GetLayoutResourceId(LAYOUT_ROOT_LAYOUT)] = Compile(root);
        layouts[GetLayoutResourceId(LAYOUT_TITLE_MENU)] =
            Compile("layout settings=400,200\npane picture P size=400x200\n");
    }
};

// Notes the viewport of the target each slot is drawn into, while it is drawn.
class ViewportDrawer final : public ISlotDrawer {
public:
    bool DrawSlot(int32_t slot, const SLayoutSlot& record, plume::scl::CLayoutDisplayListMaster&) override {
        // The viewport has to be read during the draw, because the narrower one of a nested slot
        // is in force only then. Each draw overwrites the slot's entry, so the last frame counts.
        const plume::CDX9Surface* surface = record.renderTarget->GetLevelDesc(0);
        seen[slot] = {surface->ViewportX(), surface->ViewportY(), surface->ViewportWidth(), surface->ViewportHeight()};
        return true;
    }
    std::map<int32_t, std::array<int32_t, 4>> seen;
};

TEST_F(NestedSlotTest, ANestedSlotDrawsIntoTheTopLeftOfItsParentsTargetWithinItsOwnViewport) {
    ViewportDrawer viewports;
    screens->SetSlotDrawer(&viewports);
    screens->ShowLayout(LAYOUT_MAINBG, true, false);
    screens->ShowLayout(LAYOUT_TITLE_MENU, true, false);
    // A reference into the manager's record, so the redraw mark and the render target read through
    // it later are the current ones.
    const SLayoutSlot& menu = screens->GetSlot(LAYOUT_TITLE_MENU);
    ASSERT_EQ(menu.renderTarget, screens->GetSlot(LAYOUT_MAINBG).renderTarget) << "shares its parent's target";
    screens->Redraw();
    // A change of the parent redraws the nested slot with it.
    DrawFrame();
    // Only the parent is marked, yet the nested slot must be marked too: both draw into one
    // target, so redrawing the parent alone would paint over the nested picture.
    screens->InvalidateSlot(LAYOUT_MAINBG);
    EXPECT_EQ(screens->GetSlot(LAYOUT_TITLE_MENU).redraw.load(), 1);
    screens->Redraw();
    DrawFrame();
    // Puts the fixture's drawer back before the local one goes out of scope, as the manager holds
    // only a pointer to it.
    screens->SetSlotDrawer(drawer.get());
    const std::array<int32_t, 4> whole{0, 0, 1280, 720}, nested{0, 0, 400, 200};
    EXPECT_EQ(viewports.seen[LAYOUT_MAINBG], whole);
    EXPECT_EQ(viewports.seen[LAYOUT_TITLE_MENU], nested);
    const plume::CDX9Surface* surface = menu.renderTarget->GetLevelDesc(0);
    EXPECT_EQ(surface->ViewportWidth(), 1280) << "the target's viewport is whole again after the frame";
    EXPECT_EQ(surface->ViewportHeight(), 720);
}

TEST(DebugConsoleFont, EveryPrintableCodeLightsOnlyItsOwnCell) {
    // Filled with 0xEE beforehand, so a texel the builder leaves untouched counts as lit without
    // being 1. The two totals at the end then disagree, which catches gaps in the writing as well
    // as marks outside the cells.
    std::vector<uint8_t> bitmap(128 * 128, 0xEE);
    CScreenManager::BuildConsoleFontBitmap(bitmap.data());
    // Cells are 7 wide and 14 high, 16 to a row, with the upper four bits of the code choosing the
    // row and the lower four the column. 'Q' is 0x51: row 5, column 1, so its cell starts at x 7,
    // y 70. Sixteen columns and eight rows need 112 by 112 of the 128 by 128 texels.
    const auto cellOf = [&](int code) {
        std::vector<uint8_t> cell;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 7; ++x)
                cell.push_back(bitmap[((code >> 4) * 14 + y) * 128 + (code & 15) * 7 + x]);
        return cell;
    };
    int lit = 0;
    for (uint8_t texel : bitmap)
        lit += texel != 0;
    int litInCells = 0;
    for (int code = 0x20; code <= 0x7F; ++code) {
        const std::vector<uint8_t> cell = cellOf(code);
        // Counts only the value 1, where the total above counts anything other than 0. Space has
        // to be empty and every other code from 0x21 to 0x7F has to light something.
        const int count = static_cast<int>(std::count(cell.begin(), cell.end(), 1));
        litInCells += count;
        EXPECT_EQ(count == 0, code == ' ') << "code " << code;
    }
    EXPECT_EQ(lit, litInCells) << "nothing lit outside the printable cells, every texel written";
    // Small letters share the shapes of the capitals, while 0 and 8, which look much alike, still
    // have to differ.
    EXPECT_EQ(cellOf('q'), cellOf('Q'));
    EXPECT_NE(cellOf('0'), cellOf('8'));
}

}  // namespace
