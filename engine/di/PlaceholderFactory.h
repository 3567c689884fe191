#pragma once

#include <memory>
#include <utility>

#include "engine/di/ContainerError.h"

namespace engine::di {

class Container;

// The custom factory class behind a placeholder factory; it usually takes the Container& so it
// can make and inject what it creates.
template <class TValue, class... TParams> class IFactory {
public:
    virtual ~IFactory() = default;
    virtual TValue Create(TParams... params) = 0;
};

// A factory that game code injects and calls; a class derived from it with no members of its own
// (class Factory : public PlaceholderFactory<Item*, const Item&, Transform&> {}) is bound with
// Container::BindFactory<Factory, Implementation>() and forwards every Create to the implementation.
template <class TValue, class... TParams> class PlaceholderFactory {
public:
    using FactoryInterface = IFactory<TValue, TParams...>;

    TValue Create(TParams... params) {
        if (!_implementation) {
            throw ContainerError("A placeholder factory was used that no container made; bind it with "
                                 "Container::BindFactory");
        }
        return _implementation->Create(std::forward<TParams>(params)...);
    }

private:
    friend class Container;
    std::shared_ptr<FactoryInterface> _implementation;
};

} // namespace engine::di
