#pragma once

#include <string_view>
#include <vector>

#include "game/Scripts/SaveSystem/SaveObject.h"

namespace Marrowick::Stonequay::SaveSystem {

// The entries of the save file, in file order.
class SaveObjectCollection {
public:
    std::vector<SaveObject> SaveObjects;

    explicit SaveObjectCollection(std::vector<SaveObject> list) : SaveObjects(std::move(list)) {}

    // The first entry whose key equals `key` exactly; nullptr when none does.
    SaveObject* GetObjectWithKey(std::string_view key);
    // Replaces the record of the entry with this key in place, else appends the entry.
    void AddOrUpdate(SaveObject saveObject);
    void Add(SaveObject saveObject);
};

} // namespace Marrowick::Stonequay::SaveSystem
