#pragma once

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/di/ContainerError.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injection.h"
#include "engine/di/PlaceholderFactory.h"
#include "engine/di/SignalBus.h"
#include "engine/di/TypeName.h"

namespace engine::di {

class Container;
template <class T> class BindingBuilder;

namespace detail {

// One type a binding answers to, with the cast from the bound object to it.
struct Contract {
    std::type_index Type;
    void* (*Cast)(void* concrete);
};

struct Binding {
    std::type_index Concrete = typeid(void);
    std::vector<Contract> Contracts;
    // The bound object; non-owning for a given scene instance.
    std::shared_ptr<void> Instance;
    // Makes the object when it is first needed; empty for a given instance.
    std::function<std::shared_ptr<void>(Container&)> Make;
    // Method injection of an object the container made.
    void (*Inject)(Container&, void*) = nullptr;
    bool Creating = false;
    bool Initialized = false;
    bool Disposed = false;

    const Contract* Find(std::type_index type) const;
};

template <class T, class I> void* CastTo(void* concrete) {
    return static_cast<I*>(static_cast<T*>(concrete));
}

} // namespace detail

// The dependency-injection container of one context (a scene, or a parent shared by scenes).
// Every binding is one shared instance: a given object, or one the container makes the first time
// something needs it. Lookups that find nothing here continue in the parent.
class Container {
public:
    explicit Container(Container* parent = nullptr);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    Container* Parent() const { return _parent; }

    // Reachable as T itself.
    template <class T> BindingBuilder<T> Bind();
    // Reachable only as the types listed in T::Interfaces.
    template <class T> BindingBuilder<T> BindInterfacesTo();
    // Reachable as T and as each type listed in T::Interfaces (none listed: as T only).
    template <class T> BindingBuilder<T> BindInterfacesAndSelfTo();

    // Binds TFactory (a PlaceholderFactory) as itself; its Create calls a TImpl that the container
    // makes (TImpl may take the Container& through its ConstructorArgs).
    template <class TFactory, class TImpl> void BindFactory();

    // Binds this container's signal bus; once per container.
    void InstallSignalBus();
    template <class S> void DeclareSignal() { Resolve<SignalBus>().template DeclareSignal<S>(); }

    // Whether T is bound here or in a parent.
    template <class T> bool HasBinding() const { return HasBinding(std::type_index(typeid(T))); }
    bool HasBinding(std::type_index type) const;

    // The bound object, made (and injected) now if it is the first request.
    template <class T> T& Resolve() {
        static_assert(!std::is_reference_v<T> && !std::is_const_v<T>, "resolve the plain type");
        return *static_cast<T*>(ResolveRaw(typeid(T)).get());
    }
    template <class T> std::shared_ptr<T> ResolveShared() {
        static_assert(!std::is_reference_v<T> && !std::is_const_v<T>, "resolve the plain type");
        return std::static_pointer_cast<T>(ResolveRaw(typeid(T)));
    }

    // Calls the Construct chain of an object (base classes' first), resolving its parameters.
    template <class T> void Inject(T& object);
    // Injects every component of the object and its descendants, active or not, by dynamic type
    // (see ComponentInjectors).
    void InjectGameObject(GameObject& root);
    // Copies the template's object under parent and injects the copy before it can wake; then it
    // wakes as a copy does. Returns the copy's component. When injection fails the copy is destroyed
    // (it never wakes) and the error is rethrown.
    template <class T> T& InstantiateComponent(const T& original, Transform* parent);

    // Initialises, once each and in binding order, every object bound as IInitializable; the ones
    // not made yet are made first. One that cannot be made, or whose Initialize throws, is logged
    // and the rest still run.
    void Initialize();
    // Disposes, once each and in reverse binding order, every object bound as IDisposable that
    // exists. An exception from a Dispose is logged and the rest still run.
    void Dispose();

private:
    template <class T> friend class BindingBuilder;

    struct Found {
        detail::Binding* Binding = nullptr;
        const detail::Contract* Contract = nullptr;
        Container* Owner = nullptr;
    };

    template <class T, bool Self, bool WithInterfaces> BindingBuilder<T> AddBinding();
    std::shared_ptr<void> ResolveRaw(std::type_index type);
    Found Find(std::type_index type);
    [[noreturn]] void ThrowNotFound(std::type_index type) const;
    const detail::Binding* FindConcrete(std::type_index type) const;
    std::shared_ptr<void>& InstanceOf(detail::Binding& binding);
    bool IsBoundElsewhere(const detail::Binding& binding) const;
    void Remove(const detail::Binding* binding);

    Container* _parent;
    std::vector<std::unique_ptr<detail::Binding>> _bindings;
    // Objects this container made, in the order they were made; released in reverse.
    std::vector<std::shared_ptr<void>> _made;
    // Concrete types being constructed now, to name a constructor cycle.
    std::vector<std::type_index> _creating;
};

// Completes one binding: where its object comes from and whether it is skipped. A builder whose
// binding was skipped ignores the rest of the chain.
template <class T> class BindingBuilder {
public:
    // The given object (a scene component, a configuration asset); the container does not own it.
    BindingBuilder& FromInstance(T& instance) {
        if (_binding) {
            SetInstance(std::shared_ptr<void>(std::shared_ptr<void>(), static_cast<void*>(&instance)));
        }
        return *this;
    }
    // The given object, shared with the container.
    BindingBuilder& FromInstance(std::shared_ptr<T> instance) {
        if (_binding) {
            if (!instance) {
                throw ContainerError("Cannot bind " + TypeName<T>() + ": the given instance is null");
            }
            SetInstance(std::move(instance));
        }
        return *this;
    }

    // Explicit constructor arguments; each is given to the constructor parameter of its type.
    template <class... E> BindingBuilder& WithArguments(E&&... arguments);

    // Drops this binding when one of its types is already bound here or in a parent (the container's
    // own IInitializable and IDisposable do not count; a binding with no other type compares its class).
    BindingBuilder& IfNotBound() {
        if (_binding && _container.IsBoundElsewhere(*_binding)) {
            _container.Remove(_binding);
            _binding = nullptr;
        }
        return *this;
    }

private:
    friend class Container;
    BindingBuilder(Container& container, detail::Binding* binding)
        : _container(container), _binding(binding) {}

    void SetInstance(std::shared_ptr<void> instance) {
        if (_binding->Instance || _hasArguments) {
            throw ContainerError("Cannot bind " + TypeName<T>() + " to an instance: it already has " +
                                 (_hasArguments ? "constructor arguments" : "an instance"));
        }
        _binding->Instance = std::move(instance);
        _binding->Make = nullptr;
    }

    Container& _container;
    detail::Binding* _binding;
    bool _hasArguments = false;
};

namespace detail {

// One parameter of a Construct method or of a constructor, taken from the container.
template <class P> decltype(auto) ResolveParameter(Container& container) {
    using U = std::remove_cvref_t<P>;
    if constexpr (std::is_lvalue_reference_v<P>) {
        if constexpr (std::is_same_v<U, Container>) {
            return (container);
        } else {
            return container.template Resolve<U>();
        }
    } else if constexpr (std::is_pointer_v<U>) {
        using V = std::remove_cv_t<std::remove_pointer_t<U>>;
        if constexpr (std::is_same_v<V, Container>) {
            return &container;
        } else {
            return &container.template Resolve<V>();
        }
    } else if constexpr (IsSharedPtr<U>::value) {
        return container.template ResolveShared<std::remove_const_t<typename U::element_type>>();
    } else {
        static_assert(AlwaysFalse<P>, "an injected parameter is a reference, a pointer or a shared_ptr; "
                                      "values come only from explicit arguments");
    }
}

// One constructor parameter: the explicit argument of its type, else from the container.
template <class P, class... E>
decltype(auto) ConstructorParameter(Container& container, std::tuple<E...>& given) {
    constexpr std::size_t index = IndexOf<std::remove_cvref_t<P>, E...>();
    if constexpr (index < sizeof...(E)) {
        return (std::get<index>(given));
    } else {
        return ResolveParameter<P>(container);
    }
}

template <class T, class... E, class... Ps>
std::shared_ptr<T> MakeWithParameters(Container& container, std::tuple<E...>& given, Args<Ps...>) {
    static_assert(std::is_constructible_v<T, Ps...>,
                  "ConstructorArgs does not match a constructor of the class");
    static_assert(((CountOf<E, std::remove_cvref_t<Ps>...> == 1) && ...),
                  "each explicit argument must have the type of exactly one constructor parameter");
    static_assert(((CountOf<E, E...> == 1) && ...), "explicit arguments must have distinct types");
    // A braced list is evaluated left to right, so dependencies are made in parameter order.
    std::tuple<Ps...> parameters{ConstructorParameter<Ps>(container, given)...};
    return std::apply([](auto&&... p) { return std::make_shared<T>(std::forward<decltype(p)>(p)...); },
                      std::move(parameters));
}

template <class T, class... E> std::shared_ptr<T> MakeNew(Container& container, std::tuple<E...>& given) {
    if constexpr (HasConstructorArgs<T>) {
        return MakeWithParameters<T>(container, given, typename T::ConstructorArgs{});
    } else if constexpr (sizeof...(E) > 0) {
        static_assert(std::is_constructible_v<T, E&...>,
                      "the explicit arguments do not match a constructor; declare ConstructorArgs");
        return std::apply([](E&... e) { return std::make_shared<T>(e...); }, given);
    } else {
        static_assert(std::is_default_constructible_v<T> && !std::is_abstract_v<T>,
                      "the class has no default constructor; declare ConstructorArgs");
        return std::make_shared<T>();
    }
}

template <class P>
inline constexpr bool IsResolvable =
    std::is_lvalue_reference_v<P> || std::is_pointer_v<std::remove_cvref_t<P>> ||
    IsSharedPtr<std::remove_cvref_t<P>>::value;

template <class... Ps> constexpr bool AllResolvable(Args<Ps...>) {
    return (IsResolvable<Ps> && ...);
}

// Whether the container can make T with no explicit arguments.
template <class T> constexpr bool MakeableAlone() {
    if constexpr (HasConstructorArgs<T>) {
        return AllResolvable(typename T::ConstructorArgs{});
    } else {
        return std::is_default_constructible_v<T> && !std::is_abstract_v<T>;
    }
}

template <class C, class M> void CallConstruct(Container& container, C& object, M method) {
    [&]<class R, class... Ps>(R (C::*)(Ps...)) {
        std::tuple<Ps...> parameters{ResolveParameter<Ps>(container)...};
        std::apply([&](auto&&... p) { (object.*method)(std::forward<decltype(p)>(p)...); },
                   std::move(parameters));
    }(method);
}

template <class C, class R, class... Ps> auto WithoutNoexcept(R (C::*method)(Ps...) noexcept) {
    return static_cast<R (C::*)(Ps...)>(method);
}
template <class C, class R, class... Ps> auto WithoutNoexcept(R (C::*method)(Ps...)) {
    return method;
}

// Runs the Construct of the class that declares the one T sees, after the chain of its declared base.
template <class T> void InjectChain(Container& container, T& object) {
    static_assert(ConstructCheck<T>::Checked);
    if constexpr (ConstructShapeValid<T>() && HasConstruct<T>) {
        using C = typename MethodClass<decltype(InjectAccess::Construct<T>())>::Type;
        static_assert(ConstructCheck<C>::Checked);
        if constexpr (HasInjectBase<C>) {
            using Declared = typename decltype(InjectAccess::InjectBaseOf<C>())::type;
            static_assert(std::is_same_v<typename Declared::SelfType, C>,
                          "this class has its own Construct but inherits InjectBase; declare its own "
                          "InjectBase = engine::di::BaseInjection<ThisClass, ItsBase>");
            using B = typename Declared::BaseType;
            static_assert(std::is_base_of_v<B, C> && !std::is_same_v<B, C>, "InjectBase names a base class");
            InjectChain<B>(container, static_cast<B&>(object));
        }
        CallConstruct<C>(container, static_cast<C&>(object), WithoutNoexcept(InjectAccess::Construct<C>()));
    }
}

} // namespace detail

template <class T> void Container::Inject(T& object) {
    detail::InjectChain<T>(*this, object);
}

template <class T> T& Container::InstantiateComponent(const T& original, Transform* parent) {
    static_assert(std::is_base_of_v<Component, T>, "InstantiateComponent copies a component's object");
    T* copy = nullptr;
    {
        WakeSuspension suspension;
        copy = &engine::Instantiate(original, parent);
        try {
            InjectGameObject(copy->gameObject());
        } catch (...) {
            engine::Destroy(copy->gameObject());
            throw;
        }
    }
    // Inside an outer suspension (a scene being opened) the outer wake step wakes it.
    if (!WakeSuspension::Active()) {
        WakeHierarchy(copy->gameObject());
    }
    return *copy;
}

template <class T, bool Self, bool WithInterfaces> BindingBuilder<T> Container::AddBinding() {
    static_assert(std::is_class_v<T> && !std::is_const_v<T>, "bind a class type");
    auto binding = std::make_unique<detail::Binding>();
    binding->Concrete = typeid(T);
    if constexpr (Self) {
        binding->Contracts.push_back({typeid(T), &detail::CastTo<T, T>});
    }
    if constexpr (WithInterfaces) {
        static_assert(Self || detail::HasInterfaces<T>,
                      "binding to interfaces only needs the class to declare "
                      "Interfaces = engine::di::Interfaces<...>");
        if constexpr (detail::HasInterfaces<T>) {
            using List = typename T::Interfaces;
            static_assert(!std::is_base_of_v<IInitializable, T> ||
                              detail::ListsType<List>::template Contains<IInitializable>,
                          "the class is an IInitializable; list it in its Interfaces");
            static_assert(!std::is_base_of_v<IDisposable, T> ||
                              detail::ListsType<List>::template Contains<IDisposable>,
                          "the class is an IDisposable; list it in its Interfaces");
            [&]<class... Is>(Interfaces<Is...>) {
                static_assert(((std::is_base_of_v<Is, T> && !std::is_same_v<Is, T>)&&...),
                              "Interfaces lists only base classes");
                (binding->Contracts.push_back({typeid(Is), &detail::CastTo<T, Is>}), ...);
            }(List{});
        } else {
            static_assert(!std::is_base_of_v<IInitializable, T> && !std::is_base_of_v<IDisposable, T>,
                          "the class is an IInitializable or IDisposable; list it in its Interfaces");
        }
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        binding->Make = [](Container&) -> std::shared_ptr<void> {
            throw ContainerError("Cannot make " + TypeName<T>() +
                                 ": a component lives on a scene object; bind it FromInstance");
        };
    } else if constexpr (detail::MakeableAlone<T>()) {
        binding->Make = [](Container& container) -> std::shared_ptr<void> {
            std::tuple<> none;
            return detail::MakeNew<T>(container, none);
        };
    } else {
        // Bound to an instance or given arguments later in the chain, or a binding mistake.
        binding->Make = [](Container&) -> std::shared_ptr<void> {
            throw ContainerError("Cannot make " + TypeName<T>() +
                                 ": its constructor needs explicit arguments (WithArguments) or an instance");
        };
    }
    binding->Inject = [](Container& container, void* object) {
        detail::InjectChain<T>(container, *static_cast<T*>(object));
    };
    _bindings.push_back(std::move(binding));
    return BindingBuilder<T>(*this, _bindings.back().get());
}

template <class T> BindingBuilder<T> Container::Bind() {
    return AddBinding<T, true, false>();
}

template <class T> BindingBuilder<T> Container::BindInterfacesTo() {
    return AddBinding<T, false, true>();
}

template <class T> BindingBuilder<T> Container::BindInterfacesAndSelfTo() {
    return AddBinding<T, true, true>();
}

template <class TFactory, class TImpl> void Container::BindFactory() {
    using Interface = typename TFactory::FactoryInterface;
    static_assert(std::is_base_of_v<Interface, TImpl>,
                  "the implementation must implement the factory's IFactory");
    BindingBuilder<TFactory> builder = Bind<TFactory>();
    builder._binding->Make = [](Container& container) -> std::shared_ptr<void> {
        std::tuple<> none;
        std::shared_ptr<TImpl> implementation = detail::MakeNew<TImpl>(container, none);
        detail::InjectChain<TImpl>(container, *implementation);
        auto factory = std::make_shared<TFactory>();
        factory->_implementation = std::move(implementation);
        return factory;
    };
}

template <class T>
template <class... E>
BindingBuilder<T>& BindingBuilder<T>::WithArguments(E&&... arguments) {
    if (!_binding) {
        return *this;
    }
    if (_binding->Instance) {
        throw ContainerError("Cannot give " + TypeName<T>() +
                             " constructor arguments: it is bound to an instance");
    }
    auto given = std::make_shared<std::tuple<std::decay_t<E>...>>(std::forward<E>(arguments)...);
    _binding->Make = [given](Container& container) -> std::shared_ptr<void> {
        return detail::MakeNew<T>(container, *given);
    };
    _hasArguments = true;
    return *this;
}

} // namespace engine::di
