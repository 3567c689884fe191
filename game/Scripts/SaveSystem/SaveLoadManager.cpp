#include "game/Scripts/SaveSystem/SaveLoadManager.h"

#include <cstdint>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace Marrowick::Stonequay::SaveSystem {

using engine::AtomicFile;
using engine::Log;
using engine::json::Layout;
using engine::json::Node;
using engine::json::Tree;

namespace {

// The entries of a document, or the reason it is not one.
std::optional<std::vector<SaveObject>> ReadEntries(const std::string& text, std::string& reason) {
    if (text.empty()) {
        reason = "the file is empty";
        return std::nullopt;
    }
    auto parsed = engine::json::Parse(text);
    if (!parsed.Value) {
        reason = "the file is not JSON (" + parsed.Error + ")";
        return std::nullopt;
    }
    try {
        Node root(*parsed.Value);
        if (!root.IsObject()) {
            reason = "the document is not an object";
            return std::nullopt;
        }
        auto list = root.Member("SaveObjects");
        if (!list || !list->IsArray()) {
            reason = "the document has no SaveObjects array";
            return std::nullopt;
        }
        std::vector<SaveObject> entries;
        for (const auto& element : list->Elements()) {
            // One bad element rejects the whole document, so the file is moved aside instead of
            // being loaded in part.
            if (!element.IsObject()) {
                reason = element.Path() + " is not an entry object";
                return std::nullopt;
            }
            std::string key;
            std::optional<Tree> rawKey;
            // A key that is not a string, such as 5, is kept as it is for writing back, and the
            // entry's text key stays empty.
            if (auto keyNode = element.Member("Key"); keyNode && !keyNode->Value().is_string()) {
                rawKey = keyNode->Value();
            } else {
                element.Read("Key", key);
            }
            auto obj = element.Member("Obj");
            // A missing record reads as null: it fails to load like one, and its file is kept first.
            entries.emplace_back(std::move(key), SaveValue(obj ? obj->Value() : Tree()));
            entries.back().RawKey = std::move(rawKey);
        }
        return entries;
    } catch (const engine::json::ConversionError& error) {
        reason = error.what();
        return std::nullopt;
    }
}

} // namespace

const std::filesystem::path& SaveLoadManager::SaveFolder() {
    // Computed once and kept, so a later change of the data path has no effect until
    // ResetForTests.
    if (!_saveFolder) {
        _saveFolder = engine::Application::PersistentDataPath() / "Saves";
    }
    return *_saveFolder;
}

const std::filesystem::path& SaveLoadManager::SavePath() {
    if (!_savePath) {
        _savePath = SaveFolder() / "SaveData.json";
    }
    return *_savePath;
}

void SaveLoadManager::ResetForTests() {
    _saveFolder.reset();
    _savePath.reset();
    saveObjects.reset();
    _initialized = false;
    _loadedText.reset();
    _backupPending = false;
    _writeBlocked.reset();
    _lastWriteFailure.clear();
}

// The folder comes first because loading writes a new file at once when none exists.
void SaveLoadManager::InitSaveData() {
    EnsureSaveFolderExists();
    LoadOrInitializeSaveData();
    _initialized = true;
}

// A failure is logged and does not stop the load that follows.
void SaveLoadManager::EnsureSaveFolderExists() {
    std::error_code error;
    if (!std::filesystem::is_directory(SaveFolder(), error)) {
        std::filesystem::create_directories(SaveFolder(), error);
        if (error) {
            Log::Error("[SaveLoadManager] Cannot create the save folder " + SaveFolder().string() + ": " +
                       error.message());
        }
    }
}

void SaveLoadManager::LoadOrInitializeSaveData() {
    _loadedText.reset();
    _backupPending = false;
    _writeBlocked.reset();
    RemoveStaleTemporaryFile();
    if (std::optional<std::filesystem::path> target = AtomicFile::LinkTarget(SavePath())) {
        // What the link points to is not the game's to read or replace.
        Log::Error("[SaveLoadManager] The save file " + SavePath().string() + " is a symbolic link to " +
                   target->string() +
                   "; it is left as it is and nothing is saved over it until the next start");
        saveObjects.emplace(std::vector<SaveObject>{});
        _writeBlocked = "the save file is a symbolic link";
        return;
    }
    std::error_code sizeError;
    if (const std::uintmax_t size = std::filesystem::file_size(SavePath(), sizeError);
        !sizeError && size > MaxFileBytes) {
        // Refused unread: no real town comes near this, and parsing a huge file would stall the start.
        MoveUnreadableFileAside(
            Log::Format("it is {0} bytes, more than the {1} bytes a save may hold", size, MaxFileBytes));
        return;
    }
    engine::TextFile::Result read = engine::TextFile::ReadBytes(SavePath());
    if (read.Missing()) {
        InitializeNewSaveData();
    } else if (!read.Text) {
        // Not corruption: the player's progress may be intact behind a permission or a mount.
        Log::Error("[SaveLoadManager] The save file " + SavePath().string() + " cannot be read (" +
                   read.Reason() +
                   "); it is left as it is and nothing is saved over it until the next start");
        saveObjects.emplace(std::vector<SaveObject>{});
        _writeBlocked = "the save file could not be read at start";
    } else {
        LoadExistingSaveData(std::move(*read.Text));
    }
}

void SaveLoadManager::RemoveStaleTemporaryFile() {
    std::filesystem::path temporary = AtomicFile::TemporaryPath(SavePath());
    std::error_code error;
    // A file or a planted link goes; a folder in its place is left for the writer to refuse.
    const auto type = std::filesystem::symlink_status(temporary, error).type();
    if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::directory ||
        type == std::filesystem::file_type::none) {
        return;
    }
    const std::optional<std::filesystem::path> target = AtomicFile::LinkTarget(temporary);
    if (std::filesystem::remove(temporary, error)) {
        Log::Info("[SaveLoadManager] Removed " + temporary.filename().string() +
                  (target ? ", a symbolic link to " + target->string() + " (never written through)"
                          : " left by a save that was cut short"));
    } else if (error) {
        Log::Warning("[SaveLoadManager] Cannot remove " + temporary.string() + ": " + error.message());
    }
}

// The result of the write is not needed here: the list is usable in memory either way.
void SaveLoadManager::InitializeNewSaveData() {
    saveObjects.emplace(std::vector<SaveObject>{});
    SaveToFile();
}

void SaveLoadManager::LoadExistingSaveData(std::string text) {
    std::string reason;
    std::optional<std::vector<SaveObject>> entries = ReadEntries(text, reason);
    if (!entries) {
        MoveUnreadableFileAside(reason);
        return;
    }
    // The entries are still trees at this point; a bad record shows up only when Load asks for its
    // key.
    saveObjects.emplace(std::move(*entries));
    _loadedText = std::move(text);
}

void SaveLoadManager::MoveUnreadableFileAside(const std::string& reason) {
    std::string error;
    std::optional<std::filesystem::path> aside = AtomicFile::MoveAside(SavePath(), ".corrupt", error);
    if (!aside) {
        Log::Error("[SaveLoadManager] The save file is corrupt (" + reason + ") and cannot be moved aside (" +
                   error + "); starting empty and leaving the file untouched");
        saveObjects.emplace(std::vector<SaveObject>{});
        _writeBlocked = "the unreadable save file could not be moved aside";
        return;
    }
    Log::Error("[SaveLoadManager] The save file is corrupt (" + reason + "); it was kept as " +
               aside->filename().string() + " and a new one started");
    // The old file has been renamed by now, so the empty document written here does not replace
    // it.
    InitializeNewSaveData();
}

// Load tests saveObjects before calling, as it is used here without a check. fromFile is set only
// when the entry exists.
std::optional<Tree> SaveLoadManager::EntryTree(const std::string& key, bool& fromFile) {
    SaveObject* entry = saveObjects->GetObjectWithKey(key);
    if (!entry) {
        return std::nullopt;
    }
    // An entry still held as a tree counts as read from the file; one replaced through Save holds
    // a record and calls for no copy.
    fromFile = !entry->Obj.IsRecord() && entry->Obj.Tree() != nullptr;
    return entry->Obj.ToTree();
}

void SaveLoadManager::ReportLoadFailure(const std::string& key, const std::string& detail, bool fromFile) {
    Log::Error("[SaveLoadManager] Loading failed");
    Log::Info("[SaveLoadManager] Entry \"" + key + "\" was replaced by its default: " + detail);
    // Only marks the need. WriteDocument makes the copy before it next replaces the file.
    if (fromFile && _loadedText) {
        _backupPending = true;
    }
}

void SaveLoadManager::Save(SaveValue obj, const std::string& key) {
    if (!saveObjects) {
        return;
    }
    saveObjects->AddOrUpdate(SaveObject(key, std::move(obj)));
}

void SaveLoadManager::UpdateSaveFile() {
    if (!saveObjects) {
        return;
    }
    // The result is dropped here; LastWriteFailure keeps the reason.
    WriteDocument(Layout::Indented);
}

// Works before InitSaveData too, as it creates the list itself. It leaves _backupPending and
// _writeBlocked alone, so a pending copy is still made first and a block still makes it return
// false.
bool SaveLoadManager::ClearAllSaveData() {
    saveObjects.emplace(std::vector<SaveObject>{});
    EnsureSaveFolderExists();
    return SaveToFile();
}

bool SaveLoadManager::SaveToFile() {
    return WriteDocument(Layout::Compact);
}

// Needs saveObjects to be set, which the callers ensure. The whole text is built in memory before
// a file is touched.
bool SaveLoadManager::WriteDocument(Layout layout) {
    engine::json::Writer writer(layout);
    writer.BeginObject();
    writer.Key("SaveObjects");
    writer.BeginArray();
    for (const auto& entry : saveObjects->SaveObjects) {
        writer.BeginObject();
        if (entry.RawKey) {
            writer.Key("Key");
            writer.Value(*entry.RawKey);
        } else {
            writer.Member("Key", entry.Key);
        }
        writer.Key("Obj");
        entry.Obj.Write(writer);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    if (writer.NonFiniteCount() > 0) {
        Log::Warning(Log::Format("[SaveLoadManager] {0} non-finite numbers were saved as finite values",
                                 writer.NonFiniteCount()));
    }
    _lastWriteFailure.clear();
    if (_writeBlocked) {
        _lastWriteFailure = *_writeBlocked;
        Log::Error("[SaveLoadManager] Not saving: " + *_writeBlocked);
        return false;
    }
    std::string error;
    // The copy must succeed first. If it fails, the save file stays unwritten and the flag stays
    // set, so the next write tries again. The flag is raised only while _loadedText holds a text,
    // so there is one to write.
    if (_backupPending) {
        if (!AtomicFile::Write(AtomicFile::FreeNameBeside(SavePath(), ".bak"), *_loadedText, error)) {
            _lastWriteFailure = "cannot keep a copy of the file read at start: " + error;
            Log::Error("[SaveLoadManager] Not saving: " + _lastWriteFailure);
            return false;
        }
        // Cleared before the main write, so a failure there does not lead to a second copy on the
        // next attempt.
        _backupPending = false;
    }
    if (!AtomicFile::Write(SavePath(), writer.Text(), error)) {
        _lastWriteFailure = error;
        Log::Error("[SaveLoadManager] Saving failed: " + error);
        return false;
    }
    return true;
}

} // namespace Marrowick::Stonequay::SaveSystem
