#pragma once

#include <cstdint>

// One resource kind of a construction's current job: what the job needs and what has come so far.
// A delivery never raises ResourcesProgress above ResourcesToUpgrade.
struct ResourceProgress {
    int32_t ResourcesToUpgrade = 0;
    int32_t ResourcesProgress = 0;
};
