/*
 * Resolves types to shared objects, making each on first demand. ResolveRaw gets the binding and
 * its owning container from Find, and the owner's InstanceOf runs the binding's Make and then its
 * Inject, both of which may resolve more types and re-enter InstanceOf. Bindings sit behind
 * unique_ptr, so pointers to them survive growth of _bindings meanwhile. Initialize and Dispose
 * cover this container's own bindings, not its parent's, and the destructor does not call Dispose,
 * so the owner must do that first.
 */
#include "engine/di/Container.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/di/ComponentInjectors.h"

namespace engine::di {

namespace {

// Unrelated bindings may share these two, so IsBoundElsewhere does not treat them as a clash.
bool IsLifecycleInterface(std::type_index type) {
    return type == std::type_index(typeid(IInitializable)) || type == std::type_index(typeid(IDisposable));
}

// Keeps the "being made" mark of a binding for the duration of its constructor.
class CreatingScope {
public:
    CreatingScope(detail::Binding& binding, std::vector<std::type_index>& creating)
        : _binding(binding), _creating(creating) {
        _binding.Creating = true;
        _creating.push_back(binding.Concrete);
    }
    // Also runs when Make throws, so a later request tries again instead of reporting a cycle.
    ~CreatingScope() {
        _binding.Creating = false;
        _creating.pop_back();
    }
    CreatingScope(const CreatingScope&) = delete;
    CreatingScope& operator=(const CreatingScope&) = delete;

private:
    detail::Binding& _binding;
    std::vector<std::type_index>& _creating;
};

} // namespace

const detail::Contract* detail::Binding::Find(std::type_index type) const {
    for (const Contract& contract : Contracts) {
        if (contract.Type == type) {
            return &contract;
        }
    }
    return nullptr;
}

Container::Container(Container* parent) : _parent(parent) {}

Container::~Container() {
    // Bindings first, then what was made, newest first: a dependency outlives what was made from it.
    while (!_bindings.empty()) {
        _bindings.pop_back();
    }
    // One at a time, because a vector's own destructor promises no order among its elements.
    while (!_made.empty()) {
        _made.pop_back();
    }
}

void Container::InstallSignalBus() {
    // Only this container is checked: a child may have its own bus, which hides the parent's from
    // lookups that start in the child.
    for (const auto& binding : _bindings) {
        if (binding->Find(typeid(SignalBus))) {
            throw ContainerError("Cannot install the signal bus: this container has one already");
        }
    }
    Bind<SignalBus>();
}

bool Container::HasBinding(std::type_index type) const {
    for (const auto& binding : _bindings) {
        if (binding->Find(type)) {
            return true;
        }
    }
    return _parent && _parent->HasBinding(type);
}

std::shared_ptr<void> Container::ResolveRaw(std::type_index type) {
    Found found = Find(type);
    // Made by the owner, so a parent's object takes its dependencies from the parent, not from the
    // child that asked.
    std::shared_ptr<void>& instance = found.Owner->InstanceOf(*found.Binding);
    // Shares ownership with the instance but points at the requested type's subobject, whose
    // address can differ under multiple inheritance.
    return std::shared_ptr<void>(instance, found.Contract->Cast(instance.get()));
}

Container::Found Container::Find(std::type_index type) {
    Found found;
    for (const auto& binding : _bindings) {
        if (const detail::Contract* contract = binding->Find(type)) {
            if (found.Binding) {
                throw ContainerError("Cannot resolve " + TypeName(type) + ": it is bound more than once");
            }
            // The scan goes on after a match to catch duplicates: two matches here throw, while
            // one here and one in the parent give the one here.
            found = Found{binding.get(), contract, this};
        }
    }
    if (found.Binding) {
        return found;
    }
    // Asking first keeps a failed lookup in the container that was asked, so ThrowNotFound
    // searches from there upward.
    if (_parent && _parent->HasBinding(type)) {
        return _parent->Find(type);
    }
    ThrowNotFound(type);
}

void Container::ThrowNotFound(std::type_index type) const {
    if (const detail::Binding* binding = FindConcrete(type)) {
        std::string names;
        for (const detail::Contract& contract : binding->Contracts) {
            names += (names.empty() ? "" : ", ") + TypeName(contract.Type);
        }
        throw ContainerError("Cannot resolve " + TypeName(type) +
                             ": it is bound only behind its interfaces (" + names + ")");
    }
    throw ContainerError("Cannot resolve " + TypeName(type) + ": it is not bound");
}

const detail::Binding* Container::FindConcrete(std::type_index type) const {
    for (const auto& binding : _bindings) {
        if (binding->Concrete == type) {
            return binding.get();
        }
    }
    return _parent ? _parent->FindConcrete(type) : nullptr;
}

std::shared_ptr<void>& Container::InstanceOf(detail::Binding& binding) {
    if (binding.Instance) {
        return binding.Instance;
    }
    if (binding.Creating) {
        std::string cycle;
        // If A's constructor needs B and B's needs A, _creating holds A, B and the text reads A ->
        // B -> A.
        for (std::type_index type : _creating) {
            cycle += TypeName(type) + " -> ";
        }
        throw ContainerError("Cannot make " + TypeName(binding.Concrete) +
                             ": its constructor depends on itself (" + cycle + TypeName(binding.Concrete) +
                             ")");
    }
    try {
        std::shared_ptr<void> made;
        {
            CreatingScope scope(binding, _creating);
            made = binding.Make(*this);
        }
        // Stored before its Construct runs, so Construct methods may depend on each other; listed
        // once injected, after everything its constructor and Construct made.
        binding.Instance = made;
        binding.Inject(*this, binding.Instance.get());
        // If A's Construct resolves an unmade B, B is listed first and A second, so the destructor
        // releases A before B.
        _made.push_back(std::move(made));
    } catch (const ContainerError& error) {
        // Each level adds its class on the way out, giving "...; while making B; while making A".
        // Other exception types pass through unchanged.
        throw ContainerError(std::string(error.what()) + "; while making " + TypeName(binding.Concrete));
    }
    return binding.Instance;
}

bool Container::IsBoundElsewhere(const detail::Binding& binding) const {
    auto boundByOther = [&](std::type_index type) {
        for (const Container* container = this; container; container = container->_parent) {
            for (const auto& other : container->_bindings) {
                // The binding being tested is already in _bindings, so it is skipped by address;
                // otherwise it would match itself.
                if (other.get() != &binding && other->Find(type)) {
                    return true;
                }
            }
        }
        return false;
    };
    bool compared = false;
    for (const detail::Contract& contract : binding.Contracts) {
        if (!IsLifecycleInterface(contract.Type)) {
            compared = true;
            if (boundByOther(contract.Type)) {
                return true;
            }
        }
    }
    // A binding with IInitializable and one other contract is judged by that other one alone; the
    // class comparison below serves bindings with no other contract.
    if (compared) {
        return false;
    }
    for (const Container* container = this; container; container = container->_parent) {
        for (const auto& other : container->_bindings) {
            if (other.get() != &binding && other->Concrete == binding.Concrete) {
                return true;
            }
        }
    }
    return false;
}

void Container::Remove(const detail::Binding* binding) {
    auto it =
        std::find_if(_bindings.begin(), _bindings.end(), [&](const auto& b) { return b.get() == binding; });
    if (it != _bindings.end()) {
        // This frees the Binding, so the caller must drop its pointer, as IfNotBound does.
        _bindings.erase(it);
    }
}

void Container::InjectGameObject(GameObject& root) {
    // The size is read on each pass, so a component appended by a Construct is injected too.
    for (size_t i = 0; i < root.Components().size(); ++i) {
        ComponentInjectors::Inject(*this, *root.Components()[i]);
    }
    for (int i = 0; i < root.transform().ChildCount(); ++i) {
        InjectGameObject(root.transform().GetChild(i).gameObject());
    }
}

void Container::Initialize() {
    // Collect first (making what is missing), then call, so every initialisable exists before the
    // first Initialize runs.
    std::vector<IInitializable*> due;
    // Indexed because making an object can add bindings and reallocate the vector; those added are
    // reached in this same loop.
    for (size_t i = 0; i < _bindings.size(); ++i) {
        detail::Binding& binding = *_bindings[i];
        const detail::Contract* contract = binding.Find(typeid(IInitializable));
        if (!contract || binding.Initialized) {
            continue;
        }
        // Set before making, so a binding that fails here is not tried again by a later
        // Initialize.
        binding.Initialized = true;
        try {
            std::shared_ptr<void>& instance = InstanceOf(binding);
            due.push_back(static_cast<IInitializable*>(contract->Cast(instance.get())));
        } catch (const std::exception& error) {
            // Whatever its constructor or Construct threw: this one is left out, the rest go on.
            Log::Error(Log::Format("Cannot initialise {0}: {1}", TypeName(binding.Concrete), error.what()));
        } catch (...) {
            Log::Error(Log::Format("Cannot initialise {0}: an error that is not a std::exception",
                                   TypeName(binding.Concrete)));
        }
    }
    for (IInitializable* initializable : due) {
        try {
            initializable->Initialize();
        } catch (const std::exception& error) {
            Log::Exception(error);
        } catch (...) {
            Log::Error("An Initialize threw an error that is not a std::exception");
        }
    }
}

void Container::Dispose() {
    // Counts down without an unsigned wrap: three bindings give 2, 1, 0, and none skips the loop.
    for (size_t i = _bindings.size(); i-- > 0;) {
        detail::Binding& binding = *_bindings[i];
        const detail::Contract* contract = binding.Find(typeid(IDisposable));
        // An object not made yet is passed over unmarked, so a later Dispose still handles it if
        // it exists by then.
        if (!contract || binding.Disposed || !binding.Instance) {
            continue;
        }
        // Marked before the call, so a Dispose that throws or re-enters this method is not run
        // twice.
        binding.Disposed = true;
        try {
            static_cast<IDisposable*>(contract->Cast(binding.Instance.get()))->Dispose();
        } catch (const std::exception& error) {
            Log::Exception(error);
        } catch (...) {
            Log::Error(Log::Format("The Dispose of {0} threw an error that is not a std::exception",
                                   TypeName(binding.Concrete)));
        }
    }
}

} // namespace engine::di
