#pragma once
#include "engine/memory/IMemoryAllocator.h"
#include "engine/memory/MemoryTypes.h"
#include "engine/shader/CShader.h"
#include "engine/shader/CShaderDecoration.h"
#include "engine/shader/CShaderFile.h"

#include <cstdint>
#include <new>

namespace plume {

class CDX9GraphicsDevice;
class CShaderStateManager;

// A shader of type Base with the chain of decorations its file declares (and extra ones of its creator): the
// decorations take part when the shader begins, commits, ends, binds textures and is notified. The shader,
// its chain and the chain's tables are one allocation. Base provides GetStaticDecorationInfo (the value the
// chain's values are folded from) and the constructor.
template <class Base>
class CShaderDecorator final : public Base {
public:
    static constexpr uint32_t kMaxValues = 4;

    // The shader with one reference, or null: an unreadable decoration description, a chain that cannot be
    // built, more than 4 values (file's and extra decorations together), a failed initialisation or, with
    // validate, pass programs that cannot be made. Takes over the caller's reference to file (released in
    // every case; the shader holds its own). Without decorations in the file, a plain Base.
    static Base* Create(CDX9GraphicsDevice* device, CShaderFile* file, uint32_t extraCount,
                        const S_SHADER_EXTRA_DECORATION* extras, IMemoryAllocator* allocator, bool validate,
                        CShaderStateManager* stateManager) {
        Base* shader = Make(device, file, extraCount, extras, allocator, validate, stateManager);
        if (file != nullptr)
            file->Release();
        return shader;
    }

    ~CShaderDecorator() override { DestroyShaderDecorationChain(m_chain); }

    bool Begin() override { return Base::Begin() && ShaderDecorationsOnBegin(m_chain, *this); }

    bool CommitChanges() override {
        if ((this->m_state & CShader::STATE_MATCH_VARIATION) != 0)
            this->SelectMatchingVariation();
        this->m_state |= CShader::STATE_DECORATIONS_BUSY;
        this->RebuildVariantIfDirty();
        ApplyShaderDecorationChain(m_chain, *this);
        const bool result = Base::CommitChanges();
        this->m_state &= ~CShader::STATE_DECORATIONS_BUSY;
        return result;
    }

    void End() override {
        ShaderDecorationsOnEnd(m_chain, *this);
        Base::End();
    }

    CShaderDecoration* FindDecoration(const char* name) override { return FindShaderDecoration(m_chain, name); }

    void Notify(uint32_t a, uint32_t b, uint32_t c) override {
        Base::Notify(a, b, c);
        ShaderDecorationsNotify(m_chain, a, b, c, *this);
    }

    bool CanDraw() override { return Base::CanDraw() && ShaderDecorationsCanDraw(m_chain, *this); }

    void BindTextures(S_SHADER_SAMPLER_BINDING* record) override {
        Base::BindTextures(record);
        ShaderDecorationsOnBindTextures(m_chain, *this, record);
    }

    bool SelectVariation(uint32_t index) override {
        if (!Base::SelectVariation(index))
            return false;
        if ((this->m_state & CShader::STATE_DECORATIONS_BUSY) != 0)
            ApplyShaderDecorationChain(m_chain, *this);
        return true;
    }

    CShaderDecoration* GetDecorationChain() const { return m_chain; }

private:
    CShaderDecorator() = default;

    static uint32_t Align16(uint32_t value) { return (value + 15u) & ~15u; }

    static Base* Make(CDX9GraphicsDevice* device, CShaderFile* file, uint32_t extraCount,
                      const S_SHADER_EXTRA_DECORATION* extras, IMemoryAllocator* allocator, bool validate,
                      CShaderStateManager* stateManager) {
        if (file == nullptr || allocator == nullptr)
            return nullptr;
        uint32_t value = 0, chainBytes = 0;
        if (!MeasureShaderDecorations(*file, &value, &chainBytes))
            return nullptr;
        chainBytes += MeasureExtraShaderDecorations(extraCount, extras);
        const uint32_t objectBytes = Align16(value != 0 ? sizeof(CShaderDecorator) : sizeof(Base));
        const S_ALLOC_ATTR attr(USAGE_TAG_SHADER);
        void* block = allocator->AllocateAligned(objectBytes + (value != 0 ? chainBytes : 0), 16, &attr);
        if (block == nullptr)
            return nullptr;

        CShaderParameterTable* values[kMaxValues] = {};
        uint32_t valueCount = 0;
        Base* shader = nullptr;
        if (value != 0) {
            auto* decorated = new (block) CShaderDecorator();
            decorated->m_allocator = allocator;
            decorated->m_state &= ~CShader::STATE_DECORATIONS_BUSY;
            shader = decorated;
            if (!BuildShaderDecorationChain(static_cast<uint8_t*>(block) + objectBytes, chainBytes, *file, extraCount,
                                            extras, &decorated->m_chain)) {
                shader->Destroy();
                return nullptr;
            }
            FoldShaderDecorations(decorated->m_chain, Base::GetStaticDecorationInfo());
            valueCount = CollectShaderDecorationValues(decorated->m_chain, values);
        } else {
            shader = new (block) Base();  // Initialize gives it the allocator it is freed into
        }
        // The caller's extra decorations count with the file's: at most four values in all.
        if (value + extraCount > kMaxValues ||
            !shader->Initialize(device, allocator, file, nullptr, nullptr, valueCount, values, nullptr,
                                stateManager) ||
            (validate && !shader->CreatePassShaders())) {
            shader->Destroy();
            return nullptr;
        }
        return shader;
    }

    CShaderDecoration* m_chain = nullptr;
};

}  // namespace plume
