// Loading layout slots: the layout system at start, ROOT_LAYOUT and the start-up slots, any other slot on
// its first use.
#include "app/screen/CLayoutSlotDrawer.h"
#include "app/util/AppTypes.h"
#include "app/screen/CScreenManager.h"

#include "engine/font/CFontset.h"
#include "engine/font/CFontsetCacheMapper.h"
#include "engine/font/CFontsetWriter.h"
#include "engine/fs/CByteArrayInputStream.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/CFontsetMetrics.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CLayoutDisplayList.h"
#include "engine/scl/CLayoutRenderer.h"
#include "engine/scl/CLayoutShader.h"
#include "engine/scl/CLayoutSystem.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/TextStyle.h"
#include "engine/shader/CShaderFile.h"
#include "engine/system/CDX9System.h"
#include "orvik_plume/SlotHooks.h"
#include "orvik_plume/WindowFrame.h"

#include <cstring>
#include <strings.h>

namespace {

// Blend words that end up in a pane material's blendState. The root word goes on ROOT_LAYOUT's own
// panes and on slot panes without a parent, the ordinary word on the panes inside the other slots
// and on nested slot panes, and the additive word on two groups of effect panes in the ending.
constexpr uint32_t kBlendOrdinary = 0x550400;
constexpr uint32_t kBlendRoot = 0x441100;
constexpr uint32_t kBlendAdditive = 0x114400;

plume::IMemoryAllocator* EngineAllocator() {
    plume::CDX9System* system = plume::CDX9System::GetInstance();
    return system != nullptr ? system->GetAllocator() : nullptr;
}

// Tells LoadSlot how far to grow a layout's texture table: by 64 places for these slots, by 32 for
// the rest. The room is needed because the program binds textures beyond those the layout came
// with, such as the window frame and the further states of a button.
bool GrowsBy64(int32_t slot) {
    switch (slot) {
    case LAYOUT_EDIT_MENU2:
    case LAYOUT_EDIT_FACE_ENTRY:
    case LAYOUT_EDIT_BTLMAPCHIP:
    case LAYOUT_EDIT_BUSHOU_LIST:
    case LAYOUT_EDIT_BUSHOU_LIST_CHKBOX:
    case LAYOUT_EDIT_BUSHOU_LIST_NO_NEW:
    case LAYOUT_EDIT_ITEM_ENTRY:
    case LAYOUT_TWITTER_LIST: return true;
    default: return false;
    }
}

// The 0 for LAYOUT_EDIT_FACE_CUTOUT is a mark, not a blend word to apply: both users of this
// function test for that slot themselves and leave its materials as the layout file set them. A
// new caller has to do the same.
uint32_t SlotBlendWord(int32_t slot) {
    if (slot == LAYOUT_EDIT_FACE_CUTOUT)
        return 0;
    return slot == LAYOUT_ROOT_LAYOUT ? kBlendRoot : kBlendOrdinary;
}

void SetPaneBlend(plume::scl::CPaneBase& pane, uint32_t word) {
    for (uint32_t part = 0; part < pane.GetPartCount(); ++part)
        if (plume::scl::S_PANE_MATERIAL* material = pane.GetMaterial(part))
            material->blendState = word;
}

// A pane made here shows its vertex colours: its colour pair runs from black to white (a new pane's pair
// ends at 0x01010101, nearly black).
void ShowVertexColours(plume::scl::CPaneBase& pane) {
    if (plume::scl::S_COLOR_PAIR* pair = pane.GetColorPair(0)) {
        pair->a = 0x00000000;
        pair->b = 0xFFFFFFFF;
    }
}

// Points a picture pane made here at one layout texture (its only map).
void ShowLayoutTexture(plume::scl::CPaneBase& pane, uint16_t index) {
    // Without a texture the pane keeps no layer at all and shows its plain vertex colours, so a
    // missing frame texture does not fail the load.
    if (index == plume::scl::CLayout::kNoSlot)
        return;
    pane.SetLayerCount(1, 0);
    if (plume::scl::S_TEXTURE_LAYER* layer = pane.GetTextureList(0, 0))
        layer->currentSlot = index;
}

bool StartsWith(const char* name, const char* prefix) {
    return name != nullptr && std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// Resets the frame delay of the render thread on every way out of a load.
class FrameDelayScope {
public:
    // Holds a reference to the caller's atomic, so the scope must not outlive it. The destructor
    // does the reset, which is why the many early returns in LoadSlot need no code of their own
    // for it.
    explicit FrameDelayScope(std::atomic<int32_t>& delay) : m_delay(delay) { m_delay.store(100); }
    ~FrameDelayScope() { m_delay.store(0); }

private:
    std::atomic<int32_t>& m_delay;
};

}  // namespace

IScreenManager::EStart CScreenManager::LoadStartupLayouts() {
    if (m_device == nullptr)
        return EStart::Failed;
    return LoadLayouts() ? EStart::Started : EStart::Failed;
}

// Keeps the first message and drops later ones, because the innermost failure knows the most. When
// the font set is damaged, CreateLayoutSystem records that text, and the general "cannot be
// started" that LoadLayouts reports afterwards changes nothing. The result is false in either
// case, so that callers can return the call itself.
bool CScreenManager::StartFailed(std::string what) {
    if (m_startFailure.empty())
        m_startFailure = std::move(what);
    return false;
}

bool CScreenManager::LayoutFailed(int32_t slot) {
    char text[160];
    std::snprintf(text, sizeof text, "The layout %s (resource %u) is missing from the resource archive or damaged.",
                  GetLayoutSlotName(slot), static_cast<unsigned>(GetLayoutResourceId(slot)));
    return StartFailed(text);
}

bool CScreenManager::LoadLayouts() {
    if (!CreateLayoutSystem())
        return StartFailed("The layout system cannot be started.");
    // A pack that fails leaves its range empty; the layouts that name its textures fail on their own.
    LoadTexturePacks();
    // Runs after the packs, since it fills only those entries that are still null; before them it
    // would put flat pictures where real ones belong.
    MakeResourceTextures();
    // ROOT_LAYOUT comes before the other slots because each of them looks up its pane there and
    // takes its position and depth from it.
    if (!LoadSlot(LAYOUT_ROOT_LAYOUT))
        return LayoutFailed(LAYOUT_ROOT_LAYOUT);
    for (int32_t slot : kStartupSlots)
        if (!LoadSlot(slot))
            return LayoutFailed(slot);
    // The title menu loads on first use like the other slots, but a damaged one would leave the user on a
    // title with no way on: its layout is read once now, and the start fails loudly if it cannot be.
    if (!LayoutReads(LAYOUT_TITLE_MENU))
        return LayoutFailed(LAYOUT_TITLE_MENU);
    {
        // The render thread stops waiting for the start-up slots at once.
        std::lock_guard<std::mutex> lock(m_frameLock);
        // The flag changes under m_frameLock so that a thread which tests it under the same lock
        // cannot miss the notification between its test and its wait.
        m_ready.store(true);
        m_frameSignal.notify_all();
    }
    return true;
}

// Builds the chain on which all layouts rest: font set, glyph textures, glyph mapper, text writer,
// shader, system, renderer and slot drawer. Each step uses objects from the ones before, so the
// order is fixed. m_layoutSystem doubles as the sign that the work is done, and a second call then
// returns at once.
bool CScreenManager::CreateLayoutSystem() {
    if (m_layoutSystem != nullptr)
        return true;
    if (m_device == nullptr)
        return false;
    plume::IMemoryAllocator* allocator = EngineAllocator();
    std::vector<uint8_t> bytes;
    // The test for an empty m_reader is made here alone. Later reads rely on it, since LoadSlot
    // refuses to run until m_layoutSystem exists, and that is created further down in this
    // function.
    if (!m_reader || !m_reader(kFontsetResource, bytes) || bytes.empty())
        return StartFailed("The font set (resource 132) is missing from the resource archive.");
    m_fontset = plume::CFontset::LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), allocator);
    if (m_fontset == nullptr)
        return StartFailed("The font set (resource 132) is damaged.");
    // Title bars are one line of the font's "X" high, plus 4.
    uint8_t glyphWidth = 0, glyphHeight = 0;
    plume::scl::CFontsetMetrics metrics(m_fontset);
    metrics.GetGlyphCell(0, u'X', &glyphWidth, &glyphHeight);
    // An "X" cell 16 pixels high gives a line height of 20. BuildWindowFrame uses the value for
    // the title bar and for the title text, so both stay equally high.
    m_lineHeight = glyphHeight + 4;
    for (auto*& texture : m_glyphTextures) {
        texture = m_device->CreateTexture(512, 512, 1, 1, 1);
        if (texture == nullptr)
            return false;
    }
    m_glyphMapper = plume::CFontsetCacheMapper::Create(m_fontset, 1024, allocator);
    if (m_glyphMapper == nullptr || !m_glyphMapper->SetTextures(m_glyphTextures[0], m_glyphTextures[1], m_glyphTextures[2]))
        return false;
    m_textWriter = plume::CFontsetWriter::Create(1024, allocator);
    if (m_textWriter == nullptr)
        return false;
    // The layout shader file must be one ("LHSP").
    bytes.clear();
    if (!m_reader(kLayoutShaderResource, bytes) || bytes.empty())
        return StartFailed("The layout shader (resource 133) is missing from the resource archive.");
    // The length is tested first, so that memcmp does not read past the end of a file shorter than
    // four bytes.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "LHSP", 4) != 0)
        return StartFailed("The layout shader (resource 133) is damaged.");
    plume::CShaderFile* shaderFile =
        plume::CShaderFile::LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), allocator, allocator);
    if (shaderFile == nullptr)
        return StartFailed("The layout shader (resource 133) is damaged.");
    // The shader takes the file's reference over. Its pass programs are made now, so that a shader the device
    // cannot run fails the start-up rather than every frame.
    m_layoutShader =
        plume::scl::CDecoratedLayoutShader::Create(m_device, shaderFile, 0, nullptr, allocator, true, nullptr);
    if (m_layoutShader == nullptr)
        return StartFailed("The layout shader (resource 133) cannot run on this graphics device.");
    m_layoutSystem = plume::scl::CLayoutSystem::Create(m_device, m_layoutShader, allocator, 1);
    if (m_layoutSystem == nullptr)
        return false;
    // The font set first: the renderer takes its font renderer from the system's font set.
    if (!m_layoutSystem->SetFontset(m_fontset, m_glyphMapper, m_textWriter))
        return false;
    // Pane texts' colour tags and colour codes.
    m_layoutSystem->GetOwnTextConverter()->SetTagCallback(&CScreenManager::TextTagCallback);
    m_layoutRenderer = m_layoutSystem->CreateRenderer(plume::scl::CLayoutRenderer::kModeScreen);
    if (m_layoutRenderer == nullptr)
        return false;
    m_ownedLayoutDrawer = std::make_unique<CLayoutSlotDrawer>(m_layoutRenderer);
    // The unique_ptr owns the drawer, and m_layoutDrawer only lends it out. The pointer is stored
    // as the last step, when everything the drawer works with has been made.
    m_layoutDrawer.store(m_ownedLayoutDrawer.get());
    return true;
}

bool CScreenManager::MakeResourceTextures() {
    // The placeholder and the window-frame texture are put on panes by the program itself; without the
    // pack that gives them, flat pictures stand in, so that ROOT_LAYOUT, the frames and the Cover still load.
    const struct {
        uint32_t id;
        uint32_t colour;
        const char* name;
    } made[] = {{kPlaceholderTexture, 0xFF000000u, "kv_placeholder"}, {kFrameTexture, 0xFFFFFFFFu, "kv_frame"}};
    for (const auto& m : made) {
        // A texture that came from a pack wins; the flat one is made only for an empty entry.
        if (m_resourceTextures[m.id] != nullptr)
            continue;
        // The name is entered along with the texture because layouts ask for their textures by
        // name, and BindFrameTexture gives up when the name is empty.
        m_textureNames[m.id] = m.name;
        plume::CDX9Texture* texture = m_device->CreateTexture(4, 4, 1, 1, 0);
        if (texture == nullptr)
            return false;
        void* bits = nullptr;
        const int32_t pitch = texture->Lock(&bits, 0, 1);
        if (pitch > 0) {
            for (int y = 0; y < 4; ++y) {
                // The pitch is the distance between rows in bytes and may be more than the 16
                // bytes that four pixels take, so each row is found by y * pitch and not by
                // counting pixels on.
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + y * pitch);
                for (int x = 0; x < 4; ++x)
                    row[x] = m.colour;
            }
            texture->Unlock(0);
        }
        m_resourceTextures[m.id] = texture;
    }
    return true;
}

const plume::S_DX9_TEX_BINDING* CScreenManager::FindResourceTexture(const char* name, uint32_t* id) {
    return FindTextureByName(name, id);
}

// Reads the slot's resource and has the layout system build a layout from it, without touching
// m_slots. The caller owns the reference it gets: LoadSlot keeps it in the slot's record,
// LayoutReads gives it back at once. Null stands for a missing, empty or unreadable resource
// alike.
plume::scl::CLayout* CScreenManager::ReadLayout(int32_t slot) {
    std::vector<uint8_t> bytes;
    if (!m_reader(GetLayoutResourceId(slot), bytes) || bytes.empty())
        return nullptr;
    plume::CByteArrayInputStream stream;
    if (!stream.Open(bytes.data(), 0, static_cast<uint32_t>(bytes.size())))
        return nullptr;
    return m_layoutSystem->LoadLayout(&stream);
}

bool CScreenManager::LayoutReads(int32_t slot) {
    plume::scl::CLayout* layout = ReadLayout(slot);
    if (layout == nullptr)
        return false;
    layout->ReleaseRef();
    return true;
}

// Takes a slot from SLOT_NOT_LOADED to SLOT_IDLE. A slot in any other state counts as loaded and
// returns true without work, so repeated calls are cheap. The state changes only near the end, and
// a failed attempt therefore leaves the slot ready to be tried again. For slots other than
// ROOT_LAYOUT the work passes through PlaceSlotInRoot, which may load further slots on the way.
bool CScreenManager::LoadSlot(int32_t slot) {
    if (slot < 0 || slot >= LAYOUT_COUNT || m_layoutSystem == nullptr)
        return false;
    SLayoutSlot& record = m_slots[slot];
    if (record.state.load() != SLOT_NOT_LOADED)
        return true;
    FrameDelayScope delay(m_frameDelay);
    plume::scl::CLayout* layout = ReadLayout(slot);
    if (layout == nullptr)
        return false;
    // Stored before anything else is done, because BindMainMapSlot and the helpers below find the
    // layout through the record.
    record.layout = layout;
    const auto fail = [&] {
        // What this attempt made goes again, so that the next use starts afresh.
        if (record.displayList != nullptr)
            record.displayList->Release();
        if (record.renderTarget != nullptr)
            record.renderTarget->Release();
        // The map's bindings and animations let go of the layout's panes before it goes.
        plume::scl::CLayout* made = record.layout;
        // The null is what tells BindMainMapSlot to unbind instead of bind, so it must be set
        // before that call. The local pointer keeps the layout reachable for the release that
        // follows.
        record.layout = nullptr;
        BindMainMapSlot(slot);
        made->ReleaseRef();
        record.displayList = nullptr;
        record.renderTarget = nullptr;
        record.rootPane = nullptr;
        // The indices belong to the layout that has just gone. If they stayed,
        // BindButtonSkinTextures would take the textures for bound on the next attempt and leave
        // them out of the new layout.
        std::fill(std::begin(m_textureIndex[slot]), std::end(m_textureIndex[slot]), kNoTexture);
        return false;
    };
    const uint32_t growth = GrowsBy64(slot) ? 64 : 32;
    const uint32_t before = layout->GetTextureCapacity();
    // Growing must both succeed and give the full amount: a table of 20 places with a growth of 32
    // has to hold at least 52 afterwards.
    if (!layout->GrowTextureSlots(growth) || layout->GetTextureCapacity() < before + growth)
        return fail();
    // The layout's size: its settings, else its window pane, else the screen.
    record.width = static_cast<int32_t>(layout->settingsValue0);
    record.height = static_cast<int32_t>(layout->settingsValue1);
    plume::scl::CPaneBase* wndBase = layout->FindPane("WndBase");
    if (wndBase != nullptr) {
        // The window pane is moved to the middle of its layout, and its size replaces the one from
        // the settings. The frame and the slot's render target are then made to the same measure.
        wndBase->SetTranslate(0.0f, 0.0f, 0.0f);
        record.width = wndBase->GetWidth();
        record.height = wndBase->GetHeight();
    }
    // One unusable side replaces both: a size of 0 by 300 becomes the full screen size, not the
    // screen's width by 300.
    if (record.width <= 0 || record.height <= 0) {
        record.width = kScreenWidth;
        record.height = kScreenHeight;
    }
    if (!BindMainMapSlot(slot))
        return fail();
    if (slot == LAYOUT_ROOT_LAYOUT) {
        if (!LoadRootLayout(record))
            return fail();
    } else if (!PlaceSlotInRoot(slot, record)) {
        return fail();
    }
    if (!BindLayoutTextures(slot, record))
        return fail();
    uint32_t sizes[5];
    // Counted once the cover, the frame and the control pane are in place, so that the display
    // list has room for them too. The counts at 2 and 3 change places in the call below, as
    // CreateDisplayList takes them in another order.
    layout->CountDrawResources(sizes);
    record.displayList = m_layoutSystem->CreateDisplayList(2, sizes[0], sizes[1], sizes[3], sizes[2], 4096);
    if (record.displayList == nullptr)
        return fail();
    if (!CreateSlotTarget(slot, record))
        return fail();
    record.minDepth = 0.0f;
    record.maxDepth = 1.0f;
    // The hook runs after this, so a call from it that leads back to LoadSlot finds the slot
    // loaded and does not start a second load.
    record.SetState(SLOT_IDLE);
    // The slot's colouring and adjustments, once per load (the text-colour hooks unless a test sets its own).
    if (m_slotHook)
        m_slotHook(slot);
    return true;
}

// Prepares ROOT_LAYOUT as the table on which the other slots are laid out. It gives the slot
// pictures a placeholder, spreads the panes over distinct depths, hides them and adds the "Cover"
// pane. Later PlaceSlotInRoot and CreateSlotTarget fill in one slot's pane at a time.
bool CScreenManager::LoadRootLayout(SLayoutSlot& record) {
    plume::scl::CLayout& layout = *record.layout;
    const plume::CDX9Texture* placeholder = m_resourceTextures[kPlaceholderTexture];
    if (placeholder != nullptr) {
        // ROOT_LAYOUT's pictures are named after the slots they show. The placeholder holds each
        // place until CreateSlotTarget binds the slot's real target under the same name.
        // BindLayoutTextures, which runs next, would otherwise look for those names among the
        // resource textures and fail the load.
        for (int32_t slot = 0; slot < LAYOUT_ROOT_LAYOUT; ++slot) {
            const uint16_t index = layout.SetTextureByName(GetLayoutSlotName(slot), &placeholder->Binding(), false);
            if (index != plume::scl::CLayout::kNoSlot)
                m_textureIndex[LAYOUT_ROOT_LAYOUT][kPlaceholderTexture] = index;
        }
    }
    uint32_t i = 0;
    for (auto* node = layout.GetPanes().First(); node != nullptr; node = layout.GetPanes().Next(node), ++i) {
        plume::scl::CPaneBase* pane = node->element;
        pane->SetVisible(false);
        const float* t = pane->GetTranslation();
        // Panes take the odd depths and their slots remember the even number just below, which
        // leaves a free step between neighbours. The third pane has i = 2, so it lies at 5 and its
        // slot's depth is 4.
        pane->SetTranslate(t[0], t[1], static_cast<float>(2 * i + 1));
        const int32_t slot = FindLayoutSlotByName(pane->GetName());
        if (slot < LAYOUT_ROOT_LAYOUT)
            m_slots[slot].depth = static_cast<float>(2 * i);
    }
    const uint32_t paneCount = i;
    // The dimming pane put under a dialog's slot.
    if (layout.GetPaneCount() >= layout.GetPaneCapacity() && !layout.GrowPanes(1))
        return false;
    // Width sits in the low 16 bits and height in the high 16: 800 by 600 gives 0x02580320. The
    // casts to uint16_t keep a negative width from spilling into the height.
    const uint32_t sizeWord =
        static_cast<uint16_t>(record.width) | (static_cast<uint32_t>(static_cast<uint16_t>(record.height)) << 16);
    plume::scl::CPaneBase* cover = layout.CreatePane("Cover", plume::scl::PANE_KIND_PICTURE, sizeWord, 0);
    if (cover == nullptr)
        return false;
    // Gives back the reference that came from CreatePane. The layout holds the pane from here on,
    // so the pointer stays good as long as the layout does.
    cover->ReleaseRef();
    cover->SetOrigin(0x11);
    ShowLayoutTexture(*cover, BindFrameTexture(LAYOUT_ROOT_LAYOUT, layout));
    if (plume::scl::S_PANE_MATERIAL* material = cover->GetMaterial(0))
        material->alpha = 216;
    for (uint32_t corner = 0; corner < 4; ++corner)
        cover->SetVertexColorTree(corner, 0xff1e1e1e);
    ShowVertexColours(*cover);
    cover->SetVisible(false);
    // Lies beyond all the other panes, whose depths end at 2 * paneCount - 1: with 10 panes they
    // reach 19 and the cover starts at 30.
    cover->SetTranslate(0.0f, 0.0f, static_cast<float>(3 * paneCount));
    // Comes after the cover is made, so that it gets the root blend word as well. PlaceSlotInRoot
    // later overrides the word on the panes of nested slots.
    SetLayoutBlendModes(LAYOUT_ROOT_LAYOUT, layout);
    layout.flags |= 1u;
    // Each slot's pane blends its target over what is drawn before it, so the farthest slot comes first.
    layout.SetFarthestFirst(true);
    record.rootPane = nullptr;
    record.originX = 0;
    record.originY = 0;
    return true;
}

// Ties a slot to the pane of the same name in ROOT_LAYOUT: fits the pane to the layout's size,
// works out where its top left corner falls on the screen and builds the window frame. Needs
// record.width and record.height, which LoadSlot sets first, and fills in rootPane, which
// CreateSlotTarget reads afterwards.
bool CScreenManager::PlaceSlotInRoot(int32_t slot, SLayoutSlot& record) {
    if (!EnsureLoaded(LAYOUT_ROOT_LAYOUT))
        return false;
    SLayoutSlot& root = m_slots[LAYOUT_ROOT_LAYOUT];
    plume::scl::CPaneBase* pane = root.layout->FindPane(GetLayoutSlotName(slot));
    // Without its pane in ROOT_LAYOUT a slot cannot be shown: the load fails rather than leave a slot that
    // every show would have to test.
    if (pane == nullptr)
        return false;
    plume::scl::CPaneBase* parent = pane->GetParent();
    if (slot != LAYOUT_EDIT_FACE_CUTOUT)
        SetPaneBlend(*pane, parent != nullptr ? SlotBlendWord(slot) : kBlendRoot);
    if (!AddAlphaControlPane(slot, record))
        return false;
    SetLayoutBlendModes(slot, *record.layout);
    if (pane->GetWidth() != record.width || pane->GetHeight() != record.height) {
        // The depth was given out by LoadRootLayout and decides the drawing order, so it is
        // carried through the move unchanged.
        const float depth = pane->GetTranslation()[2];
        pane->SetSize(static_cast<int16_t>(record.width), static_cast<int16_t>(record.height));
        if (parent != nullptr) {
            const int32_t parentSlot = FindLayoutSlotByName(parent->GetName());
            // Loading the parent may resize its pane to its own layout, and the position below is
            // worked out from that size.
            if (parentSlot < LAYOUT_ROOT_LAYOUT && !EnsureLoaded(parentSlot))
                return false;
            // Puts the slot's top left corner on the parent's, for panes placed by their centres
            // with y pointing up. A slot of 400 by 200 in a parent of 800 by 600 moves to (-200,
            // 200): its left edge is at -400 and its top at 300, like the parent's.
            pane->SetTranslate(static_cast<float>(record.width - parent->GetWidth()) / 2.0f,
                               static_cast<float>(parent->GetHeight() - record.height) / 2.0f, depth);
        } else {
            pane->SetTranslate(static_cast<float>(kScreenWidth / 2 - root.width / 2),
                               static_cast<float>(root.height / 2 - kScreenHeight / 2), depth);
        }
    }
    // The new size and position are worked into the layout before GetPaneTopLeft measures the
    // pane.
    root.layout->Update(nullptr);
    int32_t x = 0, y = 0;
    GetPaneTopLeft(root.width, root.height, *pane, &x, &y);
    if (y < 0 && slot != LAYOUT_EDIT_BUSHOU) {
        const float* t = pane->GetTranslation();
        // Screen y runs down but pane y runs up, so adding the negative y lowers the pane: a top
        // at -10 takes 10 off the translation and ends at 0.
        pane->SetTranslate(t[0], t[1] + static_cast<float>(y), t[2]);
        y = 0;
    }
    record.rootPane = pane;
    record.originX = x;
    record.originY = y;
    record.titleBar = 0;
    plume::scl::CPaneBase* wndBase = record.layout->FindPane("WndBase");
    return wndBase == nullptr || BuildWindowFrame(record, *wndBase);
}

// Adds the border lines and, where wanted, a title bar as children of "WndBase". A title bar is
// made for a "TITLE" text box or when the slot's pane in ROOT_LAYOUT has child panes.
// SetLayoutBlendModes has already run by then, so these panes keep the blend state they are
// created with.
bool CScreenManager::BuildWindowFrame(SLayoutSlot& record, plume::scl::CPaneBase& wndBase) {
    plume::scl::CLayout& layout = *record.layout;
    const int32_t width = wndBase.GetWidth();
    const int32_t height = wndBase.GetHeight();
    plume::scl::CPaneBase* title = layout.FindPane("TITLE");
    const bool titleText = title != nullptr && title->GetKind() == plume::scl::PANE_KIND_TEXT_BOX;
    const bool titleFlag = titleText || (record.rootPane != nullptr && record.rootPane->GetChildCount() > 0);
    if (!layout.GrowPanes(titleFlag ? 5 : 4))
        return false;
    // Under a parent pane the right and bottom edges are left out where the slot does not reach them.
    const plume::scl::CPaneBase* parent = record.rootPane != nullptr ? record.rootPane->GetParent() : nullptr;
    const bool rightEdge = parent == nullptr || record.rootPane->GetWidth() >= parent->GetWidth();
    const bool bottomEdge = parent == nullptr || record.rootPane->GetHeight() >= parent->GetHeight();
    // The edges and the title bar show the window-frame texture in their vertex colours.
    const uint16_t frame = BindFrameTexture(-1, layout);
    const auto makePane = [&](const char* name, int32_t w, int32_t h, uint8_t place, uint32_t colour, float x,
                              float y) -> plume::scl::CPaneBase* {
        const uint32_t sizeWord = static_cast<uint16_t>(w) | (static_cast<uint32_t>(static_cast<uint16_t>(h)) << 16);
        plume::scl::CPaneBase* pane = layout.CreatePane(name, plume::scl::PANE_KIND_PICTURE, sizeWord, 0);
        if (pane == nullptr)
            return nullptr;
        pane->ReleaseRef();
        // The high digit is the horizontal place and the low one the vertical: 0x00 is top left,
        // 0x20 the right side, 0x02 the bottom. With the same value as origin and anchor, an
        // offset of (0, 0) lies flush with that side of the window.
        pane->SetOrigin(place);
        pane->SetParentAnchor(place);
        if (!wndBase.AddChild(pane, false))
            return nullptr;
        pane->SetTranslate(x, y, 0.0f);
        pane->SetScale(1.0f, 1.0f);
        for (uint32_t corner = 0; corner < 4; ++corner)
            pane->SetVertexColorTree(corner, colour);
        ShowVertexColours(*pane);
        ShowLayoutTexture(*pane, frame);
        pane->SetVisible(true);
        return pane;
    };
    const struct {
        const char* name;
        int32_t w, h;
        uint8_t place;
        uint32_t colour;
        bool made;
    } edges[] = {
        {orvik_plume::kWindowFrameEdges[0], 1, height - 1, 0x00, 0xffffffff, true},
        {orvik_plume::kWindowFrameEdges[1], width - 1, 1, 0x00, 0xffffffff, true},
        {orvik_plume::kWindowFrameEdges[2], 1, height, 0x20, 0xff696969, rightEdge},
        {orvik_plume::kWindowFrameEdges[3], width, 1, 0x02, 0xff696969, bottomEdge},
    };
    for (const auto& edge : edges)
        if (edge.made && makePane(edge.name, edge.w, edge.h, edge.place, edge.colour, 0.0f, 0.0f) == nullptr)
            return false;
    if (titleFlag) {
        // Leaves 3 pixels free on the left, and on the right only if there is an edge. A window
        // 300 wide gets a bar of 294 pixels, or one of 297 that runs up to its right end.
        if (makePane("TitleBar", rightEdge ? width - 6 : width - 3, m_lineHeight, 0x00, 0xffc8c8c8, 3.0f, -3.0f) ==
            nullptr)
            return false;
        if (titleText) {
            title->SetSize(title->GetWidth(), static_cast<int16_t>(m_lineHeight));
            title->SetOrigin(0x00);
            // A title that was aligned other than left starts at the bar's edge, a left-aligned one 10 pixels in;
            // every title is centred in the second style of the font set (one with a single style keeps it).
            float x = 10.0f;
            if (plume::scl::S_TEXT_STYLE* style = title->GetTextStyle()) {
                if ((style->alignment & 0xF0) != 0)
                    x = 0.0f;
                // Sets the horizontal digit to centred and keeps the vertical one: 0x01 becomes
                // 0x11 with x at 10, and 0x21 becomes 0x11 with x at 0. The old value has to be
                // tested before it is overwritten.
                style->alignment = static_cast<uint8_t>(0x10 | (style->alignment & 0x0F));
                if (m_fontset != nullptr && m_fontset->GetStyleCount() > 1)
                    style->styleIndex = 1;
            }
            // A title without a parent is placed from the middle of the layout, so half the window
            // is taken off to reach its top left corner: in a window of 400 by 300, x = 10 gives
            // (-190, 147). The depth of 0.1 sets the title apart from the bar at 0.
            if (title->GetParent() == nullptr)
                title->SetTranslate(x - static_cast<float>(width) / 2.0f, -3.0f + static_cast<float>(height) / 2.0f, 0.1f);
            else
                title->SetTranslate(x, -3.0f, 0.1f);
        }
        layout.flags |= 1u;
    }
    record.titleBar = titleFlag ? 1 : 0;
    return true;
}

// Puts one null pane, "AlphaCtrl", above all the panes of a layout that had no parent, so that the
// whole layout hangs from a single pane. Slots that do not want one pass through with true.
bool CScreenManager::AddAlphaControlPane(int32_t slot, SLayoutSlot& record) {
    if (!HasAlphaControlPane(slot))
        return true;
    plume::scl::CLayout& layout = *record.layout;
    // The roots are collected before the control pane exists, otherwise it would find itself in
    // the list and be made its own child. Their number also sets how many children it is created
    // for.
    std::vector<plume::scl::CPaneBase*> roots;
    for (auto* node = layout.GetPanes().First(); node != nullptr; node = layout.GetPanes().Next(node))
        if (node->element->GetParent() == nullptr)
            roots.push_back(node->element);
    if (!layout.GrowPanes(1))
        return false;
    // The first slot to come here fixes the size for all later ones: if it is 640 by 480, a later
    // slot of 200 by 100 gets a control pane of 640 by 480 too.
    if (m_alphaControlWidth == 0) {
        m_alphaControlWidth = static_cast<int16_t>(record.width);
        m_alphaControlHeight = static_cast<int16_t>(record.height);
    }
    const uint32_t sizeWord = static_cast<uint16_t>(m_alphaControlWidth) |
                              (static_cast<uint32_t>(static_cast<uint16_t>(m_alphaControlHeight)) << 16);
    plume::scl::CPaneBase* control = layout.CreatePane("AlphaCtrl", plume::scl::PANE_KIND_NULL, sizeWord,
                                                       static_cast<uint32_t>(roots.size()));
    if (control == nullptr)
        return false;
    control->ReleaseRef();
    control->SetOrigin(0x11);
    for (plume::scl::CPaneBase* root : roots)
        if (!control->AddChild(root, false))
            return false;
    // With no offset and a scale of 1 the new parent leaves the former root panes where they were.
    control->SetTranslate(0.0f, 0.0f, 0.0f);
    control->SetScale(1.0f, 1.0f);
    control->SetVisible(true);
    return true;
}

void CScreenManager::SetLayoutBlendModes(int32_t slot, plume::scl::CLayout& layout) {
    if (slot == LAYOUT_EDIT_FACE_CUTOUT)
        return;
    for (auto* node = layout.GetPanes().First(); node != nullptr; node = layout.GetPanes().Next(node)) {
        plume::scl::CPaneBase* pane = node->element;
        uint32_t word = SlotBlendWord(slot);
        if (slot == LAYOUT_ENDING && (StartsWith(pane->GetName(), "EFF_LENSFLARE") || StartsWith(pane->GetName(), "EFF_YOUKOU")))
            word = kBlendAdditive;
        SetPaneBlend(*pane, word);
    }
}

// Binds what the layout still lacks, one texture per round, taking the first unbound place each
// time. A button skin can bind several places in one round, so the list may run out before the
// count does; the loop then ends early. A name without a resource texture fails the load.
bool CScreenManager::BindLayoutTextures(int32_t slot, SLayoutSlot& record) {
    plume::scl::CLayout& layout = *record.layout;
    const uint32_t unbound = layout.GetUnboundTextureCount();
    for (uint32_t n = 0; n < unbound; ++n) {
        const char* name = nullptr;
        for (uint32_t i = 0; i < layout.GetTextureSlotCount(); ++i) {
            if (layout.GetTextureSlot(i).bound == 0) {
                name = layout.GetTextureSlot(i).name;
                break;
            }
        }
        if (name == nullptr)
            break;
        uint32_t id = 0;
        const plume::S_DX9_TEX_BINDING* binding = FindResourceTexture(name, &id);
        if (binding == nullptr)
            return false;
        const uint16_t index = layout.SetTextureByName(name, binding, false);
        if (index == plume::scl::CLayout::kNoSlot)
            return false;
        m_textureIndex[slot][id] = index;
        const int32_t skin = FindButtonSkin(name);
        if (skin >= 0 && !BindButtonSkinTextures(slot, layout, skin))
            return false;
    }
    return true;
}

bool CScreenManager::BindButtonSkinTextures(int32_t slot, plume::scl::CLayout& layout, int32_t row) {
    // A button's other state textures come with its skin texture, each once per slot.
    const SButtonSkin* skin = GetButtonSkin(row);
    // Starts at 1, as entry 0 is not among the further states bound here. Ids outside the resource
    // range are passed over, while an id in range without a name or texture is an error.
    for (int i = 1; i < 5; ++i) {
        const uint16_t id = skin->textures[i];
        if (id >= kResourceTextureCount || m_textureIndex[slot][id] != kNoTexture)
            continue;
        const char* name = ResourceTextureName(id);
        plume::CDX9Texture* texture = m_resourceTextures[id];
        if (name == nullptr || texture == nullptr)
            return false;
        const uint16_t index = layout.SetTextureByName(name, &texture->Binding(), false);
        if (index == plume::scl::CLayout::kNoSlot)
            return false;
        m_textureIndex[slot][id] = index;
    }
    return true;
}

uint16_t CScreenManager::BindFrameTexture(int32_t slot, plume::scl::CLayout& layout) {
    const char* name = ResourceTextureName(kFrameTexture);
    const plume::S_DX9_TEX_BINDING* binding = GetTexture(kFrameTexture);
    if (name == nullptr || binding == nullptr)
        return plume::scl::CLayout::kNoSlot;
    const uint16_t index = layout.SetTextureByName(name, binding, true);
    if (slot >= 0 && index != plume::scl::CLayout::kNoSlot)
        m_textureIndex[slot][kFrameTexture] = index;
    return index;
}

const char* CScreenManager::ResourceTextureName(uint32_t id) const {
    // The first character is read without a null test, so GetTextureName has to return a string
    // for every id asked for here.
    const char* name = GetTextureName(id);
    return name[0] != '\0' ? name : nullptr;
}

// Gives the slot something to draw into, in one of three ways: ROOT_LAYOUT uses m_rootTarget, a
// nested slot shares its parent's target, and any other slot gets a texture of its own size. Each
// way leaves the record holding one reference, either added or new, and the failure path in
// LoadSlot releases exactly that one.
bool CScreenManager::CreateSlotTarget(int32_t slot, SLayoutSlot& record) {
    record.viewportX = 0;
    record.viewportY = 0;
    record.targetSlot = slot;
    if (slot == LAYOUT_ROOT_LAYOUT) {
        if (m_rootTarget == nullptr)
            return false;
        m_rootTarget->AddRef();
        record.renderTarget = m_rootTarget;
        record.viewportWidth = m_rootTarget->Binding().width;
        record.viewportHeight = m_rootTarget->Binding().height;
        return true;
    }
    plume::scl::CPaneBase* parent = record.rootPane != nullptr ? record.rootPane->GetParent() : nullptr;
    if (parent != nullptr) {
        // A nested slot draws into the target of the slot its parent pane is named after.
        const int32_t parentSlot = FindLayoutSlotByName(parent->GetName());
        // The parent slot has to be loaded already, because its target is shared and not made
        // here.
        if (parentSlot >= LAYOUT_ROOT_LAYOUT || m_slots[parentSlot].renderTarget == nullptr)
            return false;
        record.renderTarget = m_slots[parentSlot].renderTarget;
        record.renderTarget->AddRef();
        record.targetSlot = parentSlot;
        record.viewportWidth = record.rootPane->GetWidth();
        record.viewportHeight = record.rootPane->GetHeight();
        return true;
    }
    record.renderTarget = m_device->CreateRenderTargetTexture(static_cast<uint32_t>(record.width),
                                                              static_cast<uint32_t>(record.height), 1, 1, 0, 0);
    if (record.renderTarget == nullptr)
        return false;
    // Point sampling: a slot's picture lands pixel for pixel.
    record.renderTarget->Binding().filters &= 0xF000;
    // Takes the placeholder's place in ROOT_LAYOUT, so the slot's pane there now shows what the
    // slot draws.
    m_slots[LAYOUT_ROOT_LAYOUT].layout->SetTextureByName(GetLayoutSlotName(slot), &record.renderTarget->Binding(), true);
    record.viewportWidth = record.renderTarget->Binding().width;
    record.viewportHeight = record.renderTarget->Binding().height;
    return true;
}
