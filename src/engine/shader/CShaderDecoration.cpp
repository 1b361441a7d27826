/*
 * Looks up the decoration types that declarations ask for, builds their objects in a buffer the
 * caller supplies, and passes shader events along the resulting linked list. Measuring comes
 * first, because its byte counts size that buffer; measuring and building must round sizes alike.
 * The list keeps build order, file declarations before extras, and the event functions walk it in
 * that order.
 */
#include "engine/shader/CShaderDecoration.h"
#include "engine/shader/ShaderNameHash.h"
#include "engine/system/ByteMath.h"

#include "engine/shader/CShaderFile.h"
#include "engine/shader/CShaderParameterTableDecoration.h"

#include <cstring>

namespace plume {
namespace {

// The registry, sorted by type key.
const S_SHADER_DECORATION_TYPE* const REGISTRY[] = {&CShaderParameterTableDecoration::TYPE};

}  // namespace

const S_SHADER_DECORATION_TYPE* FindShaderDecorationType(uint32_t typeKey, const char* typeName) {
    if (typeName == nullptr)
        return nullptr;
    for (const S_SHADER_DECORATION_TYPE* type : REGISTRY) {
        // Stopping early relies on ascending keys; a type registered out of order could be missed.
        if (type->typeKey > typeKey)
            break;
        if (type->typeKey == typeKey && std::strcmp(type->typeName, typeName) == 0)
            return type;
    }
    return nullptr;
}

bool MeasureShaderDecorations(const CShaderFile& file, uint32_t* value, uint32_t* bytes) {
    // Summed in 64 bits so that the byte limit below is tested on the true total, not a wrapped
    // one.
    uint64_t totalValue = 0, totalBytes = 0;
    for (uint32_t i = 0; i < file.GetDeclarationCount(); ++i) {
        const S_SHADER_DECLARATION_HEADER& declaration = file.Declaration(i);
        const S_SHADER_DECORATION_TYPE* type = FindShaderDecorationType(declaration.typeKey, file.DeclarationTypeName(i));
        if (type == nullptr) {
            if ((declaration.flags & 2) != 0)
                return false;
            continue;
        }
        const uint32_t size = type->objectSize(file, i);
        if (size == 0)
            return false;
        totalValue += type->measureValue(file, i);
        totalBytes += Align16(size);
    }
    // 0xFFFFFFF0 is the largest multiple of 16 that fits 32 bits, so the narrowing below loses
    // nothing.
    if (totalBytes > 0xFFFFFFF0u)
        return false;
    if (value != nullptr)
        *value = static_cast<uint32_t>(totalValue);
    if (bytes != nullptr)
        *bytes = static_cast<uint32_t>(totalBytes);
    return true;
}

uint32_t MeasureExtraShaderDecorations(uint32_t extraCount, const S_SHADER_EXTRA_DECORATION* extras) {
    uint32_t bytes = 0;
    for (uint32_t i = 0; i < extraCount && extras != nullptr; ++i) {
        const S_SHADER_DECORATION_TYPE* type = FindShaderDecorationType(extras[i].typeKey, extras[i].typeName);
        // Entries without a known type or a file add no bytes, matching the build, which skips
        // them too.
        if (type != nullptr && extras[i].file != nullptr)
            bytes += Align16(type->objectSize(*extras[i].file, extras[i].declaration));
    }
    return bytes;
}

bool BuildShaderDecorationChain(void* buffer, uint32_t bufferSize, const CShaderFile& file, uint32_t extraCount,
                                const S_SHADER_EXTRA_DECORATION* extras, CShaderDecoration** chain) {
    *chain = nullptr;
    CShaderDecoration* last = nullptr;
    uint32_t offset = 0;
    // Constructs one decoration at the current offset and appends it to the list; offset and list
    // change only on success.
    auto add = [&](const S_SHADER_DECORATION_TYPE* type, const CShaderFile& source, uint32_t index) {
        const uint32_t size = Align16(type->objectSize(source, index));
        // Comparing with the space left avoids overflow in offset + size: with 64 bytes, offset 48
        // and size 32, 32 exceeds 16 and the build fails.
        if (size == 0 || buffer == nullptr || offset > bufferSize || size > bufferSize - offset)
            return false;
        CShaderDecoration* decoration = type->construct(static_cast<uint8_t*>(buffer) + offset, source, index);
        if (decoration == nullptr)
            return false;
        // Set after construct returns, so construction cannot rely on this field.
        decoration->declaration = &source.Declaration(index);
        offset += size;
        (last != nullptr ? last->next : *chain) = decoration;
        last = decoration;
        return true;
    };
    for (uint32_t i = 0; i < file.GetDeclarationCount(); ++i) {
        const S_SHADER_DECORATION_TYPE* type =
            FindShaderDecorationType(file.Declaration(i).typeKey, file.DeclarationTypeName(i));
        // An unknown type is passed over even if its declaration is required;
        // MeasureShaderDecorations is where that case fails.
        if (type != nullptr && !add(type, file, i)) {
            DestroyShaderDecorationChain(*chain);
            *chain = nullptr;
            return false;
        }
    }
    for (uint32_t i = 0; i < extraCount && extras != nullptr; ++i) {
        const S_SHADER_DECORATION_TYPE* type = FindShaderDecorationType(extras[i].typeKey, extras[i].typeName);
        if (type == nullptr || extras[i].file == nullptr)
            continue;
        if (!add(type, *extras[i].file, extras[i].declaration)) {
            DestroyShaderDecorationChain(*chain);
            *chain = nullptr;
            return false;
        }
    }
    // An empty result counts as failure, though there is nothing to destroy.
    return *chain != nullptr;
}

void DestroyShaderDecorationChain(CShaderDecoration* chain) {
    while (chain != nullptr) {
        // Read before the destructor runs, since the node may not be used afterwards.
        CShaderDecoration* next = chain->next;
        // Only the destructor runs: the object lies inside the caller's buffer, which is released
        // as a whole elsewhere.
        chain->~CShaderDecoration();
        chain = next;
    }
}

CShaderDecoration* FindShaderDecoration(CShaderDecoration* chain, const char* name) {
    if (name == nullptr)
        return nullptr;
    // Hashed once here, so the decorations need not each hash the name again.
    const uint32_t hash = HashOf(name);
    for (CShaderDecoration* d = chain; d != nullptr; d = d->next)
        if (d->Accepts(name, hash))
            return d;
    return nullptr;
}

uint32_t FoldShaderDecorations(CShaderDecoration* chain, uint32_t value) {
    for (CShaderDecoration* d = chain; d != nullptr; d = d->next)
        value = d->FoldValue(value);
    return value;
}

uint32_t CollectShaderDecorationValues(CShaderDecoration* chain, CShaderParameterTable* values[4]) {
    uint32_t count = 0;
    // The count test keeps writes inside the four-element array; further tables are left out, and
    // array elements past the returned count stay untouched.
    for (CShaderDecoration* d = chain; d != nullptr && count < 4; d = d->next)
        if (CShaderParameterTable* value = d->Value(); value != nullptr)
            values[count++] = value;
    return count;
}

bool ShaderDecorationsCanDraw(CShaderDecoration* chain, CShader& shader) {
    // The first refusal ends the walk; an empty chain allows drawing.
    for (CShaderDecoration* d = chain; d != nullptr; d = d->next)
        if (!d->CanDraw(shader))
            return false;
    return true;
}

bool ShaderDecorationsOnBegin(CShaderDecoration* chain, CShader& shader) {
    // When one decoration refuses, those before it have already run OnBegin and those after it are
    // not called.
    for (CShaderDecoration* d = chain; d != nullptr; d = d->next)
        if (!d->OnBegin(shader))
            return false;
    return true;
}

void ApplyShaderDecorationChain(CShaderDecoration* chain, CShader& shader) {
    // While STATE_DECORATIONS_BUSY is set, CShaderDecorator::SelectVariation walks the chain
    // again, so an Apply that selects a variation causes a nested pass over every decoration,
    // itself included.
    for (CShaderDecoration* d = chain; d != nullptr; d = d->next)
        d->Apply(shader);
}

void ShaderDecorationsOnEnd(CShaderDecoration* chain, CShader& shader) {
    // Runs in the same order as OnBegin, not in reverse.
    for (CShaderDecoration* d = chain; d != nullptr; d = d->next)
        d->OnEnd(shader);
}

void ShaderDecorationsOnBindTextures(CShaderDecoration* chain, CShader& shader, S_SHADER_SAMPLER_BINDING* record) {
    // All decorations get the same record, which CShaderDecorator first hands to its base class,
    // so a later decoration can override what an earlier one wrote.
    for (CShaderDecoration* d = chain; d != nullptr; d = d->next)
        d->OnBindTextures(shader, record);
}

void ShaderDecorationsNotify(CShaderDecoration* chain, uint32_t a, uint32_t b, uint32_t c, CShader& shader) {
    for (CShaderDecoration* d = chain; d != nullptr; d = d->next)
        d->Notify(a, b, c, shader);
}

}  // namespace plume
