// The engine's 2-D quad batch against the graphics layer drawing the same quads directly (a ring of
// 1,024 vertices, 255 quads per draw, no state cache), per 1280 x 720 frame of 2,000 blended, textured
// quads, both with the same render and sampler states (blended, no alpha test, clamped linear sampling). Run on the recording layer (the engine's own cost, no GPU) and on OpenGL (whole frames with
// present). Prints the engine / direct time ratio for each, from the medians of repetitions run in random
// order.
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9RecordingDirect3D.h"
#include "engine/gfx/CDX9Surface.h"
#include "engine/gfx/CDX9Texture.h"
#include "platform/gfx/IDevice.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/Window.h"
#include "engine/system/CDX9System.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace plume;
namespace gfx = platform::gfx;

constexpr int kQuads = 2000;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Left, top, right and bottom in whole pixels, the order in which both drawing loops read them.
struct Rect {
    int32_t r[4];
};

// Places each quad from its index alone, so both benchmarks draw the same rectangles. Taking the
// remainder by the frame size less 16 keeps the 16-pixel square inside the frame: for i = 100, x
// is 3700 % 1264 = 1172 and y is 5300 % 704 = 372.
Rect QuadRect(int i) {
    const int x = (i * 37) % (kWidth - 16);
    const int y = (i * 53) % (kHeight - 16);
    return Rect{{x, y, x + 16, y + 16}};
}

// An engine system, a window for OpenGL and the engine's device over the chosen layer.
class Bench {
public:
    // Builds the parts in the order they depend on each other. On a failure it marks the run as
    // skipped and returns false; the caller must then return at once, and the destructor releases
    // whatever was made.
    bool Open(benchmark::State& state, bool gl) {
        S_SYSTEM_CONFIG noFileSystem;
        noFileSystem.fileSystem.flags = 0;
        // The system is given this block as its memory, so the block has to outlive it. Aligned
        // new must be paired with the aligned delete in AlignedDelete.
        block.reset(new (std::align_val_t{64}) uint8_t[kBlockSize]);
        system = CDX9System::Create(block.get(), kBlockSize, &noFileSystem);
        if (system == nullptr)
            return state.SkipWithError("no engine system"), false;
        S_DX9_DEVICE_DESC desc;
        if (gl) {
            video = platform::window::VideoSubsystem::Start();
            if (!video)
                return state.SkipWithError("no video driver"), false;
            platform::window::Window::Options options;
            options.title = "bench";
            options.visible = false;
            window = platform::window::Window::Create(options);
            if (!window)
                return state.SkipWithError("no window"), false;
            desc.focusWindow = window.get();
        } else {
            recording = new CDX9RecordingDirect3D();
            desc.direct3D = recording;
        }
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
        if (recording != nullptr)
            recording->LastDevice()->SetLogging(false);
        device->SetDefaultRenderStates();
        texture = device->CreateTexture(64, 64, 1, 1, 0);
        if (texture == nullptr)
            return state.SkipWithError("no texture"), false;
        void* bits = nullptr;
        // Rows are stepped by the returned pitch, in bytes, which need not be 64 * 4; a pitch of
        // zero or less skips the fill.
        const int32_t pitch = texture->Lock(&bits, 0, 1);
        for (int y = 0; pitch > 0 && y < 64; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + y * pitch);
            // One colour, with alpha rising from 0 at the left to 252 at the right, so that
            // blending meets partly transparent texels; x = 10 gives alpha 40, the texel
            // 0x28FFC080.
            for (int x = 0; x < 64; ++x)
                row[x] = (static_cast<uint32_t>(x * 4) << 24) | 0x00FFC080u;
        }
        texture->Unlock(0);
        return true;
    }

    // The texture goes before its device, and the device before the layer or window it was created
    // with. The null checks let this run after an Open that stopped halfway. The block is freed
    // after this body, when the members are destroyed, so the system's memory is still there for
    // its Release.
    ~Bench() {
        if (texture != nullptr)
            texture->Release();
        if (device != nullptr)
            device->Release();
        if (recording != nullptr)
            recording->Release();
        window.reset();
        video.reset();
        if (system != nullptr)
            system->Release();
    }

    struct AlignedDelete {
        void operator()(uint8_t* memory) const { ::operator delete[](memory, std::align_val_t{64}); }
    };
    static constexpr uint32_t kBlockSize = 64u << 20;
    std::unique_ptr<uint8_t[], AlignedDelete> block;
    CDX9System* system = nullptr;
    std::unique_ptr<platform::window::VideoSubsystem> video;
    std::unique_ptr<platform::window::Window> window;
    CDX9RecordingDirect3D* recording = nullptr;
    CDX9GraphicsDevice* device = nullptr;
    CDX9Texture* texture = nullptr;
};

// Times whole frames, from BeginScene to Present. Open and the states set ahead of the loop are
// not part of the measured time.
void BM_EngineBatch(benchmark::State& state) {
    Bench bench;
    if (!bench.Open(state, state.range(0) != 0))
        return;
    CDX9GraphicsDevice* device = bench.device;
    const float uv[4] = {0, 0, 1, 1};
    // The direct drawing's states: blended, no alpha test (the default states test alpha).
    device->SetAlphaTestEnable(false);
    device->SetAlphaBlendEnable(true);
    device->SetBlendState(DX9_BLEND_ALPHA);
    for (auto _ : state) {
        device->BeginScene(DX9_CLEAR_COLOUR, 0xFF000000, 1.0f, 0);
        device->Begin2D();
        device->SetTextureMode(3, nullptr);
        device->SetTexture(0, &bench.texture->Binding());
        for (int i = 0; i < kQuads; ++i)
            device->DrawQuad2DInt(QuadRect(i).r, uv, 0xFFFFFFFF, 0.0f);
        device->End2D();
        device->EndScene();
        device->Present(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}

// Must agree with the declaration in BM_LayerDirect: position at byte 0, colour at 16, texture
// coordinates at 20, 28 bytes in all. Positions are already in screen space, hence rhw is 1.
struct Vertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

// Sets its states afresh in each frame, then fills and draws the same two buffers batch by batch.
// The device is borrowed from bench; only the three objects created here are released here.
void BM_LayerDirect(benchmark::State& state) {
    Bench bench;
    if (!bench.Open(state, state.range(0) != 0))
        return;
    gfx::IDevice* d = bench.device->GetD3DDevice();
    gfx::IVertexDeclaration* declaration = nullptr;
    gfx::IVertexBuffer* vertices = nullptr;
    gfx::IIndexBuffer* indices = nullptr;
    const gfx::VertexElement elements[] = {{0, 0, gfx::DECLTYPE_FLOAT4, 0, gfx::DECLUSAGE_POSITIONT, 0},
                                           {0, 16, gfx::DECLTYPE_D3DCOLOR, 0, gfx::DECLUSAGE_COLOR, 0},
                                           {0, 20, gfx::DECLTYPE_FLOAT2, 0, gfx::DECLUSAGE_TEXCOORD, 0},
                                           gfx::DeclEnd()};
    d->CreateVertexDeclaration(elements, &declaration);
    // 1,024 vertices make 256 quads, and the 1,536 indices below match that at six a quad. A batch
    // of 255 needs 1,020 and 1,530, so it fits both.
    d->CreateVertexBuffer(1024 * sizeof(Vertex), gfx::USAGE_DYNAMIC | gfx::USAGE_WRITEONLY, 0, gfx::POOL_DEFAULT, &vertices);
    d->CreateIndexBuffer(1536 * 2, gfx::USAGE_DYNAMIC | gfx::USAGE_WRITEONLY, gfx::FMT_INDEX16, gfx::POOL_DEFAULT, &indices);
    gfx::ISurface* back = bench.device->GetBackBuffer(0)->GetD3DSurface();
    // The same targets and clear as the engine's scene: the back buffer with the default depth surface.
    gfx::ISurface* depth = bench.device->GetDefaultDepthSurface()->GetD3DSurface();
    for (auto _ : state) {
        d->BeginScene();
        d->SetRenderTarget(0, back);
        d->SetDepthStencilSurface(depth);
        d->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER | gfx::CLEAR_STENCIL, 0xFF000000, 1.0f, 0);
        d->SetRenderState(gfx::RS_ZENABLE, 0);
        // The triangles below run counter-clockwise on screen, which Direct3D 9's default culling
        // would drop.
        d->SetRenderState(gfx::RS_CULLMODE, gfx::CULL_NONE);
        d->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
        d->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
        d->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
        d->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE);
        d->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_MODULATE);
        d->SetTexture(0, bench.texture->Binding().texture);
        // The sampler states the engine sends for the texture: clamped, linear, no mipmaps.
        d->SetSamplerState(0, gfx::SAMP_ADDRESSU, gfx::TADDRESS_CLAMP);
        d->SetSamplerState(0, gfx::SAMP_ADDRESSV, gfx::TADDRESS_CLAMP);
        d->SetSamplerState(0, gfx::SAMP_MAGFILTER, gfx::TEXF_LINEAR);
        d->SetSamplerState(0, gfx::SAMP_MINFILTER, gfx::TEXF_LINEAR);
        d->SetSamplerState(0, gfx::SAMP_MIPFILTER, gfx::TEXF_NONE);
        d->SetVertexDeclaration(declaration);
        d->SetStreamSource(0, vertices, 0, sizeof(Vertex));
        d->SetIndices(indices);
        // 2,000 quads take eight draws: seven of 255 make 1,785, and the last draws the remaining
        // 215.
        for (int first = 0; first < kQuads; first += 255) {
            const int count = kQuads - first < 255 ? kQuads - first : 255;
            Vertex* v = nullptr;
            uint16_t* index = nullptr;
            // Discarding says that the old contents are no longer needed, so the lock need not
            // wait for a draw still reading them, and each batch can start again at offset 0.
            vertices->Lock(0, count * 4 * sizeof(Vertex), reinterpret_cast<void**>(&v), gfx::LOCK_DISCARD);
            indices->Lock(0, count * 12, reinterpret_cast<void**>(&index), gfx::LOCK_DISCARD);
            for (int q = 0; q < count; ++q) {
                const Rect r = QuadRect(first + q);
                // Direct3D 9 screen coordinates put pixel centres on whole numbers, so the edges
                // move by half a pixel: a quad from 0 to 16 becomes -0.5 to 15.5 and covers
                // exactly pixels 0 to 15.
                const float l = static_cast<float>(r.r[0]) - 0.5f, t = static_cast<float>(r.r[1]) - 0.5f;
                const float rr = static_cast<float>(r.r[2]) - 0.5f, b = static_cast<float>(r.r[3]) - 0.5f;
                // The index pattern below relies on this corner order: top left, top right, bottom
                // left, bottom right.
                v[4 * q + 0] = {l, t, 0, 1, 0xFFFFFFFF, 0, 0};
                v[4 * q + 1] = {rr, t, 0, 1, 0xFFFFFFFF, 1, 0};
                v[4 * q + 2] = {l, b, 0, 1, 0xFFFFFFFF, 0, 1};
                v[4 * q + 3] = {rr, b, 0, 1, 0xFFFFFFFF, 1, 1};
                const auto base = static_cast<uint16_t>(4 * q);
                // Two triangles share the diagonal from top left to bottom right: for q = 2 the
                // base is 8 and the indices are 8, 10, 11 and 8, 11, 9. The largest base is 254 *
                // 4 = 1,016, well within 16 bits.
                const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3),
                                          base, static_cast<uint16_t>(base + 3), static_cast<uint16_t>(base + 1)};
                std::memcpy(index + 6 * q, quad, sizeof(quad));
            }
            vertices->Unlock();
            indices->Unlock();
            d->DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, 0, count * 4, 0, count * 2);
        }
        d->EndScene();
        d->Present(nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
    // Unbinds what the loop left set, before the releases below and before bench lets go of the
    // texture, so that the device no longer refers to objects about to go.
    d->SetStreamSource(0, nullptr, 0, 0);
    d->SetIndices(nullptr);
    d->SetVertexDeclaration(nullptr);
    d->SetTexture(0, nullptr);
    d->SetDepthStencilSurface(nullptr);
    declaration->Release();
    vertices->Release();
    indices->Release();
}

// Argument 0: recording layer, 1: OpenGL.
BENCHMARK(BM_EngineBatch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// The argument becomes part of the name, as in BM_LayerDirect/1, and main looks the times up under
// these names.
BENCHMARK(BM_LayerDirect)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Headless by default; a caller's own choice of video driver stays.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Repetitions in random order, so that both sides meet the same load of a shared machine; a caller's own
    // flags come after these and win.
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char minTime[] = "--benchmark_min_time=0.2";
    args.insert(args.begin() + 1, {repetitions, interleave, minTime});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered ones exactly; if a filter leaves out either side,
    // nothing is printed. With nine repetitions the median is the fifth smallest time.
    reporter.PrintRatio("2-D batch / direct drawing time ratio (recording layer)", "BM_EngineBatch/0", "BM_LayerDirect/0");
    reporter.PrintRatio("batch / direct drawing time on OpenGL", "BM_EngineBatch/1", "BM_LayerDirect/1");
    benchmark::Shutdown();
    return 0;
}
