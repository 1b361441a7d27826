#pragma once
#include "app/mainmap/CEventEffects.h"
#include "app/screen/CScreenInput.h"
#include "app/screen/CShownPanes.h"
#include "app/screen/CRenderFrameGate.h"
#include "app/screen/CScreenshotRequests.h"
#include "app/screen/CSteppedFade.h"
#include "app/screen/CTimedFade.h"
#include "services/IImageCacheService.h"
#include "app/IScreenManager.h"
#include "app/ISlotDrawer.h"
#include "app/screen/LayoutSlots.h"
#include "app/screen/SLayoutSlot.h"
#include "engine/gfx/CDebugTextConsole.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <string>
#include <vector>

class CMainMapHost;
class IMapStateOwners;
class CBattleMapHost;
class CBattleMapLayer;
class CBattleEffects;
class CDuelTalkWindow;
class IHexBattleMapQuery;
struct SDuelTalk;
class CMainMapLayer;
class CBaseView;
class CMainWindow;
namespace plume {
struct S_DX9_TEX_BINDING;
struct S_DX9_VIEWPORT_RECT;
class CDX9GraphicsDevice;
class CDX9SimpleThread;
class CDX9StandardKeyboard;
class CDX9TexContext;
class CDX9Texture;
class CFontset;
class CFontsetCacheMapper;
class CFontsetWriter;
}  // namespace plume
namespace platform::gfx {
class IDevice;
}
namespace sonel {
class IGameSoundService;
}
namespace plume::scl {
class CFontRenderCmdGenarateWithFormatting;
class CLayout;
class CLayoutRenderer;
class CLayoutShader;
class CLayoutSystem;
class CPaneBase;
}  // namespace plume::scl

// The one object through which every screen shows something: the graphics device and the render thread,
// the 173 layout slots with their layouts, display lists and render targets, the pane operations screens
// use, and the hand-over of changed slots from the main thread (which rebuilds display lists) to the
// render thread (which draws queued slots and composes ROOT_LAYOUT to the screen).
class CScreenManager final : public IScreenManager {
public:
    // Reads an archive resource whole; false when it is missing or cannot be read.
    using ResourceReader = std::function<bool(uint32_t resource, std::vector<uint8_t>& out)>;

    static constexpr uint32_t kResourceTextureCount = 746;
    static constexpr uint16_t kNoTexture = 0xFFFF;
    static constexpr uint32_t kFontsetResource = 132;
    static constexpr uint32_t kLayoutShaderResource = 133;
    static constexpr uint32_t kPlaceholderTexture = 492;
    static constexpr uint32_t kFrameTexture = 493;
    static constexpr uint32_t WM_APP = 0x8000;

    explicit CScreenManager(ResourceReader reader);
    ~CScreenManager() override;
    CScreenManager(const CScreenManager&) = delete;
    CScreenManager& operator=(const CScreenManager&) = delete;

    // The screen manager the program made (null before and after it lives).
    static CScreenManager* GetInstance();

    // IScreenManager: start-up and shutdown.
    EStart StartGraphics(const SGraphicsStartup& startup, const std::string& dataRoot,
                         const std::string& resourceRoot) override;
    EStart LoadStartupLayouts() override;
    std::string GetStartFailure() const override { return m_startFailure; }
    bool StepsSoundEachFrame() const override { return m_soundStepped.load() && m_renderThread != nullptr; }
    void StopRenderThread() override;
    void Shutdown() override;
    bool ToggleFullScreen() override;
    void RecoverDevice() override;
    void ReacquireInput() override;
    void TakeKeyboardSnapshot() override { m_input.UpdateKeyboardSnapshot(); }
    void ApplyRenderThreadRequests() override;
    bool WaitForPresentedFrame() override;
    void SetMainThreadTurn(CMainThreadTurn* turn) override { m_turn.store(turn); }
    bool GetRulerColour(int32_t palette, int32_t index, uint32_t* colour) override;

    // Graphics start-up over a window (main thread): device, root render target, input, render thread.
    bool InitGraphics(const SGraphicsStartup& startup);
    // A device made elsewhere (tests and tools): the root render target over it, without window, input
    // or render thread. The caller draws queued slots itself (SetDrawingThread, DrawQueuedSlots).
    bool AttachDevice(plume::CDX9GraphicsDevice* device, uint32_t width, uint32_t height);
    // Whether a thread draws queued slots: while none does, a rebuild takes a queued slot back at once.
    void SetDrawingThread(bool drawing) { m_drawingThread.store(drawing); }
    void ShutdownGraphics();
    // Layout system, ROOT_LAYOUT and the start-up slots, then the ready flag.
    bool LoadLayouts();
    bool CreateLayoutSystem();
    // The slot's layout read from the archive (a new reference), null when it is missing or damaged.
    plume::scl::CLayout* ReadLayout(int32_t slot);
    // Whether the slot's layout is in the archive and reads as a layout (nothing is kept).
    bool LayoutReads(int32_t slot);
    bool LoadSlot(int32_t slot);
    void RestoreAfterReset();
    bool IsFullScreen() const { return !m_windowed; }
    bool IsReady() const { return m_ready.load(); }

    // Slots and panes (main thread).
    plume::scl::CLayout* GetLayout(int32_t slot);
    plume::scl::CPaneBase* FindPane(int32_t slot, const char* name);
    // A resource of the data set through the screen manager's reader (the message file, pictures).
    bool ReadResource(uint32_t resource, std::vector<uint8_t>& out) { return m_reader && m_reader(resource, out); }
    const SLayoutSlot& GetSlot(int32_t slot) const { return m_slots[slot]; }
    int32_t GetSlotState(int32_t slot) const { return m_slots[slot].state.load(); }
    int32_t FindLayoutTextureIndex(int32_t slot, uint32_t layoutTexture) const;
    uint16_t GetTextureIndexEntry(int32_t slot, uint32_t resourceTexture) const;
    int32_t GetLineHeight() const { return m_lineHeight; }
    int32_t GetUpdateDepth() const { return m_updateDepth; }

    // Top-left of a pane inside its layout of the given size, y down.
    static void GetPaneTopLeft(int32_t layoutWidth, int32_t layoutHeight, const plume::scl::CPaneBase& pane,
                               int32_t* x, int32_t* y);
    bool HitTestPane(int32_t slot, plume::scl::CPaneBase* pane, int32_t x, int32_t y, int32_t* localX,
                     int32_t* localY);
    void SetPanePosition(int32_t slot, plume::scl::CPaneBase* pane, int32_t x, int32_t y, float z);
    void SetLayoutPosition(int32_t slot, int32_t x, int32_t y);
    void ShowPane(int32_t slot, plume::scl::CPaneBase* pane, bool show, bool onlyIfChanged);
    void SetPaneColour(int32_t slot, plume::scl::CPaneBase* pane, uint32_t colour);
    void InvalidateSlot(int32_t slot);
    // Marks a part of the slot's target (its pixels, y down, right and bottom excluded) as changed: when
    // every change since the slot was drawn is such a part, only those parts are drawn again. Either thread.
    void InvalidateSlotPart(int32_t slot, int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Marks every shown slot to be drawn again whole from a cleared target: the next frame shows what the
    // panes hold now, whatever the frames before drew (what a partly drawn frame is checked against).
    void InvalidateAllSlots();
    void RebuildDisplayLists();
    // What the screen shows, copied at each rebuild for threads other than the main thread (which must not
    // read panes); copied only while enabled.
    CShownPanes& ShownPanes() { return m_shownPanes; }
    void WaitRootLayoutIdle();
    void ShowCover(int32_t slot);
    void HideCover();

    // IScreenManager: slots and panes.
    void BeginUpdate() override { ++m_updateDepth; }
    void EndUpdate() override;
    void Redraw() override;
    void ShowLayout(int32_t slot, bool show, bool force) override;
    bool IsLayoutVisible(int32_t slot) override;
    void SetLayoutAlpha(int32_t slot, uint8_t alpha) override;
    void HideAllLayouts() override;
    // The command view's panels around a dialog: hiding puts the compact country panel in place of the
    // full one and the command menu (and, when asked, the message line); showing is the reverse.
    void HideMainCommandPanels(bool withMessageLine);
    void ShowMainCommandPanels(bool withMessageLine);
    void ShowMaskLayout(int32_t slot, bool show) override;
    void MoveLayout(int32_t slot, int32_t x, int32_t y) override { SetLayoutPosition(slot, x, y); }
    void ShowPaneByName(int32_t slot, const char* pane, bool show) override;
    void SetPaneText(int32_t slot, const char* pane, const char* text) override;
    int32_t MeasureTextByName(int32_t slot, const char* pane) override;
    bool GetPaneRect(int32_t slot, const char* pane, SPaneRect* rect) override;
    void SetPaneSize(int32_t slot, const char* pane, uint16_t width, uint16_t height) override;
    void SetPanePosition(int32_t slot, const char* pane, int32_t x, int32_t y) override;
    void SelectRulerOnMap(int32_t ruler) override;
    void SelectStateOnMap(int32_t state) override;
    void BeginFadeToBlack(uint32_t duration) override;
    int32_t GetFadeState() override;
    void StepFade() override;

    // Pane texts, pictures on panes, fades and screen effects, screenshots.
    // Texts (Shift-JIS with the message file's mark-up) on text-box panes, read back and measured.
    void SetPaneText(int32_t slot, const char* name, const char* text, int32_t colourCode);
    void PrintPaneText(int32_t slot, const char* name, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    void SetTextBoxText(int32_t slot, plume::scl::CPaneBase* pane, const char* text);
    void SetTextBoxFontColours(int32_t slot, plume::scl::CPaneBase* pane, uint32_t colour);
    bool GetPaneText(int32_t slot, plume::scl::CPaneBase* pane, char* buffer, size_t size);
    bool GetPaneTextByName(int32_t slot, const char* name, char* buffer, size_t size);
    int32_t MeasureLineWidth(int32_t slot, plume::scl::CPaneBase* pane, const char* text);
    void MeasureText(int32_t slot, plume::scl::CPaneBase* pane, const char* text, int32_t* width, int32_t* height);
    void MeasureTextByName(int32_t slot, const char* name, const char* text, int32_t* width, int32_t* height);
    int32_t CountTextLines(int32_t slot, plume::scl::CPaneBase* pane, const char* text);
    static uint32_t GetMarkupColour(int32_t code);
    // The layout system's tag handler for pane texts (colour tags and colour codes).
    static bool TextTagCallback(plume::scl::CFontRenderCmdGenarateWithFormatting* formatter, uint8_t code,
                                const char16_t* parameter);

    // Pictures on panes: the ruler palette (0xff000000 past its 60 colours; the index taken as a byte), the
    // weather and wind icons' resource textures (the placeholder for other values), BMPs made into textures.
    static uint32_t RulerColour(int32_t index);
    static uint32_t WeatherIconTexture(int32_t weather);
    static uint32_t WindIconTexture(int32_t wind);
    plume::CDX9Texture* CreateTextureFromBmp(const uint8_t* bmp, size_t size);
    // A texture of width x height pixels of 3 bytes each (rows from the top), the bytes kept in their stored
    // order with an opaque alpha; magentaKeyed makes pure magenta (255, 0, 255) see-through, as in BMP
    // pictures. Null without a device or when the texture cannot be made.
    plume::CDX9Texture* CreateTextureFromPixels24(const uint8_t* pixels, uint32_t width, uint32_t height,
                                                  bool pointSampled, bool magentaKeyed);
    // Resource textures (ids 0-745) from the texture packs: packs 140-146 at start, pack 1603 with the
    // content. A damaged pack is refused whole (its range stays empty) and the reason kept.
    bool LoadTexturePacks();
    bool LoadContentTexturePack();
    const char* GetTextureName(uint32_t id) const;  // "" for an id without a name or above 745
    const plume::S_DX9_TEX_BINDING* GetTexture(uint32_t id) const;
    const plume::S_DX9_TEX_BINDING* FindTextureByName(const char* name, uint32_t* id) const;
    const std::string& GetTexturePackError() const { return m_texturePackError; }
    void SetPaneTexture(int32_t slot, const char* paneName, plume::CDX9Texture* texture, const char* textureName,
                        bool byTexture);
    void SetPaneTextureById(int32_t slot, const char* paneName, uint32_t id);
    // The closing still: the resource's picture (a BMP) decoded into a texture, put on the pane and the pane
    // sized to it. False when the resource is missing or no picture; the pane then keeps its picture.
    bool SetPaneClosingPicture(int32_t slot, const char* paneName, uint32_t resource);
    void SetPaneWeatherIcon(int32_t slot, const char* paneName, int32_t weather);
    void SetPaneWindIcon(int32_t slot, const char* paneName, int32_t wind);
    // Still pictures 0-12 (resource 138) and item pictures 0-366 (resource 137), made once and kept; false
    // when the picture is not in the resource or cannot be made (the pane keeps its picture).
    static constexpr uint32_t kStillCount = 13;
    static constexpr uint32_t kItemCount = 367;
    bool SetPaneStillImage(int32_t slot, const char* paneName, int32_t index);
    bool SetPaneItemImage(int32_t slot, const char* paneName, int32_t index);

    // Fades of the whole screen (FADE), the battle-layer fade, the masks and the timed fade.
    void BeginFadeFromBlack(uint32_t duration);
    void BeginBattleFadeOut(uint32_t duration);
    void BeginBattleResultFadeIn();
    void ApplyFadeToBattleLayers(uint8_t alpha);
    void StepLayerFade();
    void BeginTimedFade(bool fromColour, uint32_t duration, bool white);
    bool IsTimedFadeRunning();
    // Render thread, once a frame: the timed fade and the screenshot flash.
    void StepTimedFades();
    void SetPaneMaterialAlpha(int32_t slot, const char* name, uint8_t alpha);
    // The sound effects of fades and screenshots (none: silent).
    void SetEffectSound(sonel::IGameSoundService* sound) { m_sound = sound; }

    // Screenshots. The saver writes the device's back buffer and names the file it wrote (or meant to).
    using ScreenshotSaver = std::function<bool(platform::gfx::IDevice* device, std::string* path)>;
    void SetScreenshotSaver(ScreenshotSaver saver) { m_screenshotSaver = std::move(saver); }
    // Whether the tweet overlay shows its button (none: never).
    void SetTweetButtonQuery(std::function<bool()> shown) { m_tweetButtonShown = std::move(shown); }
    void RequestScreenshot();
    void CheckScreenshotKeys(const plume::CDX9StandardKeyboard& keyboard);
    bool IsTweetScreenshotTaken() const { return m_screenshots.IsTweetScreenshotTaken(); }
    void ClearTweetScreenshotTaken() { m_screenshots.ClearTweetScreenshotTaken(); }
    bool IsScreenshotPending() const { return m_screenshots.IsPending(); }
    // Whether the last requested screenshot was written.
    bool WasLastScreenshotSaved() const { return m_lastScreenshotSaved.load(); }
    void FlashScreenshot();
    bool IsScreenshotFlashRunning();
    // Render thread, after the root target is drawn: saves a requested screenshot.
    void SaveRequestedScreenshot();

    // Input for screens.
    CScreenInput& Input() { return m_input; }
    SMouseSnapshot GetMouseState() const { return m_input.GetMouseState(); }

    // Render thread.
    // What a frame did: drew a new picture, showed the last one again as it stands (nothing changed), or
    // failed (a lost device).
    enum class EFrameResult { Failed, Drawn, ShownAgain };
    // How long a frame lasts at least where presents do not wait for the display (a frame at 60 Hz).
    static constexpr std::chrono::milliseconds kFramePace{16};
    // How often an unchanged picture is presented again (it stays in the window between).
    static constexpr std::chrono::milliseconds kShowAgainInterval{500};
    // Bytes of targets the hidden slots keep (some eight whole screens): a target made again costs far less
    // than the whole drawing a slot shown again gets anyway.
    static constexpr size_t kHiddenTargetBudget = size_t{32} << 20;
    EFrameResult RenderFrame();
    void DrawQueuedSlots();
    // Whether slots are drawn into this slot's target after it (their panes shown under its root pane).
    bool HasShownNestedSlot(int32_t slot) const;
    void ApplyCoverRequests();
    // Whoever draws the queued slots (the layout drawer unless one is set; null restores it).
    void SetSlotDrawer(ISlotDrawer* drawer);
    // The drawer on the layout renderer, made with the layout system (null before).
    ISlotDrawer* GetLayoutDrawer() const { return m_layoutDrawer.load(); }
    // Called on the render thread after each frame is drawn, before it is presented.
    void SetFrameHook(std::function<void()> hook) {
        std::lock_guard<std::mutex> lock(m_hookLock);
        m_frameHook = std::move(hook);
    }
    // The image cache the program hands in (null: none): made with the device, served once per frame on the
    // render thread before drawing, released with the device. Set it while graphics are not started.
    void SetImageCacheService(IImageCacheService* cache) {
        std::lock_guard<std::mutex> lock(m_hookLock);
        m_imageCache = cache;
    }

    // Frames the render thread finished since graphics started (drawn, or an unchanged picture kept).
    uint64_t GetPresentedFrames() const;
    // How many screen pixels the last composition of ROOT_LAYOUT drew again (0 when nothing on the screen
    // changed): a change inside a slot is composed again only where it shows.
    int64_t GetLastComposedPixels() const { return m_lastComposedPixels.load(); }
    // Frames handed to the window since graphics started: each drawn one, and an unchanged one now and then.
    uint64_t GetShownFrames() const { return m_shownFrames.load(); }
    // Ends the render thread's wait for its next frame at once (a caller that drives frames itself).
    void AskForFrame();
    // A frame's time at a display's refresh rate in Hz (whole milliseconds, rounded down so that frames keep
    // up with the display): where presents do not wait for the display, each frame lasts that long at least.
    // kFramePace for a rate the display does not give (0) or one out of reason.
    static std::chrono::milliseconds FramePaceForRefreshRate(float hertz);
    // The frame's time (the display's, see StartGraphics; tests lengthen it to see who waits it out).
    void SetFramePace(std::chrono::milliseconds pace) { m_framePace.store(pace); }
    // While held, the render thread's frames draw and present what is queued and nothing more: no mouse
    // snapshot, no per-frame step (the map's pulse, flares and clouds, the image cache, the pane animations,
    // the fades, the sound) and no view frame. Two frames of one state can so be compared (the whole-redraw
    // check of the tests); either thread.
    void HoldFrameSteps(bool hold) { m_stepsHeld.store(hold); }
    // Closed, the render thread draws only the frames RunRenderFrames lets through (see CRenderFrameGate).
    CRenderFrameGate& RenderFrameGate() { return m_renderGate; }
    // Lets `count` frames through a closed gate and returns once they are drawn; false when the gate is open
    // or the render thread does not draw yet.
    bool RunRenderFrames(uint32_t count);
    // Makes the next frame fail as a lost device does (tests of the recovery path).
    void InjectFrameFailure() { m_failNextFrame.store(true); }
    plume::CDX9GraphicsDevice* GetGraphicsDevice() const { return m_device; }
    plume::CDX9Texture* GetRootTarget() const { return m_rootTarget; }
    plume::scl::CLayoutSystem* GetLayoutSystem() const { return m_layoutSystem; }

    // The main map layer and the messenger horse (CScreenManagerMap.cpp).
    CMainMapLayer& GetMainMap();
    void SetStateRulerColour(int32_t palette, int32_t state, int32_t ruler);
    void SetStateColour(int32_t state, uint32_t colour);
    // Shows the state's name (Shift-JIS, at most `length` bytes) on its label on the map, the text pane
    // "Name01".."Name41" of MAINMAP where the map's layout has one: whoever paints the owners of the world shown
    // (the running game, the scenario edited) paints its names with them, so a renamed state reads as the lists
    // read it. A null name shows the label the map's layout gave (the map with no world on it: the title's).
    // Nothing is redrawn when the label already shows the name.
    void SetStateName(int32_t state, const char* name, size_t length);
    void GetStateCentre(int32_t* x, int32_t* y, int32_t palette, int32_t state);
    void EnableMapClouds(bool on);
    void ShowMainMapEffects(bool show);
    void HideMainMapEffects();
    // Render thread: the map's highlight, flares and clouds and the horse's step. The highlight and the flares
    // follow the clock and step together with the pane animations (the drifting clouds), on one frame once
    // kMapStepMilliseconds have passed since the last: the frames between show nothing new, so they are
    // neither drawn nor presented. A pane animation steps only after more than 33 ms; the few milliseconds
    // over that let every animation of the frame find its step due although it reads the clock a little later.
    static constexpr uint32_t kMapStepMilliseconds = 40;
    void StepMainMap();
    // Render thread, as the pane animations' frame step: steps them on the frames the map's effects step.
    void StepPaneAnimationsWithMap();

    // --- Show rules, slot hooks, frame steps, the view's frame, device loss on activation, dialog-box mode.
    // What the show rules ask of the running game. An empty query answers false.
    struct SShowRules {
        // The command screens' menu is active: the command menus may be shown without force.
        std::function<bool()> isCommandMenuActive;
        // No present influence is played by a human: the city panel shows its second form.
        std::function<bool()> isAllComputerGame;
    };
    void SetShowRules(SShowRules rules) { m_showRules = std::move(rules); }
    // Run on the main thread after each slot has loaded (the slot's text-colour hook).
    void SetSlotHook(std::function<void(int32_t slot)> hook) { m_slotHook = std::move(hook); }
    // The render thread's steps before each frame is drawn, in this order, after the screen manager's own
    // (the main map and the horse, the image cache) and before the timed fades. An empty step is skipped.
    struct SFrameSteps {
        std::function<void()> mapHighlight;
        std::function<void()> mapFlares;
        std::function<void()> imageCache;
        std::function<void()> sound;
        std::function<void()> paneAnimations;
        std::function<void()> mapClouds;
        std::function<void()> messengerHorse;
        std::function<void()> screenshotKeys;
        std::function<void()> fades;
    };
    void SetFrameSteps(SFrameSteps steps);
    // One step alone, so that each part of the program sets its own.
    enum class EFrameStep {
        MapHighlight,
        MapFlares,
        ImageCache,
        Sound,
        PaneAnimations,
        MapClouds,
        MessengerHorse,
        ScreenshotKeys,
        Fades,
        Count
    };
    void SetFrameStep(EFrameStep step, std::function<void()> run);
    // The view whose OnRenderFrame runs after each drawn frame (the main frame's current view).
    void SetViewSource(std::function<CBaseView*()> source) override;
    // Returns once a frame that may still use a view taken before this call has finished with it: a view
    // that is no longer current may be deleted after this.
    void WaitForFrameView() override;
    // On activation: a device that waits for a reset is marked lost, so that its next Present resets it.
    void MarkDeviceLost();
    // In full screen only: asks the render thread to switch the device's dialog-box mode on or off.
    void RequestDialogBoxMode(bool on);
    bool IsDialogBoxModeActive() const { return m_dialogBoxActive.load(); }
    // The row of the button skin table whose skin name equals name (case-sensitive), -1 when none does.
    static int32_t FindButtonSkin(const char* name);
    // A row of the button skin table: the skin name (also the name of a layout texture), whether a texture
    // change copies the texture's size to the pane, the hover-text switch, and the textures normal, hover,
    // pressed, disabled and a fifth (the first current texture).
    struct SButtonSkin {
        char name[32];
        uint8_t copySize;
        uint8_t hoverText;
        uint16_t textures[5];
    };
    static constexpr int32_t kButtonSkinCount = 54;
    // Row 0-53, null otherwise.
    static const SButtonSkin* GetButtonSkin(int32_t row);
    // The debug text console (made with the graphics, never switched on by the program) and the bitmap of
    // its font: 128 x 128 bytes, a non-zero byte a lit texel, code c in the 7 x 14 cell at column c & 15,
    // row c >> 4.
    plume::CDebugTextConsole& GetDebugConsole() { return m_console; }
    static void BuildConsoleFontBitmap(uint8_t* bitmap);
    // --- end of the block

    // --- The hex battle map, its effects and the duel's talk windows (CScreenManagerBattle.cpp). The rest of
    // their operations are on the objects these give.
    CBattleMapLayer& GetBattleMap();
    CBattleEffects& GetBattleEffects();
    CDuelTalkWindow& GetDuelTalk();
    // The battle whose map is shown (null: none; kept by the caller) and the battle view's marker flag.
    void SetBattleMapQuery(const IHexBattleMapQuery* query);
    void SetBattleMarkerFlag(bool on);
    // Loads BTLMAP when needed and binds its panes; false when it cannot be loaded.
    bool SetUpBattleMapLayer();
    bool RefreshBattleMapLayer() { return SetUpBattleMapLayer(); }
    void ResetBattleMapState();
    void ClearBattleMapState() { ResetBattleMapState(); }
    void ClearBattleMap();
    bool HexFromScreenPoint(int32_t x, int32_t y, int32_t* column, int32_t* row);
    void SetBattleMapChip(int32_t column, int32_t row, int32_t chip, bool burning);
    void StartRain();
    void OpenDuelTalk();
    void ShowDuelTalk(const SDuelTalk& talk);
    void HideDuelTalk();

private:
    std::shared_ptr<CBattleMapHost> m_battleMap = MakeBattleMapHost(*this);
    static std::shared_ptr<CBattleMapHost> MakeBattleMapHost(CScreenManager& screen);

public:
    // --- end of the battle map block

    // --- The event dialogs' effects (CScreenManagerEffects.cpp), main thread: the flag pairs blinking on the
    // main map at the event's country and the shooting star of EVENT_NEW. The dialog steps them every frame;
    // a step asked for before its fixed-wait ticks have passed does nothing.
    void PlaceEventFlags();
    void RunEventMapBlink(bool on);
    void StepEventMapBlink();
    void RunEventSpriteAnimation(bool on);
    void StepEventSprite();
    bool IsEventSpriteDone() const { return m_eventEffects.IsStarDone(); }
    void ResetEventSprite() { m_eventEffects.ResetStar(); }
    const CEventEffects& GetEventEffects() const { return m_eventEffects; }

private:
    void ApplyEventBlink(const CEventEffects::SBlinkStep& step);
    void ApplyEventStar(const CEventEffects::SStarStep& step);
    CEventEffects m_eventEffects;

public:
    // --- end of the event effects block

private:
    // Binds the map's panes and the horse when MAINMAP or MAINMAP_CLOUD has loaded (false when MAINMAP lacks
    // the horse's panes); forgets them when the slot has no layout.
    bool BindMainMapSlot(int32_t slot);
    static int RenderThreadMain(plume::CDX9SimpleThread* thread, void* self);
    void RenderLoop();
    void RunFrameSteps();
    // The view's own frame (unless the frame steps are held) and the frame hook.
    void RunViewFrame(bool stepsHeld);
    void ApplyDialogBoxMode();
    bool BindButtonSkinTextures(int32_t slot, plume::scl::CLayout& layout, int32_t row);
    const char* ResourceTextureName(uint32_t id) const;
    uint16_t BindFrameTexture(int32_t slot, plume::scl::CLayout& layout);
    bool CreateDebugConsole();
    void MarkLostWhenNotReset();
    void ReleaseDebugConsole();
    bool StartRenderThread();
    void ReturnQueuedSlotsToIdle();
    void DrawRootTarget();
    void NotePresented();
    void PaceFrame(std::chrono::steady_clock::time_point frameStart, bool unchanged);
    bool EnsureLoaded(int32_t slot);
    // Notes what ended the start-up (the first thing only); false.
    bool StartFailed(std::string what);
    bool LayoutFailed(int32_t slot);
    void WaitWhileBusy(int32_t slot);
    bool LoadRootLayout(SLayoutSlot& record);
    bool PlaceSlotInRoot(int32_t slot, SLayoutSlot& record);
    bool BindLayoutTextures(int32_t slot, SLayoutSlot& record);
    bool AddAlphaControlPane(int32_t slot, SLayoutSlot& record);
    bool BuildWindowFrame(SLayoutSlot& record, plume::scl::CPaneBase& wndBase);
    bool CreateSlotTarget(int32_t slot, SLayoutSlot& record);
    // Targets of hidden slots (CScreenManagerHiddenTargets.cpp): a hidden slot keeps its target, so that it
    // shows again at once, until the hidden slots' targets together pass kHiddenTargetBudget; then those
    // hidden longest give theirs back, to be made again (and the slot drawn whole) when shown.
    void NoteSlotHidden(int32_t slot);
    void ReleaseHiddenTargetsOverBudget();
    void RestoreSlotTarget(int32_t slot);
    bool HasDroppableTarget(int32_t slot) const;
    // Main thread: until the render thread neither holds the slot queued nor draws it.
    void WaitUntilSlotRests(int32_t slot);
    void SetLayoutBlendModes(int32_t slot, plume::scl::CLayout& layout);
    void CopyComposition();
    // Render thread, before ROOT_LAYOUT is drawn from buffer into its target of width x height: the pixels
    // to draw again. Whole unless the composition is described as the last one drawn, when only the pixels
    // that show texels of slot targets drawn since change (none when none do).
    SChangedPart FindComposedChange(SLayoutSlot& root, plume::scl::CLayoutDisplayListMaster* buffer, int32_t width,
                                    int32_t height, bool rootMarked);
    // Render thread, after a slot drew into viewport of its target (part: only that part of it, else all of
    // the viewport): notes the texels for the next composition.
    void NoteTargetChanged(const SLayoutSlot& record, const plume::S_DX9_VIEWPORT_RECT& viewport,
                           const SChangedPart& part);
    // Render thread: after a slot drew into viewport of its target (cleared first or not), what of the
    // target now holds a picture and what of it is opaque, for composing only the picture and leaving out
    // what lies under opaque parts. drawn null: not known; opaque null: none known.
    void NoteDrawnPart(SLayoutSlot& record, const plume::S_DX9_VIEWPORT_RECT& viewport, bool cleared,
                       const plume::scl::CDrawnRegion* drawn, const plume::scl::CCoveredRegion* opaque,
                       bool keptOpacity);
    void CopyShownPanes(int32_t slot, CShownPanes::SUpdate& update);
    void ReleaseSlots();
    void ReleaseLayoutSystem();
    const plume::S_DX9_TEX_BINDING* FindResourceTexture(const char* name, uint32_t* id);
    // Whether the pane already shows resource texture id, bound under its own name (id in range).
    bool ShowsResourceTexture(int32_t slot, const char* paneName, uint32_t id);
    bool MakeResourceTextures();
    // A resource texture a pack loaded again replaced: the slots that show it show its replacement, and it is
    // released once the render thread can no longer draw it.
    void RetireResourceTexture(plume::CDX9Texture* replaced, plume::CDX9Texture* replacement);

    ResourceReader m_reader;
    CMainWindow* m_window = nullptr;
    plume::CDX9GraphicsDevice* m_device = nullptr;
    plume::CDX9Texture* m_rootTarget = nullptr;
    // Render thread only: the back buffer holds the last composed picture (nothing drawn over it since).
    bool m_pictureOnBackBuffer = false;
    // Render thread only. Which texels of each slot's target were drawn again since ROOT_LAYOUT last composed
    // (indexed by the slot that owns the target), and what that composition drew (its description, see
    // CLayoutRenderer::DescribeFrame; not known after a failed or foreign drawing). A composition described as
    // the last one is drawn again only where the changed texels show.
    std::array<SChangedPart, LAYOUT_ROOT_LAYOUT> m_changedTargets;
    std::vector<uint8_t> m_composed;
    std::vector<uint8_t> m_composing;
    bool m_composedKnown = false;
    std::atomic<int64_t> m_lastComposedPixels{0};
    plume::CDX9SimpleThread* m_renderThread = nullptr;
    SGraphicsStartup m_startup;
    bool m_windowed = true;
    int m_savedX = 0;
    int m_savedY = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_stepsHeld{false};
    std::atomic<bool> m_ready{false};
    std::atomic<CMainThreadTurn*> m_turn{nullptr};  // given up while the main thread waits for a frame
    std::atomic<int32_t> m_frameDelay{0};
    std::atomic<bool> m_failNextFrame{false};
    std::atomic<bool> m_drawingThread{false};

    CScreenInput m_input;

    plume::CFontset* m_fontset = nullptr;
    plume::CFontsetCacheMapper* m_glyphMapper = nullptr;
    plume::CFontsetWriter* m_textWriter = nullptr;
    plume::CDX9Texture* m_glyphTextures[3] = {};
    plume::scl::CLayoutShader* m_layoutShader = nullptr;
    plume::scl::CLayoutSystem* m_layoutSystem = nullptr;
    plume::scl::CLayoutRenderer* m_layoutRenderer = nullptr;
    int32_t m_lineHeight = 0;
    // The size of the first "AlphaCtrl" pane made, which every later one takes.
    int16_t m_alphaControlWidth = 0;
    int16_t m_alphaControlHeight = 0;
    // The resource textures and their names, filled from the texture packs.
    plume::CDX9Texture* m_resourceTextures[kResourceTextureCount] = {};
    std::string m_textureNames[kResourceTextureCount];
    std::string m_texturePackError;
    plume::CDX9Texture* m_stillTextures[kStillCount] = {};
    // The closing still (a whole resource that is one picture), made once and kept.
    plume::CDX9Texture* m_closingTexture = nullptr;
    // What ended the start-up of the layouts, for the user.
    std::string m_startFailure;
    // A sound step is installed (the render thread runs it while it runs).
    std::atomic<bool> m_soundStepped{false};
    plume::CDX9Texture* m_itemTextures[kItemCount] = {};
    plume::CDX9Texture* CachedPicture(plume::CDX9Texture** cache, uint32_t count, int32_t index, uint32_t resource,
                                      size_t recordSize);
    bool LoadTexturePack(uint32_t resource, uint32_t firstId, uint32_t lastId);
    void ReleaseResourceTextures();

    SLayoutSlot m_slots[LAYOUT_COUNT];
    CShownPanes m_shownPanes;
    uint16_t m_textureIndex[LAYOUT_COUNT][kResourceTextureCount];
    int32_t m_updateDepth = 0;
    std::atomic<int32_t> m_coverSlot{0};
    std::atomic<bool> m_coverShow{false};
    std::atomic<bool> m_coverHide{false};

    // Made on the main thread before ROOT_LAYOUT loads (so before any slot can be queued), dropped after the
    // render thread stops.
    std::unique_ptr<ISlotDrawer> m_ownedLayoutDrawer;
    std::atomic<ISlotDrawer*> m_layoutDrawer{nullptr};
    std::atomic<ISlotDrawer*> m_drawer{nullptr};
    std::mutex m_hookLock;
    std::function<void()> m_frameHook;
    IImageCacheService* m_imageCache = nullptr;
    mutable std::mutex m_frameLock;
    std::condition_variable m_frameSignal;
    uint64_t m_presentedFrames = 0;
    bool m_frameAsked = false;
    std::atomic<std::chrono::milliseconds> m_framePace{kFramePace};
    std::atomic<uint64_t> m_shownFrames{0};
    // Render thread only: when a picture was last handed to the window.
    std::chrono::steady_clock::time_point m_lastShown{};
    CRenderFrameGate m_renderGate;
    // When each slot was last hidden (a count of hides), for giving back the targets hidden longest first.
    uint64_t m_hides = 0;
    std::array<uint64_t, LAYOUT_COUNT> m_hiddenAt{};

    // The main map layer and the horse's host, made with the screen manager.
    std::shared_ptr<CMainMapHost> m_mainMap = MakeMainMapHost(*this);
    // Render thread only: the tick count when the map's effects last stepped, and whether they stepped in
    // this frame.
    uint32_t m_lastMapStep = 0;
    bool m_mapStepFrame = false;
    // The map's state labels as its layout gave them, each kept at its first change (SetStateName).
    std::array<std::optional<std::string>, 41> m_mapLayoutNames;
    static std::shared_ptr<CMainMapHost> MakeMainMapHost(CScreenManager& screen);

    // Fades, screen effects and screenshots.
    CSteppedFade m_steppedFade;
    std::atomic<std::thread::id> m_renderThreadId{};  // the thread that runs RenderLoop
    std::atomic<bool> m_flashPaneRequested{false};  // set by the render thread, applied by the main thread
    std::mutex m_effectLock;  // the timed fade and the flash, started on the main thread, stepped on the render thread
    CTimedFade m_timedFade;
    CTimedFade m_screenshotFlash;
    sonel::IGameSoundService* m_sound = nullptr;
    CScreenshotRequests m_screenshots;
    ScreenshotSaver m_screenshotSaver;
    std::function<bool()> m_tweetButtonShown;
    std::atomic<bool> m_lastScreenshotSaved{false};
    SShowRules m_showRules;
    std::function<void(int32_t)> m_slotHook;
    // Set and read under m_hookLock.
    std::function<void()> m_frameSteps[static_cast<int>(EFrameStep::Count)];
    std::function<CBaseView*()> m_viewSource;
    std::atomic<bool> m_dialogBoxOn{false};
    std::atomic<bool> m_dialogBoxOff{false};
    std::atomic<bool> m_dialogBoxActive{false};
    std::atomic<bool> m_markLost{false};
    plume::CDebugTextConsole m_console;
    plume::CDX9Texture* m_consoleFont = nullptr;
    plume::CDX9TexContext* m_consoleContext = nullptr;

public:
    // Faces on panes (CScreenManagerFaces.cpp). The reader fills a face's 96 x 120 pixels of 3 bytes (blue,
    // green, red), rows from the top, and says whether it could; the program hands in the face catalogue's.
    static constexpr uint32_t kFaceCacheCount = 999;      // one entry pair per general 0-998
    static constexpr int32_t kDefaultFaceGeneral = 999;   // always the placeholder picture
    static constexpr uint16_t kNoFace = 0xFFFF;
    using FacePictureReader = std::function<bool(uint16_t face, uint8_t* pixels)>;
    void SetFacePictureReader(FacePictureReader reader) { m_faceReader = std::move(reader); }
    // Shows the general's face on the pane, made once per general and face and kept until ReleaseFaceTextures
    // or until the general is shown with another face (a scenario of the player's gives him his own). The
    // placeholder for face 0xFFFF or general 999. False (the pane as it was, nothing cached) for a general
    // outside 0-999, a face past the catalogue or a built-in face that cannot be read; a custom or user face
    // that cannot be read shows the placeholder. The window flags and size are taken as given and unused.
    bool SetPaneFaceImage(int32_t slot, const char* paneName, uint32_t windowFlags, uint16_t face, uint32_t size,
                          uint32_t windowFlag, int32_t general);
    void ReleaseFaceTextures();
    // The cached face of a general (null when none; tests).
    plume::CDX9Texture* GetCachedFace(int32_t general) const;

private:
    plume::CDX9Texture* MakeFaceTexture(uint16_t face);
    FacePictureReader m_faceReader;
    plume::CDX9Texture* m_faceTextures[kFaceCacheCount][2] = {};
    uint16_t m_faceTextureFaces[kFaceCacheCount] = {};  // the face each general's cached texture was made of

public:
    // --- The main map's owners and pictures (CScreenManagerMap.cpp). The campaign's owners of the states
    // while a game is loaded (null: the owners recorded on the map); set on the main thread.
    void SetMapStateOwners(IMapStateOwners* owners);
    // Main thread, before each rebuild of the display lists: the pictures the horse asked for on MAINMAP.
    void ApplyMainMapPaneTextures();
    // --- end of the main map block
};
