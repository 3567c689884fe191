#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/json/Node.h"
#include "engine/json/Writer.h"
#include "game/Scripts/SaveSystem/SaveObjectCollection.h"

namespace Marrowick::Stonequay::SaveSystem {

// Owns the save file "Saves/SaveData.json" under the persistent data folder and the in-memory list of
// its keyed entries. Process-wide: the state survives scene loads.
//
// A record type T is stored with `void WriteJson(engine::json::Writer&) const` and loaded with
// `static T FromJson(const engine::json::Node&)`.
class SaveLoadManager {
public:
    // A save file larger than this is kept aside unread, as a corrupt one is; a real town's save is a
    // few kilobytes.
    static constexpr std::uintmax_t MaxFileBytes = 1024 * 1024;

    static bool Initialized() { return _initialized; }

    // Prepares the folder, then reads the file into memory or creates it. Always leaves a collection
    // and Initialized true: a corrupt file is moved aside and a new one started; a file that cannot be
    // read at all (no permission, a folder in its place) or that is a symbolic link is left where it
    // is and no save is written over it in this run. A "SaveData.json.tmp" left by a write that was
    // cut short (or a link planted there) is removed.
    static void InitSaveData();

    // The record stored under `key` as a new object, or `defaultValue`, which is then stored under it.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& key, std::shared_ptr<T> defaultValue);

    // Stores the object itself (not a copy) under `key`, in memory only. No effect before InitSaveData.
    template <class T> static void Save(std::shared_ptr<T> obj, const std::string& key) {
        Save(SaveValue::Of(std::move(obj)), key);
    }
    static void Save(SaveValue obj, const std::string& key);

    // Writes the whole list, indented. No effect before InitSaveData.
    static void UpdateSaveFile();
    // Replaces the list by an empty one and writes it at once, compact. False when the file could not
    // be written (LastWriteFailure says why): the player's old file is then still there.
    static bool ClearAllSaveData();
    // Why the last write of the file did not happen; empty after a write that did.
    static const std::string& LastWriteFailure() { return _lastWriteFailure; }

    // Test and tool support.
    static const SaveObjectCollection* Collection() { return saveObjects ? &*saveObjects : nullptr; }
    static const std::filesystem::path& SaveFilePath() { return SavePath(); }
    // Drops all process-wide state; the paths are computed again on next use.
    static void ResetForTests();

private:
    static const std::filesystem::path& SaveFolder();
    static const std::filesystem::path& SavePath();
    static void EnsureSaveFolderExists();
    static void LoadOrInitializeSaveData();
    static void InitializeNewSaveData();
    static void LoadExistingSaveData(std::string text);
    static void RemoveStaleTemporaryFile();
    static bool SaveToFile();
    static bool WriteDocument(engine::json::Layout layout);
    static void MoveUnreadableFileAside(const std::string& reason);
    // The entry's record as a tree; nullopt when there is no entry under the key.
    static std::optional<engine::json::Tree> EntryTree(const std::string& key, bool& fromFile);
    static void ReportLoadFailure(const std::string& key, const std::string& detail, bool fromFile);

    static inline std::optional<std::filesystem::path> _saveFolder;
    static inline std::optional<std::filesystem::path> _savePath;
    static inline std::optional<SaveObjectCollection> saveObjects;
    static inline bool _initialized = false;
    // The text read at start, kept so that a copy exists before an entry that failed to load is replaced.
    static inline std::optional<std::string> _loadedText;
    static inline bool _backupPending = false;
    // Why the file on disk must not be written over in this run (it could not be read, or a corrupt
    // one could not be moved aside); empty when saving is allowed.
    static inline std::optional<std::string> _writeBlocked;
    static inline std::string _lastWriteFailure;
};

template <class T>
std::shared_ptr<T> SaveLoadManager::Load(const std::string& key, std::shared_ptr<T> defaultValue) {
    if (!saveObjects) {
        return defaultValue;
    }
    bool fromFile = false;
    if (auto tree = EntryTree(key, fromFile)) {
        try {
            // A null or missing record fails like any other: the player's entry is replaced.
            if (!tree->is_object()) {
                throw engine::json::ConversionError("$", tree->is_null() ? "the entry holds no record"
                                                                         : "the record is not an object");
            }
            return std::make_shared<T>(T::FromJson(engine::json::Node(*tree)));
        } catch (const std::exception& error) { // ConversionError, or anything else a reader throws
            ReportLoadFailure(key, error.what(), fromFile);
        }
    }
    Save(defaultValue, key);
    return defaultValue;
}

} // namespace Marrowick::Stonequay::SaveSystem
