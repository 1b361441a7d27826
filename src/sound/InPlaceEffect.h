#pragma once
#include <cstddef>
#include <new>
#include <utility>

namespace sonel {

// Storage owned by a creator in which one effect is built at a time. The effect destroys itself in place
// on its last Release (after the voice that uses it is gone); the storage stays with the creator.
template <typename Effect>
class InPlaceEffect {
public:
    InPlaceEffect() = default;
    InPlaceEffect(const InPlaceEffect&) = delete;
    InPlaceEffect& operator=(const InPlaceEffect&) = delete;

    // Builds the effect (one reference, the creator's) and returns it.
    template <typename... Args>
    Effect* Build(Args&&... args) {
        Effect* effect = new (m_storage) Effect(std::forward<Args>(args)...);
        effect->SetDestroyInPlace(true);
        return effect;
    }
    Effect* Get() { return std::launder(reinterpret_cast<Effect*>(m_storage)); }

private:
    alignas(Effect) std::byte m_storage[sizeof(Effect)];
};

}  // namespace sonel
