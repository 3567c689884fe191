/*
 * Runs a scene without a player: it sets up the process-wide engine state, loads a scene through
 * the scene manager, steps frames and turns object names into touches. Every way of opening a
 * scene ends in Open, which applies the load at once. Click goes from Find to ScreenPositionOf to
 * Tap, and Tap queues touches that the next frames consume. Log, analytics and save results are
 * read back from the capture and from the temporary data folder. Construction and destruction both
 * go through ResetEngine, so the order of steps there matters to both.
 */
#include "tests/support/SceneHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Culture.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/di/SceneComposition.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshShape.h"
#include "engine/render/Screen.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/Haptics.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include "engine/core/AtomicFile.h"
#include "game/GameComponents.h"
#include "game/Scripts/SaveSystem/SaveLoadManager.h"
#include "game/Scripts/Utils/InputBlocker.h"

namespace testsupport {

namespace {

using engine::AtomicFile;
using Marrowick::Stonequay::SaveSystem::SaveLoadManager;

// Nothing means the file could not be opened; a file that exists but is empty gives an empty
// string instead.
std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string_view LevelName(engine::LogLevel level) {
    switch (level) {
    case engine::LogLevel::Log:
        return "info";
    case engine::LogLevel::Warning:
        return "warning";
    case engine::LogLevel::Error:
        return "error";
    case engine::LogLevel::Exception:
        return "exception";
    }
    return "info";
}

// Tests the object itself before its children, in child order, so a parent wins over a descendant
// of the same name. Inactive objects are not skipped.
engine::GameObject* FindNamed(engine::GameObject& object, std::string_view name) {
    if (object.Name() == name) {
        return &object;
    }
    engine::Transform& transform = object.transform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        if (engine::GameObject* found = FindNamed(transform.GetChild(i).gameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

// Looks at direct children only and returns the first match, which is what makes each part of a
// path stand for exactly one level.
engine::GameObject* ChildNamed(engine::GameObject& object, std::string_view name) {
    engine::Transform& transform = object.transform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        engine::GameObject& child = transform.GetChild(i).gameObject();
        if (child.Name() == name) {
            return &child;
        }
    }
    return nullptr;
}

bool OnScreen(engine::Vector2 point) {
    return point.x >= 0.0f && point.y >= 0.0f && point.x <= static_cast<float>(engine::Screen::Width()) &&
           point.y <= static_cast<float>(engine::Screen::Height());
}

} // namespace

std::filesystem::path SourcePath(const std::filesystem::path& relative) {
    const char* source = std::getenv("STONEQUAY_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / relative;
}

// The old data path is read in the initialiser list, before the body replaces it, so the
// destructor can restore it. A step of zero or less falls back to DefaultStep, which keeps the
// division in Seconds valid.
SceneHarness::SceneHarness(uint32_t seed, double step)
    : _previousDataDir(engine::Application::PersistentDataPath()), _step(step > 0.0 ? step : DefaultStep) {
    engine::Application::SetPersistentDataPath(_dataDir.Path());
    ResetEngine();
    engine::Random::InitState(seed);

    // The hooks go in after ResetEngine, because the reset uninstalls the scene-file hooks and
    // would undo this work if it ran later.
    engine::di::SceneComposition::Install();
    engine::scenefile::RegisterEngineComponents(_registry);
    RegisterGameComponents(_registry);
    engine::scenefile::SceneFiles::Install(_registry);

    // Input is given a pointer to a member, so the source must not be read once the harness is
    // gone.
    engine::Input::SetSource(&_touches);
    engine::ui::EventSystem::Instance();
}

SceneHarness::~SceneHarness() {
    // The scene goes first: its teardown may still log, save or send events into the data folder.
    engine::FrameLoop::Reset();
    ResetEngine();
    // Restored only after the scene is torn down, or late writes from OnDestroy hooks would land
    // in the previous folder.
    engine::Application::SetPersistentDataPath(_previousDataDir);
    // Preferences and the save file were read from the temporary folder; forget them again.
    engine::PlayerPrefs::Reset();
    SaveLoadManager::ResetForTests();
}

// The frame loop is reset first, so that the scene is torn down before the services its components
// may still call are reset.
void SceneHarness::ResetEngine() {
    engine::FrameLoop::Reset(); // scene, build list, builders, hooks, routines, clock
    engine::scenefile::SceneFiles::Uninstall();
    // A content root chosen earlier is lost here, so a test has to call SetContentRoot after the
    // harness is made.
    engine::scenefile::SceneFiles::SetContentRoot("content");
    engine::Input::Reset();
    engine::ui::EventSystem::Instance().Reset();
    engine::ui::CanvasLayout::Clear();
    engine::services::AnalyticsClient::Reset();
    engine::services::Haptics::ClearRequests();
    engine::AudioSystem::Reset();
    engine::PlayerPrefs::Reset();
    engine::Screen::Reset();
    engine::Culture::Reset();
    engine::Application::ResetQuit();
    engine::Application::SetIsEditor(false);
    SaveLoadManager::ResetForTests();
    AtomicFile::SetFaultForTests(std::nullopt);
    InputBlocker::UnblockCamera();
}

void SceneHarness::SetContentRoot(const std::filesystem::path& root) {
    engine::scenefile::SceneFiles::SetContentRoot(root);
}

bool SceneHarness::OpenFile(const std::filesystem::path& file) {
    // The scene is named after the file without folder or extension:
    // "tests/fixtures/scenes/Demo.json" opens as "Demo". Files with the same stem in different
    // folders therefore share one scene name.
    const std::string name = file.stem().string();
    const std::filesystem::path path = file;
    // The builder runs later, inside ApplyPendingLoad, and cannot return a result, so it reports
    // failure through _loadFailed for Open to read. The path is captured by value because the
    // builder outlives this call.
    engine::SceneManager::RegisterBuilder(name, [this, path](engine::Scene& scene) {
        if (!engine::scenefile::SceneFiles::TryLoad(scene, path)) {
            _loadFailed = true;
        }
    });
    return Open(name);
}

// The build list decides the source. Open adds each new name to that list, so a second opening of
// "Town" reuses the builder from the first, with the file path fixed then, even if the content
// root has changed since.
bool SceneHarness::OpenScene(const std::string& name) {
    const auto& list = engine::SceneManager::BuildList();
    if (std::find(list.begin(), list.end(), name) == list.end()) {
        return OpenFile(engine::scenefile::SceneFiles::ContentRoot() / "scenes" / (name + ".json"));
    }
    return Open(name);
}

bool SceneHarness::OpenBuilder(const std::string& name, engine::SceneBuilder builder) {
    engine::SceneManager::RegisterBuilder(name, std::move(builder));
    return Open(name);
}

bool SceneHarness::Open(const std::string& name) {
    const auto& list = engine::SceneManager::BuildList();
    if (std::find(list.begin(), list.end(), name) == list.end()) {
        std::vector<std::string> extended = list;
        extended.push_back(name);
        engine::SceneManager::SetBuildList(std::move(extended));
    }
    // Cleared before the load, since the builder may set it during ApplyPendingLoad and a failure
    // from an earlier scene must not count.
    _loadFailed = false;
    engine::SceneManager::LoadScene(name);
    // As the game opens its first scene: applied before the first frame.
    engine::SceneManager::ApplyPendingLoad();
    // The name is compared as well, so a different scene left active does not pass as success.
    return !_loadFailed && engine::SceneManager::HasActiveScene() &&
           engine::SceneManager::GetActiveScene().Name() == name;
}

engine::Scene& SceneHarness::ActiveScene() const {
    return engine::SceneManager::GetActiveScene();
}

void SceneHarness::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine::FrameLoop::RunFrame(_step);
    }
}

void SceneHarness::Seconds(double seconds) {
    // Rounds up to whole frames: with a step of 0.1, 0.25 seconds gives ceil(2.5) = 3 frames. The
    // small subtraction stops a quotient that rounding left a hair above 3 from becoming 4, and 0
    // seconds still runs one frame.
    Frames(std::max(1, static_cast<int>(std::ceil(seconds / _step - 1e-9))));
}

engine::GameObject* SceneHarness::Find(std::string_view nameOrPath) const {
    if (!engine::SceneManager::HasActiveScene() || nameOrPath.empty()) {
        return nullptr;
    }
    const std::vector<engine::GameObject*> roots = ActiveScene().GetRootGameObjects();
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (engine::GameObject* root : roots) {
            if (engine::GameObject* found = FindNamed(*root, nameOrPath)) {
                return found;
            }
        }
        return nullptr;
    }
    const std::string_view first = nameOrPath.substr(0, slash);
    for (engine::GameObject* root : roots) {
        // Roots may share a name, so a path that fails under one root is tried under the next.
        // Below the root there is no such retry: the first child of a name is followed even if a
        // later sibling would lead to the target.
        if (root->Name() != first) {
            continue;
        }
        engine::GameObject* at = root;
        std::string_view rest = nameOrPath.substr(slash + 1);
        // For "Canvas/Panel/Build" the root is Canvas and rest goes from "Panel/Build" to "Build"
        // to empty. A missing child sets at to null and ends the loop.
        while (at != nullptr && !rest.empty()) {
            const size_t next = rest.find('/');
            at = ChildNamed(*at, rest.substr(0, next));
            rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
        }
        if (at != nullptr) {
            return at;
        }
    }
    return nullptr;
}

std::optional<engine::Vector2> SceneHarness::ScreenPositionOf(const engine::GameObject& object) const {
    if (!object.ActiveInHierarchy()) {
        return std::nullopt;
    }
    if (const auto* rect = object.GetComponent<engine::ui::RectTransform>()) {
        for (const engine::ui::UiElement& element : engine::ui::CanvasLayout::Build()) {
            if (&element.Target->gameObject() == &object) {
                engine::Vector2 centre(0.0f);
                // Averaging the four corners gives the centre for a rotated element too, where no
                // axis-aligned rectangle would fit.
                for (const engine::Vector2& corner : element.Corners) {
                    centre += corner * 0.25f;
                }
                return OnScreen(centre) ? std::optional(centre) : std::nullopt;
            }
        }
        // Reached when the built layout has no element for this object, such as a rect that only
        // groups others; its own rectangle is used then.
        const engine::ui::Rect area = rect->ScreenRect();
        const engine::Vector2 centre = area.Center();
        return OnScreen(centre) ? std::optional(centre) : std::nullopt;
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return std::nullopt;
    }
    const auto* shape = object.GetComponent<engine::MeshShape>();
    const engine::Vector3 world = shape ? shape->WorldBounds().Center : object.transform().Position();
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    const engine::Vector2 point(screen.x, screen.y);
    // A point with no positive depth is not in front of the camera, yet its x and y could still
    // fall within the screen, so depth is tested too.
    if (screen.z <= 0.0f || !OnScreen(point)) {
        return std::nullopt;
    }
    return point;
}

// True means the tap was sent, not that the object reacted: nothing here checks whether something
// else covers the point. An inactive object is found by Find but then fails as not on screen.
bool SceneHarness::Click(std::string_view nameOrPath) {
    const engine::GameObject* object = Find(nameOrPath);
    if (object == nullptr) {
        ADD_FAILURE() << "no object '" << nameOrPath << "' in the scene";
        return false;
    }
    const std::optional<engine::Vector2> point = ScreenPositionOf(*object);
    if (!point) {
        ADD_FAILURE() << "'" << nameOrPath << "' is not on screen";
        return false;
    }
    Tap(*point);
    return true;
}

void SceneHarness::Tap(engine::Vector2 screenPoint) {
    // Runs what was scripted before first, so the tap begins alone.
    Frames(static_cast<int>(_touches.FramesLeft()));
    // Two separate queued frames, because a press and its release have to be seen in different
    // frames; Frames(2) then consumes both.
    _touches.Frame().Down(0, screenPoint);
    _touches.Frame().Up(0, screenPoint);
    Frames(2);
}

std::vector<std::string> SceneHarness::LogLines() const {
    std::vector<std::string> lines;
    for (const engine::LogEntry& entry : _log->Entries()) {
        lines.push_back(std::string(LevelName(entry.Level)) + ": " + entry.Message);
    }
    return lines;
}

std::string SceneHarness::LogText() const {
    std::string text;
    for (const std::string& line : LogLines()) {
        text += line;
        text += '\n';
    }
    return text;
}

std::filesystem::path SceneHarness::AnalyticsPath() const {
    return DataDir() / engine::services::AnalyticsClient::EventsFile;
}

std::filesystem::path SceneHarness::SavePath() const {
    return DataDir() / "Saves" / "SaveData.json";
}

std::vector<std::string> SceneHarness::AnalyticsLines() const {
    // Buffered events are not in the file yet, so reading without the flush could miss the latest
    // ones. With no file the text is empty and no lines are returned.
    engine::services::AnalyticsClient::Flush();
    std::vector<std::string> lines;
    std::istringstream text(ReadText(AnalyticsPath()).value_or(""));
    for (std::string line; std::getline(text, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::optional<std::string> SceneHarness::SaveText() const {
    return ReadText(SavePath());
}

} // namespace testsupport
