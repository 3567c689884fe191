#pragma once

// Signal: the player's gesture moved the view; world panels fold away.
struct MoveSignal {};
