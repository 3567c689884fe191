#include "engine/core/PlayerPrefs.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct PrefsState {
    bool Loaded = false;
    bool Dirty = false;
    nlohmann::ordered_json Values = nlohmann::ordered_json::object();
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

void MoveAside(const std::filesystem::path& path) {
    std::filesystem::path aside = path;
    aside += ".broken";
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error) {
        Log::Error(Log::Format("[PlayerPrefs] Could not move the broken file aside: {0}", error.message()));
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
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return state;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Error(Log::Format(
            "[PlayerPrefs] The preferences file '{0}' is broken; starting with empty preferences.",
            path.string()));
        MoveAside(path);
        return state;
    }
    state.Values = std::move(parsed);
    return state;
}

bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// Writes to a temporary file beside the target, flushes it to disk and renames it over the target,
// so the file on disk is always either the old or the new complete text.
std::optional<std::string> WriteAtomically(const std::filesystem::path& path, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        return "cannot create the folder: " + error.message();
    }
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return "cannot create the temporary file: " + std::string(std::strerror(errno));
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    std::string failure = ok ? std::string() : std::string(std::strerror(errno));
    ::close(fd);
    if (!ok) {
        std::filesystem::remove(temporary, error);
        return "cannot write the temporary file: " + failure;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = std::strerror(errno);
        std::filesystem::remove(temporary, error);
        return "cannot replace the file: " + failure;
    }
    int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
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
    auto failure = WriteAtomically(FilePath(), state.Values.dump(2) + "\n");
    if (failure) {
        Log::Error(Log::Format("[PlayerPrefs] Saving '{0}' failed: {1}", FilePath().string(), *failure));
        return false;
    }
    state.Dirty = false;
    return true;
}

bool PlayerPrefs::IsDirty() {
    return State().Dirty;
}

void PlayerPrefs::Reset() {
    State() = PrefsState{};
}

} // namespace engine
