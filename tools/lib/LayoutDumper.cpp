/*
 * Turns a loaded CLayout into a LayoutDesc and prints it as text. DumpLayoutFile reads the bytes,
 * builds the layout, hands it to DescribeLayout and formats the result. DescribeLayout walks the
 * pane list first and gives each pane an index, then describes panes, curves, groups and sections
 * in that order. Later steps refer to panes and groups by those indexes, written as a name where
 * the name leads back to the same entry and as "#index" otherwise.
 */
#include "LayoutDumper.h"

#include "engine/scl/CAnimationSectionInfo.h"
#include "engine/scl/CFunctionCurve.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CLayoutFileReader.h"
#include "engine/scl/CPaneGroup.h"
#include "engine/scl/CWindowPane.h"
#include "engine/scl/TextStyle.h"

#include <cmath>
#include <map>

namespace tools {

using namespace plume::scl;

namespace {


// With three texture slots, slot 1 gives that slot's name, slot 3 gives "#3" and 0xFFFF gives
// "none", so an index past the table is still printed and not lost.
std::string SlotReference(const CLayout& layout, uint16_t slot) {
    if (slot == 0xFFFF)
        return "none";
    if (slot < layout.GetTextureSlotCount())
        return layout.GetTextureSlot(slot).name;
    return "#" + std::to_string(slot);
}

// A null material leaves the MaterialDesc defaults in place.
MaterialDesc DescribeMaterial(const S_PANE_MATERIAL* material) {
    MaterialDesc desc;
    if (material != nullptr) {
        desc.blend = material->blendState;
        desc.alpha = material->alpha;
        desc.alphaFunction = material->alphaFunction;
        desc.alphaReference = material->alphaReference;
    }
    return desc;
}

// Part 0 is the pane itself; window panes are also asked for parts 1 to 9.
std::vector<LayerDesc> DescribeLayers(const CLayout& layout, const CPaneBase& pane, uint32_t part) {
    std::vector<LayerDesc> layers;
    const uint32_t count = pane.GetLayerCount(part);
    // At most three layers are described, even when the pane reports a higher count.
    for (uint32_t i = 0; i < count && i < 3; ++i) {
        const S_TEXTURE_LAYER* list = pane.GetTextureList(i, part);
        LayerDesc layer;
        layer.texture = SlotReference(layout, list->currentSlot);
        layer.mode0 = list->mode0;
        layer.mode1 = list->mode1;
        for (uint32_t corner = 0; corner < 4; ++corner) {
            const S_UV uv = pane.GetUV(i, corner, part);
            // Corners are stored as u, v pairs: corner 2 fills elements 4 and 5.
            layer.uv[2 * corner] = uv.u;
            layer.uv[2 * corner + 1] = uv.v;
        }
        for (uint16_t slot : list->patterns)
            layer.patterns.push_back(SlotReference(layout, slot));
        layers.push_back(layer);
    }
    return layers;
}

}  // namespace

// The version is only copied into the description; no step here depends on it.
LayoutDesc DescribeLayout(const CLayout& layout, uint32_t version) {
    LayoutDesc desc;
    desc.version = version;
    desc.depthSort = (layout.flags & CLayout::kFlagDepthSort) != 0;
    // The sense is inverted: a default of zero is described as flag9 being set.
    desc.flag9 = layout.GetFlag9Default() == 0;
    desc.settings = {layout.settingsValue0, layout.settingsValue1};
    // Spare is the room beyond what is in use, in the order textures, panes, groups, sections. A
    // capacity of 8 with 5 slots taken gives 3.
    desc.spare = {layout.GetTextureCapacity() - layout.GetTextureSlotCount(),
                  layout.GetPaneCapacity() - layout.GetPaneCount(), layout.GetGroupCapacity() - layout.GetGroupCount(),
                  layout.GetSectionCapacity() - layout.GetSectionCount()};
    for (uint32_t i = 0; i < layout.GetTextureSlotCount(); ++i)
        desc.textures.push_back({layout.GetTextureSlot(i).name, layout.GetTextureSlot(i).info[0]});

    // Has to be complete before the loop below looks up parents, since operator[] on a missing
    // pane would insert index 0 and name the first pane as the parent.
    std::map<const CPaneBase*, int32_t> indexOf;
    std::vector<const CPaneBase*> panes;
    for (auto* node = layout.GetPanes().First(); node != nullptr; node = layout.GetPanes().Next(node)) {
        indexOf[node->element] = int32_t(panes.size());
        panes.push_back(node->element);
    }
    for (size_t i = 0; i < panes.size(); ++i) {
        const CPaneBase& pane = *panes[i];
        PaneDesc p;
        // Kinds are carried over by number, so PaneKind must keep the same values as the engine's
        // pane kinds.
        p.kind = static_cast<PaneKind>(pane.GetKind());
        p.name = pane.GetName() != nullptr ? pane.GetName() : "";
        p.parent = pane.GetParent() != nullptr ? indexOf[pane.GetParent()] : -1;
        // An id equal to the pane's position is written as -1, so only ids that differ from it
        // show up. Pane 4 with id 4 gives -1, with id 7 gives 7.
        p.id = pane.GetPaneId() == i ? -1 : pane.GetPaneId();
        // -1 stands for a child array that is exactly full; any other capacity is written out.
        p.children = pane.GetChildCapacity() == pane.GetChildCount() ? -1 : int32_t(pane.GetChildCapacity());
        p.width = pane.GetWidth();
        p.height = pane.GetHeight();
        p.pos = {pane.GetTranslation()[0], pane.GetTranslation()[1], pane.GetTranslation()[2]};
        p.rot = {RoundDegrees(pane.GetRotation()[0]), RoundDegrees(pane.GetRotation()[1]),
                 RoundDegrees(pane.GetRotation()[2])};
        p.scale = {pane.GetScale()[0], pane.GetScale()[1]};
        p.origin = pane.GetOrigin();
        p.anchor = pane.GetParentAnchor();
        p.visible = !pane.TestFlag(PANE_FLAG_HIDDEN);
        p.material = DescribeMaterial(pane.GetMaterial(0));
        p.inherit = pane.TestFlag(PANE_FLAG_INHERIT_ALPHA);
        p.opaque = pane.TestFlag(PANE_FLAG_OPAQUE);
        for (uint32_t c = 0; c < 4; ++c)
            p.colors[c] = pane.GetVertexColor(c);
        // Without a colour pair, pairA and pairB keep the defaults of PaneDesc.
        if (const S_COLOR_PAIR* pair = pane.GetColorPair(0)) {
            p.pairA = pair->a;
            p.pairB = pair->b;
        }
        if (p.kind == PaneKind::Picture) {
            const S_SHADER_PARAMS* params = pane.GetShaderParams(0);
            p.params = {params->value[0], params->value[1]};
            p.layers = DescribeLayers(layout, pane, 0);
        }
        if (p.kind == PaneKind::Text) {
            // The cast is there to call GetTextStyle; the style is only read below.
            auto& text = const_cast<CPaneBase&>(pane);
            const S_TEXT_STYLE* style = text.GetTextStyle();
            // hasText keeps a null text apart from an empty one, which would both print as an
            // empty string.
            if (pane.GetText() != nullptr) {
                p.hasText = true;
                p.text = pane.GetText();
            }
            for (int c = 0; c < 4; ++c)
                p.textColors[c] = style->mainColors[c];
            p.glyph = {style->glyphWidth, style->glyphHeight};
            p.spacing = {style->letterSpacing, style->lineSpacing};
            p.align = style->alignment;
            p.style = style->styleIndex;
            p.palette = style->paletteIndex;
            p.block = style->blockAlignment;
            p.shadow = style->shadowSwitch;
            p.fit = static_cast<int8_t>(style->fitMode);
        }
        if (p.kind == PaneKind::Window) {
            const auto& window = static_cast<const CWindowPane&>(pane);
            const S_FRAME_SIZE* frame = const_cast<CWindowPane&>(window).GetFrameSize();
            p.frame = {frame->top, frame->bottom, frame->left, frame->right};
            p.bar = static_cast<int8_t>(window.GetBarMode());
            // Index 0 of the material and shader accessors belongs to the window itself, so part k
            // is read at k + 1, giving 1 to 9.
            for (uint32_t k = 0; k < 9; ++k) {
                PartDesc& part = p.parts[k];
                part.material = DescribeMaterial(window.GetMaterial(k + 1));
                const S_SHADER_PARAMS* params = window.GetShaderParams(k + 1);
                part.params = {params->value[0], params->value[1]};
                part.layers = DescribeLayers(layout, window, k + 1);
            }
        }
        desc.panes.push_back(std::move(p));
    }
    // Curves come out pane by pane and, within a pane, in binding order.
    // NormaliseLayoutDescription rebuilds its curve list in the same order, so both sides must
    // change together.
    for (size_t i = 0; i < panes.size(); ++i) {
        for (uint32_t b = 0; b < panes[i]->GetBindingCount(); ++b) {
            const S_ANIMATION_BOUND_INFO& binding = panes[i]->GetBinding(b);
            CurveDesc curve;
            curve.pane = PaneReference(desc, int32_t(i));
            curve.attribute = static_cast<int8_t>(binding.attribute);
            curve.bindSet = static_cast<uint8_t>(binding.bindSet);
            curve.noKey = binding.curve->GetNoKeyValue();
            curve.minimum = binding.curve->GetMinimum();
            curve.maximum = binding.curve->GetMaximum();
            for (uint32_t k = 0; k < binding.curve->GetKeyCount(); ++k) {
                const plume::S_PSCL_FCURVE_KEY_DATA& key = binding.curve->GetKey(k);
                // Filled by position: the outgoing tangent comes before the incoming one, and the
                // leaving value before the arriving one.
                curve.keys.push_back({key.time, key.outTangentTime, key.outTangentValue, key.inTangentTime,
                                      key.inTangentValue, key.valueLeaving, key.valueArriving, key.interpolation});
            }
            desc.curves.push_back(curve);
        }
    }
    // Lets sections, which hold group pointers, find the group's index in desc.groups.
    std::map<const CPaneGroup*, int32_t> groupIndex;
    for (uint32_t g = 0; g < layout.GetGroupCount(); ++g) {
        const CPaneGroup* group = layout.GetGroup(g);
        groupIndex[group] = int32_t(g);
        GroupDesc d;
        d.name = group->GetName() != nullptr ? group->GetName() : "";
        // Members can be any pane of the layout, which is why groups are described after
        // desc.panes is full.
        for (uint32_t m = 0; m < group->GetMemberCount(); ++m)
            d.members.push_back(PaneReference(desc, indexOf[group->GetMember(m)]));
        desc.groups.push_back(d);
    }
    for (uint32_t s = 0; s < layout.GetSectionCount(); ++s) {
        const CAnimationSectionInfo* section = layout.GetSection(s);
        SectionDesc d;
        d.name = section->GetName() != nullptr ? section->GetName() : "";
        d.start = section->start;
        d.end = section->end;
        // Bit 7 is dropped, so 0x82 is described as 0x02. The normaliser applies the same mask.
        d.flags = static_cast<uint8_t>(section->flags & 0x7F);
        d.count = static_cast<int8_t>(section->count);
        desc.sections.push_back(d);
    }
    // Group references need every group's name first.
    for (uint32_t s = 0; s < layout.GetSectionCount(); ++s) {
        const CAnimationSectionInfo* section = layout.GetSection(s);
        for (uint32_t g = 0; g < section->GetGroupCount(); ++g) {
            const int32_t index = groupIndex[section->GetGroup(g)];
            const std::string& name = desc.groups[index].name;
            // The name is used only if it is not empty, does not start with '#' and resolves to
            // this very group. If the name of group 2 resolves to group 0, the section gets "#2".
            desc.sections[s].groups.push_back(!name.empty() && name[0] != '#' && ResolveGroup(desc, name) == index
                                                  ? name
                                                  : "#" + std::to_string(index));
        }
    }
    return desc;
}

bool DumpLayoutFile(const uint8_t* data, size_t size, plume::IMemoryAllocator* allocator, std::string* text,
                    std::string* error) {
    CLayoutFileReader reader(allocator, nullptr, 0);
    // CreateLayout runs only after the header was accepted. A failure in either step ends in a
    // null layout and the same message, with *text left untouched.
    CLayout* layout = reader.ReadHeader(data, size) ? reader.CreateLayout(0, 0, 0, 0) : nullptr;
    if (layout == nullptr) {
        *error = "not a readable layout file (reader result " + std::to_string(reader.GetResult()) + ")";
        return false;
    }
    *text = FormatLayoutDescription(DescribeLayout(*layout, reader.GetVersion()));
    // Comes after the formatting because DescribeLayout reads the layout by reference.
    layout->ReleaseRef();
    return true;
}

}  // namespace tools
