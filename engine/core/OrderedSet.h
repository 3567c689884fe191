#pragma once

#include <cstddef>
#include <initializer_list>
#include <unordered_map>
#include <vector>

namespace engine {

// A set that enumerates its elements in the order they were first added.
// Used wherever the order of a set reaches a file or a screen.
template <class T, class Hash = std::hash<T>> class OrderedSet {
public:
    using const_iterator = typename std::vector<T>::const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> elements) {
        for (const auto& element : elements) {
            Add(element);
        }
    }

    std::size_t Count() const { return _elements.size(); }
    bool Empty() const { return _elements.empty(); }
    bool Contains(const T& element) const { return _index.find(element) != _index.end(); }

    // False when the element was already there.
    bool Add(const T& element) {
        if (Contains(element)) {
            return false;
        }
        _index.emplace(element, _elements.size());
        _elements.push_back(element);
        return true;
    }

    bool Remove(const T& element) {
        auto it = _index.find(element);
        if (it == _index.end()) {
            return false;
        }
        std::size_t position = it->second;
        _elements.erase(_elements.begin() + static_cast<std::ptrdiff_t>(position));
        _index.erase(it);
        for (std::size_t i = position; i < _elements.size(); ++i) {
            _index[_elements[i]] = i;
        }
        return true;
    }

    void Clear() {
        _elements.clear();
        _index.clear();
    }

    const_iterator begin() const { return _elements.begin(); }
    const_iterator end() const { return _elements.end(); }

    bool operator==(const OrderedSet& other) const { return _elements == other._elements; }

private:
    std::vector<T> _elements;
    std::unordered_map<T, std::size_t, Hash> _index;
};

} // namespace engine
