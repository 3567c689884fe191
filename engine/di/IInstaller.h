#pragma once

namespace engine::di {

class Container;

// The one binding hook of an installer; its context calls it while composing the container.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(Container& container) = 0;
};

} // namespace engine::di
