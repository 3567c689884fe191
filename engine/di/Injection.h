#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

// The small declarations a class makes so the container can build and inject it. C++ has no
// reflection, so what the container cannot deduce from a signature is declared as a member type.

namespace engine::di {

// The parameters of the constructor the container calls for a class it makes:
//     using ConstructorArgs = engine::di::Args<ILocationNumberController&, IAnalyticsService&>;
// Each parameter is taken from the binding's explicit arguments when one has its type, else
// resolved from the container. Without it the constructor takes exactly the explicit arguments.
template <class... Params> struct Args {};

// The interfaces a class is reachable as when bound "to its interfaces":
//     using Interfaces = engine::di::Interfaces<ICameraMover>;
template <class... Types> struct Interfaces {};

// Declared by a class that has its own Construct while a base class has one too; the container
// runs the base's injection first. Naming the class itself catches an alias inherited by mistake.
//     using InjectBase = engine::di::BaseInjection<UpgradeFactoryTutorialStep, MovableCameraTutorialStep>;
template <class Self, class Base> struct BaseInjection {
    using SelfType = Self;
    using BaseType = Base;
};

namespace detail {

template <class T>
concept HasConstructorArgs = requires {
    typename T::ConstructorArgs;
};
template <class T>
concept HasInterfaces = requires {
    typename T::Interfaces;
};
template <class T>
concept HasInjectBase = requires {
    typename T::InjectBase;
};
template <class T>
concept HasConstruct = requires {
    &T::Construct;
};

template <class T> inline constexpr bool AlwaysFalse = false;

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// The class that declares a member function.
template <class M> struct MethodClass;
template <class R, class C, class... Ps> struct MethodClass<R (C::*)(Ps...)> { using Type = C; };
template <class R, class C, class... Ps> struct MethodClass<R (C::*)(Ps...) noexcept> { using Type = C; };

// Index of the first of Types that is X, or sizeof...(Types).
template <class X, class... Types> constexpr std::size_t IndexOf() {
    constexpr bool matches[] = {std::is_same_v<X, Types>..., false};
    std::size_t index = 0;
    while (index < sizeof...(Types) && !matches[index]) {
        ++index;
    }
    return index;
}

template <class X, class... Types>
inline constexpr std::size_t CountOf = (0 + ... + std::is_same_v<X, Types>);

template <class T> struct ListsType;
template <class... Types> struct ListsType<Interfaces<Types...>> {
    template <class X> static constexpr bool Contains = (std::is_same_v<X, Types> || ...);
};

} // namespace detail
} // namespace engine::di
