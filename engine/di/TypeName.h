#pragma once

#include "engine/core/TypeName.h"

namespace engine::di {

// The container's messages use the engine's one type-name helper.
using engine::TypeName;

} // namespace engine::di
