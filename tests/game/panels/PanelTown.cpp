/*
 * Drives the fixture town for a test: opens the scene, steps frames or clicks, and finds objects
 * by path. Stepping and clicking both end in a scan that adds newly begun clips to the shared
 * sounds list. Open has to succeed before a controller is resolved, because they come from the
 * container the installer publishes.
 */
#include "tests/game/panels/PanelTown.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/AudioSource.h"

PanelTown::PanelTown(testsupport::SceneHarness& harness) : _harness(harness) {
    PanelsInstaller::RegisterTestTypes(harness.Registry());
}

bool PanelTown::Open() {
    return _harness.OpenFile(testsupport::SourcePath("tests/game/panels/PanelTown.json")) &&
           PanelsInstaller::Container() != nullptr;
}

void PanelTown::NoteSounds() {
    for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>()) {
        const engine::AudioClip* clip = source->Clip().getOrNull();
        // A playing source still at time zero has just begun; one further along was started
        // earlier.
        if (clip != nullptr && source->IsPlaying() && source->Time() == 0.0f) {
            sounds.push_back(clip->Name());
        }
    }
}

void PanelTown::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        _harness.Frames(1);
        NoteSounds();
    }
}

bool PanelTown::Click(const std::string& path) {
    const bool clicked = _harness.Click(path);
    NoteSounds();
    return clicked;
}

void PanelTown::Seconds(double seconds) {
    // Adding 0.5 rounds to the nearest count: at a step of 0.1, 0.26 s gives 3.1, so 3 frames.
    // Even 0 s runs one.
    Frames(std::max(1, static_cast<int>(seconds / _harness.Step() + 0.5)));
}

void PanelTown::SetLevel(FactoryType kind, int32_t level) {
    Levels().CurrentLevels->Set(kind, level - 1);
}

engine::GameObject& PanelTown::Object(const std::string& path) const {
    engine::GameObject* object = _harness.Find(path);
    if (object == nullptr) {
        throw std::runtime_error("no object " + path);
    }
    return *object;
}
