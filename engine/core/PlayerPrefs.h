#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Small integer preferences kept in "PlayerPrefs.json" under the persistent data folder. Read on
// first use; Save writes the whole file at once through AtomicFile. A broken file is logged, moved
// aside to "PlayerPrefs.json.broken" (a time-stamped name when an earlier one is there) and treated
// as empty. One that cannot be read at all (a folder in its place, no permission) is left where it is
// and never written over in that run.
class PlayerPrefs {
public:
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static void SetInt(const std::string& key, int32_t value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file now; false (with an error logged) when it could not be written.
    static bool Save();
    // Whether something changed since the last load or save.
    static bool IsDirty();
    // Forgets what was read, so the next use reads the file again (tests, a changed data folder).
    static void Reset();

    static std::filesystem::path FilePath();
    static constexpr const char* FileName = "PlayerPrefs.json";
};

} // namespace engine
