#pragma once
// Ownership of one reference to a reference-counted device object (texture, surface, sprite):
// the holder calls Release when it lets go.

#include <memory>

namespace platform {

struct ReleaseDeleter {
    template <class T>
    void operator()(T* object) const {
        if (object) object->Release();
    }
};

template <class T>
using ComPtr = std::unique_ptr<T, ReleaseDeleter>;

}  // namespace platform
