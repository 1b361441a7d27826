// The layout system drawing a full 1280 x 720 screen on OpenGL (headless on Mesa): about 200 panes (pictures
// with one or two texture layers, a nine-part window) and 30 lines of text with shadows, updated and drawn
// every frame, one line's text changing each frame. The update (moving the root, updating the layout,
// filling and handing over a display-list buffer) and the drawing (uploading, running the text job, drawing
// the text and every quad, presenting) are timed apart with the thread CPU clock: the first is the updating
// thread's work per frame, the second the drawing thread's (Mesa's own rasteriser threads not counted).
#include "engine/font/CFontset.h"
#include "engine/font/CFontsetCacheMapper.h"
#include "engine/font/CFontsetWriter.h"
#include "engine/fs/CByteArrayInputStream.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CLayoutDisplayList.h"
#include "engine/scl/CLayoutDisplayListMaster.h"
#include "engine/scl/CLayoutRenderer.h"
#include "engine/scl/CLayoutShader.h"
#include "engine/scl/CLayoutSystem.h"
#include "engine/scl/CPaneBase.h"
#include "engine/shader/CShaderFile.h"
#include "engine/system/CDX9System.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/Window.h"
#include "tools/lib/FontsetFileWriter.h"
#include "tools/lib/FontsetGlyphRenderer.h"
#include "tools/lib/LayoutDescription.h"
#include "tools/lib/LayoutShaderBuilder.h"
#include "tools/lib/LcspWriter.h"
#include "tools/lib/ShaderFileWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace plume;
using namespace plume::scl;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// 20 columns by 9 rows give 180 pictures; with the root, the window and the 30 text lines the
// screen has 212 panes.
constexpr int kPictureColumns = 20;
constexpr int kPictureRows = 9;
constexpr int kLines = 30;

// Counts only the CPU time of the calling thread, in microseconds, so time spent waiting or in
// other threads is left out.
double ThreadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

std::string LineText(int line, int frame) {
    char text[64];
    std::snprintf(text, sizeof text, "Line %02d of the screen, frame %06d", line, frame);
    return text;
}

// Builds the screen as text in the layout description language; Open parses it and turns it into a
// layout file in memory. The names given here (ROOT, L0 to L29, TA, TB, TC) are the ones Open
// looks up later.
std::string ScreenDescription() {
    std::string d = "layout\ntexture TA\ntexture TB\ntexture TC\n";
    d += "pane null ROOT size=1280x720\n";
    for (int row = 0; row < kPictureRows; ++row)
        for (int column = 0; column < kPictureColumns; ++column) {
            // Steps of 64 and 44 leave 4 units between pictures of 60 by 40. x runs from -608 to
            // 608 over the 20 columns, and y from 336 down to -16 over the 9 rows.
            const int x = -608 + column * 64, y = 336 - row * 44;
            d += "  pane picture P" + std::to_string(row * kPictureColumns + column) + " size=60x40 pos=" +
                 std::to_string(x) + "," + std::to_string(y) + ",0 pair=00000000,ffffffff\n";
            d += "    layer tex=TA\n";
            // Gives 60 of the 180 pictures a second texture layer, spread along diagonals.
            if ((row + column) % 3 == 0)
                d += "    layer tex=TB\n";
        }
    d += "  pane window WIN size=600x320 pos=300,-180,0 frame=16,16,16,16\n";
    for (int part = 1; part <= 9; ++part)
        d += "    part " + std::to_string(part) + "\n      layer tex=TC\n";
    for (int line = 0; line < kLines; ++line)
        d += "  pane text L" + std::to_string(line) + " size=560x22 pos=-340," + std::to_string(330 - line * 23) +
             ",0 text=\"" + LineText(line, 0) +
             "\" pair=00000000,ffffffff text_colors=ffffffff,ffffffff,ffffffff,ffffffff glyph=1,1 shadow=1\n";
    return d;
}

// The engine system, a hidden window, the device, the layout shader and system with one renderer, a font set
// of the printable ASCII glyphs, and the screen's layout with its display list.
class Screen {
public:
    // Each step uses what the ones before it made, so the order is fixed. A failure marks the
    // benchmark as skipped and returns false through the comma operator; the destructor then
    // releases whatever had been created.
    bool Open(benchmark::State& state) {
        S_SYSTEM_CONFIG noFileSystem;
        noFileSystem.fileSystem.flags = 0;
        // Memory from the aligned form of new must go back through the matching aligned delete,
        // hence the block's own deleter.
        block.reset(new (std::align_val_t{64}) uint8_t[kBlockSize]);
        system = CDX9System::Create(block.get(), kBlockSize, &noFileSystem);
        if (system == nullptr)
            return state.SkipWithError("no engine system"), false;
        allocator = system->GetAllocator();
        video = platform::window::VideoSubsystem::Start();
        if (!video)
            return state.SkipWithError("no video driver"), false;
        platform::window::Window::Options options;
        options.title = "bench";
        options.clientWidth = kWidth;
        options.clientHeight = kHeight;
        options.visible = false;
        window = platform::window::Window::Create(options);
        if (!window)
            return state.SkipWithError("no window"), false;
        S_DX9_DEVICE_DESC desc;
        desc.focusWindow = window.get();
        desc.window.presentFlags = 0;
        S_DX9_DEVICE_CREATE create;
        create.desc = &desc;
        device = CDX9GraphicsDevice::Create(&create);
        if (device == nullptr)
            return state.SkipWithError("no device"), false;
        S_DX9_PRESENT_CONFIG config;
        config.width = kWidth;
        config.height = kHeight;
        config.backBufferFormat = 1;
        config.colourSpace = 0;
        config.presentInterval = 0;
        if (!device->Reset(&config, true))
            return state.SkipWithError("reset failed"), false;
        device->SetDefaultRenderStates();

        const auto shaderBytes = kvtools::WriteShaderFile(kvtools::BuildLayoutShaderSpec(
            kvtools::ReadLayoutShaderSources((std::filesystem::path(KV_SOURCE_DIR) / "assets" / "shaders").string())));
        CShaderFile* file = CShaderFile::LoadFromMemory(shaderBytes.data(), static_cast<uint32_t>(shaderBytes.size()),
                                                        allocator, allocator);
        // A shader file that fails to load leaves shader null too, so the one check below covers
        // both failures.
        shader = file != nullptr ? CDecoratedLayoutShader::Create(device, file, 0, nullptr, allocator, true, nullptr)
                                 : nullptr;
        if (shader == nullptr)
            return state.SkipWithError("no layout shader"), false;
        layouts = CLayoutSystem::Create(device, shader, allocator, 1);
        if (layouts == nullptr)
            return state.SkipWithError("no layout system"), false;

        std::vector<uint16_t> codes;
        // Codes 0x20 to 0x7E are the 95 printable ASCII characters, which cover everything
        // LineText writes; 0x3000, the ideographic space, makes 96.
        for (uint16_t c = 0x20; c < 0x7F; ++c)
            codes.push_back(c);
        codes.push_back(0x3000);
        kvtools::FontsetSource source;
        source.styles.push_back(kvtools::FontsetGlyphRenderer(kvtools::DEFAULT_FONTSET_FONT, 20).RenderStyle(codes));
        source.palettes = {kvtools::MakeAlphaRampPalette(0xFFFFFF)};
        // Kept in a member and not in a local, so that the bytes stay in place for as long as the
        // font set loaded from them.
        fontBytes = kvtools::WriteFontsetFile(source);
        fontset = CFontset::LoadFromMemory(fontBytes.data(), static_cast<uint32_t>(fontBytes.size()), nullptr);
        mapper = fontset != nullptr ? CFontsetCacheMapper::Create(fontset, 512, nullptr) : nullptr;
        writer = CFontsetWriter::Create(1024, nullptr);
        if (mapper == nullptr || writer == nullptr)
            return state.SkipWithError("no font system"), false;
        // The loop variable is a reference to the pointer, so each texture goes straight into the
        // member array and is released by the destructor even if a later one fails.
        for (CDX9Texture*& cache : caches)
            if ((cache = device->CreateTexture(512, 512, 1, 1, 0)) == nullptr)
                return state.SkipWithError("no glyph cache texture"), false;
        mapper->SetTextures(caches[0], caches[1], caches[2]);
        layouts->SetFontset(fontset, mapper, writer);
        renderer = layouts->CreateRenderer(CLayoutRenderer::kModeScreen);
        if (renderer == nullptr)
            return state.SkipWithError("no renderer"), false;

        tools::LayoutDesc layoutDesc;
        std::string error;
        std::vector<uint8_t> layoutBytes;
        // The file is written only if the description parsed; both steps report through the same
        // error string, which becomes the skip message.
        if (!tools::ParseLayoutDescription(ScreenDescription(), &layoutDesc, &error) ||
            !tools::WriteLayoutFile(layoutDesc, 31, &layoutBytes, &error, true))
            return state.SkipWithError(error.c_str()), false;
        CByteArrayInputStream stream;
        stream.Open(layoutBytes.data(), 0, static_cast<uint32_t>(layoutBytes.size()));
        layout = layouts->LoadLayout(&stream);
        if (layout == nullptr)
            return state.SkipWithError("no layout"), false;
        const char* names[3] = {"TA", "TB", "TC"};
        for (int t = 0; t < 3; ++t) {
            CDX9Texture* texture = device->CreateTexture(64, 64, 1, 1, 0);
            if (texture == nullptr)
                return state.SkipWithError("no texture"), false;
            void* bits = nullptr;
            // Rows are stepped by the pitch in bytes, as a locked row may be longer than its 64 *
            // 4 = 256 bytes of pixels. A pitch of zero or less skips the fill.
            const int32_t pitch = texture->Lock(&bits, 0, 1);
            for (int y = 0; pitch > 0 && y < 64; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + y * pitch);
                for (int x = 0; x < 64; ++x)
                    row[x] = 0xFF000000u | static_cast<uint32_t>(x * 4) << (8 * t) | static_cast<uint32_t>(y * 4);
            }
            texture->Unlock(0);
            layout->SetTexture(names[t], texture, true);
            textures.push_back(texture);
        }
        // Stored in line order, so that Update can use the line number as the index.
        for (int line = 0; line < kLines; ++line)
            lines.push_back(layout->FindPane(("L" + std::to_string(line)).c_str()));
        root = layout->FindPane("ROOT");
        uint32_t sizes[5];
        // Counted on the layout as loaded, with the texts of frame 0. The counts are not handed
        // over in array order: element 3 goes before element 2, and element 4 is not used.
        layout->CountDrawResources(sizes);
        list = layouts->CreateDisplayList(2, sizes[0], sizes[1], sizes[3], sizes[2], 4096);
        if (list == nullptr || root == nullptr)
            return state.SkipWithError("no display list"), false;
        return true;
    }

    // The updating thread's frame: one line's new text, the root moved, the layout updated, a frame built.
    void Update(int frame) {
        const std::string text = LineText(frame % kLines, frame);
        // The text is plain ASCII, so widening each char gives the right 16-bit code.
        std::u16string wide(text.begin(), text.end());
        lines[static_cast<size_t>(frame % kLines)]->SetText(wide.c_str(), static_cast<uint32_t>(wide.size()));
        // Shifts the root by 0 to 7 units in turn, so its position differs from the previous
        // frame's in every frame.
        root->SetTranslate(static_cast<float>(frame % 8), 0.0f, 0.0f);
        // Comes after the new text and position and before AddLayout, so that the frame is built
        // from the updated panes.
        layout->Update(nullptr);
        // Without a free buffer no frame is handed over, though the text and position have already
        // changed. Otherwise the buffer is filled between BeginFrame and the commit, with the text
        // jobs created once the layout has been added.
        CLayoutDisplayListMaster* buffer = list->AcquireUpdateBuffer();
        if (buffer == nullptr)
            return;
        buffer->BeginFrame();
        buffer->AddLayout(*layout);
        buffer->CreateDrawTextJobs();
        list->CommitUpdateBuffer();
    }

    // The drawing thread's frame.
    bool Draw() {
        device->BeginScene(DX9_CLEAR_COLOUR | DX9_CLEAR_DEPTH, 0xFF000000, 1.0f, 0);
        // The scene is already open here, so a missing buffer still goes through EndScene and
        // Present below, and only the return value tells that nothing was drawn.
        CLayoutDisplayListMaster* buffer = list->AcquireRenderBuffer();
        bool ok = buffer != nullptr;
        if (ok) {
            renderer->SetTargetSize(kWidth, kHeight);
            renderer->UpdateView();
            ok = renderer->Render(buffer);
            // Given back whether or not Render succeeded, so that each acquired buffer is
            // released.
            list->ReleaseRenderBuffer();
        }
        device->EndScene();
        device->Present(nullptr);
        return ok;
    }

    // Releases users before what they use: the list and layout before the layout system, the
    // mapper before its cache textures, and everything made from the device before the device. The
    // null checks let it run after an Open that stopped halfway.
    ~Screen() {
        if (list != nullptr)
            list->Release();
        if (layout != nullptr)
            layout->ReleaseRef();
        for (CDX9Texture* texture : textures)
            texture->Release();
        if (renderer != nullptr)
            renderer->ReleaseRef();
        if (layouts != nullptr)
            layouts->ReleaseRef();
        if (writer != nullptr)
            writer->Release();
        if (mapper != nullptr)
            mapper->Release();
        for (CDX9Texture* cache : caches)
            if (cache != nullptr)
                cache->Release();
        if (fontset != nullptr)
            fontset->Release();
        if (shader != nullptr)
            shader->Release();
        if (device != nullptr)
            device->Release();
        // The window goes after the device that was created on it, and before the video subsystem.
        window.reset();
        video.reset();
        // The engine system goes last because it lives in block and supplies the allocator; block
        // itself is freed only after this body, when the members are destroyed.
        if (system != nullptr)
            system->Release();
    }

    struct AlignedDelete {
        void operator()(uint8_t* memory) const { ::operator delete[](memory, std::align_val_t{64}); }
    };
    // 96 << 20 is 100663296 bytes, or 96 MiB, all handed to the engine system at creation.
    static constexpr uint32_t kBlockSize = 96u << 20;
    std::unique_ptr<uint8_t[], AlignedDelete> block;
    CDX9System* system = nullptr;
    IMemoryAllocator* allocator = nullptr;
    std::unique_ptr<platform::window::VideoSubsystem> video;
    std::unique_ptr<platform::window::Window> window;
    CDX9GraphicsDevice* device = nullptr;
    CLayoutShader* shader = nullptr;
    CLayoutSystem* layouts = nullptr;
    std::vector<uint8_t> fontBytes;
    CFontset* fontset = nullptr;
    CFontsetCacheMapper* mapper = nullptr;
    CFontsetWriter* writer = nullptr;
    CDX9Texture* caches[3] = {};
    CLayoutRenderer* renderer = nullptr;
    CLayout* layout = nullptr;
    CLayoutDisplayList* list = nullptr;
    CPaneBase* root = nullptr;
    std::vector<CPaneBase*> lines;
    std::vector<CDX9Texture*> textures;
};

// Carry the averages out to main, since the Screen is gone by then. A g_quads of zero means there
// is no result to print.
double g_updateMicroseconds = 0.0;
double g_drawMicroseconds = 0.0;
uint32_t g_quads = 0;

void BM_LayoutRender(benchmark::State& state) {
    Screen screen;
    if (!screen.Open(state))
        return;
    // Two warm-up frames: every text is drawn once and the glyph cache filled.
    for (int frame = 0; frame < 2; ++frame) {
        screen.Update(frame);
        screen.Draw();
    }
    double update = 0.0, draw = 0.0;
    // Goes on from the warm-up frames 0 and 1, so the texts keep changing without a repeat.
    int frame = 2;
    for (auto _ : state) {
        const double t0 = ThreadCpuMicroseconds();
        screen.Update(frame);
        // Ends the update's share and starts the drawing's. Both run on this one thread, one after
        // the other, which is why a single thread clock can tell them apart.
        const double t1 = ThreadCpuMicroseconds();
        if (!screen.Draw()) {
            state.SkipWithError("a frame was not drawn");
            // Leaves before the sums, so a frame that was not drawn does not count in either
            // total.
            break;
        }
        const double t2 = ThreadCpuMicroseconds();
        update += t1 - t0;
        draw += t2 - t1;
        ++frame;
    }
    const auto frames = static_cast<double>(state.iterations());
    if (frames > 0) {
        g_updateMicroseconds = update / frames;
        g_drawMicroseconds = draw / frames;
        // The count of the last frame drawn, read while the screen and its renderer still exist.
        g_quads = screen.renderer->GetLastDrawCount();
        state.counters["update_cpu_us"] = g_updateMicroseconds;
        state.counters["draw_cpu_us"] = g_drawMicroseconds;
        state.counters["quads"] = g_quads;
    }
}

// The library may call the function several times to find an iteration count that fills two
// seconds. Each call opens a new Screen, and the globals keep the values of the last one.
BENCHMARK(BM_LayoutRender)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // Must come before the video subsystem starts in Open. The final 0 keeps a driver already set
    // in the environment, so a run can still choose another one.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Nothing is printed when the benchmark was filtered out or could not open its screen.
    if (g_quads > 0) {
        std::printf("layout render, %u quads a frame: updating thread CPU time per frame: %.1f us\n", g_quads,
                    g_updateMicroseconds);
        std::printf("layout render, %u quads a frame: drawing thread CPU time per frame: %.1f us\n", g_quads,
                    g_drawMicroseconds);
    }
    benchmark::Shutdown();
    return 0;
}
