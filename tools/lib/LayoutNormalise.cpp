/*
 * Brings a layout description into one canonical form for a given file version, matching the
 * conventions of the dumper. After validation a copy of the input is kept, and references are
 * resolved against that copy while the layout itself is rewritten. Panes have near-default values
 * snapped and fields that do not apply to their kind or version reset; curves are then replayed as
 * bindings and rebuilt in pane order. Group members and section references are rewritten last.
 * ResolvePane and PaneReference convert between references and indexes in both directions.
 */
#include "engine/scl/CPaneBase.h"
#include "engine/scl/SclMath.h"
#include "LayoutDescription.h"
#include "LcspWriter.h"

#include <cmath>
#include <map>
#include <set>

namespace tools {

using plume::scl::NearlyEqual;

// Returns -1 when nothing matches. "#12" means pane 12 if there are more than 12 panes, while
// "#1x" fails because the digits must run to the end. Otherwise the first pane with that name
// wins, so later duplicates can be reached only by index.
int32_t ResolvePane(const LayoutDesc& layout, const std::string& reference) {
    if (reference.size() > 1 && reference[0] == '#') {
        char* end = nullptr;
        const long index = std::strtol(reference.c_str() + 1, &end, 10);
        return *end == '\0' && index >= 0 && size_t(index) < layout.panes.size() ? int32_t(index) : -1;
    }
    for (size_t i = 0; i < layout.panes.size(); ++i)
        if (!reference.empty() && layout.panes[i].name == reference)
            return int32_t(i);
    return -1;
}

// The index must be valid. The result resolves back to the same index: if panes 1 and 4 are both
// called "icon", pane 1 gives "icon" and pane 4 gives "#4".
std::string PaneReference(const LayoutDesc& layout, int32_t index) {
    const std::string& name = layout.panes[index].name;
    if (!name.empty() && name[0] != '#' && ResolvePane(layout, name) == index)
        return name;
    return "#" + std::to_string(index);
}

namespace {

// Same rule as PaneReference, with ResolveGroup deciding whether the name is usable.
std::string GroupReference(const LayoutDesc& layout, int32_t index) {
    const std::string& name = layout.groups[index].name;
    if (!name.empty() && name[0] != '#' && ResolveGroup(layout, name) == index)
        return name;
    return "#" + std::to_string(index);
}

// Names go through TextureSlotName, so references agree with the texture names rewritten in
// NormaliseLayoutDescription.
std::string TextureReference(const LayoutDesc& layout, int32_t slot) {
    if (slot == 0xFFFF)
        return "none";
    if (slot < int32_t(layout.textures.size()))
        return TextureSlotName(layout.textures[slot].name);
    return "#" + std::to_string(slot);
}


// Child capacity after the children were added to an array reserved for `reserved` (it grows by 10).
int32_t GrownCapacity(int32_t reserved, int32_t children) {
    // With 2 reserved and 5 children, the third child raises the capacity to 12 and it stays
    // there. With 0 reserved and 11 children it goes to 10, then 20.
    int32_t capacity = reserved;
    for (int32_t count = 0; count < children; ++count)
        if (count >= capacity)
            capacity += 10;
    return capacity;
}

uint32_t BindSetCount(PaneKind kind) { return kind == PaneKind::Window ? 10 : 1; }

// The source must be the unmodified copy, because the layer's references were written against the
// original texture names.
void NormaliseLayer(const LayoutDesc& source, LayerDesc* layer) {
    layer->texture = TextureReference(source, ResolveTexture(source, layer->texture));
    for (std::string& pattern : layer->patterns)
        pattern = TextureReference(source, ResolveTexture(source, pattern));
}

}  // namespace

// Euler degrees as the reader gets them back from the quaternion the compiler writes, rounded the way the
// dumper prints them.
std::array<float, 3> RotationAsRead(const std::array<float, 3>& degrees) {
    // Going through the quaternion and matrix can change the angles, as a matrix cannot tell 360
    // degrees from 0.
    float q[4];
    RotationQuaternion(degrees, q);
    float x, y, z;
    plume::scl::EulerFromMatrix(plume::scl::MatrixFromQuaternion({q[0], q[1], q[2], q[3]}), &x, &y, &z);
    const float dx = x * plume::scl::kRadiansToDegrees, dy = y * plume::scl::kRadiansToDegrees,
                dz = z * plume::scl::kRadiansToDegrees;
    // Snaps only when all three angles are near zero; otherwise each one is just rounded.
    if (NearlyEqual(dx, 0.0f) && NearlyEqual(dy, 0.0f) && NearlyEqual(dz, 0.0f))
        return {0, 0, 0};
    return {RoundDegrees(dx), RoundDegrees(dy), RoundDegrees(dz)};
}

// Validation comes before any change made here. The steps below use resolved references as indexes
// without checking for -1, so they depend on it.
bool NormaliseLayoutDescription(LayoutDesc* layout, uint32_t version, std::string* error) {
    if (!ValidateLayoutDescription(*layout, error))
        return false;
    // Texture names are overwritten and the curve list is cleared further down, so lookups need
    // this copy.
    const LayoutDesc source = *layout;
    layout->version = version;
    if (version < 25)
        layout->depthSort = false;
    for (TextureDesc& texture : layout->textures)
        texture.name = TextureSlotName(texture.name);

    // Actual children per pane, counted from the parent indexes; a negative parent means none.
    std::vector<int32_t> childCount(layout->panes.size(), 0);
    for (const PaneDesc& pane : layout->panes)
        if (pane.parent >= 0)
            ++childCount[pane.parent];
    for (size_t i = 0; i < layout->panes.size(); ++i) {
        PaneDesc& pane = layout->panes[i];
        if (pane.id == int32_t(i))
            pane.id = -1;
        // All three coordinates must be near zero, so a tiny x next to a real y is kept as it is.
        if (NearlyEqual(pane.pos[0], 0) && NearlyEqual(pane.pos[1], 0) && NearlyEqual(pane.pos[2], 0))
            pane.pos = {0, 0, 0};
        if (NearlyEqual(pane.scale[0], 1) && NearlyEqual(pane.scale[1], 1))
            pane.scale = {1, 1};
        pane.rot = RotationAsRead(pane.rot);
        // A negative value reserves exactly the actual count. With 4 children, a reserve of 3
        // grows to 13 and is stored as 13, while 4 becomes -1.
        const int32_t capacity = GrownCapacity(pane.children < 0 ? childCount[i] : pane.children, childCount[i]);
        pane.children = capacity == childCount[i] ? -1 : capacity;
        if (pane.kind != PaneKind::Picture)
            pane.layers.clear();
        if (pane.kind == PaneKind::Picture && version < 27)
            pane.params = {1.0f, 1.0f};
        if (pane.kind != PaneKind::Text) {
            pane.hasText = false;
            pane.text.clear();
        }
        if (pane.kind == PaneKind::Text && version < 30)
            pane.fit = 0;
        if (pane.kind == PaneKind::Window && version < 29)
            pane.bar = 0;
        for (LayerDesc& layer : pane.layers)
            NormaliseLayer(source, &layer);
        for (PartDesc& part : pane.parts) {
            if (pane.kind != PaneKind::Window)
                part = PartDesc{};
            for (LayerDesc& layer : part.layers)
                NormaliseLayer(source, &layer);
        }
    }

    // Curves in binding order: per pane, in the order the reader's binds leave them.
    struct Binding {
        uint32_t bindSet;
        uint16_t attribute;
        size_t curve;
    };
    // Per pane, the bindings in the order their attributes were first bound; flagged records which
    // attributes below 64 are taken in each bind set.
    std::vector<std::vector<Binding>> bindings(layout->panes.size());
    std::vector<std::set<std::pair<uint32_t, uint16_t>>> flagged(layout->panes.size());
    for (size_t c = 0; c < source.curves.size(); ++c) {
        const CurveDesc& curve = source.curves[c];
        const int32_t pane = ResolvePane(source, curve.pane);
        // Before version 28 all curves fall into set 0, so curves for the same attribute in
        // different sets now compete.
        const uint32_t bindSet = version >= 28 ? curve.bindSet : 0;
        // Sign extension matters: attribute -1 becomes 65535, which is not below 64 and so is not
        // tracked.
        const auto attribute = static_cast<uint16_t>(static_cast<int16_t>(curve.attribute));
        if (bindSet >= BindSetCount(source.panes[pane].kind))
            continue;  // a bind set the pane does not have takes no curve
        const bool trackable = attribute < 64;
        if (trackable && flagged[pane].count({bindSet, attribute}) != 0)
            continue;  // the first curve bound to an attribute stays
        Binding* existing = nullptr;
        for (Binding& binding : bindings[pane])
            if (binding.bindSet == bindSet && binding.attribute == attribute)
                existing = &binding;
        // Only attributes from 64 up get here with a match, as repeats below 64 were skipped
        // above. The later curve replaces the earlier one but keeps its place in the order.
        if (existing != nullptr) {
            existing->curve = c;
        } else {
            bindings[pane].push_back({bindSet, attribute, c});
            if (trackable)
                flagged[pane].insert({bindSet, attribute});
        }
    }
    layout->curves.clear();
    for (size_t p = 0; p < bindings.size(); ++p) {
        for (const Binding& binding : bindings[p]) {
            // Copied from the source, then given the canonical pane reference and the bind set
            // actually used, which may differ from the one written.
            CurveDesc curve = source.curves[binding.curve];
            curve.pane = PaneReference(source, int32_t(p));
            curve.bindSet = static_cast<uint8_t>(binding.bindSet);
            layout->curves.push_back(curve);
        }
    }

    for (GroupDesc& group : layout->groups) {
        std::vector<std::string> members;
        std::set<int32_t> seen;
        for (const std::string& member : group.members) {
            const int32_t index = ResolvePane(source, member);
            // Duplicates are found by index, not by text, so "icon" and "#1" count as one member
            // if both mean pane 1. The first occurrence sets the order.
            if (seen.insert(index).second)
                members.push_back(PaneReference(source, index));
        }
        group.members = members;
    }
    for (size_t g = 0; g < layout->groups.size(); ++g)
        layout->groups[g].name = source.groups[g].name;
    for (SectionDesc& section : layout->sections) {
        // Bit 1 is forced on and bit 7 cleared: 0x81 becomes 0x03.
        section.flags = static_cast<uint8_t>((section.flags | 0x02) & 0x7F);
        for (std::string& group : section.groups)
            group = GroupReference(source, ResolveGroup(source, group));
    }
    return true;
}

}  // namespace tools
