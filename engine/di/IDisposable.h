#pragma once

namespace engine::di {

// Bound as this interface, an object is disposed once when its container's scene unloads.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace engine::di
