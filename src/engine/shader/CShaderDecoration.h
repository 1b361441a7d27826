#pragma once
#include "engine/shader/CShaderFileRecords.h"

#include <cstdint>

namespace plume {

class CShader;
class CShaderFile;
class CShaderParameterTable;
struct S_SHADER_SAMPLER_BINDING;

// A decoration a shader built from a file carries, made from one of the file's declarations (or an extra
// declaration of its creator). Operations in slot order: destructor, fold value, value, can draw, begin,
// end, apply, bind textures, notify, accepts name.
class CShaderDecoration {
public:
    virtual ~CShaderDecoration() = default;
    virtual uint32_t FoldValue(uint32_t value) { return value; }
    // A shared parameter table the decoration gives the shader (null: none).
    virtual CShaderParameterTable* Value() { return nullptr; }
    virtual bool CanDraw(CShader&) { return true; }
    virtual bool OnBegin(CShader&) { return true; }
    virtual void OnEnd(CShader&) {}
    virtual void Apply(CShader&) {}
    virtual void OnBindTextures(CShader&, S_SHADER_SAMPLER_BINDING*) {}
    virtual void Notify(uint32_t, uint32_t, uint32_t, CShader&) {}
    virtual bool Accepts(const char* name, uint32_t hash) const = 0;

    CShaderDecoration* next = nullptr;
    const S_SHADER_DECLARATION_HEADER* declaration = nullptr;
};

// A decoration type of the registry: found by type key and type name.
struct S_SHADER_DECORATION_TYPE {
    uint32_t typeKey;
    const char* typeName;
    // Values the decoration adds (shared parameter tables), and the bytes of its object; 0 bytes: the
    // declaration is damaged.
    uint32_t (*measureValue)(const CShaderFile& file, uint32_t declaration);
    uint32_t (*objectSize)(const CShaderFile& file, uint32_t declaration);
    // Builds the decoration in memory (objectSize bytes, 16-byte aligned); null when it cannot.
    CShaderDecoration* (*construct)(void* memory, const CShaderFile& file, uint32_t declaration);
};

// An extra declaration a creator adds to the file's: a type and the file declaration it is built from.
struct S_SHADER_EXTRA_DECORATION {
    uint32_t typeKey;
    const char* typeName;
    const CShaderFile* file;
    uint32_t declaration;
};

// The registry (sorted by type key): the first type with the key and the same name; null when none.
const S_SHADER_DECORATION_TYPE* FindShaderDecorationType(uint32_t typeKey, const char* typeName);

// Over the file's declarations with a known type: the sum of their values and of their object sizes (each
// aligned up to 16). False when a required declaration (flags bit 1) has no type or a declaration is
// damaged; declarations without a type that are not required are skipped.
bool MeasureShaderDecorations(const CShaderFile& file, uint32_t* value, uint32_t* bytes);
// Bytes of the extra decorations' objects (aligned up to 16 each).
uint32_t MeasureExtraShaderDecorations(uint32_t extraCount, const S_SHADER_EXTRA_DECORATION* extras);
// Builds one decoration per declaration of the file and then per extra, linked in order, at 16-byte aligned
// offsets of buffer (bufferSize bytes). *chain is the first; false when a construction failed or none was made.
bool BuildShaderDecorationChain(void* buffer, uint32_t bufferSize, const CShaderFile& file, uint32_t extraCount,
                                const S_SHADER_EXTRA_DECORATION* extras, CShaderDecoration** chain);
void DestroyShaderDecorationChain(CShaderDecoration* chain);
// Hash h = h x 27 + character over the name; the first decoration that accepts (name, hash).
CShaderDecoration* FindShaderDecoration(CShaderDecoration* chain, const char* name);
uint32_t FoldShaderDecorations(CShaderDecoration* chain, uint32_t value);
// The non-zero values of the chain, at most four; answers their number.
uint32_t CollectShaderDecorationValues(CShaderDecoration* chain, CShaderParameterTable* values[4]);
bool ShaderDecorationsCanDraw(CShaderDecoration* chain, CShader& shader);
bool ShaderDecorationsOnBegin(CShaderDecoration* chain, CShader& shader);
void ApplyShaderDecorationChain(CShaderDecoration* chain, CShader& shader);
void ShaderDecorationsOnEnd(CShaderDecoration* chain, CShader& shader);
void ShaderDecorationsOnBindTextures(CShaderDecoration* chain, CShader& shader, S_SHADER_SAMPLER_BINDING* record);
void ShaderDecorationsNotify(CShaderDecoration* chain, uint32_t a, uint32_t b, uint32_t c, CShader& shader);

}  // namespace plume
