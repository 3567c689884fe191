#pragma once

namespace engine::di {

// Bound as this interface, an object is initialised once by its container, in binding order,
// after every scene component has woken and before any starts.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

} // namespace engine::di
