// Injection mistakes that must not compile. Built by the test list with one CASE_ defined; each
// error names the class. CASE_None is the control: the same file compiles without a mistake.
#include "engine/core/Component.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/di/Container.h"

struct Dependency {};

// Reachable: public, and private with the friend.
class PublicConstruct {
public:
    void Construct(Dependency&) {}
};
class FriendConstruct {
    friend struct engine::di::InjectAccess;
    void Construct(Dependency&) {}
};

#if defined(CASE_PrivateConstruct)
class PrivateConstructWithoutFriend {
    void Construct(Dependency&) {}
};
using Bad = PrivateConstructWithoutFriend;
#elif defined(CASE_ProtectedConstruct)
class ProtectedConstructWithoutFriend : public engine::Component {
protected:
    void Construct(Dependency&) {}
};
using Bad = ProtectedConstructWithoutFriend;
#elif defined(CASE_InheritedPrivateConstruct)
class PrivateBaseConstruct {
    void Construct(Dependency&) {}
};
class DerivedFromPrivateConstruct : public PrivateBaseConstruct {};
using Bad = DerivedFromPrivateConstruct;
#elif defined(CASE_OverloadedConstruct)
class OverloadedConstruct {
public:
    void Construct(Dependency&) {}
    void Construct(Dependency&, Dependency&) {}
};
using Bad = OverloadedConstruct;
#elif defined(CASE_TemplateConstruct)
class TemplateConstruct {
public:
    template <class D> void Construct(D&) {}
};
using Bad = TemplateConstruct;
#elif defined(CASE_StaticConstruct)
class StaticConstruct {
public:
    static void Construct(Dependency&) {}
};
using Bad = StaticConstruct;
#elif defined(CASE_ConstConstruct)
class ConstConstruct {
public:
    void Construct(Dependency&) const {}
};
using Bad = ConstConstruct;
#elif defined(CASE_PrivateInjectBase)
class PrivateInjectBase : public PublicConstruct {
    using InjectBase = engine::di::BaseInjection<PrivateInjectBase, PublicConstruct>;

public:
    void Construct(Dependency&) {}
};
using Bad = PrivateInjectBase;
#elif !defined(CASE_None)
#error "define one CASE_"
#endif

class ReachableComponent : public engine::Component {
    friend struct engine::di::InjectAccess;
    void Construct(Dependency&) {}
};

void Use(engine::di::Container& container) {
    PublicConstruct publicConstruct;
    container.Inject(publicConstruct);
    FriendConstruct friendConstruct;
    container.Inject(friendConstruct);
    container.Bind<FriendConstruct>();
    engine::di::ComponentInjectors::Register<ReachableComponent>();
#if !defined(CASE_None)
    // Through each way in: a bound class, an explicit Inject, a registered component.
    if constexpr (std::is_base_of_v<engine::Component, Bad>) {
        engine::di::ComponentInjectors::Register<Bad>();
    } else {
        container.Bind<Bad>();
        Bad* object = nullptr;
        container.Inject(*object);
    }
#endif
}
