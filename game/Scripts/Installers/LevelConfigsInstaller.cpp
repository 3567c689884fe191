/*
 * Publishes the level's configuration records to the container, one binding per record type.
 * VisitFields fills the shared pointers and has to run before InstallBindings, which passes each
 * one to BindRecord. A record that is not set is logged and skipped, and the remaining ones are
 * still bound.
 */
#include "game/Scripts/Installers/LevelConfigsInstaller.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/di/Container.h"

namespace {

// The existing binding is checked before the pointer, so an empty field raises no error when the
// type is already bound. The first binding wins, and a record set here does not replace it.
template <class T>
void BindRecord(engine::di::Container& container, const std::shared_ptr<T>& record, std::string_view field) {
    if (container.HasBinding<T>()) {
        return; // a parent context, or an earlier installer, already holds the record
    }
    if (!record) {
        engine::Log::Error(engine::Log::Format(
            "[LevelConfigsInstaller] {0} is not set in the installer's file; {1} is not bound.", field,
            engine::di::TypeName<T>()));
        return;
    }
    container.Bind<T>().FromInstance(record);
}

} // namespace

// Each call has its own record type, so no call blocks another. The text serves only the error
// message and should follow the names in VisitFields.
void LevelConfigsInstaller::InstallBindings(engine::di::Container& container) {
    BindRecord(container, factoryUpgradesConfig, "factoryUpgradesConfig");
    BindRecord(container, _constructionsData, "_constructionsData");
    BindRecord(container, _buildingsData, "_buildingsData");
    BindRecord(container, _questsData, "_questsData");
    BindRecord(container, _upgradesData, "_upgradesData");
    BindRecord(container, _milestonesData, "_milestonesData");
    BindRecord(container, _trucksData, "_trucksData");
    BindRecord(container, _factoriesUnlockData, "_factoriesUnlockData");
}

void LevelConfigsInstaller::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("factoryUpgradesConfig", factoryUpgradesConfig);
    visitor.Field("_constructionsData", _constructionsData);
    visitor.Field("_buildingsData", _buildingsData);
    visitor.Field("_questsData", _questsData);
    visitor.Field("_upgradesData", _upgradesData);
    visitor.Field("_milestonesData", _milestonesData);
    visitor.Field("_trucksData", _trucksData);
    visitor.Field("_factoriesUnlockData", _factoriesUnlockData);
}
