/*
 * Copies a caller's marker-terminated element array into a checked, shared, read-only list, and
 * writes it back out with the marker restored.
 */
#include "platform/gfx/VertexDeclaration.h"

namespace platform::gfx {

VertexDeclaration* VertexDeclaration::Create(std::shared_ptr<HostLink> host, const VertexElement* elements) {
    if (!elements) return nullptr;
    auto list = std::make_shared<ElementList>();
    for (size_t i = 0;; ++i) {
        // Bounds the read when the marker is missing: index 64 may hold the marker after 64
        // elements, but index 65 is never read.
        if (i > 64) return nullptr;
        const VertexElement& element = elements[i];
        // Tested before the field checks, because the marker's stream number would fail the stream
        // limit.
        if (element.stream == 0xFF) break;
        if (element.stream >= kMaxStreams || element.type >= DECLTYPE_UNUSED || element.usage > DECLUSAGE_SAMPLE ||
            element.usageIndex > 15)
            return nullptr;
        list->push_back(element);
    }
    return new VertexDeclaration(host, std::move(list));
}

VertexDeclaration::VertexDeclaration(std::shared_ptr<HostLink> host, std::shared_ptr<const ElementList> elements)
    : m_host(std::move(host)), m_elements(std::move(elements)) {}

VertexDeclaration::~VertexDeclaration() = default;

// With null elements this only reports the size needed, marker included: three elements give 4. A
// buffer that is too small is refused and leaves count unchanged.
HResult VertexDeclaration::GetDeclaration(VertexElement* elements, uint32_t* count) {
    if (!count) return D3DERR_INVALIDCALL;
    const uint32_t needed = static_cast<uint32_t>(m_elements->size() + 1);
    if (elements) {
        if (*count < needed) return D3DERR_INVALIDCALL;
        for (size_t i = 0; i < m_elements->size(); ++i) elements[i] = (*m_elements)[i];
        elements[m_elements->size()] = DeclEnd();
    }
    *count = needed;
    return D3D_OK;
}

}  // namespace platform::gfx
