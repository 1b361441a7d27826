#pragma once

namespace plume {

// Releases a reference-counted device object and forgets it.
template <class T>
void ReleaseInterface(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

}  // namespace plume
