#include "game/Scripts/SaveSystem/SaveLoadManager.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/Scripts/SaveSystem/AtomicFile.h"

namespace Marrowick::Stonequay::SaveSystem {

using engine::Log;
using engine::json::Layout;
using engine::json::Node;
using engine::json::Tree;

namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

std::string UtcStamp();

// `path` + suffix, or with a time stamp (and a counter) added when that file exists already, so an
// earlier copy is never replaced.
std::filesystem::path FreeNameBeside(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path name = WithSuffix(path, suffix);
    std::error_code error;
    if (std::filesystem::exists(name, error)) {
        std::filesystem::path stamped = WithSuffix(name, "-" + UtcStamp());
        name = stamped;
        for (int n = 1; std::filesystem::exists(name, error); ++n) {
            name = WithSuffix(stamped, "-" + std::to_string(n));
        }
    }
    return name;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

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
            if (!element.IsObject()) {
                reason = element.Path() + " is not an entry object";
                return std::nullopt;
            }
            std::string key;
            element.Read("Key", key);
            auto obj = element.Member("Obj");
            entries.emplace_back(std::move(key), obj ? SaveValue(obj->Value()) : SaveValue());
        }
        return entries;
    } catch (const engine::json::ConversionError& error) {
        reason = error.what();
        return std::nullopt;
    }
}

} // namespace

const std::filesystem::path& SaveLoadManager::SaveFolder() {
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
    _writeBlocked = false;
}

void SaveLoadManager::InitSaveData() {
    EnsureSaveFolderExists();
    LoadOrInitializeSaveData();
    _initialized = true;
}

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
    _writeBlocked = false;
    std::error_code error;
    if (std::filesystem::exists(SavePath(), error)) {
        LoadExistingSaveData();
    } else {
        InitializeNewSaveData();
    }
}

void SaveLoadManager::InitializeNewSaveData() {
    saveObjects.emplace(std::vector<SaveObject>{});
    SaveToFile();
}

void SaveLoadManager::LoadExistingSaveData() {
    std::string text;
    std::string reason;
    std::ifstream stream(SavePath(), std::ios::binary);
    std::ostringstream buffer;
    if (stream && (buffer << stream.rdbuf(), !stream.bad())) {
        text = buffer.str();
    } else {
        reason = "the file cannot be read";
    }
    std::optional<std::vector<SaveObject>> entries;
    if (reason.empty()) {
        entries = ReadEntries(text, reason);
    }
    if (!entries) {
        MoveUnreadableFileAside(reason);
        return;
    }
    saveObjects.emplace(std::move(*entries));
    _loadedText = std::move(text);
}

void SaveLoadManager::MoveUnreadableFileAside(const std::string& reason) {
    std::filesystem::path aside = FreeNameBeside(SavePath(), ".corrupt");
    std::error_code error;
    std::filesystem::rename(SavePath(), aside, error);
    if (error) {
        Log::Error("[SaveLoadManager] The save file cannot be read (" + reason +
                   ") and cannot be moved aside (" + error.message() +
                   "); starting empty and leaving the file untouched");
        saveObjects.emplace(std::vector<SaveObject>{});
        _writeBlocked = true;
        return;
    }
    Log::Error("[SaveLoadManager] The save file cannot be read (" + reason + "); it was kept as " +
               aside.filename().string() + " and a new one started");
    InitializeNewSaveData();
}

std::optional<Tree> SaveLoadManager::EntryTree(const std::string& key, bool& fromFile) {
    SaveObject* entry = saveObjects->GetObjectWithKey(key);
    if (!entry) {
        return std::nullopt;
    }
    fromFile = !entry->Obj.IsRecord() && entry->Obj.Tree() != nullptr;
    return entry->Obj.ToTree();
}

void SaveLoadManager::ReportLoadFailure(const std::string& key, const std::string& detail, bool fromFile) {
    Log::Error("[SaveLoadManager] Loading failed");
    Log::Info("[SaveLoadManager] Entry \"" + key + "\" was replaced by its default: " + detail);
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
    WriteDocument(Layout::Indented);
}

void SaveLoadManager::ClearAllSaveData() {
    saveObjects.emplace(std::vector<SaveObject>{});
    EnsureSaveFolderExists();
    SaveToFile();
}

void SaveLoadManager::SaveToFile() {
    WriteDocument(Layout::Compact);
}

bool SaveLoadManager::WriteDocument(Layout layout) {
    engine::json::Writer writer(layout);
    writer.BeginObject();
    writer.Key("SaveObjects");
    writer.BeginArray();
    for (const auto& entry : saveObjects->SaveObjects) {
        writer.BeginObject();
        writer.Member("Key", entry.Key);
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
    if (_writeBlocked) {
        Log::Error("[SaveLoadManager] Not saving: the unreadable save file could not be moved aside");
        return false;
    }
    std::string error;
    if (_backupPending) {
        if (!AtomicFile::Write(FreeNameBeside(SavePath(), ".bak"), *_loadedText, error)) {
            Log::Error("[SaveLoadManager] Not saving: cannot keep a copy of the file read at start: " +
                       error);
            return false;
        }
        _backupPending = false;
    }
    if (!AtomicFile::Write(SavePath(), writer.Text(), error)) {
        Log::Error("[SaveLoadManager] Saving failed: " + error);
        return false;
    }
    return true;
}

} // namespace Marrowick::Stonequay::SaveSystem
