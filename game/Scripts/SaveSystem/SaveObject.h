#pragma once

#include <optional>
#include <string>

#include "engine/json/Json.h"

#include "game/Scripts/SaveSystem/SaveValue.h"

namespace Marrowick::Stonequay::SaveSystem {

// One keyed entry of the save file.
class SaveObject {
public:
    std::string Key;
    SaveValue Obj;
    // A key the file held that is not text (a number, an object): written back exactly as read, and
    // never found by a lookup.
    std::optional<engine::json::Tree> RawKey;

    SaveObject(std::string key, SaveValue obj) : Key(std::move(key)), Obj(std::move(obj)) {}
};

} // namespace Marrowick::Stonequay::SaveSystem
