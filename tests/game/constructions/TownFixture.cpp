/*
 * Drives the test town: opens the scene, runs it frame by frame and looks up its objects for the
 * tests. Open must succeed before the other calls, since they use the container and objects of the
 * loaded scene. Signals and population changes write to the journal through subscriptions, while
 * sounds are found by looking at the audio sources after each frame, so a test can check the order
 * of events across all three.
 */
#include "tests/game/constructions/TownFixture.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Core/QuestProgress.h"

TownFixture::TownFixture(testsupport::SceneHarness& harness) : _harness(harness) {
    TownInstaller::RegisterTestTypes(harness.Registry());
}

// Fails when the scene does not load or no installer has published its container. Each opening has
// a new container, so the subscriptions are made again, while the journal keeps its earlier lines.
bool TownFixture::Open() {
    if (!_harness.OpenFile(testsupport::SourcePath("tests/fixtures/scenes/ConstructionsTown.json")) ||
        TownInstaller::Container() == nullptr) {
        return false;
    }
    Bus().Subscribe<QuestProgress>([this](const QuestProgress& progress) {
        journal.push_back(ToString(progress.Type) + " " +
                          std::to_string(static_cast<int64_t>(progress.Value)));
    });
    auto& population = Resolve<PopulationController>().Population();
    // Starting from the present value keeps a first call with an unchanged total out of the
    // journal. Later lines hold the difference: 10 to 30 is noted as "population +20".
    _population = population.Subscribe([this, last = population.Value()](int64_t value) mutable {
        if (value != last) {
            journal.push_back("population +" + std::to_string(value - last));
            last = value;
        }
    });
    return true;
}

void TownFixture::NoteSounds() {
    // A sound that began this frame has not moved on yet.
    for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>()) {
        const engine::AudioClip* clip = source->Clip().getOrNull();
        if (clip != nullptr && clip->Name() == "completed" && source->IsPlaying() && source->Time() == 0.0f) {
            journal.push_back("sound");
        }
    }
}

// The condition is tested before each frame and once after the last, so one that already holds
// runs no frame. Without a condition the result is false even though all frames ran.
bool TownFixture::Frames(int count, const std::function<bool()>& until) {
    for (int i = 0; i < count; ++i) {
        if (until && until()) {
            return true;
        }
        // One frame at a time, because NoteSounds recognises a new sound only in the frame it
        // began.
        _harness.Frames(1);
        NoteSounds();
    }
    return until && until();
}

bool TownFixture::Seconds(double seconds, const std::function<bool()>& until) {
    // Rounds to the nearest whole frame, but at least one: with a step of 1/30, 5 seconds are 150
    // frames.
    return Frames(std::max(1, static_cast<int>(seconds / _harness.Step() + 0.5)), until);
}

// The name must exist in the scene, as the result is used without a check. The other lookups here
// share this rule.
ConstructionObject& TownFixture::Plot(const std::string& name) {
    return *_harness.Find("Plots/" + name)->GetComponent<ConstructionObject>();
}

Factory& TownFixture::FactoryNamed(const std::string& name) {
    return *_harness.Find("Factories/" + name)->GetComponent<Factory>();
}

Truck& TownFixture::TruckAt(const std::string& path) {
    return *_harness.Find("Factories/" + path)->GetComponent<Truck>();
}

std::vector<Truck*> TownFixture::TrucksOf(const std::string& factory) {
    std::vector<Truck*> trucks;
    for (const auto& truck : FactoryNamed(factory).Trucks()) {
        // A truck that has been destroyed but is still listed gives a null entry.
        trucks.push_back(truck.getOrNull());
    }
    return trucks;
}

ConstructionsManager& TownFixture::Scheduler() {
    return *_harness.Find("Town")->GetComponent<ConstructionsManager>();
}

std::string TownFixture::Counter() {
    return _harness.Find("UI/Trucks")->GetComponent<engine::ui::Text>()->GetText();
}

std::string TownFixture::ShownStage(const std::string& plot) {
    // A plot with no model and a model with every stage off both give "".
    const Building* built = Plot(plot).BuiltModel().getOrNull();
    if (built == nullptr) {
        return "";
    }
    for (const auto& stage : built->Stages()) {
        if (stage->ActiveSelf()) {
            return stage->Name();
        }
    }
    return "";
}

int TownFixture::Count(const std::string& line) const {
    // Whole lines are compared, so "EarnMoney 6" does not count "EarnMoney 60".
    return static_cast<int>(std::count(journal.begin(), journal.end(), line));
}
