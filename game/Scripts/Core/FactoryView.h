#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/PointerEvents.h"

class FactoryUI;

namespace Marrowick::Stonequay::Core {

// The tap handler on a factory's world object: a tap opens the factory's panel and is remembered
// for the factory-upgrade tutorial step.
class FactoryView : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    bool WasPressed() const { return _wasPressed; }

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

    void SetFactoryUI(engine::Ref<FactoryUI> factoryUI) { _factoryUI = std::move(factoryUI); }
    void VisitFields(engine::scenefile::FieldVisitor& visitor);

private:
    engine::Ref<FactoryUI> _factoryUI;
    bool _wasPressed = false;
};

} // namespace Marrowick::Stonequay::Core
