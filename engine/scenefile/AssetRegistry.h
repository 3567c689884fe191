#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/json/Node.h"
#include "engine/scenefile/FieldVisitor.h"

namespace engine::scenefile {

// Configuration asset types by name. An asset is a plain class held by std::shared_ptr; it loads
// from a JSON file with its own `static std::shared_ptr<T> FromJson(const engine::json::Node&)`, or
// (when it has a field visitor) through the visitor, which lets it refer to other assets.
class AssetRegistry {
public:
    using Loader = std::function<std::shared_ptr<void>(const json::Node&)>;

    struct AssetType {
        std::string Name;
        std::type_index Type = typeid(void);
        // Set for FromJson types; visitor types are made with Make and loaded through Visit.
        Loader FromJson;
        std::function<std::shared_ptr<void>()> Make;
        void (*VisitFields)(void*, FieldVisitor&) = nullptr;
        // The same object as each base it may be stored as (static casts).
        std::map<std::type_index, std::shared_ptr<void> (*)(const std::shared_ptr<void>&)> Bases;
    };

    // Registers T under its name; Bases are the types a field may hold it as (an installer base).
    template <class T, class... BaseTypes> AssetType& Register(std::string name) {
        AssetType type;
        type.Name = std::move(name);
        type.Type = typeid(T);
        if constexpr (HasFieldVisitor<T>) {
            type.Make = [] {
                return std::shared_ptr<void>(std::make_shared<T>());
            };
            type.VisitFields = [](void* asset, FieldVisitor& visitor) {
                VisitFieldsOf(visitor, *static_cast<T*>(asset));
            };
        } else {
            type.FromJson = [](const json::Node& node) {
                return std::shared_ptr<void>(T::FromJson(node));
            };
        }
        type.Bases[typeid(T)] = [](const std::shared_ptr<void>& asset) {
            return asset;
        };
        (AddBase<T, BaseTypes>(type), ...);
        return Add(std::move(type));
    }

    const AssetType* Find(std::string_view name) const;
    const AssetType* Find(std::type_index type) const;
    // The asset as the pointer type of a field of `fieldType`; null when it is not one.
    static std::shared_ptr<void> Convert(const AssetType& type, const std::shared_ptr<void>& asset,
                                         std::type_index fieldType);

private:
    template <class T, class Base> static void AddBase(AssetType& type) {
        static_assert(std::is_base_of_v<Base, T>, "an asset's base must be a base class of it");
        type.Bases[typeid(Base)] = [](const std::shared_ptr<void>& asset) {
            return std::shared_ptr<void>(std::static_pointer_cast<Base>(std::static_pointer_cast<T>(asset)));
        };
    }
    AssetType& Add(AssetType type);

    std::vector<std::unique_ptr<AssetType>> _types;
};

} // namespace engine::scenefile
