#pragma once
#include "engine/shader/CShader.h"
#include "engine/shader/CShaderDecorator.h"

#include <cstdint>

namespace plume::scl {

// The shader every layout quad is drawn through, made from the layout shader file. It always can draw, and
// names its texture stages "sStage0" onward, then the environment map, shadow and jitter samplers.
class CLayoutShader : public CShader {
public:
    static constexpr uint32_t kNameCount = 16;

    // Made through CShaderDecorator<CLayoutShader>::Create only.
    CLayoutShader() = default;

    // The value the decorations' values are folded from.
    static uint32_t GetStaticDecorationInfo() { return 0; }

    bool CommitChanges() override { return CShader::CommitChanges(); }
    bool CanDraw() override { return true; }
    void RebuildStageNames() override { BuildSamplerNameList(); }

    // The 16-entry sampler name list of the current selections and sampler table.
    void BuildSamplerNameList();

    int32_t GetFirstShadowEntry() const { return m_firstShadowEntry; }
    uint32_t GetShadowCount() const { return m_shadowCount; }
    uint32_t GetSamplerTotal() const { return m_samplerTotal; }
    uint32_t GetSamplersUsed() const { return m_samplersUsed; }
    bool SamplerLayoutChanged() const { return m_samplerLayoutChanged != 0; }

private:
    int32_t m_firstShadowEntry = -1;
    uint32_t m_shadowCount = 0;
    uint32_t m_samplerTotal = 0;
    uint32_t m_samplersUsed = 0;
    uint8_t m_samplerLayoutChanged = 0;
};

// The layout shader with its file's decorations, as the screen manager creates it.
using CDecoratedLayoutShader = CShaderDecorator<CLayoutShader>;

}  // namespace plume::scl
