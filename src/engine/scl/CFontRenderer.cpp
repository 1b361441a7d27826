/*
 * Replays one element's command list three times, once for each pass, through one shared
 * CFontsetWriter. Each pass binds and clears its own target, sets the writer up afresh, walks the
 * commands and then draws the gathered quads together. The passes follow the same pen moves, so
 * their glyphs line up, while colour and switch commands act in the one pass they belong to.
 * PrepareGlyphs must have seen the same commands beforehand, since drawing adds no glyphs to the
 * cache itself.
 */
#include "engine/scl/CFontRenderer.h"

#include "engine/font/CFontset.h"
#include "engine/font/CFontsetCacheMapper.h"
#include "engine/font/CFontsetWriter.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Surface.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/TextMeasure.h"
#include "engine/system/EngineObject.h"

namespace plume::scl::prvt {
namespace {

constexpr int kShadowPass = 0;
constexpr int kOutlinePass = 1;
constexpr int kMainPass = 2;
// Lines arrive already broken, each opened by its own set-pen command, so the writer is given a
// width far beyond normal text.
constexpr int32_t kUnlimitedLineWidth = 0x7FFFF;

template <class T>
void Hold(T* object) {
    if (object != nullptr)
        object->AddRef();
}
// Takes the pointer by reference and clears it, so a second Drop of the same member does nothing.
template <class T>
void Drop(T*& object) {
    if (object != nullptr)
        object->Release();
    object = nullptr;
}

}  // namespace

CFontRenderer* CFontRenderer::Create(CDX9GraphicsDevice* device, CFontset* fontset, CFontsetCacheMapper* cacheMapper,
                                     CFontsetWriter* writer, IMemoryAllocator* allocator) {
    if (allocator == nullptr)
        return nullptr;
    return NewEngineObject<CFontRenderer>(allocator, USAGE_TAG_LAYOUT, device, allocator, fontset, cacheMapper, writer);
}

// The device and the allocator are kept as plain pointers without a reference, so both must
// outlive the renderer; Destroy still needs the allocator.
CFontRenderer::CFontRenderer(CDX9GraphicsDevice* device, IMemoryAllocator* allocator, CFontset* fontset,
                             CFontsetCacheMapper* cacheMapper, CFontsetWriter* writer)
    : m_device(device),
      m_allocator(allocator),
      m_fontset(fontset),
      m_cacheMapper(cacheMapper),
      m_writer(writer),
      m_metrics(fontset) {
    Hold(m_fontset);
    Hold(m_cacheMapper);
    Hold(m_writer);
}

CFontRenderer::~CFontRenderer() {
    Drop(m_fontset);
    Drop(m_cacheMapper);
    Drop(m_writer);
}

void CFontRenderer::Destroy() { DestroyInto(m_allocator, this); }

// The new objects are held before the old ones are dropped: if the same font set is passed again,
// its count cannot reach zero in between. m_metrics keeps its own link to the font set and has to
// be switched along with it. Null is accepted, and PrepareGlyphs and DrawText then return false.
bool CFontRenderer::SetFontSystem(CFontset* fontset, CFontsetCacheMapper* cacheMapper) {
    Hold(fontset);
    Hold(cacheMapper);
    Drop(m_fontset);
    Drop(m_cacheMapper);
    m_fontset = fontset;
    m_cacheMapper = cacheMapper;
    m_metrics.SetFontset(fontset);
    return true;
}

bool CFontRenderer::PrepareGlyphs(const S_TEXT_ELEMENT& element, const Commands& commands) {
    if (m_fontset == nullptr || m_cacheMapper == nullptr || m_writer == nullptr || !m_cacheMapper->IsLocked())
        return false;
    // The style and palette are chosen before the loop because FindOrAddGlyph is given a character
    // code and nothing else.
    if (!m_cacheMapper->SelectStyle(element.format.styleIndex, element.format.paletteIndex))
        return false;
    for (const S_SCL_FONT_RENDER_CMD& command : commands) {
        // Room is tested before each command, whatever its code. Glyphs added before a failure are
        // not taken back here.
        if (m_cacheMapper->GetRecordCount() >= m_cacheMapper->GetMaxRecordCount())
            return false;
        if (command.code == 0 && m_cacheMapper->FindOrAddGlyph(static_cast<uint16_t>(command.a)) == nullptr)
            return false;
    }
    return true;
}

// The return value tells whether the font system and device were there, not whether each pass was
// drawn. The clip size comes from the main target and serves all three passes; without a main
// target it is 0 by 0.
bool CFontRenderer::DrawText(CDX9Texture* mainTarget, CDX9Texture* shadowTarget, CDX9Texture* outlineTarget,
                             const S_TEXT_ELEMENT& element, const Commands& commands) {
    if (m_fontset == nullptr || m_cacheMapper == nullptr || m_writer == nullptr || m_device == nullptr)
        return false;
    // Uses the same function and format values as the command generator, so both work with the
    // same line height.
    const int32_t lineHeight =
        GetLineHeight(m_metrics, element.format.styleIndex, element.format.glyphHeight, element.format.lineSpacing);
    const CDX9Surface* clip = mainTarget != nullptr ? mainTarget->GetLevelDesc(0) : nullptr;
    const int32_t clipWidth = clip != nullptr ? static_cast<int32_t>(clip->GetWidth()) : 0;
    const int32_t clipHeight = clip != nullptr ? static_cast<int32_t>(clip->GetHeight()) : 0;
    DrawPass(kShadowPass, shadowTarget, clipWidth, clipHeight, lineHeight, element, commands);
    DrawPass(kOutlinePass, outlineTarget, clipWidth, clipHeight, lineHeight, element, commands);
    DrawPass(kMainPass, mainTarget, clipWidth, clipHeight, lineHeight, element, commands);
    return true;
}

// Binding the target and beginning 2D drawing must each be undone on the way out, in reverse
// order. If binding fails there is nothing to undo; if Begin2D fails, just the target is popped.
void CFontRenderer::DrawPass(int pass, CDX9Texture* target, int32_t clipWidth, int32_t clipHeight, int32_t lineHeight,
                             const S_TEXT_ELEMENT& element, const Commands& commands) {
    CDX9Surface* surface = target != nullptr ? target->GetLevelDesc(0) : nullptr;
    if (surface == nullptr || !m_device->PushRenderTargetsAndClear(&surface, 1, true, 0x0F, 0))
        return;
    if (!m_device->Begin2D()) {
        m_device->PopRenderTargets();
        return;
    }
    const S_TEXT_FORMAT& format = element.format;
    uint32_t colours[4];
    if (pass == kShadowPass) {
        for (int i = 0; i < 4; ++i)
            colours[i] = element.shadowColors[i];
    } else if (pass == kOutlinePass) {
        for (uint32_t& c : colours)
            c = element.outlineColor;
    } else {
        for (int i = 0; i < 4; ++i)
            colours[i] = element.mainColors[i];
    }
    // Working copies, read again from the element for each pass, since codes 10 and 11 change them
    // along the way.
    uint8_t shadowOn = static_cast<uint8_t>(element.shadowSwitch);
    uint8_t outlineOn = static_cast<uint8_t>(element.outlineSwitch);

    m_writer->SetScale(format.glyphWidth, format.glyphHeight);
    m_writer->SetStyle(format.styleIndex);
    m_writer->SetPalette(format.paletteIndex);
    // Without a bound cache nothing is placed, and nothing is drawn (the quads of an earlier text stay unused).
    const bool begun = m_writer->Begin(m_cacheMapper, false);
    if (begun) {
        m_writer->SetOrigin(0, 0);
        m_writer->SetClipRect(0, 0, clipWidth, clipHeight);
        m_writer->SetColours(colours[0], colours[1], colours[2], colours[3]);
        // The spacing is taken off again, so it does not lower the glyphs: a line height of 28
        // with spacing 4 gives an offset of 24.
        m_writer->SetBaselineOffset(lineHeight - format.lineSpacing);
        m_writer->SetLineHeight(lineHeight);
        m_writer->SetLineWidth(kUnlimitedLineWidth);
        m_writer->SetPen(0, 0);
        // Updates the local array as well as the writer, because a hidden glyph restores the
        // writer's colours from that array.
        const auto setAll = [&](uint32_t colour) {
            for (uint32_t& c : colours)
                c = colour;
            m_writer->SetColours(colour, colour, colour, colour);
        };
        for (const S_SCL_FONT_RENDER_CMD& command : commands) {
            switch (command.code) {
                case 0: {
                    // A glyph of a switched-off pass is placed transparent, so every pass keeps the same pens.
                    const bool hidden = (pass == kShadowPass && shadowOn == 0) || (pass == kOutlinePass && outlineOn == 0);
                    if (hidden)
                        m_writer->SetColours(0, 0, 0, 0);
                    const uint16_t code = static_cast<uint16_t>(command.a);
                    // Glyphs are put one at a time so that the letter spacing can be added to the
                    // pen after each: a pen at 30 with spacing 2 moves on to 32.
                    m_writer->PutString(&code, 1);
                    if (hidden)
                        m_writer->SetColours(colours[0], colours[1], colours[2], colours[3]);
                    m_writer->SetPen(m_writer->GetPenX() + format.letterSpacing, m_writer->GetPenY());
                    break;
                }
                case 2:
                    // The cast keeps the low 16 bits, so this moves the pen by 0 to 65535 and
                    // never back.
                    m_writer->SetPen(m_writer->GetPenX() + static_cast<uint16_t>(command.a), m_writer->GetPenY());
                    break;
                case 3:
                    // Both coordinates are absolute: the generator has already added the alignment
                    // and the origin.
                    m_writer->SetPen(command.a, command.b);
                    break;
                case 4:
                    if (pass == kMainPass)
                        setAll(static_cast<uint32_t>(command.a));
                    break;
                // There is no stack of colours. After two pushes, one pop goes straight back to
                // the element's own four colours, not to the first pushed one; code 9 does the
                // same for the outline.
                case 5:
                    if (pass == kMainPass) {
                        for (int i = 0; i < 4; ++i)
                            colours[i] = element.mainColors[i];
                        m_writer->SetColours(colours[0], colours[1], colours[2], colours[3]);
                    }
                    break;
                case 8:
                    if (pass == kOutlinePass)
                        setAll(static_cast<uint32_t>(command.a));
                    break;
                case 9:
                    if (pass == kOutlinePass)
                        setAll(element.outlineColor);
                    break;
                case 10:
                    if (pass == kOutlinePass)
                        outlineOn = static_cast<uint8_t>(command.a);
                    break;
                // This is the code PushSubFlag emits: it switches the shadow, whereas PushSubColor
                // and PopSubColor act on the outline.
                case 11:
                    if (pass == kShadowPass)
                        shadowOn = static_cast<uint8_t>(command.a);
                    break;
                default:
                    // 1 (line breaks) carries nothing here; 6 and 7 (call-backs at the pen) have no producer
                    // and a 32-bit argument cannot name a function, so they are not run.
                    break;
            }
        }
        // Closes the Begin above, so it stays inside the branch where Begin succeeded, and comes
        // before the quads are counted and drawn.
        m_writer->End();
    }
    // Glyphs replace what is under them: the targets are composed later.
    m_device->SetTextureMode(3, nullptr);
    // Set after the writer has finished and before Draw, so the quads are drawn with this state
    // whatever was set earlier.
    m_device->SetPixelShader(nullptr);
    m_device->SetAlphaBlendEnable(false);
    m_device->SetAlphaTestEnable(false);
    if (begun && m_writer->GetQuadCount() > 0)
        m_writer->Draw(m_device, 0, m_writer->GetQuadCount());
    m_device->End2D();
    m_device->PopRenderTargets();
}

}  // namespace plume::scl::prvt
