// Frames per second of the OpenGL device at the game's 1280 x 720: a frame of many blended, textured
// quads drawn the way the engine's 2-D batch draws them (a ring of 1,024 vertices, 255 quads per draw),
// against a bare clear and present of the same size.
#include "platform/gfx/GlDevice.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace platform;
using namespace platform::gfx;

// The layout must agree with the vertex declaration in Open: position at byte 0, colour at 16,
// texture coordinates at 20, 28 bytes in all.
struct Vertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

// Owns the hidden window, the device and the resources for one benchmark. Open must succeed before
// anything is drawn; the destructor also copes with an Open that stopped half-way, since pointers
// not yet filled are null.
class Scene {
public:
    // On failure the benchmark is marked as skipped with the reason and false is returned; the
    // comma joins the two because SkipWithError returns nothing.
    bool Open(benchmark::State& state) {
        video = window::VideoSubsystem::Start();
        if (!video) return state.SkipWithError("no video driver"), false;
        window::Window::Options options;
        options.title = "bench";
        options.visible = false;
        win = window::Window::Create(options);
        if (!win) return state.SkipWithError("no window"), false;
        PresentParameters parameters;
        parameters.backBufferWidth = 1280;
        parameters.backBufferHeight = 720;
        std::string error;
        device = GlDevice::Create(*win, parameters, &error);
        if (!device) return state.SkipWithError(error.c_str()), false;
        const VertexElement elements[] = {{0, 0, DECLTYPE_FLOAT4, 0, DECLUSAGE_POSITIONT, 0},
                                          {0, 16, DECLTYPE_D3DCOLOR, 0, DECLUSAGE_COLOR, 0},
                                          {0, 20, DECLTYPE_FLOAT2, 0, DECLUSAGE_TEXCOORD, 0}, DeclEnd()};
        device->CreateVertexDeclaration(elements, &declaration);
        device->CreateVertexBuffer(1024 * sizeof(Vertex), USAGE_DYNAMIC | USAGE_WRITEONLY, 0, POOL_DEFAULT, &vertices);
        // Room for 256 quads of six 16-bit indices, matching the 1,024 vertices at four to a quad.
        device->CreateIndexBuffer(1536 * 2, USAGE_DYNAMIC | USAGE_WRITEONLY, FMT_INDEX16, POOL_DEFAULT, &indices);
        device->CreateTexture(64, 64, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture);
        LockedRect locked;
        texture->LockRect(0, &locked, nullptr, 0);
        // Rows are found by the pitch the lock returned, which may be larger than the 256 bytes of
        // a row's texels.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Alpha rises from 0 at the left edge to 252 at x = 63 over one constant colour,
                // so the blending has partly transparent texels to work on.
                const uint32_t texel = (static_cast<uint32_t>(x * 4) << 24) | 0x00FFC080;
                std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, &texel, 4);
            }
        texture->UnlockRect(0);
        return true;
    }

    // The device goes after the resources made from it. The window and the video subsystem follow
    // as members, in reverse order of declaration, so the window outlives the device.
    ~Scene() {
        if (texture) texture->Release();
        if (declaration) declaration->Release();
        if (vertices) vertices->Release();
        if (indices) indices->Release();
        if (device) device->Release();
    }

    // Sets the whole drawing state, then writes and draws the quads in batches through the shared
    // vertex and index buffers. It is called between BeginScene and EndScene.
    void BlendedQuads(int count) {
        device->SetRenderState(RS_CULLMODE, CULL_NONE);
        device->SetRenderState(RS_ALPHABLENDENABLE, 1);
        device->SetRenderState(RS_SEPARATEALPHABLENDENABLE, 1);
        // Ordinary transparency: the source is weighted by its alpha and the target by the rest.
        // The alpha channel has factors of its own, set to the same pair below.
        device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
        device->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
        device->SetRenderState(RS_SRCBLENDALPHA, BLEND_SRCALPHA);
        device->SetRenderState(RS_DESTBLENDALPHA, BLEND_INVSRCALPHA);
        // The second argument is the vertex colour, so its alpha of 0xC0 lowers the texture's
        // alpha to about three quarters.
        device->SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
        device->SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
        device->SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
        device->SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
        device->SetTexture(0, texture);
        device->SetVertexDeclaration(declaration);
        device->SetStreamSource(0, vertices, 0, sizeof(Vertex));
        device->SetIndices(indices);
        int position = 0;
        for (int done = 0; done < count;) {
            const int batch = std::min(255, count - done);
            // Starts again at the front when the batch would pass vertex 1020. With 500 quads, the
            // first 255 fill the ring to 1020; the other 245 need 980 more, so they begin at 0.
            const bool restart = position == 0 || position + batch * 4 > 1020;
            if (restart) position = 0;
            Vertex* v = nullptr;
            uint16_t* index = nullptr;
            // Discarding lets the driver hand out fresh memory instead of waiting for draws that
            // still use the old contents. The no-overwrite flag promises that vertices already
            // submitted are left alone.
            const uint32_t flags = restart ? LOCK_DISCARD : LOCK_NOOVERWRITE;
            vertices->Lock(position * sizeof(Vertex), batch * 4 * sizeof(Vertex), reinterpret_cast<void**>(&v), flags);
            // The index offset follows from the vertex position: position 40 is quad 10, which
            // starts at byte 10 * 6 * 2 = 120.
            indices->Lock(position / 4 * 6 * 2, batch * 6 * 2, reinterpret_cast<void**>(&index), flags);
            for (int q = 0; q < batch; ++q) {
                // Numbers the quad within the frame, so its place does not depend on the batches.
                const int n = done + q;
                // The remainders keep a 64-pixel quad within 1280 x 720 (1216 + 64 and 656 + 64).
                // Quad 40 lands at 263.5, 151.5; the half pixel lines texels up with pixels under
                // Direct3D 9's rules.
                const float x = static_cast<float>((n * 37) % 1216) - 0.5f, y = static_cast<float>((n * 53) % 656) - 0.5f;
                const uint32_t colour = 0xC0FFFFFF;
                v[q * 4 + 0] = {x, y, 0, 1, colour, 0, 0};
                v[q * 4 + 1] = {x + 64, y, 0, 1, colour, 1, 0};
                v[q * 4 + 2] = {x, y + 64, 0, 1, colour, 0, 1};
                v[q * 4 + 3] = {x + 64, y + 64, 0, 1, colour, 1, 1};
                // Indices count from the start of the buffer, because the draw below passes a base
                // vertex of 0. With position 0, the second quad has b = 4 and the triangles 4, 6,
                // 7 and 4, 7, 5.
                const uint16_t b = static_cast<uint16_t>(position + q * 4);
                const uint16_t quad[6] = {b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3), b,
                                          static_cast<uint16_t>(b + 3), static_cast<uint16_t>(b + 1)};
                std::memcpy(index + q * 6, quad, sizeof(quad));
            }
            // Both buffers must be unlocked before the draw reads them.
            vertices->Unlock();
            indices->Unlock();
            // A full batch covers 1020 vertices and draws 510 triangles.
            device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, position, batch * 4, position / 4 * 6, batch * 2);
            position += batch * 4;
            done += batch;
        }
    }

    // The order matters: members are destroyed from last to first, so the window goes before the
    // video subsystem it was made under.
    std::unique_ptr<window::VideoSubsystem> video;
    std::unique_ptr<window::Window> win;
    GlDevice* device = nullptr;
    IVertexDeclaration* declaration = nullptr;
    IVertexBuffer* vertices = nullptr;
    IIndexBuffer* indices = nullptr;
    ITexture* texture = nullptr;
};

// The baseline: the cost of a frame with nothing drawn, to set against the frames with quads.
void ClearAndPresent(benchmark::State& state) {
    Scene scene;
    if (!scene.Open(state)) return;
    for (auto _ : state) {
        scene.device->BeginScene();
        scene.device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
        scene.device->EndScene();
        scene.device->Present(nullptr, nullptr, nullptr);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ClearAndPresent)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opens its own scene outside the timed loop, so only clearing, filling the buffers, drawing and
// presenting are measured.
void BlendedQuadFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Open(state)) return;
    const int quads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        scene.device->BeginScene();
        scene.device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
        scene.BlendedQuads(quads);
        scene.device->EndScene();
        scene.device->Present(nullptr, nullptr, nullptr);
    }
    // The rate divides the frames by elapsed real time, because the benchmark is registered with
    // UseRealTime.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["quads"] = quads;
}
// 500 quads make two draws a frame (255 + 245); 2000 make eight (seven of 255 and one of 215).
BENCHMARK(BlendedQuadFrame)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The driver has to be chosen before the benchmarks run, as each Scene starts the video subsystem.
// The final 0 given to setenv keeps a driver the user has already set.
int main(int argc, char** argv) {
    // Without a display the benchmark draws offscreen (Mesa's software OpenGL).
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
