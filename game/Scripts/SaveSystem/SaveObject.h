#pragma once

#include <string>

#include "game/Scripts/SaveSystem/SaveValue.h"

namespace Marrowick::Stonequay::SaveSystem {

// One keyed entry of the save file.
class SaveObject {
public:
    std::string Key;
    SaveValue Obj;

    SaveObject(std::string key, SaveValue obj) : Key(std::move(key)), Obj(std::move(obj)) {}
};

} // namespace Marrowick::Stonequay::SaveSystem
