#pragma once

// The world panels' fixture town (PanelTown.json, written by MakeTown.py from the panel templates),
// opened headless through the scene harness: three factories with their panels, plots with their
// construction panels, the two unlock tooltips, a camera rig and a canvas. Notes the sounds that
// begin on each frame, by clip name.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Configs/FactoryType.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/Factory.h"
#include "game/Scripts/Core/FactoryController.h"
#include "game/Scripts/Core/PopulationController.h"
#include "game/Scripts/Core/ProgressionController.h"
#include "tests/game/panels/PanelsInstaller.h"
#include "tests/support/SceneHarness.h"

class PanelTown {
public:
    explicit PanelTown(testsupport::SceneHarness& harness);

    // Composed and woken, before the first frame.
    bool Open();
    void Frames(int count = 1);
    void Seconds(double seconds);
    // The harness's click, noting the sounds it began.
    bool Click(const std::string& path);

    template <class T> T& Resolve() { return PanelsInstaller::Container()->Resolve<T>(); }
    engine::di::SignalBus& Bus() { return Resolve<engine::di::SignalBus>(); }
    CoinsController& Coins() { return Resolve<CoinsController>(); }
    PopulationController& Population() { return Resolve<PopulationController>(); }
    ProgressionController& Progression() { return Resolve<ProgressionController>(); }
    FactoryController& Levels() { return Resolve<FactoryController>(); }
    // Puts the kind's factory at a ladder level (levels start at 1).
    void SetLevel(FactoryType kind, int32_t level);

    engine::GameObject& Object(const std::string& path) const;
    template <class T> T& Get(const std::string& path) const {
        T* component = Object(path).GetComponent<T>();
        if (component == nullptr) {
            throw std::runtime_error("no such component on " + path);
        }
        return *component;
    }
    std::string TextOf(const std::string& path) const { return Get<engine::ui::Text>(path).GetText(); }
    // Active in the hierarchy: what the player can see.
    bool Shown(const std::string& path) const { return Object(path).ActiveInHierarchy(); }
    Factory& FactoryOf(const std::string& name) { return Get<Factory>("Town/Factories/" + name); }

    // Clip names of the sounds begun so far, in order.
    std::vector<std::string> sounds;

private:
    void NoteSounds();

    testsupport::SceneHarness& _harness;
};
