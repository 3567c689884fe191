/*
 * Converts the economy record to and from a JSON object. Both directions must use the same member
 * names, since a value under another name reads as missing.
 */
#include "game/Scripts/SaveSystem/GameData.h"

namespace Marrowick::Stonequay::SaveSystem {

void GameData::WriteJson(engine::json::Writer& writer) const {
    writer.BeginObject();
    writer.Member("Coins", Coins);
    writer.Member("Population", Population);
    writer.Member("FirstLogin", FirstLogin);
    writer.Member("TutorialIndex", TutorialIndex);
    writer.Member("CurrentLocation", CurrentLocation);
    writer.Member("CurrentBattle", CurrentBattle);
    writer.EndObject();
}

GameData GameData::FromJson(const engine::json::Node& node) {
    // The constructor gives these four no defaults, so the values set here are what a missing
    // member leaves.
    int64_t coins = 0;
    int64_t population = 0;
    bool firstLogin = false;
    int32_t tutorialIndex = 0;
    node.Read("Coins", coins);
    node.Read("Population", population);
    node.Read("FirstLogin", firstLogin);
    node.Read("TutorialIndex", tutorialIndex);
    GameData data(coins, population, firstLogin, tutorialIndex);
    // Not constructor arguments: they are already 0 from their initializers.
    node.Read("CurrentLocation", data.CurrentLocation);
    node.Read("CurrentBattle", data.CurrentBattle);
    return data;
}

} // namespace Marrowick::Stonequay::SaveSystem
