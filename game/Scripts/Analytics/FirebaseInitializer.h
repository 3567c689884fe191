#pragma once

#include "engine/async/Task.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injection.h"

namespace Marrowick::Stonequay::Analytics {

// Starts the analytics library's dependency check at level start and logs its outcome. Sending
// never waits for it.
class FirebaseInitializer : public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable>;

    void Initialize() override;

private:
    static engine::async::Task<void> InitializeFirebase();
};

} // namespace Marrowick::Stonequay::Analytics
