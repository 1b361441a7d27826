/*
 * Rebuilds the shader's list of 16 sampler names from the current selections: texture stages
 * first, then the environment map, shadow maps and jitter. Along the way it records where the
 * shadow entries start and how many samplers there are. The file's own sampler table is applied
 * last, so its names replace those derived from the selections. With three stages, no environment
 * map, shadow mode 4 and a shadow count of 2, entries 0 to 2 are stages, 3 and 4 shadow maps, 5
 * jitter, and the total is 6.
 */
#include "engine/scl/CLayoutShader.h"

#include <algorithm>

namespace plume::scl {
namespace {

const char* const kSamplerNames[14] = {"sStage0", "sStage1", "sStage2",  "sStage3",  "sStage4",
                                       "sStage5", "sStage6", "sStage7",  "sShadow",  "sShadow2",
                                       "sShadow3", "sShadow4", "sSpMap", "sJitter"};
constexpr uint32_t kShadowName = 8;
constexpr uint32_t kEnvironmentName = 12;
constexpr uint32_t kJitterName = 13;
constexpr uint32_t kFlagEnvironmentMap = 0x20;
constexpr uint32_t kFlagEnvironmentUsed = 0x80;
constexpr uint32_t kShadowJitter = 0x4;
constexpr uint32_t kMaxShadowMaps = 4;

}  // namespace

void CLayoutShader::BuildSamplerNameList() {
    // Names left from the previous selections must go first, since the steps below write only the
    // entries they use.
    std::fill(std::begin(m_stageNames), std::end(m_stageNames), nullptr);
    // Every write stays inside the 16 entries, whatever the file's records say.
    auto put = [this](int64_t entry, const char* name) {
        if (entry >= 0 && entry < static_cast<int64_t>(kNameCount))
            m_stageNames[entry] = name;
    };
    // The cap matches the eight stage names; index 8 of the name table already belongs to the
    // first shadow map.
    const uint32_t stages = std::min<uint32_t>(m_recordE.n, 8);
    for (uint32_t i = 0; i < stages; ++i)
        put(i, kSamplerNames[i]);
    const bool environment = (m_recordE.flags & kFlagEnvironmentMap) != 0;
    if (environment)
        put(stages + 1, kSamplerNames[kEnvironmentName]);

    const auto shadowMode = static_cast<uint32_t>(m_recordA.s);
    if (shadowMode != 0) {
        // The shadow-map count of the mode's entry (the A record's count index), at most four maps.
        const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(std::max<int32_t>(m_recordA.s2, 1)),
                                                  kMaxShadowMaps);
        const int32_t first = static_cast<int32_t>(stages + (environment ? 1 : 0));
        for (uint32_t i = 0; i < count; ++i)
            put(first + static_cast<int32_t>(i), kSamplerNames[kShadowName + i]);
        const bool jitter = (shadowMode & kShadowJitter) != 0;
        if (jitter)
            put(first + static_cast<int32_t>(count), kSamplerNames[kJitterName]);
        const uint32_t total = static_cast<uint32_t>(first) + (jitter ? 1 : 0) + count;
        if (first != m_firstShadowEntry || count != m_shadowCount || total != m_samplerTotal)
            m_samplerLayoutChanged = 1;
        m_firstShadowEntry = first;
        m_shadowCount = count;
        m_samplerTotal = total;
    } else {
        m_samplerLayoutChanged = 0;
        m_firstShadowEntry = -1;
        m_shadowCount = 0;
        m_samplerTotal = stages + (environment ? 1 : 0);
    }
    // Shadow and jitter samplers are not counted here, and the environment map counts only when
    // both of its flags are set.
    m_samplersUsed = stages + ((environment && (m_recordE.flags & kFlagEnvironmentUsed) != 0) ? 1 : 0);

    if (m_samplerTable == nullptr || m_file == nullptr)
        return;
    m_samplerTotal += m_samplerTable->secondCount;
    const S_SHADER_SAMPLER_ENTRY* entries = m_file->SamplerEntries(m_samplerTable);
    for (uint32_t i = 0; i < m_samplerTable->count; ++i) {
        const int16_t slot = entries[i].slot;
        const int64_t entry = (slot & 0x40) != 0 ? 64 - static_cast<int64_t>(slot) : slot;
        put(entry, m_file->NameAt(entries[i].nameOffset));
    }
}

}  // namespace plume::scl
