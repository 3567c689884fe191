#include "engine/core/PlayerPrefs.h"

#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/json/OrderedParse.h"

namespace engine {

namespace {

struct PrefsState {
    bool Loaded = false;
    bool Dirty = false;
    // Why the file on disk must not be replaced in this run; empty when saving is allowed.
    std::string WriteBlocked;
    nlohmann::ordered_json Values = nlohmann::ordered_json::object();
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

void MoveAside(const std::filesystem::path& path) {
    std::string error;
    if (!AtomicFile::MoveAside(path, ".broken", error)) {
        Log::Error(Log::Format("[PlayerPrefs] Could not move the broken file aside: {0}", error));
    }
}

PrefsState& Loaded() {
    PrefsState& state = State();
    if (state.Loaded) {
        return state;
    }
    state.Loaded = true;
    state.Dirty = false;
    state.Values = nlohmann::ordered_json::object();
    std::filesystem::path path = PlayerPrefs::FilePath();
    TextFile::Result read = TextFile::Read(path);
    if (read.Missing()) {
        return state;
    }
    if (!read.Text) {
        // Not broken: what stands there (a folder, a file without permission) is not ours to move.
        const std::string what = read.Error == std::errc::is_a_directory
                                     ? "is a folder, not a file"
                                     : "cannot be read (" + read.Reason() + ")";
        Log::Error(Log::Format("[PlayerPrefs] The preferences file '{0}' {1}; it is left in place and "
                               "preferences start empty and are not saved in this run.",
                               path.string(), what));
        state.WriteBlocked = "the file " + what;
        return state;
    }
    nlohmann::ordered_json parsed;
    std::string error;
    if (!json::ParseOrdered(read.Text.value_or(""), parsed, error) || !parsed.is_object()) {
        Log::Error(Log::Format(
            "[PlayerPrefs] The preferences file '{0}' is broken; starting with empty preferences.",
            path.string()));
        MoveAside(path);
        return state;
    }
    state.Values = std::move(parsed);
    return state;
}

} // namespace

std::filesystem::path PlayerPrefs::FilePath() {
    return Application::PersistentDataPath() / FileName;
}

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
    const auto& values = Loaded().Values;
    auto found = values.find(key);
    if (found == values.end() || !found->is_number_integer()) {
        return defaultValue;
    }
    auto value = found->get<int64_t>();
    // Read as 64 bits first so the range can be checked before narrowing: a stored 3000000000
    // gives the default, not a wrapped negative number.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return defaultValue;
    }
    return static_cast<int32_t>(value);
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value) {
    PrefsState& state = Loaded();
    state.Values[key] = value;
    state.Dirty = true;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Loaded().Values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    PrefsState& state = Loaded();
    // Deleting an absent key changes nothing, so it leaves the dirty flag alone.
    if (state.Values.erase(key) > 0) {
        state.Dirty = true;
    }
}

void PlayerPrefs::DeleteAll() {
    PrefsState& state = Loaded();
    state.Values = nlohmann::ordered_json::object();
    state.Dirty = true;
}

bool PlayerPrefs::Save() {
    PrefsState& state = Loaded();
    std::filesystem::path path = FilePath();
    std::error_code folderError;
    std::filesystem::create_directories(path.parent_path(), folderError);
    std::string failure;
    if (!state.WriteBlocked.empty()) {
        failure = state.WriteBlocked;
    } else if (folderError) {
        failure = "cannot create the folder: " + folderError.message();
    } else {
        AtomicFile::Write(path, state.Values.dump(2) + "\n", failure);
    }
    if (!failure.empty()) {
        Log::Error(Log::Format("[PlayerPrefs] Saving '{0}' failed: {1}", path.string(), failure));
        return false;
    }
    state.Dirty = false;
    return true;
}

// Asks State rather than Loaded, so the check never triggers a file read.
bool PlayerPrefs::IsDirty() {
    return State().Dirty;
}

void PlayerPrefs::Reset() {
    State() = PrefsState{};
}

} // namespace engine
