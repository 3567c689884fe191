/*
 * Runs the analytics client's dependency check as a detached coroutine and turns the resulting
 * status into one log line, informational or error.
 */
#include "game/Scripts/Analytics/FirebaseInitializer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsClient.h"

namespace Marrowick::Stonequay::Analytics {

using engine::services::AnalyticsClient;
using engine::services::DependencyStatus;

void FirebaseInitializer::Initialize() {
    // Initialize returns without the outcome, since the task is detached here. The coroutine is
    // static and touches no member, so it does not depend on this object staying alive while it is
    // suspended.
    InitializeFirebase().Forget();
}

engine::async::Task<void> FirebaseInitializer::InitializeFirebase() {
    const DependencyStatus status = co_await AnalyticsClient::CheckAndFixDependenciesAsync();
    if (status == DependencyStatus::Available) {
        engine::Log::Info("Successfully initialized!");
    } else {
        engine::Log::Error(engine::Log::Format("Could not resolve all Firebase dependencies: {0}",
                                               engine::services::DependencyStatusName(status)));
    }
}

} // namespace Marrowick::Stonequay::Analytics
