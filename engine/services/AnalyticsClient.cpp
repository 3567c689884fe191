/*
 * Collects events as JSON lines in one shared state and appends them to a file, and counts down
 * dependency checks that end with a configured result. The LogEvent overloads all go through
 * Append, which only grows a string; FlushState takes it to disk on each frame, on focus loss, on
 * request and at destruction. OnFrame completes due checks before it flushes, so events logged by
 * their callbacks are written in the same frame. The state has no lock, so calls must not overlap
 * across threads.
 */
#include "engine/services/AnalyticsClient.h"

#include <array>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/async/CompletionSource.h"
#include "engine/core/Application.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Log.h"

namespace engine::services {

namespace {
// Indexed by the enum's value, so the order must match DependencyStatus.
constexpr std::array<std::string_view, 8> StatusNames{
    "Available",
    "UnavailableDisabled",
    "UnavailableInvalid",
    "UnavailableMissing",
    "UnavailablePermission",
    "UnavailableUpdating",
    "UnavailableUpdateRequired",
    "UnavailableOther",
};

class AnalyticsFrameSystem : public FrameSystem {
public:
    void OnDraw() override { AnalyticsClient::OnFrame(); }
};

struct PendingCheck {
    std::shared_ptr<DependencyCheck> Check;
    // Starts at CheckFrames and drops by one per OnFrame: 3, 2, 1, then 0 completes the check on
    // the third frame.
    int FramesLeft;
};

struct State;
// Declared early because State's destructor calls it.
void FlushState(State& state);

struct State {
    std::vector<PendingCheck> Pending;
    DependencyStatus Result = DependencyStatus::Available;
    std::exception_ptr Error;
    std::string Buffer;
    std::ofstream File;
    std::filesystem::path OpenPath;
    // The last path that failed to open, kept so that the error is logged once per path and not on
    // every flush.
    std::filesystem::path FailedPath;
    AnalyticsFrameSystem FrameHook;
    EventHandle FocusHandle = 0;

    State() {
        FrameSystems::Register(&FrameHook);
        FocusHandle = Application::FocusChanged.Add([](bool hasFocus) {
            if (!hasFocus) {
                AnalyticsClient::Flush();
            }
        });
    }
    ~State() {
        // Flushes through this object and not through TheState, whose static is being destroyed at
        // this point. It comes first, while the file and buffer members still exist.
        FlushState(*this);
        Application::FocusChanged.Remove(FocusHandle);
        FrameSystems::Unregister(&FrameHook);
    }
};

// Built on first use, so the frame and focus hooks are registered only once something touches the
// client.
State& TheState() {
    static State state;
    return state;
}

void Append(std::string_view name, nlohmann::ordered_json parameters) {
    nlohmann::ordered_json line;
    line["name"] = std::string(name);
    line["parameters"] = std::move(parameters);
    State& state = TheState();
    // Invalid UTF-8 in a name or value is replaced rather than thrown.
    state.Buffer += line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The dump has no indentation and escapes line breaks inside strings, so this newline is the
    // only one and each event stays on one line.
    state.Buffer += '\n';
}

nlohmann::ordered_json Parameter(std::string_view name, nlohmann::ordered_json value) {
    nlohmann::ordered_json parameter;
    parameter["name"] = std::string(name);
    parameter["value"] = std::move(value);
    return parameter;
}

// Opens (or re-opens, when the data folder changed) the events file; false when it cannot.
bool EnsureOpen(State& state) {
    const std::filesystem::path path = AnalyticsClient::EventsPath();
    if (state.File.is_open() && state.OpenPath == path) {
        return true;
    }
    state.File.close();
    // Closing a stream that has no open file sets its fail bit, so the state is cleared before the
    // next open.
    state.File.clear();
    std::error_code error;
    // The error is not checked here; a folder that could not be made shows up as a failed open
    // below.
    std::filesystem::create_directories(path.parent_path(), error);
    state.File.open(path, std::ios::binary | std::ios::app);
    if (!state.File.is_open()) {
        if (state.FailedPath != path) {
            Log::Error(
                Log::Format("[Analytics] Could not open {0}; events are not recorded.", path.string()));
            state.FailedPath = path;
        }
        return false;
    }
    state.OpenPath = path;
    // Forgetting the failure lets a later one on the same path be logged again.
    state.FailedPath.clear();
    return true;
}
void FlushState(State& state) {
    if (state.Buffer.empty()) {
        return;
    }
    if (EnsureOpen(state)) {
        state.File.write(state.Buffer.data(), static_cast<std::streamsize>(state.Buffer.size()));
        state.File.flush();
        if (!state.File) {
            Log::Error(Log::Format("[Analytics] Could not write to {0}.", state.OpenPath.string()));
            // Closing makes the next flush go through the open path again rather than reuse a
            // failed stream.
            state.File.close();
        }
    }
    // Kept or not, the lines are not retried: a file that cannot be written must not grow memory.
    state.Buffer.clear();
}

} // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    // A negative value wraps to a huge index and so reads "Unknown" too.
    const auto index = static_cast<size_t>(status);
    return index < StatusNames.size() ? StatusNames[index] : std::string_view("Unknown");
}

void DependencyCheck::OnCompleted(std::function<void(DependencyStatus)> callback) {
    if (!callback) {
        return;
    }
    if (_completed) {
        callback(_status);
        return;
    }
    _callbacks.push_back(std::move(callback));
}

void DependencyCheck::Complete(DependencyStatus status, std::exception_ptr error) {
    // The error is tested before the next line moves it away, and it overrides whatever status was
    // passed.
    _status = error ? DependencyStatus::UnavailableOther : status;
    _error = std::move(error);
    _completed = true;
    // The list is moved out first, so a callback that adds another does not disturb this loop; the
    // new one runs at once because the check is already marked completed.
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (auto& callback : callbacks) {
        callback(_status);
    }
}

std::shared_ptr<DependencyCheck> AnalyticsClient::CheckAndFixDependencies() {
    auto check = std::make_shared<DependencyCheck>();
    TheState().Pending.push_back({check, CheckFrames});
    return check;
}

async::Task<DependencyStatus> AnalyticsClient::CheckAndFixDependenciesAsync() {
    async::CompletionSource<DependencyStatus> source;
    auto check = CheckAndFixDependencies();
    // The check stores this callback, so a shared pointer here would make the check own itself
    // until it completed.
    std::weak_ptr<DependencyCheck> weak = check;
    check->OnCompleted([source, weak](DependencyStatus status) mutable {
        auto done = weak.lock();
        if (done && done->Error()) {
            source.SetException(done->Error());
        } else {
            source.SetResult(status);
        }
    });
    return source.Task();
}

void AnalyticsClient::SetDependencyCheckResult(DependencyStatus status) {
    // Read when a check completes, not when it starts, so checks already pending report it as
    // well.
    TheState().Result = status;
}

void AnalyticsClient::SetDependencyCheckError(std::exception_ptr error) {
    TheState().Error = std::move(error);
}

void AnalyticsClient::LogEvent(std::string_view name) {
    Append(name, nlohmann::ordered_json::array());
}

void AnalyticsClient::LogEvent(std::string_view name, std::string_view parameter, std::string_view value) {
    // The explicit array keeps a single parameter wrapped in a list, the same shape as several.
    Append(name, nlohmann::ordered_json::array({Parameter(parameter, std::string(value))}));
}

void AnalyticsClient::LogEvent(std::string_view name, std::string_view parameter, double value) {
    Append(name, nlohmann::ordered_json::array({Parameter(parameter, value)}));
}

void AnalyticsClient::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    auto array = nlohmann::ordered_json::array();
    for (const AnalyticsParameter& parameter : parameters) {
        // The visit keeps the stored type, so an integer 1 is written as 1 and a double as 1.0.
        std::visit([&](const auto& value) { array.push_back(Parameter(parameter.Name, value)); },
                   parameter.Value);
    }
    Append(name, std::move(array));
}

void AnalyticsClient::Flush() {
    FlushState(TheState());
}

std::filesystem::path AnalyticsClient::EventsPath() {
    return Application::PersistentDataPath() / std::filesystem::path(EventsFile);
}

void AnalyticsClient::Reset() {
    State& state = TheState();
    // Runs before the close, since flushing afterwards could open the file again.
    Flush();
    state.File.close();
    state.File.clear();
    state.OpenPath.clear();
    state.FailedPath.clear();
    // Dropped checks never complete, so their callbacks do not run.
    state.Pending.clear();
    state.Result = DependencyStatus::Available;
    state.Error = nullptr;
}

void AnalyticsClient::OnFrame() {
    State& state = TheState();
    // Completing a check may start another one; walk by index over the checks pending now.
    const size_t count = state.Pending.size();
    std::vector<std::shared_ptr<DependencyCheck>> done;
    for (size_t i = 0; i < count; ++i) {
        if (--state.Pending[i].FramesLeft <= 0) {
            done.push_back(state.Pending[i].Check);
        }
    }
    // Due checks leave the list before any callback runs, because a callback may add to it. A
    // check started that way is first counted down on the next frame.
    std::erase_if(state.Pending, [](const PendingCheck& pending) { return pending.FramesLeft <= 0; });
    for (const auto& check : done) {
        check->Complete(state.Result, state.Error);
    }
    Flush();
}

} // namespace engine::services
