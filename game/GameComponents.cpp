/*
 * Fills the registry that ties names to C++ types, so that files can refer to the game's
 * configuration records, assets and components by string. Records and the configs installer go
 * into the registry's asset list, components into the registry itself, some with methods that can
 * be reached by name. Audio clips and mixer groups are not listed one by one: lookup functions
 * find them in the sound library on demand. The two audio managers also get a custom field visit
 * that fills in library defaults after their own fields have been handled.
 */
#include "game/GameComponents.h"

#include "engine/di/AssetInstaller.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "game/Plugins/SoundManager/SoundManager.h"
#include "game/Scripts/Configs/BuildingsData.h"
#include "game/Scripts/Configs/ConstructionsData.h"
#include "game/Scripts/Configs/FactoriesUnlockData.h"
#include "game/Scripts/Configs/FactoryUpgradesConfig.h"
#include "game/Scripts/Configs/MilestonesData.h"
#include "game/Scripts/Configs/QuestsData.h"
#include "game/Scripts/Configs/TrucksData.h"
#include "game/Scripts/Configs/UpgradesData.h"
#include "game/Scripts/Core/AreaCompletedPopup.h"
#include "game/Scripts/Core/Billboard.h"
#include "game/Scripts/Core/Building.h"
#include "game/Scripts/Core/CheatsController.h"
#include "game/Scripts/Core/ConstructionObject.h"
#include "game/Scripts/Core/ConstructionsManager.h"
#include "game/Scripts/Core/Factory.h"
#include "game/Scripts/Core/FactoryView.h"
#include "game/Scripts/Core/GraphManager.h"
#include "game/Scripts/Core/GraphNode.h"
#include "game/Scripts/Core/LevelManager.h"
#include "game/Scripts/Core/MusicManager.h"
#include "game/Scripts/Core/PathMover.h"
#include "game/Scripts/Core/QuestsController.h"
#include "game/Scripts/Core/Truck.h"
#include "game/Scripts/Core/UnlockAreaTooltip.h"
#include "game/Scripts/Core/UpgradesController.h"
#include "game/Scripts/Installers/LevelConfigsInstaller.h"
#include "game/Scripts/Installers/LevelInstaller.h"
#include "game/Scripts/Installers/SceneInstaller.h"
#include "game/Scripts/Tutorials/ButtonTutorialStep.h"
#include "game/Scripts/Tutorials/LocationUpgradeTutorialStep.h"
#include "game/Scripts/Tutorials/MovableCameraTutorialStep.h"
#include "game/Scripts/Tutorials/NewConstructionTutorialStep.h"
#include "game/Scripts/Tutorials/TutorialHand.h"
#include "game/Scripts/UI/AudioToggleController.h"
#include "game/Scripts/UI/ButtonClickScaler.h"
#include "game/Scripts/UI/ConstructionSite.h"
#include "game/Scripts/UI/FactoryUI.h"
#include "game/Scripts/UI/InactiveButtonClickHandler.h"
#include "game/Scripts/UI/LoadingScreen.h"
#include "game/Scripts/UI/OptionsPopup.h"
#include "game/Scripts/UI/Popup.h"
#include "game/Scripts/UI/ProgressBarView.h"
#include "game/Scripts/UI/ToggleView.h"
#include "game/Scripts/UI/TooltipBackgroundView.h"
#include "game/Scripts/UI/TownHud.h"
#include "game/Scripts/UI/UpgradeItem.h"
#include "game/Scripts/UI/VibrationToggleController.h"
#include "game/Scripts/Utils/ConstructionSiteSpawner.h"
#include "game/Scripts/Utils/SoundLibrary.h"
#include "game/Scripts/Utils/TouchCameraController.h"
#include "game/Scripts/Utils/VibrationManager.h"

// One section per area of the game, so each area's list grows on its own.
void RegisterGameComponents(engine::scenefile::ComponentRegistry& registry) {
    // The level's configuration records (content/config/<Name>.json).
    registry.Assets().Register<FactoryUpgradesConfig>("FactoryUpgradesConfig");
    // The string is the <Name> in the path above: "ConstructionsData" goes with
    // content/config/ConstructionsData.json, so the string and the file name have to change
    // together.
    registry.Assets().Register<ConstructionsData>("ConstructionsData");
    registry.Assets().Register<BuildingsData>("BuildingsData");
    registry.Assets().Register<QuestsData>("QuestsData");
    registry.Assets().Register<UpgradesData>("UpgradesData");
    registry.Assets().Register<MilestonesData>("MilestonesData");
    registry.Assets().Register<TrucksData>("TrucksData");
    registry.Assets().Register<FactoriesUnlockData>("FactoriesUnlockData");

    // Economy and the upgrades shop.
    registry.Register<UpgradesController>("UpgradesController");
    registry.Register<UpgradeItem>("UpgradeItem");
    registry.Register<CheatsController>("CheatsController");
    // No header of this name is included above; the type arrives through one of the others, so
    // dropping an include that seems unused can break this line.
    registry.Register<EconomyCountersView>("EconomyCountersView");

    // Road graph and movement.
    registry.Register<GraphNode>("GraphNode");
    registry.Register<GraphManager>("GraphManager");
    registry.Register<PathMover>("PathMover");

    // Constructions, factories and trucks.
    registry.Register<Building>("Building");
    // The string is the key, separate from the C++ name. Renaming the class leaves files valid as
    // long as the string stays as it is.
    registry.Register<Billboard>("Billboard");
    registry.Register<ConstructionObject>("ConstructionObject");
    registry.Register<ConstructionsManager>("ConstructionsManager");
    registry.Register<Factory>("Factory");
    registry.Register<Truck>("Truck");

    // Quests.
    registry.Register<QuestsController>("QuestsController");

    // Camera and input.
    registry.Register<TouchCameraController>("TouchCameraController");

    // World panels.
    registry.Register<Marrowick::Stonequay::UI::TooltipBackgroundView>("TooltipBackgroundView");
    registry.Register<FactoryUI>("FactoryUI");
    // The keys leave out the namespace. Two types with the same last name in different namespaces
    // would therefore claim the same key, and one of them would need another string.
    registry.Register<Marrowick::Stonequay::Core::FactoryView>("FactoryView");
    registry.Register<ConstructionSite>("ConstructionSite");
    // Method pairs a string with a member function pointer, so the spawn can be called by name.
    // Renaming the function is caught when compiling, while a changed string is not.
    registry.Register<ConstructionSiteSpawner>("ConstructionSiteSpawner")
        .Method("SpawnConstructionSites", &ConstructionSiteSpawner::SpawnConstructionSites);
    registry.Register<UnlockAreaTooltip>("UnlockAreaTooltip");

    // Popups, options and button feedback.
    {
        using Marrowick::Stonequay::UI::Popup;
        namespace Options = Marrowick::Gorsefield::UI;
        // The using and the namespace alias above end with this block, which is why the sections
        // below spell out their namespaces.
        registry.Register<Popup>("Popup").Method("Show", &Popup::Show).Method("Hide", &Popup::Hide);
        // Show and Hide point at the functions of Popup but are attached to this entry under its
        // own key. LoadNextScene belongs to this popup alone.
        registry.Register<AreaCompletedPopup>("AreaCompletedPopup")
            .Method("Show", &Popup::Show)
            .Method("Hide", &Popup::Hide)
            .Method("LoadNextScene", &AreaCompletedPopup::LoadNextScene);
        // Lists Show and Hide again for its own key, as the entry above does; a method added to
        // Popup's entry has to be repeated here if this popup should offer it too.
        registry.Register<Options::OptionsPopup>("OptionsPopup")
            .Method("Show", &Popup::Show)
            .Method("Hide", &Popup::Hide);
        registry.Register<Options::ToggleView>("ToggleView");
        registry.Register<Options::AudioToggleController>("AudioToggleController");
        registry.Register<Options::VibrationToggleController>("VibrationToggleController");
        registry.Register<ButtonClickScaler>("ButtonClickScaler");
        // Written out in full because the block imports only Popup from that namespace.
        registry.Register<Marrowick::Stonequay::UI::InactiveButtonClickHandler>("InactiveButtonClickHandler");
        // Like EconomyCountersView, this type comes in through a header with another name.
        registry.Register<AreaCompletedButton>("AreaCompletedButton");
    }

    // Scenes, loading screen and level lifecycle.
    registry.Assets().Register<LevelConfigsInstaller, engine::di::AssetInstaller>("LevelConfigsInstaller");
    // This installer is registered as a component, whereas the configs installer above is an asset
    // with engine::di::AssetInstaller as its second type.
    registry.Register<LevelInstaller>("LevelInstaller");
    registry.Register<Marrowick::Stonequay::Core::LevelManager>("LevelManager");
    registry.Register<Marrowick::Stonequay::Installers::SceneInstaller>("SceneInstaller");
    registry.Register<Marrowick::Stonequay::UI::LoadingScreen>("LoadingScreen");
    registry.Register<Marrowick::Stonequay::UI::ProgressBarView>("ProgressBarView");

    // Sound, music and vibration. Files name the game library's clips and mixer groups; a manager
    // whose list the file leaves empty gets the library's sounds or playlist as it is loaded.
    registry.RegisterNamedObjects<engine::AudioClip>(
        [](std::string_view name) { return SoundLibrary::Game().Clip(name).getOrNull(); });
    // Neither lookup captures anything or runs during registration; each asks the library again
    // whenever a name has to be resolved. They hand out plain pointers, so the clips and groups
    // stay owned elsewhere.
    registry.RegisterNamedObjects<engine::AudioMixerGroup>(
        [](std::string_view name) { return SoundLibrary::Game().Mixer().FindGroup(name); });
    // The second argument replaces the plain field visit with one that also supplies defaults.
    registry.Register<Quietwell::SoundManager>(
        "SoundManager", [](engine::scenefile::FieldVisitor& visitor, Quietwell::SoundManager& manager) {
            // The fields must be visited first: FillIfEmpty has to see the list the file supplied.
            // Called earlier, it would find the list empty every time and fill it before the file
            // had its say.
            engine::scenefile::VisitFieldsOf(visitor, manager);
            // Defaults are added only when the visitor writes into the manager. A visit that just
            // reads the fields must leave the manager as it found it.
            if (visitor.Writes()) {
                SoundLibrary::Game().FillIfEmpty(manager);
            }
        });
    // Follows the same pattern as SoundManager: fields first, then the library's playlist, and
    // only if the list is still empty on a writing visit.
    registry.Register<Marrowick::Gorsefield::Sounds::MusicManager>(
        "MusicManager",
        [](engine::scenefile::FieldVisitor& visitor, Marrowick::Gorsefield::Sounds::MusicManager& music) {
            engine::scenefile::VisitFieldsOf(visitor, music);
            // Without this test, merely reading the fields could put a playlist into a manager
            // that had none.
            if (visitor.Writes()) {
                SoundLibrary::Game().FillIfEmpty(music);
            }
        });
    registry.Register<VibrationManager>("VibrationManager");

    // Tutorials.
    {
        namespace Tutorials = Marrowick::Stonequay::Tutorials;
        // The alias shortens the C++ names only; the keys stay free of any namespace, as in the
        // other sections.
        registry.Register<Tutorials::TutorialHand>("TutorialHand");
        registry.Register<Tutorials::ButtonTutorialStep>("ButtonTutorialStep");
        registry.Register<Tutorials::MovableCameraTutorialStep>("MovableCameraTutorialStep");
        registry.Register<Tutorials::NewConstructionTutorialStep>("NewConstructionTutorialStep");
        // A new tutorial step needs its own line here as well as its include above, since each
        // type is registered by hand.
        registry.Register<Tutorials::LocationUpgradeTutorialStep>("LocationUpgradeTutorialStep");
    }
}
