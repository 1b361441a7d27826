#pragma once
#include "platform/gfx/IRenderBackend.h"
#include "platform/gfx/HostLink.h"
#include "platform/gfx/IVertexDeclaration.h"
#include "platform/gfx/RefCounted.h"

#include <memory>

namespace platform::gfx {

// A checked list of vertex elements (without the end marker).
class VertexDeclaration final : public RefCounted<IVertexDeclaration> {
public:
    // Null when an element has an unknown type or usage, a stream beyond 15, or the list is longer
    // than 64 elements without an end marker.
    static VertexDeclaration* Create(std::shared_ptr<HostLink> host, const VertexElement* elements);

    HResult GetDeclaration(VertexElement* elements, uint32_t* count) override;
    std::shared_ptr<const ElementList> Elements() const { return m_elements; }

private:
    VertexDeclaration(std::shared_ptr<HostLink> host, std::shared_ptr<const ElementList> elements);
    ~VertexDeclaration() override;

    IResourceHost* Host() const { return m_host->Get(); }

    std::shared_ptr<HostLink> m_host;
    std::shared_ptr<const ElementList> m_elements;
};

}  // namespace platform::gfx
