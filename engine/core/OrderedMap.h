#pragma once

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// A dictionary that enumerates its entries in the order their keys were first added.
// Used wherever the order of a dictionary reaches a file or a screen.
template <class K, class V, class Hash = std::hash<K>> class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& entry : entries) {
            Set(entry.first, entry.second);
        }
    }

    std::size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }

    V* Find(const K& key) { return const_cast<V*>(std::as_const(*this).Find(key)); }
    const V* Find(const K& key) const {
        // A few entries are found sooner by looking at each than by hashing.
        if (_entries.size() <= LinearFindLimit) {
            for (const auto& entry : _entries) {
                if (entry.first == key) {
                    return &entry.second;
                }
            }
            return nullptr;
        }
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }

    bool TryGetValue(const K& key, V& value) const {
        const V* found = Find(key);
        if (found) {
            value = *found;
        }
        return found != nullptr;
    }

    const V& At(const K& key) const {
        const V* found = Find(key);
        if (!found) {
            throw std::out_of_range("OrderedMap: key not found");
        }
        return *found;
    }
    V& At(const K& key) { return const_cast<V&>(std::as_const(*this).At(key)); }

    // Inserts a default value for a new key at the end.
    V& operator[](const K& key) {
        if (V* found = Find(key)) {
            return *found;
        }
        return Append(key, V{});
    }

    // Replaces the value of a present key in place, else appends.
    V& Set(const K& key, V value) {
        if (V* found = Find(key)) {
            *found = std::move(value);
            return *found;
        }
        return Append(key, std::move(value));
    }

    // Adds a new key; false (and nothing changed) when the key is present.
    bool TryAdd(const K& key, V value) {
        if (ContainsKey(key)) {
            return false;
        }
        Append(key, std::move(value));
        return true;
    }

    bool Remove(const K& key) {
        auto it = _index.find(key);
        if (it == _index.end()) {
            return false;
        }
        std::size_t position = it->second;
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(position));
        _index.erase(it);
        for (std::size_t i = position; i < _entries.size(); ++i) {
            _index[_entries[i].first] = i;
        }
        return true;
    }

    void Clear() {
        _entries.clear();
        _index.clear();
    }

    // Iteration yields std::pair<K, V>; keys must not be changed through it.
    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    bool operator==(const OrderedMap& other) const { return _entries == other._entries; }

private:
    static constexpr std::size_t LinearFindLimit = 8;

    V& Append(const K& key, V value) {
        _index.emplace(key, _entries.size());
        _entries.emplace_back(key, std::move(value));
        return _entries.back().second;
    }

    std::vector<value_type> _entries;
    std::unordered_map<K, std::size_t, Hash> _index;
};

} // namespace engine
