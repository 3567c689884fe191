#pragma once

#include "engine/core/Routine.h"

namespace Quietwell {

// Runs routines for objects that are not components themselves (the sound players).
class IRoutineControl {
public:
    virtual ~IRoutineControl() = default;
    // Starts the routine (its first step runs before this returns).
    virtual engine::RoutineHandle StartRoutine(engine::Routine routine) = 0;
    // Stops it; its remaining steps never run.
    virtual void StopRoutine(const engine::RoutineHandle& handle) = 0;
};

} // namespace Quietwell
