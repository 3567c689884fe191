#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// The live instances of one component type that the drawing front-ends and picking walk every
// frame, in the order they woke: added in Awake, removed in the destructor, so walking it never
// allocates and never meets a freed component. The list itself is never destroyed, so a
// component torn down during program exit can still remove itself.
template <class T> class Registry {
public:
    static const std::vector<T*>& All() { return List(); }
    static void Add(T* item) {
        auto& list = List();
        if (std::find(list.begin(), list.end(), item) == list.end()) {
            list.push_back(item);
        }
    }
    static void Remove(T* item) {
        auto& list = List();
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }

private:
    static std::vector<T*>& List() {
        static auto* list = new std::vector<T*>();
        return *list;
    }
};

} // namespace engine
