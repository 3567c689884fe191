#pragma once

#include <cstdint>

#include "engine/json/Node.h"
#include "engine/json/Writer.h"

namespace Marrowick::Stonequay::SaveSystem {

// The economy at the last save (key "game_save").
class GameData {
public:
    int64_t Coins;
    int64_t Population;
    bool FirstLogin;
    int32_t TutorialIndex;
    int32_t CurrentLocation = 0;
    int32_t CurrentBattle = 0;

    GameData(int64_t coins, int64_t population, bool firstLogin, int32_t tutorialIndex)
        : Coins(coins), Population(population), FirstLogin(firstLogin), TutorialIndex(tutorialIndex) {}

    void WriteJson(engine::json::Writer& writer) const;
    // Missing members read as 0 and FirstLogin as false.
    static GameData FromJson(const engine::json::Node& node);
};

} // namespace Marrowick::Stonequay::SaveSystem
