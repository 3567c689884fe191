#include "game/Scripts/Core/LevelManager.h"

// The level start, restore and save work lives here once the level lifecycle is built.
