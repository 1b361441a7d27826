/*
 * Packs a draw-text job, a copy of its text element and the text's characters into one allocation,
 * and later hands them to the renderer as a request. Create converts the text into font commands
 * up front, so Run only submits pointers to data the job holds and translates the answer into a
 * job result. Delete undoes it all: the destructor drops the target references and the commands,
 * then a single Free returns the block.
 */
#include "engine/scl/CPerformReliablyDrawTextJob.h"

#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/SclContainers.h"

#include <cstring>
#include <new>
#include <string>

namespace plume::scl::prvt {

namespace {
// Rounds up to a multiple of alignment, which must be a power of two for the mask to work: 13 with
// alignment 8 gives 20 & ~7 = 16.
constexpr size_t AlignUp(size_t value, size_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }
constexpr size_t kElementOffset = AlignUp(sizeof(CPerformReliablyDrawTextJob), alignof(S_TEXT_ELEMENT));
constexpr size_t kTextOffset = AlignUp(kElementOffset + sizeof(S_TEXT_ELEMENT), alignof(char16_t));
}  // namespace

CPerformReliablyDrawTextJob::CPerformReliablyDrawTextJob(IMemoryAllocator* allocator, S_TEXT_ELEMENT* element)
    : m_element(element), m_allocator(allocator) {
    m_commands.SetAllocator(allocator);
}

CPerformReliablyDrawTextJob::~CPerformReliablyDrawTextJob() {
    for (CDX9Texture*& target : m_targets) {
        if (target != nullptr)
            target->Release();
        target = nullptr;
    }
    m_commands.Release();
}

IPerformReliablyJob* CPerformReliablyDrawTextJob::Create(IMemoryAllocator* allocator,
                                                         const S_CREATE_CONTEXT_BASE* base) {
    const auto* context = static_cast<const S_DRAW_TEXT_JOB_CREATE_CTX*>(base);
    if (allocator == nullptr || context == nullptr || context->converter == nullptr || context->element == nullptr ||
        context->element->text == nullptr || context->targets[0] == nullptr)
        return nullptr;
    const S_TEXT_ELEMENT& source = *context->element;
    const size_t length = std::char_traits<char16_t>::length(source.text);
    // The extra character is the terminator: a text of 3 characters needs 4 * 2 = 8 bytes after
    // kTextOffset.
    const size_t bytes = kTextOffset + (length + 1) * sizeof(char16_t);
    // The allocator is given a 32-bit size; the cast would cut a larger total short and the text
    // copy would overrun the block.
    if (bytes > UINT32_MAX)
        return nullptr;
    void* block = allocator->AllocateZeroed(static_cast<uint32_t>(bytes), LayoutAllocAttr());
    if (block == nullptr)
        return nullptr;
    auto* bytesAt = static_cast<uint8_t*>(block);
    auto* element = reinterpret_cast<S_TEXT_ELEMENT*>(bytesAt + kElementOffset);
    auto* text = reinterpret_cast<char16_t*>(bytesAt + kTextOffset);
    auto* job = new (block) CPerformReliablyDrawTextJob(allocator, element);

    // The box is render target 0's size.
    const S_DX9_TEX_BINDING& box = context->targets[0]->Binding();
    const auto width = static_cast<float>(box.width);
    const auto height = static_cast<float>(box.height);
    S_TEXT_FORMAT format = source.format;
    bool converted = job->m_commands.Reserve(kReservedCommands);
    if (converted) {
        if (source.fitMode == 1 || source.fitMode == 2)
            converted = context->converter->ConvertFit(source.text, source.format, width, height,
                                                       source.fitMode == 2, &job->m_commands, &format);
        else
            converted = context->converter->Convert(source.text, source.format, width, height, &job->m_commands);
    }
    // No target has been stored in the job yet, so the destructor that Delete runs finds three
    // null entries and releases none.
    if (!converted) {
        job->Delete();
        return nullptr;
    }
    for (uint32_t i = 0; i < 3; ++i) {
        job->m_targets[i] = context->targets[i];
        if (job->m_targets[i] != nullptr)
            job->m_targets[i]->AddRef();
    }
    job->m_ownerId = context->ownerId;
    *element = source;
    // The format and text set from here on must follow the whole-element copy, which would
    // otherwise put back the caller's format and text pointer.
    element->format = format;
    std::memcpy(text, source.text, (length + 1) * sizeof(char16_t));
    element->text = text;
    return job;
}

E_JOB_RESULT CPerformReliablyDrawTextJob::Run(S_JOB_RUN_CONTEXT* context) {
    if (context == nullptr || context->renderer == nullptr)
        return JOB_RESULT_NOT_YET;
    const S_DRAW_TEXT_REQUEST request{{m_targets[0], m_targets[1], m_targets[2]}, m_element, &m_commands};
    switch (context->renderer->AddDrawTextRequest(request)) {
    case DRAW_TEXT_ACCEPTED: return JOB_RESULT_DONE;
    case DRAW_TEXT_REFUSED: return JOB_RESULT_NOTHING_TO_DO;
    default: return JOB_RESULT_NOT_YET;
    }
}

void CPerformReliablyDrawTextJob::Delete() {
    // Read out first, because the member must not be touched once the destructor has run.
    IMemoryAllocator* allocator = m_allocator;
    this->~CPerformReliablyDrawTextJob();
    allocator->Free(this);
}

}  // namespace plume::scl::prvt
