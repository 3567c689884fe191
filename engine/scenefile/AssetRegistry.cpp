/*
 * Keeps asset types in registration order, finds them by name or exact type with a linear search,
 * and casts a loaded asset to the type of the field that will hold it.
 */
#include "engine/scenefile/AssetRegistry.h"

namespace engine::scenefile {

AssetRegistry::AssetType& AssetRegistry::Add(AssetType type) {
    // Entries are overwritten in place and each has its own allocation, so AssetType pointers held
    // elsewhere, as in AssetLoader's cache, stay valid.
    for (auto& existing : _types) {
        if (existing->Type == type.Type || existing->Name == type.Name) {
            *existing = std::move(type);
            return *existing;
        }
    }
    _types.push_back(std::make_unique<AssetType>(std::move(type)));
    return *_types.back();
}

const AssetRegistry::AssetType* AssetRegistry::Find(std::string_view name) const {
    for (const auto& type : _types) {
        if (type->Name == name) {
            return type.get();
        }
    }
    return nullptr;
}

const AssetRegistry::AssetType* AssetRegistry::Find(std::type_index type) const {
    for (const auto& entry : _types) {
        if (entry->Type == type) {
            return entry.get();
        }
    }
    return nullptr;
}

std::shared_ptr<void> AssetRegistry::Convert(const AssetType& type, const std::shared_ptr<void>& asset,
                                             std::type_index fieldType) {
    // Bases is keyed by exact type: a base class that was not listed at registration gives null.
    auto base = type.Bases.find(fieldType);
    return base == type.Bases.end() ? nullptr : base->second(asset);
}

} // namespace engine::scenefile
