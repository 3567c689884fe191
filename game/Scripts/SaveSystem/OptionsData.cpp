/*
 * Converts the switches to and from a JSON object. Reading starts from a default record and
 * overwrites the members found, so a document without HapticOn loads with it on.
 */
#include "game/Scripts/SaveSystem/OptionsData.h"

namespace Marrowick::Stonequay::SaveSystem {

void OptionsData::WriteJson(engine::json::Writer& writer) const {
    writer.BeginObject();
    writer.Member("MusicOn", MusicOn);
    writer.Member("SoundsOn", SoundsOn);
    writer.Member("HapticOn", HapticOn);
    writer.EndObject();
}

OptionsData OptionsData::FromJson(const engine::json::Node& node) {
    OptionsData options;
    node.Read("MusicOn", options.MusicOn);
    node.Read("SoundsOn", options.SoundsOn);
    node.Read("HapticOn", options.HapticOn);
    return options;
}

} // namespace Marrowick::Stonequay::SaveSystem
