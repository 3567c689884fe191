#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/async/Task.h"

namespace engine::services {

// Outcome of the client's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};

// The value's name ("Available", "UnavailableMissing", ...).
std::string_view DependencyStatusName(DependencyStatus status);

// A named event parameter: text, a 64-bit integer or a double.
struct AnalyticsParameter {
    std::string Name;
    std::variant<std::string, int64_t, double> Value;

    AnalyticsParameter(std::string name, std::string value)
        : Name(std::move(name)), Value(std::move(value)) {}
    AnalyticsParameter(std::string name, const char* value)
        : Name(std::move(name)), Value(std::string(value)) {}
    AnalyticsParameter(std::string name, int64_t value) : Name(std::move(name)), Value(value) {}
    AnalyticsParameter(std::string name, int32_t value) : Name(std::move(name)), Value(int64_t{value}) {}
    // A Boolean is not a parameter value; without this it would pass as an integer.
    AnalyticsParameter(std::string name, bool value) = delete;
    AnalyticsParameter(std::string name, double value) : Name(std::move(name)), Value(value) {}
};

// A dependency check in flight; it completes a few frames after it was asked for.
class DependencyCheck {
public:
    bool IsCompleted() const { return _completed; }
    // The outcome; Available until completed.
    DependencyStatus Status() const { return _status; }
    // Set when the check itself failed (its status then reads UnavailableOther).
    const std::exception_ptr& Error() const { return _error; }
    // Called once with the status when the check completes (at once when it already has).
    void OnCompleted(std::function<void(DependencyStatus)> callback);

private:
    friend class AnalyticsClient;
    void Complete(DependencyStatus status, std::exception_ptr error = nullptr);

    bool _completed = false;
    DependencyStatus _status = DependencyStatus::Available;
    std::exception_ptr _error;
    std::vector<std::function<void(DependencyStatus)>> _callbacks;
};

// Stand-in for the analytics service's client. Events are accepted at any time (also before or
// after a failed dependency check) and appended in order, one JSON object per line:
//     {"name":"quest_complete","parameters":[{"name":"location_number","value":"1"}, ...]}
// to "analytics/events.jsonl" under Application::PersistentDataPath(). Lines are buffered and
// written at the end of each frame that logged something, when focus is lost, and on Flush().
class AnalyticsClient {
public:
    static constexpr int CheckFrames = 3;
    static constexpr std::string_view EventsFile = "analytics/events.jsonl";

    // Starts a check; it completes on the CheckFrames-th frame from now with the configured status.
    static std::shared_ptr<DependencyCheck> CheckAndFixDependencies();
    // The same as a task that ends with the status (for awaiting from async code); it fails with
    // the check's error when the check itself failed.
    static async::Task<DependencyStatus> CheckAndFixDependenciesAsync();
    // What later checks report (tests); Available by default.
    static void SetDependencyCheckResult(DependencyStatus status);
    // Makes later checks fail with this error instead (tests); nullptr goes back to statuses.
    static void SetDependencyCheckError(std::exception_ptr error);

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameter, std::string_view value);
    static void LogEvent(std::string_view name, std::string_view parameter, const char* value) {
        LogEvent(name, parameter, std::string_view(value));
    }
    static void LogEvent(std::string_view name, std::string_view parameter, double value);
    static void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters);

    // Writes the buffered lines to the file now.
    static void Flush();
    // The file lines go to under the current data folder.
    static std::filesystem::path EventsPath();
    // Flushes, closes the file and forgets pending checks and settings (tests, shutdown).
    static void Reset();

    // Advances pending checks by one frame and writes buffered lines (the frame loop calls this).
    static void OnFrame();
};

} // namespace engine::services
