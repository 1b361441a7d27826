// Shader instances without a graphics device: selections, technique entries, variations, blend constants,
// parameter routing and annotations.
#include "engine/shader/CShader.h"

#include "engine/shader/CShaderStateManager.h"
#include "support/ScopedEngineSystem.h"
#include "tools/lib/ShaderFileSamples.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace plume;

// Drives shader objects through their public calls and checks which record each selector ends on,
// which constants are written and which stage bindings are pending. Each fixture test describes a
// shader file in a spec; Make writes it to bytes, reads them back as a CShaderFile and initialises
// a shader over it with a null device. Constants and light state are then read from the state
// manager that comes with the shader. TearDown releases the shader before the file and expects the
// manager to be gone. A test that lends the shader memory of its own must release the shader
// before that memory ends.
class PlainShader : public CShader {};

class ShaderTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has ended the test early, so either pointer can still be null here.
    void TearDown() override {
        if (m_shader != nullptr)
            m_shader->Release();
        if (m_file != nullptr)
            m_file->Release();
        // The manager is a global instance. One that survived the shader would be found by the
        // next test, with the groups and constants of this one.
        EXPECT_EQ(CShaderStateManager::GetInstance(), nullptr);
    }

    // A shader over the described file (no device: no pass programs).
    template <class T = PlainShader>
    T* Make(kvtools::ShaderFileSpec spec, uint32_t sharedCount = 0, CShaderParameterTable* const* shared = nullptr) {
        // A spec without technique rows gets one row for each entry it counts, with -1 in all
        // three fields. Tests that need a sampler table write the rows themselves and put 0, the
        // index of the table, in the third field.
        if (spec.techniques.empty())
            spec.techniques.assign(spec.TechniqueEntryCount(), {-1, -1, -1});
        m_bytes = kvtools::WriteShaderFile(spec);
        m_file = CShaderFile::ReadFromMemory(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()), m_system.allocator());
        EXPECT_NE(m_file, nullptr);
        // The object is placed in memory from the engine allocator because Release, not delete,
        // ends its life. The size comes from T, so a subclass with fields of its own, such as
        // RefusingShader, fits too.
        void* memory = m_system.allocator()->AllocateAligned(sizeof(T), 16, nullptr);
        T* shader = new (memory) T();
        EXPECT_TRUE(shader->Initialize(nullptr, m_system.allocator(), m_file, nullptr, nullptr, sharedCount, shared,
                                       m_variations, nullptr));
        m_shader = shader;
        return shader;
    }
    // Usable only after Make, since it goes through m_shader. The four floats are the raw inline
    // bytes of the parameter, so an integer parameter such as PARAM_bSpec must be copied out as an
    // integer instead.
    const float* Material(uint32_t index) {
        return reinterpret_cast<const float*>(
            m_shader->StateManager()->Group(SHADER_GROUP_MATERIAL)->Parameter(index).inlineValue);
    }

    // Declared first and so destroyed last: the allocator is still there while the other members
    // go.
    test_support::ScopedEngineSystem m_system;
    std::vector<uint8_t> m_bytes;
    CShaderFile* m_file = nullptr;
    CShader* m_shader = nullptr;
    uint8_t m_variations[64] = {};
};

TEST_F(ShaderTest, FileWithoutSelectorsUsesTechniqueEntryZeroForEveryPass) {
    kvtools::ShaderFileSpec spec;
    spec.passesPerTechnique = 3;
    spec.techniques = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
    CShader* shader = Make(spec);
    EXPECT_EQ(shader->GetPassCount(), 3u);
    // With no selector records every selector index is 0, so the expected entry is the one at
    // seven zeros.
    EXPECT_EQ(shader->TechniqueEntryOf(), m_file->TechniqueEntry(0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(shader->SelectorFlags(), 0u);
    // 0x18 is both masked flags together: a new shader starts with its pass shaders missing and
    // its selections marked as changed.
    EXPECT_EQ(shader->StateFlags() & (CShader::STATE_PASS_SHADERS_MISSING | CShader::STATE_SELECTIONS_CHANGED), 0x18u);
}

TEST_F(ShaderTest, FileWithoutPassesMakesAShaderThatNeverDraws) {
    kvtools::ShaderFileSpec spec;
    spec.passesPerTechnique = 0;
    spec.name = "NoPasses";
    spec.inlineName = false;  // the name after the header: the first part is more than the header alone
    CShader* shader = Make(spec);
    ASSERT_NE(m_file, nullptr);
    EXPECT_EQ(shader->GetPassCount(), 0u);
    EXPECT_EQ(shader->TechniqueEntryOf(), nullptr);
    // Begin and SelectPass refuse without passes, but CommitChanges still succeeds, so a caller
    // can't use its result to learn whether anything will be drawn.
    EXPECT_FALSE(shader->Begin());
    EXPECT_FALSE(shader->SelectPass(0));
    EXPECT_TRUE(shader->CommitChanges());
}

TEST_F(ShaderTest, SelectingTheSameRecordAgainMarksNothing) {
    CShader* shader = Make(kvtools::FullShaderSample());
    EXPECT_EQ(shader->SelectorFlags() & 0xFF, 0x4u | 0x8u | 0x40u | 0x80u);
    // Initialize leaves flags set. Clearing them all lets the exact comparisons below show what
    // each match call raises by itself.
    shader->ClearStateFlags(~0u);
    EXPECT_TRUE(shader->MatchSelectorB(0x10));  // record 0, already selected
    EXPECT_EQ(shader->StateFlags(), 0u);
    EXPECT_TRUE(shader->MatchSelectorB(0x20));
    EXPECT_EQ(shader->SelectedIndex(SHADER_SELECTOR_B), 1);
    // The whole flag word is compared, not a masked part: moving from record 0 to record 1 raises
    // these two bits and no others.
    EXPECT_EQ(shader->StateFlags(), 0x18u);
    EXPECT_EQ(shader->RebuildVariantIfDirty(), 0);
    // The second index is selector B, now 1; the other six stay at 0. The entry is read after the
    // rebuild, once the new selection has been taken up.
    EXPECT_EQ(shader->TechniqueEntryOf(), m_file->TechniqueEntry(0, 1, 0, 0, 0, 0, 0));
}

// Turns down every variation offered and counts how often the shader reports that none was
// accepted, which forces the fallback path of SelectMatchingVariation.
class RefusingShader : public CShader {
public:
    bool AcceptVariation(const uint8_t*, const uint8_t*) override { return false; }
    void OnNoVariationAccepted() override { ++refusals; }
    int refusals = 0;
};

TEST_F(ShaderTest, NoAcceptableVariationKeepsTheCurrentOneAndRestoresTheWorkingCopy) {
    auto* shader = Make<RefusingShader>(kvtools::FullShaderSample());
    ASSERT_TRUE(shader->SelectVariation(1));
    EXPECT_EQ(shader->CurrentVariation()[0], 5);
    // The accessor is const, so the cast is needed to spoil the working copy. Byte 0 goes from 5
    // to 99, which makes the restoring visible in the comparison below.
    const_cast<uint8_t*>(shader->WorkingVariation())[0] = 99;
    shader->SelectMatchingVariation();
    EXPECT_EQ(shader->VariationIndex(), 1);
    EXPECT_EQ(shader->refusals, 1);
    EXPECT_EQ(std::memcmp(shader->WorkingVariation(), shader->CurrentVariation(), 4), 0);
}

TEST_F(ShaderTest, BlendModeSetsTheMaterialConstantsOfTheCombineWord) {
    kvtools::ShaderFileSpec spec;
    spec.selectorD = {{0xF, 0x3313}, {0, 0}};
    CShader* shader = Make(spec);
    // The alpha of 0.5 tells a supplied vector from the white fallback, whose alpha is 1.
    const float colour[4] = {1, 1, 1, 0.5f};
    const float* vectors[4] = {colour, colour, colour, colour};
    // A D record that allows every difference keeps the record and only sets the constants.
    EXPECT_TRUE(shader->ApplyBlendMode(0x3311, vectors));
    EXPECT_EQ(shader->SelectedIndex(SHADER_SELECTOR_D), 0);
    EXPECT_TRUE(shader->ApplyBlendMode(0x3313, vectors));
    EXPECT_EQ(shader->SelectedIndex(SHADER_SELECTOR_D), 0);
    const struct {
        uint32_t index;
        std::vector<float> value;
    } expected[] = {
        {PARAM_cDiff, {1, 1, 1, 0.5f}}, {PARAM_cAmb, {1, 1, 1, 0.5f}},  {PARAM_cSpec, {1, 1, 1, 0.5f}},
        {PARAM_cEmis, {1, 1, 1, 0.5f}}, {PARAM_vDiffSrc, {1, 0, 1, 0}}, {PARAM_vMatSrc, {1, 1, 0, 0}},
    };
    for (const auto& e : expected) {
        const float* value = Material(e.index);
        EXPECT_EQ(std::vector<float>(value, value + 4), e.value) << e.index;
    }
    // The parameter holds an integer, so its four bytes are copied into one. Read as a float, the
    // value 3 would be a tiny number close to zero.
    int32_t specular;
    std::memcpy(&specular, Material(PARAM_bSpec), 4);
    EXPECT_EQ(specular, 3);

    // Without bits 0 and 4 the diffuse and ambient colours fall back to the base colour.
    EXPECT_TRUE(shader->ApplyBlendMode(0, vectors));
    // Record 1 holds exactly the word 0, yet it isn't chosen: record 0 allows every difference, so
    // no search takes place.
    EXPECT_EQ(shader->SelectedIndex(SHADER_SELECTOR_D), 0);
    EXPECT_EQ(std::vector<float>(Material(PARAM_cDiff), Material(PARAM_cDiff) + 4), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(std::vector<float>(Material(PARAM_cSpec), Material(PARAM_cSpec) + 4), (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(ShaderTest, BlendDifferenceTheRecordDoesNotAllowSearchesSelectorD) {
    kvtools::ShaderFileSpec spec;
    spec.selectorD = {{0x0, 0x3313}, {0, 0x3311}, {0, 0x0010}};
    CShader* shader = Make(spec);
    const float colour[4] = {1, 1, 1, 1};
    const float* vectors[4] = {colour, colour, colour, colour};
    EXPECT_TRUE(shader->ApplyBlendMode(0x3311, vectors));  // bit 1 differs, not allowed
    EXPECT_EQ(shader->SelectedIndex(SHADER_SELECTOR_D), 1);
    // A false result doesn't mean that nothing changed. Record 2 is selected although its word
    // 0x0010 differs from 0x0030 in bit 5.
    EXPECT_FALSE(shader->ApplyBlendMode(0x0030, vectors));  // no exact record
    EXPECT_EQ(shader->SelectedIndex(SHADER_SELECTOR_D), 2);
}

// Selector E against texture layers: a record that numbers its layer values serves further entries only
// when their sampler codes map to no stage or to their value; otherwise a record taking values as they come
// is searched for.
TEST_F(ShaderTest, FurtherLayerEntriesMustFitTheirSamplerStages) {
    kvtools::ShaderFileSpec spec;
    plume::S_SHADER_SELECTOR_E numbered{}, asTheyCome{};
    numbered.n = asTheyCome.n = 1;
    // This flag is what separates the two records: with 8 set, the record takes layer values as
    // they come. Both have n = 1, so the single layer suits either of them.
    asTheyCome.flags = 8;
    spec.selectorE = {numbered, asTheyCome};
    spec.samplerTables.push_back({0, {{9, 0, 5, 2, "sExtra"}}});
    // One row for each E record, both naming sampler table 0, so code 9 leads to stage 2 whichever
    // record is selected.
    spec.techniques = {{-1, -1, 0}, {-1, -1, 0}};
    CShader* shader = Make(spec);
    EXPECT_EQ(shader->SamplerBinding().first[9].subIndex, 2);

    S_SHADER_TEXTURE_LAYERS layers{};
    layers.layerCount = 1;
    layers.entryCount = 2;
    layers.indexLayer = -1;
    layers.entries[1].firstCode = 9;
    layers.entries[1].value = 2;  // code 9 feeds stage 2: fits
    EXPECT_TRUE(shader->SetTextureLayers(layers, nullptr, 0));
    EXPECT_EQ(shader->SelectedIndex(SHADER_SELECTOR_E), 0);
    // Code 9 still leads to stage 2, so a value of 1 contradicts record 0 and the search moves on
    // to record 1.
    layers.entries[1].value = 1;  // does not fit the numbered record
    EXPECT_TRUE(shader->SetTextureLayers(layers, nullptr, 0));
    EXPECT_EQ(shader->SelectedIndex(SHADER_SELECTOR_E), 1);

    // The recorded code binds its context slot to stage 2 (null without a context).
    EXPECT_TRUE(shader->CommitChanges());
    EXPECT_EQ(shader->PendingStageBinding(2), nullptr);
    EXPECT_EQ(shader->PendingStageBinding(0), nullptr);  // layer 0 mapped by the E record
    // Null and NO_CHANGE are different states: null is a binding that empties the stage, NO_CHANGE
    // leaves the stage alone. The 5 in the sampler entry is not its stage, so stage 5 is
    // untouched.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(shader->PendingStageBinding(5)), CShader::NO_CHANGE);
}

// Every recorded sampler code binds its stage, whichever code table holds it and whether or not its entry has
// a texture-parameter name; without a texture context the binding is null, an untouched stage stays unchanged.
TEST_F(ShaderTest, CommitBindsEveryRecordedSamplerCode) {
    kvtools::ShaderFileSpec spec;
    spec.samplerTables.push_back({0,
                                  {{9, 0, 5, 2, ""},              // no name
                                   {0, 17, 1, 3, "sSecondOnly"},  // only a second code
                                   {10, 0, 4, 4, "sNamed"},
                                   {0, 0, 6, 6, "sNoCode"}}});    // no code: nothing is recorded
    spec.techniques = {{-1, -1, 0}};
    CShader* shader = Make(spec);
    ASSERT_TRUE(shader->CommitChanges());
    const struct {
        uint32_t stage;
        bool bound;
    } stages[] = {{2, true}, {3, true}, {4, true}, {0, false}, {1, false}, {5, false}, {6, false}};
    for (const auto& s : stages) {
        // Compared as an integer because NO_CHANGE is a marker value and not the address of a
        // binding.
        const auto pending = reinterpret_cast<uintptr_t>(shader->PendingStageBinding(s.stage));
        EXPECT_EQ(pending, s.bound ? 0u : CShader::NO_CHANGE) << "stage " << s.stage;
    }
}

TEST_F(ShaderTest, BeginningAShaderWithOtherLightCountsRebuildsTheLightArrays) {
    kvtools::ShaderFileSpec spec;
    plume::S_SHADER_SELECTOR_A lights{};
    lights.counts[0] = 2;
    spec.selectorA = {lights};
    CShader* shader = Make(spec);
    CShaderStateManager* manager = shader->StateManager();
    // Three lights of eight floats each, to agree with the count of 3 set in the context below.
    const float directional[3 * 8] = {};
    S_SHADER_VIEW_CONTEXT context{};
    context.lightCounts[SHADER_LIGHT_DIRECTIONAL] = 3;
    context.lights[SHADER_LIGHT_DIRECTIONAL] = directional;
    manager->SetViewContext(&context);
    const uint32_t none[4] = {};
    // Packing with zero lights of each kind gives a known starting point, so the change seen after
    // Begin can only come from the counts in the shader's A record.
    manager->PackLightArrays(none);
    EXPECT_FALSE(manager->LightsChanged());
    ASSERT_TRUE(shader->Begin());
    EXPECT_TRUE(manager->LightsChanged());  // 2 directional lights now, 0 before
    shader->End();
    // The context is a local, while the manager lives until TearDown. It must be taken out before
    // the test returns.
    manager->SetViewContext(nullptr);
}

TEST_F(ShaderTest, SelectorCRequestSetsTheTransformElementCount) {
    kvtools::ShaderFileSpec spec;
    spec.selectorC = {{0, 0, 0, 0}};
    CShader* shader = Make(spec);
    EXPECT_TRUE(shader->RequestSelectorC(0, 0, 0, 0));
    CShaderStateManager* manager = shader->StateManager();
    EXPECT_EQ(manager->Group(SHADER_GROUP_TRANSFORMS)->Parameter(PARAM_mL2W).arrayLength, 3);
    float matrixIndex;
    std::memcpy(&matrixIndex, manager->Shared().Parameter(SHARED_bMatIdx).inlineValue, 4);
    EXPECT_EQ(matrixIndex, 0.0f);
    // With a = 2 this is 3 x 3 = 9 elements, and 0x80 in the third argument doubles them to 18.
    // The first request, with a = 0 and no doubling, gave 3.
    EXPECT_TRUE(shader->RequestSelectorC(2, 0, 0x80, 0));  // 3 x (a + 1), doubled
    EXPECT_EQ(manager->Group(SHADER_GROUP_TRANSFORMS)->Parameter(PARAM_mL2W).arrayLength, 18);
}

const S_SHADER_PARAM_DESC kShared[] = {{"p0", 2, SHADER_PARAM_FLOAT, 0}, {"p1", 2, SHADER_PARAM_FLOAT, 0},
                                       {"p2", 2, SHADER_PARAM_FLOAT, 0}, {"p3", 2, SHADER_PARAM_FLOAT, 0},
                                       {"p4", 2, SHADER_PARAM_FLOAT, 0}, {"p5", 2, SHADER_PARAM_FLOAT, 0}};
const S_SHADER_PARAM_NAME_LIST kSharedList = {nullptr, 0, 6, kShared};
const S_SHADER_PARAM_DESC kOther[] = {{"q0", 2, SHADER_PARAM_FLOAT, 0}, {"tint", 2, SHADER_PARAM_FLOAT4, 0}};
const S_SHADER_PARAM_NAME_LIST kOtherList = {nullptr, 0, 2, kOther};

// Copies the bytes instead of casting the pointer, so the inline storage may have any declared
// type.
float FloatOf(const CShaderParameterTable& table, uint32_t index) {
    float value;
    std::memcpy(&value, table.Parameter(index).inlineValue, 4);
    return value;
}

TEST_F(ShaderTest, ParametersAreRoutedByTheirHandles) {
    // The tables are built in this stack memory, so the last reference to each has to go before
    // the test body ends.
    alignas(16) uint8_t storage[3][1024];
    CShaderParameterTable* tables[3] = {CShaderParameterTable::Create(storage[0], &kSharedList),
                                        CShaderParameterTable::Create(storage[1], &kSharedList),
                                        CShaderParameterTable::Create(storage[2], &kOtherList)};
    CShader* shader = Make(kvtools::MinimalShaderSample(), 3, tables);
    const float one = 1.0f, two = 2.0f;
    // 0x8005 names shared table 1 first.
    EXPECT_TRUE(shader->SetParameter(0x8005, SHADER_PARAM_FLOAT, 1, &one, nullptr));
    // 0x8005 has 2 in bits 14 and 15, which is the shared table number plus one, and 5 in its low
    // byte, the parameter index.
    EXPECT_EQ(FloatOf(*tables[1], 5), 1.0f);
    EXPECT_EQ(FloatOf(*tables[0], 5), 0.0f);
    // A low handle goes to shared table 0 (no own table).
    EXPECT_TRUE(shader->SetParameter(5, SHADER_PARAM_FLOAT, 1, &two, nullptr));
    EXPECT_EQ(FloatOf(*tables[0], 5), 2.0f);
    // Bits 14 and 15 hold 1, shared table 0, and the index is 0. No table has a parameter called
    // "missing", and the call fails.
    EXPECT_FALSE(shader->SetParameter(0x4000, SHADER_PARAM_FLOAT, 1, &two, "missing"));

    CShader::S_PARAMETER_HANDLE handles[] = {{0, "tint"}, {0, "p3"}, {0, "nowhere"}};
    shader->ResolveParameterHandles(handles, 3);
    // A resolved handle carries the index twice, in the low byte and from bit 8, with the table
    // number plus one from bit 14. For tint, index 1 of shared table 2, that is 0x0101 + 0xC000 =
    // 0xC101.
    EXPECT_EQ(handles[0].handle, (1 | 1 << 8) | 3 << 14);
    // Both of the first two tables have a p3. The first one wins, so the table field is 1 and the
    // handle is 0x4303.
    EXPECT_EQ(handles[1].handle, (3 | 3 << 8) | 1 << 14);
    EXPECT_EQ(handles[2].handle, -1);
    // One reference belongs to this test and one to the shader.
    for (auto* table : tables)
        EXPECT_EQ(table->GetRefCount(), 2);
    // TearDown would be too late, as the table storage is gone by then. Clearing the pointer keeps
    // TearDown from releasing the shader a second time.
    m_shader->Release();
    m_shader = nullptr;
    for (auto* table : tables)
        EXPECT_EQ(table->Release(), 0);
}

TEST(ShaderAnnotations, ItemsAreSplitAtSemicolons) {
    // A semicolon ends an item, so a trailing one adds nothing, while two in a row enclose an
    // empty item that counts.
    const struct {
        const char* text;
        uint32_t count;
    } cases[] = {{"a;b;", 2}, {"a;;b", 3}, {"", 0}, {"single", 1}, {";", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CShader::CountAnnotationItems(c.text), c.count) << c.text;
    char buffer[8];
    EXPECT_EQ(CShader::GetAnnotationItem(buffer, sizeof(buffer), "ab;;cde", 2), 3u);
    EXPECT_STREQ(buffer, "cde");
    // Item 1 is the empty one between the semicolons. Its length of 0 is also the result for an
    // index past the end and for a null text, so only the item count tells these apart.
    EXPECT_EQ(CShader::GetAnnotationItem(buffer, sizeof(buffer), "ab;;cde", 1), 0u);
    EXPECT_STREQ(buffer, "");
    // Six characters and the terminator need 7 bytes and only 3 are offered. A result not below
    // the buffer size tells the caller that the text was not delivered.
    EXPECT_EQ(CShader::GetAnnotationItem(buffer, 3, "abcdef;x", 0), 6u);  // does not fit: length only
    EXPECT_EQ(CShader::GetAnnotationItem(buffer, sizeof(buffer), "a;b", 2), 0u);
    EXPECT_EQ(CShader::GetAnnotationItem(buffer, sizeof(buffer), nullptr, 0), 0u);
}

}  // namespace
