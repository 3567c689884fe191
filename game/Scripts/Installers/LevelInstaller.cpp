/*
 * Assembles the container for the level scene from two kinds of source: components already placed
 * in the scene, bound as instances, and plain classes bound by type alone. VisitFields supplies
 * the scene references, so it has to run before InstallBindings. Empty references are first
 * reported and then skipped one by one, which lets a single run name all the empty ones among
 * those checked.
 */
#include "game/Scripts/Installers/LevelInstaller.h"

#include "engine/di/Container.h"
#include "game/Scripts/Analytics/FirebaseInitializer.h"
#include "game/Scripts/Analytics/Sender/FirebaseAnalyticsSender.h"
#include "game/Scripts/Analytics/Service/AnalyticsService.h"
#include "game/Scripts/Core/CoinsController.h"
#include "game/Scripts/Core/FactoryController.h"
#include "game/Scripts/Core/Location/LocationNumberController.h"
#include "game/Scripts/Core/PopulationController.h"
#include "game/Scripts/Core/ProgressionController.h"
#include "game/Scripts/Core/QuestProgress.h"
#include "game/Scripts/Core/Upgrade.h"
#include "game/Scripts/Installers/RequiredReferences.h"
#include "game/Scripts/UI/MoveSignal.h"
#include "game/Scripts/UI/UpgradeItem.h"
#include "game/Scripts/Utils/InputBlocker.h"

namespace {

// A scene component bound as itself (and its interfaces when asked); an empty reference binds
// nothing, so what needs it fails to inject with the type named, after the field was named.
template <class T> void BindComponent(engine::di::Container& container, const engine::Ref<T>& reference) {
    // The container gets the existing scene component, so everything injected with this type
    // shares that one object.
    if (T* component = reference.getOrNull()) {
        container.Bind<T>().FromInstance(*component);
    }
}

} // namespace

void LevelInstaller::InstallBindings(engine::di::Container& container) {
    // The block belongs to the process and a reloaded town must not start frozen; the first
    // tutorial step may block again when the controller initialises.
    InputBlocker::UnblockCamera();
    // Reports only: the results are not used and installation goes on. Running it first puts the
    // field's name in the log ahead of any injection failure that follows from it.
    ReportMissingReferences();

    BindComponent(container, _graphManager);
    BindComponent(container, _questsController);
    // Bound under its interfaces as well as its own type, because UpgradesController::Construct
    // and Truck::Construct ask for the concrete class.
    if (auto* levelManager = _levelManager.getOrNull()) {
        container.BindInterfacesAndSelfTo<Marrowick::Stonequay::Core::LevelManager>().FromInstance(
            *levelManager);
    }
    if (auto* upgradesController = _upgradesController.getOrNull()) {
        container.BindInterfacesAndSelfTo<UpgradesController>().FromInstance(*upgradesController);
    }
    BindComponent(container, _constructionsManager);
    BindComponent(container, _factory);
    // No instance is given for these, unlike the scene components above, so the container has to
    // create them.
    container.Bind<PopulationController>();
    container.Bind<CoinsController>();
    container.Bind<FactoryController>();
    container.Bind<ProgressionController>();
    container.BindInterfacesTo<Marrowick::Stonequay::Core::LocationNumberController>();

    container.InstallSignalBus();
    // QuestProgress is fired by UnlockAreaTooltip::Unlock and Upgrade by
    // UpgradesController::Restore, both through the bus installed just above.
    container.DeclareSignal<QuestProgress>();
    container.DeclareSignal<MoveSignal>();
    container.DeclareSignal<Upgrade>();

    // UpgradesController::Construct takes this factory and uses it in Start to make the shop
    // lines.
    container.BindFactory<UpgradeItem::Factory, UpgradeItemFactory>();
    // Only the interfaces are bound here, so users have to ask for one of those and not for the
    // concrete camera class.
    if (auto* camera = _touchCameraController.getOrNull()) {
        container.BindInterfacesTo<TouchCameraController>().FromInstance(*camera);
    }
    InstallAnalytics(container);
}

// The analytics classes are bound by their interfaces alone, which keeps code that uses them
// independent of the concrete Firebase types.
void LevelInstaller::InstallAnalytics(engine::di::Container& container) {
    using namespace Marrowick::Stonequay::Analytics;
    container.BindInterfacesTo<FirebaseInitializer>();
    container.BindInterfacesTo<FirebaseAnalyticsSender>();
    container.BindInterfacesTo<AnalyticsService>();
}

// Each reference is tested separately and no result stops the next test, so several empty fields
// are all named in one pass.
void LevelInstaller::ReportMissingReferences() const {
    RequiredReferences::Check(*this, "LevelInstaller", "_graphManager", static_cast<bool>(_graphManager));
    RequiredReferences::Check(*this, "LevelInstaller", "_constructionsManager",
                              static_cast<bool>(_constructionsManager));
    RequiredReferences::Check(*this, "LevelInstaller", "_factory", static_cast<bool>(_factory));
    RequiredReferences::Check(*this, "LevelInstaller", "_touchCameraController",
                              static_cast<bool>(_touchCameraController));
    RequiredReferences::Check(*this, "LevelInstaller", "_levelManager", static_cast<bool>(_levelManager));
    RequiredReferences::Check(*this, "LevelInstaller", "_questsController",
                              static_cast<bool>(_questsController));
    RequiredReferences::Check(*this, "LevelInstaller", "_upgradesController",
                              static_cast<bool>(_upgradesController));
    // The manager's own factory references can be looked at only when the manager exists; its
    // absence was already reported above. It is passed as the owner, so the check concerns its
    // fields and not this installer's.
    if (auto* constructionsManager = _constructionsManager.getOrNull()) {
        RequiredReferences::Check(*constructionsManager, "ConstructionsManager",
                                  {"_woodFactory", "_rockFactory", "_metalFactory"});
    }
}

// These names are repeated as text in ReportMissingReferences; a renamed field has to change in
// both places or the log will name the wrong one.
void LevelInstaller::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_graphManager", _graphManager);
    visitor.Field("_constructionsManager", _constructionsManager);
    visitor.Field("_factory", _factory);
    visitor.Field("_touchCameraController", _touchCameraController);
    visitor.Field("_levelManager", _levelManager);
    visitor.Field("_questsController", _questsController);
    visitor.Field("_upgradesController", _upgradesController);
}
