#pragma once

#include "engine/json/Node.h"
#include "engine/json/Writer.h"

namespace Marrowick::Stonequay::SaveSystem {

// The player's switches (key "options_save").
class OptionsData {
public:
    bool MusicOn = true;
    bool SoundsOn = true;
    bool HapticOn = true;

    OptionsData() = default;

    void WriteJson(engine::json::Writer& writer) const;
    // A missing member stays true.
    static OptionsData FromJson(const engine::json::Node& node);
};

} // namespace Marrowick::Stonequay::SaveSystem
