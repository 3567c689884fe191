/*
 * Opens the town scene with the level manager and the quest panel replaced by versions that record
 * when they are injected, initialized, woken and started. SetUp registers these under the names
 * the scene file uses, so a test prepares any save file first, opens the town, and then reads the
 * journal or resolves objects from the scene's container. The journal is shared by the whole
 * process and is cleared before each test.
 */
#pragma once

// The real town (content/scenes/City.json) opened through the scene harness, with the container's
// objects at hand and a journal of the level's lifecycle calls.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/di/SceneContext.h"
#include "engine/scenefile/SceneFile.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/Core/QuestsController.h"
#include "game/Scripts/Utils/InputBlocker.h"
#include "tests/support/SceneHarness.h"

namespace leveltest {

// Being inline, the function has one journal for the whole program, however many test files
// include it.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// The level manager with every lifecycle call written to the journal.
class JournalLevelManager : public Marrowick::Stonequay::Core::LevelManager {
public:
    using InjectBase = engine::di::BaseInjection<JournalLevelManager, LevelManager>;
    // Starts as true, so a false value also proves that Initialize ran.
    bool CameraBlockedAtInitialize = true;
    void Construct() { Journal().push_back("inject LevelManager"); }
    void Initialize() override {
        Journal().push_back("initialize LevelManager");
        // Read before the base call, so it holds the state on entry and not what
        // LevelManager::Initialize makes of it.
        CameraBlockedAtInitialize = InputBlocker::IsCameraBlocked();
        LevelManager::Initialize();
    }

protected:
    // Unlike the quest panel below, this override and Start do not call the base, so whatever
    // LevelManager does there is left out of these tests.
    void Awake() override { Journal().push_back("wake LevelManager"); }
    void Start() override { Journal().push_back("start LevelManager"); }
};

// The quest panel with its wake and start written to the journal, and what it saw at its start.
class JournalQuestsController : public QuestsController {
public:
    int32_t ChapterAtStart = 0;

protected:
    void Awake() override {
        Journal().push_back("wake QuestsController");
        QuestsController::Awake();
    }
    void Start() override {
        Journal().push_back("start QuestsController");
        // Taken before the base Start, which may change the chapter.
        ChapterAtStart = CurrentChapter();
        QuestsController::Start();
    }
};

class LevelTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        Journal().clear();
        harness.Registry().Register<JournalLevelManager>("LevelManager");
        harness.Registry().Register<JournalQuestsController>("QuestsController");
        harness.SetContentRoot(testsupport::SourcePath("content"));
        engine::scenefile::SceneFiles::RegisterBuilder("Loading");
        engine::scenefile::SceneFiles::RegisterBuilder("City");
        engine::SceneManager::SetBuildList({"Loading", "City"});
    }

    // A failed ASSERT leaves only this function. The calling test runs on.
    void OpenTown() { ASSERT_TRUE(harness.OpenScene("City")) << harness.LogText(); }
    // Creates the save folder if needed and replaces an earlier file. Binary mode keeps line ends
    // exactly as given.
    void WriteSave(const std::string& text) {
        std::filesystem::create_directories(harness.SavePath().parent_path());
        std::ofstream(harness.SavePath(), std::ios::binary) << text;
    }
    void LoseFocus() { engine::Application::SendFocus(false); }

    // Throws where a test would ASSERT, since a function returning a reference cannot use ASSERT.
    // The town has to be open, with its Level object present.
    engine::di::Container& Container() const {
        auto* context = harness.Find("Level")->GetComponent<engine::di::SceneContext>();
        if (context == nullptr || context->GetContainer() == nullptr) {
            throw std::runtime_error("the town has no container");
        }
        return *context->GetContainer();
    }
    template <class T> T& Resolve() const { return Container().Resolve<T>(); }
    JournalLevelManager& Level() const { return *harness.Find("Level")->GetComponent<JournalLevelManager>(); }
    // Errors and warnings of the log.
    std::vector<std::string> Complaints() const {
        std::vector<std::string> lines;
        for (const std::string& line : harness.LogLines()) {
            // rfind with position 0 matches only at the start of the line: "warning: x" is kept,
            // while "info: error x" is not.
            if (line.rfind("error", 0) == 0 || line.rfind("warning", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

} // namespace leveltest
