// Graphics start-up and shutdown, the render thread and its frame, device loss and the switch between
// window and full screen.
#include "app/program/CMainThreadTurn.h"
#include "app/program/CMainWindow.h"
#include "app/screen/CScreenManager.h"
#include "orvik_plume/CBaseView.h"
#include "orvik_plume/PanePool.h"

#include "engine/font/CFontset.h"
#include "engine/font/CFontsetCacheMapper.h"
#include "engine/font/CFontsetWriter.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9GraphicsDeviceConfig.h"
#include "engine/gfx/CDX9Surface.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CLayoutDisplayList.h"
#include "engine/scl/CLayoutRenderer.h"
#include "engine/scl/CLayoutShader.h"
#include "engine/scl/CLayoutSystem.h"
#include "engine/scl/CPaneBase.h"
#include "engine/shader/CShaderFile.h"
#include "engine/system/CDX9SimpleThread.h"
#include "engine/system/CDX9System.h"
#include "engine/system/DebugPrintf.h"
#include "platform/gfx/GfxResults.h"
#include "platform/gfx/IDevice.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace {

constexpr uint32_t kClearAll = 15;
constexpr uint32_t kClearBlack = 0xff000000;

}  // namespace

IScreenManager::EStart CScreenManager::StartGraphics(const SGraphicsStartup& startup, const std::string&,
                                                     const std::string&) {
    auto* window = static_cast<CMainWindow*>(startup.window);
    // Without a display there is nothing to draw into (tests of the shell alone).
    if (window == nullptr || window->PlatformWindow() == nullptr)
        return EStart::NotAvailable;
    return InitGraphics(startup) ? EStart::Started : EStart::Failed;
}

bool CScreenManager::InitGraphics(const SGraphicsStartup& startup) {
    ShutdownGraphics();
    m_startup = startup;
    m_window = static_cast<CMainWindow*>(startup.window);
    if (plume::CDX9System::GetInstance() == nullptr || m_window == nullptr || m_window->PlatformWindow() == nullptr)
        return false;
    platform::window::Window* window = m_window->PlatformWindow();
    if (!startup.windowed) {
        // One adapter here: desktop composition stays as it is.
        plume::DebugPrintf("AdapterCount = %d\n", 1);
        window->GetPosition(&m_savedX, &m_savedY);
    }
    plume::S_DX9_DEVICE_DESC desc;
    desc.focusWindow = window;
    desc.behaviourFlags = startup.behaviourFlags;
    desc.window.deviceWindow = window;
    desc.window.windowed = startup.windowed ? 1 : 0;
    desc.window.swapEffect = startup.swapEffect;
    desc.window.quadCount = startup.quadCount;
    desc.window.presentFlags = startup.presentationFlags;
    plume::S_DX9_DEVICE_CREATE create;
    create.desc = &desc;
    m_device = plume::CDX9GraphicsDevice::Create(&create);
    if (m_device == nullptr)
        return false;
    m_device->CurrentWindowSettings() = desc.window;
    plume::S_DX9_PRESENT_CONFIG config;
    config.width = static_cast<int32_t>(startup.width);
    config.height = static_cast<int32_t>(startup.height);
    config.backBufferCount = static_cast<int32_t>(startup.backBufferCount);
    config.backBufferFormat = static_cast<int32_t>(startup.backBufferFormat);
    config.depthFormat = static_cast<int32_t>(startup.depthFormat);
    config.presentInterval = static_cast<int32_t>(startup.presentInterval);
    config.depthWidth = static_cast<int32_t>(startup.depthSurfaceWidth);
    config.depthHeight = static_cast<int32_t>(startup.depthSurfaceHeight);
    // Slot pictures are composed as they were drawn: no colour-space conversion on the way to the screen.
    config.colourSpace = 0;
    if (!m_device->Reset(&config, true))
        return false;
    m_windowed = startup.windowed;
    m_framePace.store(FramePaceForRefreshRate(m_device->GetDisplayRefreshRate()));
    m_device->SetDefaultRenderStates();
    m_rootTarget = m_device->CreateRenderTargetTexture(startup.width, startup.height, 1, 1, 0, 0);
    if (m_rootTarget == nullptr)
        return false;
    m_rootTarget->Binding().filters &= 0xF000;
    {
        std::lock_guard<std::mutex> lock(m_hookLock);
        if (m_imageCache != nullptr && !m_imageCache->StartForDevice())
            return false;
    }
    if (!m_input.Create(m_window->Input(), 0, startup.inputCooperativeLevel))
        return false;
    if (!CreateDebugConsole())
        return false;
    return StartRenderThread();
}

std::chrono::milliseconds CScreenManager::FramePaceForRefreshRate(float hertz) {
    // A display that gives no rate, or one past what a frame can follow, keeps the 60 Hz frame.
    if (!(hertz >= 20.0f && hertz <= 500.0f))
        return kFramePace;
    return std::chrono::milliseconds(std::max(1, static_cast<int>(1000.0f / hertz)));
}

bool CScreenManager::AttachDevice(plume::CDX9GraphicsDevice* device, uint32_t width, uint32_t height) {
    ShutdownGraphics();
    if (device == nullptr)
        return false;
    device->AddRef();
    m_device = device;
    m_rootTarget = m_device->CreateRenderTargetTexture(width, height, 1, 1, 0, 0);
    return m_rootTarget != nullptr;
}

bool CScreenManager::StartRenderThread() {
    plume::CDX9System* system = plume::CDX9System::GetInstance();
    if (system == nullptr || m_renderThread != nullptr)
        return m_renderThread != nullptr;
    m_stop.store(false);
    m_drawingThread.store(m_ready.load());
    m_renderThread = system->CreateThread(&CScreenManager::RenderThreadMain, this, 0x10000, 3, 0, nullptr);
    if (m_renderThread == nullptr)
        return false;
    m_renderThread->Start();
    return true;
}

void CScreenManager::StopRenderThread() {
    if (m_renderThread == nullptr)
        return;
    m_stop.store(true);
    {
        std::lock_guard<std::mutex> lock(m_frameLock);
        m_frameSignal.notify_all();
    }
    m_renderGate.Wake();
    m_renderThread->Join();
    m_renderThread->Release();
    m_renderThread = nullptr;
}

void CScreenManager::Shutdown() { ShutdownGraphics(); }

void CScreenManager::ShutdownGraphics() {
    StopRenderThread();
    {
        std::lock_guard<std::mutex> lock(m_hookLock);
        if (m_imageCache != nullptr)
            m_imageCache->ReleaseForDevice();
    }
    if (m_device == nullptr && m_layoutSystem == nullptr)
        return;
    ReleaseSlots();
    ReleaseResourceTextures();
    ReleaseLayoutSystem();
    if (m_rootTarget != nullptr)
        m_rootTarget->Release();
    m_rootTarget = nullptr;
    ReleaseDebugConsole();
    m_input.Release();
    if (m_device != nullptr)
        m_device->Release();
    m_device = nullptr;
    m_ready.store(false);
}

void CScreenManager::ReleaseSlots() {
    m_shownPanes.Clear();
    // The map's bindings and the clouds' animations let go of their panes before the layouts go.
    for (int32_t slot : {LAYOUT_MAINMAP, LAYOUT_MAINMAP_CLOUD}) {
        plume::scl::CLayout* layout = m_slots[slot].layout;
        m_slots[slot].layout = nullptr;
        BindMainMapSlot(slot);
        m_slots[slot].layout = layout;
    }
    // Display lists next: their jobs live in the layout system's pool.
    for (auto& record : m_slots) {
        if (record.displayList != nullptr)
            record.displayList->Release();
        record.displayList = nullptr;
    }
    for (auto& record : m_slots) {
        if (record.layout != nullptr)
            record.layout->ReleaseRef();
        if (record.renderTarget != nullptr)
            record.renderTarget->Release();
        record.layout = nullptr;
        record.renderTarget = nullptr;
        record.rootPane = nullptr;
        record.composeVisible = 0;
        record.partTexture = nullptr;
        record.drawnPart.Clear();
        record.opaquePart.Clear();
        record.redraw.store(0);
        record.pendingPart.Clear();
        record.queuedPart = SChangedPart::Whole();
        record.shown.store(0);
        record.SetState(SLOT_NOT_LOADED);
    }
    for (auto& row : m_textureIndex)
        std::fill(std::begin(row), std::end(row), kNoTexture);
    ResetBattleMapState();
    // The text input's sprites borrow panes of the text entry's slot: they went with its layout, and the
    // next screens (a new start of the screen stack) must find their own.
    orvik_plume::ResetPanePool();
}

void CScreenManager::ReleaseLayoutSystem() {
    m_layoutDrawer.store(nullptr);
    m_ownedLayoutDrawer.reset();
    if (m_layoutRenderer != nullptr)
        m_layoutRenderer->ReleaseRef();
    m_layoutRenderer = nullptr;
    if (m_layoutSystem != nullptr)
        m_layoutSystem->ReleaseRef();
    m_layoutSystem = nullptr;
    if (m_layoutShader != nullptr)
        m_layoutShader->Release();
    m_layoutShader = nullptr;
    if (m_textWriter != nullptr)
        m_textWriter->Release();
    m_textWriter = nullptr;
    if (m_glyphMapper != nullptr)
        m_glyphMapper->Release();
    m_glyphMapper = nullptr;
    for (auto*& texture : m_glyphTextures) {
        if (texture != nullptr)
            texture->Release();
        texture = nullptr;
    }
    if (m_fontset != nullptr)
        m_fontset->Release();
    m_fontset = nullptr;
}

int CScreenManager::RenderThreadMain(plume::CDX9SimpleThread*, void* self) {
    static_cast<CScreenManager*>(self)->RenderLoop();
    return 0;
}

void CScreenManager::RenderLoop() {
    m_renderThreadId.store(std::this_thread::get_id());
    const auto pause = [this](int milliseconds) {
        std::unique_lock<std::mutex> lock(m_frameLock);
        m_frameSignal.wait_for(lock, std::chrono::milliseconds(milliseconds), [this, waiting = !m_ready.load()] {
            return m_stop.load() || (waiting && m_ready.load());
        });
    };
    m_pictureOnBackBuffer = false;
    while (!m_stop.load()) {
        m_drawingThread.store(m_ready.load());
        if (!m_ready.load()) {
            // Until the start-up slots are loaded: a black screen twice a second.
            m_pictureOnBackBuffer = false;
            if (m_device->BeginScene(kClearAll, 0, 1.0f, 0))
                m_device->EndScene();
            m_device->Present(nullptr);
            pause(500);
            continue;
        }
        if (!m_renderGate.Pass(m_stop))
            break;
        const auto frameStart = std::chrono::steady_clock::now();
        const bool held = m_stepsHeld.load();
        if (!held) {
            m_input.UpdateMouseSnapshot();
            StepMainMap();
            {
                std::lock_guard<std::mutex> lock(m_hookLock);
                if (m_imageCache != nullptr)
                    m_imageCache->ServeOneRequest();
            }
            RunFrameSteps();
            StepTimedFades();
        }
        if (const EFrameResult frame = RenderFrame(); frame != EFrameResult::Failed) {
            RunViewFrame(held);
            const int32_t delay = m_frameDelay.load();
            if (delay != 0)
                pause(delay);
            const bool markLost = m_markLost.exchange(false);
            if (markLost)
                MarkLostWhenNotReset();
            // An unchanged picture stays in the window as it was shown: presenting it again would only make a
            // software renderer copy the whole window. It is shown again now and then all the same, to mend a
            // window the system drew over meanwhile.
            const auto now = std::chrono::steady_clock::now();
            if (frame == EFrameResult::Drawn || markLost || now - m_lastShown >= kShowAgainInterval) {
                m_device->Present(nullptr);
                m_lastShown = now;
                m_shownFrames.fetch_add(1);
            }
            NotePresented();
            // Where presents do not wait for the display (offscreen, no vertical sync), frames would otherwise
            // follow each other as fast as the processor allows: each lasts a frame's time at least. A change the
            // main thread queues ends the wait of an unchanged frame at once; a frame asked for ends any wait. A
            // closed frame gate paces the frames itself.
            if (!m_renderGate.IsClosed())
                PaceFrame(frameStart, frame == EFrameResult::ShownAgain);
        } else {
            // The main thread resets and restores the device; slots queued for this frame are rebuilt on
            // their next change.
            if (m_window != nullptr)
                m_window->Post(WM_APP);
            if (m_slots[LAYOUT_ROOT_LAYOUT].state.load() == SLOT_QUEUED)
                ReturnQueuedSlotsToIdle();
            // What the root's target holds is no longer known.
            m_composedKnown = false;
            m_renderGate.NoteFrameDone();
            pause(100);
            continue;
        }
        m_renderGate.NoteFrameDone();
    }
    m_drawingThread.store(false);
    m_renderThreadId.store(std::thread::id{});
}

void CScreenManager::SetFrameSteps(SFrameSteps steps) {
    std::lock_guard<std::mutex> lock(m_hookLock);
    std::function<void()>* in[] = {&steps.mapHighlight,   &steps.mapFlares, &steps.imageCache,
                                   &steps.sound,          &steps.paneAnimations, &steps.mapClouds,
                                   &steps.messengerHorse, &steps.screenshotKeys, &steps.fades};
    for (size_t i = 0; i < std::size(in); ++i)
        m_frameSteps[i] = std::move(*in[i]);
}

void CScreenManager::SetFrameStep(EFrameStep step, std::function<void()> run) {
    const auto index = static_cast<size_t>(step);
    if (index >= std::size(m_frameSteps))
        return;
    std::lock_guard<std::mutex> lock(m_hookLock);
    if (step == EFrameStep::Sound)
        m_soundStepped.store(run != nullptr);
    m_frameSteps[index] = std::move(run);
}

void CScreenManager::SetViewSource(std::function<CBaseView*()> source) {
    std::lock_guard<std::mutex> lock(m_hookLock);
    m_viewSource = std::move(source);
}

void CScreenManager::WaitForFrameView() {
    // The render thread holds the lock while it runs a view's frame and takes the view anew each frame.
    std::lock_guard<std::mutex> lock(m_hookLock);
}

void CScreenManager::RunFrameSteps() {
    std::lock_guard<std::mutex> lock(m_hookLock);
    for (const std::function<void()>& step : m_frameSteps)
        if (step)
            step();
}

void CScreenManager::RunViewFrame(bool stepsHeld) {
    std::lock_guard<std::mutex> lock(m_hookLock);
    if (m_viewSource && !stepsHeld) {
        if (CBaseView* view = m_viewSource())
            view->OnRenderFrame();
    }
    if (m_frameHook)
        m_frameHook();
}

void CScreenManager::ReacquireInput() {
    // The program was activated: a device lost meanwhile is reset by its next Present.
    MarkDeviceLost();
}

void CScreenManager::MarkDeviceLost() {
    // The render thread owns the device while it runs: it marks the device before its next Present.
    if (m_renderThread != nullptr)
        m_markLost.store(true);
    else
        MarkLostWhenNotReset();
}

void CScreenManager::MarkLostWhenNotReset() {
    if (m_device == nullptr || m_device->GetD3DDevice() == nullptr)
        return;
    if (m_device->GetD3DDevice()->TestCooperativeLevel() == platform::gfx::D3DERR_DEVICENOTRESET)
        m_device->MarkLost();
}

void CScreenManager::RequestDialogBoxMode(bool on) {
    if (m_windowed)
        return;
    (on ? m_dialogBoxOn : m_dialogBoxOff).store(true);
}

void CScreenManager::ApplyDialogBoxMode() {
    if (m_windowed || m_device->GetD3DDevice() == nullptr)
        return;
    if (m_dialogBoxOn.exchange(false)) {
        m_device->GetD3DDevice()->SetDialogBoxMode(true);
        m_dialogBoxActive.store(true);
    } else if (m_dialogBoxOff.exchange(false)) {
        m_device->GetD3DDevice()->SetDialogBoxMode(false);
        m_dialogBoxActive.store(false);
    }
}

void CScreenManager::PaceFrame(std::chrono::steady_clock::time_point frameStart, bool unchanged) {
    std::unique_lock<std::mutex> lock(m_frameLock);
    m_frameSignal.wait_until(lock, frameStart + m_framePace.load(), [this, unchanged] {
        return m_stop.load() || m_frameAsked ||
               (unchanged && m_slots[LAYOUT_ROOT_LAYOUT].state.load() == SLOT_QUEUED);
    });
    m_frameAsked = false;
}

void CScreenManager::AskForFrame() {
    {
        std::lock_guard<std::mutex> lock(m_frameLock);
        m_frameAsked = true;
    }
    m_frameSignal.notify_all();
}

void CScreenManager::NotePresented() {
    std::lock_guard<std::mutex> lock(m_frameLock);
    ++m_presentedFrames;
    m_frameSignal.notify_all();
}

uint64_t CScreenManager::GetPresentedFrames() const {
    std::lock_guard<std::mutex> lock(m_frameLock);
    return m_presentedFrames;
}

bool CScreenManager::RunRenderFrames(uint32_t count) {
    if (m_renderThread == nullptr || !m_ready.load())
        return false;
    return m_renderGate.Run(count);
}

bool CScreenManager::WaitForPresentedFrame() {
    if (m_renderThread == nullptr || !m_ready.load())
        return false;
    const CMainThreadTurn::COpen open(m_turn.load());
    std::unique_lock<std::mutex> lock(m_frameLock);
    const uint64_t seen = m_presentedFrames;
    // A frame that does not come (a lost device waiting for the main thread) does not hold the main loop.
    return m_frameSignal.wait_for(lock, std::chrono::milliseconds(50), [&] { return m_presentedFrames != seen; });
}

CScreenManager::EFrameResult CScreenManager::RenderFrame() {
    m_device->SetDebugOverlay(nullptr, 2);
    ApplyDialogBoxMode();
    if (m_failNextFrame.exchange(false)) {
        m_pictureOnBackBuffer = false;
        return EFrameResult::Failed;
    }
    const bool composing = m_slots[LAYOUT_ROOT_LAYOUT].state.load() == SLOT_QUEUED;
    // Nothing was queued since the last picture, which the back buffer still holds: clearing it and
    // copying the same picture again would cost a software renderer as much as drawing a dialog.
    if (!composing && m_pictureOnBackBuffer && !m_device->IsLost()) {
        SaveRequestedScreenshot();
        return EFrameResult::ShownAgain;
    }
    m_pictureOnBackBuffer = false;
    if (!m_device->BeginScene(kClearAll, kClearBlack, 1.0f, 0))
        return EFrameResult::Failed;
    if (composing)
        DrawQueuedSlots();
    DrawRootTarget();
    m_pictureOnBackBuffer = true;
    SaveRequestedScreenshot();
    m_device->EndScene();
    return EFrameResult::Drawn;
}

void CScreenManager::DrawRootTarget() {
    if (m_rootTarget == nullptr)
        return;
    // The finished picture goes to the back buffer texel for texel, so a copy gives the same pixels as
    // a quad for a small part of its cost on a software renderer. The quad stays for a device that
    // refuses the copy.
    plume::CDX9Surface* root = m_rootTarget->GetLevelDesc(0);
    plume::CDX9Surface* back = m_device->GetBackBuffer(0);
    platform::gfx::IDevice* d3d = m_device->GetD3DDevice();
    if (root != nullptr && back != nullptr && d3d != nullptr && root->GetD3DSurface() != nullptr &&
        back->GetD3DSurface() != nullptr) {
        const auto width = static_cast<int32_t>(std::min(root->GetWidth(), back->GetWidth()));
        const auto height = static_cast<int32_t>(std::min(root->GetHeight(), back->GetHeight()));
        const platform::gfx::Rect rect{0, 0, width, height};
        if (d3d->StretchRect(root->GetD3DSurface(), &rect, back->GetD3DSurface(), &rect, platform::gfx::TEXF_NONE) ==
            platform::gfx::D3D_OK)
            return;
    }
    if (!m_device->Begin2D())
        return;
    m_device->SetAlphaBlendEnable(false);
    m_device->SetAlphaTestEnable(false);
    m_device->SetTextureMode(3, nullptr);
    m_device->SetTexture(0, &m_rootTarget->Binding());
    const int32_t rect[4] = {0, 0, m_rootTarget->Binding().width, m_rootTarget->Binding().height};
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    m_device->DrawQuad2DInt(rect, uv, 0xFFFFFFFF, 0.0f);
    m_device->FlushBatch();
    m_device->SetTexture(0, nullptr);
    m_device->End2D();
}

void CScreenManager::RecoverDevice() {
    if (m_device == nullptr)
        return;
    if (m_device->GetD3DDevice()->TestCooperativeLevel() == platform::gfx::D3DERR_DEVICENOTRESET) {
        plume::S_DX9_PRESENT_CONFIG config = m_device->GetPresentConfig();
        config.presentInterval = 1;
        // A failed reset leaves the device lost; the next failed frame asks again.
        if (!m_device->Reset(&config, false))
            return;
    }
    RestoreAfterReset();
}

void CScreenManager::RestoreAfterReset() {
    for (int32_t slot = 0; slot < LAYOUT_ROOT_LAYOUT; ++slot) {
        SLayoutSlot& record = m_slots[slot];
        if (record.layout == nullptr || record.layout->GetPaneCount() == 0)
            continue;
        for (auto* node = record.layout->GetPanes().First(); node != nullptr; node = record.layout->GetPanes().Next(node))
            node->element->RefreshTextTargets();
        if (record.rootPane != nullptr && record.rootPane->IsVisible())
            InvalidateSlot(slot);
    }
    if (SLayoutSlot& root = m_slots[LAYOUT_ROOT_LAYOUT]; root.layout != nullptr) {
        // The targets may have lost their pictures: composed again whole.
        {
            const std::lock_guard<std::mutex> part(root.partLock);
            root.pendingPart.AddWhole();
        }
        root.redraw.store(1);
    }
    if (m_updateDepth < 1) {
        RebuildDisplayLists();
        m_updateDepth = 0;
    }
}

bool CScreenManager::ToggleFullScreen() {
    if (m_renderThread == nullptr || m_device == nullptr)
        return false;
    StopRenderThread();
    ReturnQueuedSlotsToIdle();
    platform::window::Window* window = m_window != nullptr ? m_window->PlatformWindow() : nullptr;
    const bool toFullScreen = m_windowed;
    if (m_windowed && window != nullptr)
        window->GetPosition(&m_savedX, &m_savedY);
    plume::S_DX9_PRESENT_CONFIG config = m_device->GetPresentConfig();
    config.backBufferFormat = toFullScreen ? 33 : 1;
    plume::S_DX9_WINDOW_SETTINGS& settings = m_device->CurrentWindowSettings();
    const plume::S_DX9_WINDOW_SETTINGS before = settings;
    settings.windowed = toFullScreen ? 0 : 1;
    settings.swapEffect = 1;
    settings.presentFlags = toFullScreen ? 1 : 0;
    const bool switched = window == nullptr || window->SetFullScreen(toFullScreen);
    const bool reset = switched && m_device->Reset(&config, true);
    if (reset) {
        m_windowed = !toFullScreen;
        if (m_windowed && window != nullptr)
            window->SetPosition(m_savedX, m_savedY);
    } else {
        // The mode stays as it was; the device is brought back to it.
        settings = before;
        if (switched && window != nullptr)
            window->SetFullScreen(!toFullScreen);
        plume::S_DX9_PRESENT_CONFIG previous = m_device->GetPresentConfig();
        m_device->Reset(&previous, true);
    }
    // A failed switch does not leave the screen without a render thread. The thread runs before the slots
    // are rebuilt, so that the rebuild queues them for it instead of taking them back undrawn.
    StartRenderThread();
    RestoreAfterReset();
    return reset;
}
