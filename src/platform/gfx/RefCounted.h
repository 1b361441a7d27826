#pragma once
#include <atomic>
#include <cstdint>

namespace platform::gfx {

// Implements AddRef and Release of an interface derived from IResource.
template <class Interface>
class RefCounted : public Interface {
public:
    uint32_t AddRef() override { return m_references.fetch_add(1) + 1; }
    uint32_t Release() override {
        const uint32_t left = m_references.fetch_sub(1) - 1;
        if (left == 0) delete this;
        return left;
    }
    uint32_t References() const { return m_references.load(); }

private:
    std::atomic<uint32_t> m_references{1};
};

}  // namespace platform::gfx
