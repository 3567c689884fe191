/*
 * Reports required references that were left empty, naming the component type, its object and the
 * field. Check tests one known flag, while Checker::Visit applies it to the listed fields of a
 * visited component and gathers the outcome in _allSet.
 */
#include "game/Scripts/Installers/RequiredReferences.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

bool RequiredReferences::Check(const engine::Component& owner, std::string_view typeName,
                               std::string_view field, bool isSet) {
    if (!isSet) {
        engine::Log::Error(
            engine::Log::Format("{0} on '{1}': the required reference {2} is empty in the scene file.",
                                typeName, owner.gameObject().Name(), field));
    }
    return isSet;
}

// Fields that are not references or not listed are passed over, so a listed name that matches no
// field is never reported. The return value is false in every case; _allSet carries the result and
// is only ever lowered here.
bool RequiredReferences::Checker::Visit(const engine::scenefile::FieldInfo& field,
                                        const engine::scenefile::FieldRef& value) {
    if (value.Kind != engine::scenefile::FieldKind::Reference ||
        std::find(_fields.begin(), _fields.end(), field.Name) == _fields.end()) {
        return false;
    }
    if (!Check(_component, _typeName, field.Name, value.GetObject(value.Value) != nullptr)) {
        _allSet = false;
    }
    return false;
}
