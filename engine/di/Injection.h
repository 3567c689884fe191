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

// The one place through which the container reaches a class's Construct and InjectBase. A class
// whose Construct (or InjectBase) is private or protected befriends it:
//     friend struct engine::di::InjectAccess;
// A Construct the container cannot call (private without this friend, overloaded, a template,
// static, const, or not a member function) is a compile-time error naming the class, never a
// silent skip.
struct InjectAccess {
    // Whether &T::Construct names one callable member here (public, or befriended).
    template <class T> static constexpr bool HasConstruct = requires { &T::Construct; };
    template <class T> static constexpr auto Construct() { return &T::Construct; }
    template <class T> static constexpr bool HasInjectBase = requires { typename T::InjectBase; };
    // Used in decltype only: std::type_identity<T::InjectBase>.
    template <class T> static std::type_identity<typename T::InjectBase> InjectBaseOf();
};

namespace detail {

// Whether T has a member (of any kind, any access, in T or a base) named Construct or InjectBase:
// a class derived from T and from a probe that declares the name finds it ambiguous exactly then.
// Name lookup comes before access checking, so a private member counts. A final class cannot be
// probed; its Construct is found only when it is reachable through InjectAccess.
struct NameProbe {
    void Construct();
    using InjectBase = void;
};
template <class T> struct NameProbeOf : T, NameProbe {};
template <class T>
concept ProbeableClass = std::is_class_v<T> && !std::is_final_v<T>;
template <class T>
concept NamesConstruct = ProbeableClass<T> && !requires { &NameProbeOf<T>::Construct; };
template <class T>
concept NamesInjectBase = ProbeableClass<T> && !requires { typename NameProbeOf<T>::InjectBase; };

template <class T>
concept HasConstructorArgs = requires {
    typename T::ConstructorArgs;
};
template <class T>
concept HasInterfaces = requires {
    typename T::Interfaces;
};
// Reachable through InjectAccess (public, or private in a class that befriends it).
template <class T>
concept HasInjectBase = InjectAccess::HasInjectBase<T>;
template <class T>
concept HasConstruct = InjectAccess::HasConstruct<T>;

template <class T> inline constexpr bool AlwaysFalse = false;

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// The class that declares a member function; Valid only for a plain (non-const, unqualified)
// member function, the only kind the container calls as Construct.
template <class M> struct MethodClass {
    static constexpr bool Valid = false;
};
template <class R, class C, class... Ps> struct MethodClass<R (C::*)(Ps...)> {
    static constexpr bool Valid = true;
    using Type = C;
};
template <class R, class C, class... Ps> struct MethodClass<R (C::*)(Ps...) noexcept> {
    static constexpr bool Valid = true;
    using Type = C;
};

template <class T> constexpr bool ConstructShapeValid() {
    if constexpr (HasConstruct<T>) {
        return MethodClass<decltype(InjectAccess::Construct<T>())>::Valid;
    } else {
        return true;
    }
}

// Instantiated for every class the container injects; its static_asserts fail with the class named
// in the instantiation ("ConstructCheck<TheClass>").
template <class T> struct ConstructCheck {
    static_assert(HasConstruct<T> || !NamesConstruct<T>,
                  "this class has a Construct the container cannot call: make it public, or befriend "
                  "engine::di::InjectAccess (friend struct engine::di::InjectAccess;), and declare "
                  "exactly one, non-template, non-static Construct");
    static_assert(HasInjectBase<T> || !NamesInjectBase<T>,
                  "this class has an InjectBase the container cannot read: make it public, or "
                  "befriend engine::di::InjectAccess");
    static_assert(ConstructShapeValid<T>(), "this class's Construct must be a non-static, non-const member function "
                         "without ref-qualifier");
    static constexpr bool Checked = true;
};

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
