/*
 * Gives save tests a private data folder and a way to put chosen JSON on disk before the save
 * manager reads it. The manager's state is process-wide, so it is reset on both sides of each
 * test.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "game/Scripts/SaveSystem/SaveLoadManager.h"
#include "tests/support/TempDir.h"

// Points the data folder at a fresh temporary folder and resets the save manager's process-wide state.
class SaveTest : public ::testing::Test {
protected:
    using SaveLoadManager = Marrowick::Stonequay::SaveSystem::SaveLoadManager;

    void SetUp() override {
        engine::Application::SetPersistentDataPath(_dir.Path());
        SaveLoadManager::ResetForTests();
        engine::AtomicFile::SetFaultForTests(std::nullopt);
    }
    void TearDown() override {
        SaveLoadManager::ResetForTests();
        engine::AtomicFile::SetFaultForTests(std::nullopt);
    }

    std::filesystem::path Folder() const { return _dir.Path() / "Saves"; }
    std::filesystem::path File(const std::string& name = "SaveData.json") const { return Folder() / name; }

    static std::string Read(const std::filesystem::path& path) {
        std::ifstream stream(path, std::ios::binary);
        std::ostringstream text;
        text << stream.rdbuf();
        return text.str();
    }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the caller loads it.
    void WriteSave(const std::string& text) const {
        std::filesystem::create_directories(Folder());
        std::ofstream(File(), std::ios::binary) << text;
    }
    // A save file with one entry holding `obj` (JSON text).
    void WriteEntry(const std::string& key, const std::string& obj) const {
        // Neither argument is escaped: `5` yields "Obj":5, while a string value must bring its own
        // quotes.
        WriteSave(R"({"SaveObjects":[{"Key":")" + key + R"(","Obj":)" + obj + "}]}");
    }

private:
    testsupport::TempDir _dir;
};
