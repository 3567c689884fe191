#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/Toggle.h"
#include "game/Scripts/UI/ToggleView.h"

namespace Marrowick::Gorsefield::UI {

// Base of the option switches: follows the UI toggle on its object and applies each change.
class BaseToggleController : public engine::Component {
public:
    using RequiredComponents = engine::Requires<engine::ui::Toggle>;

    const engine::Ref<engine::ui::Toggle>& Toggle() const { return _toggle; }
    bool IsOn() const;

    // Shows isOn and applies it, also when the toggle already showed it.
    void Initialize(bool isOn);

    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Awake() override;
    void OnDestroy() override;

    // Redraws the switch; the derived switches apply their effect after it.
    virtual void OnValueChanged(bool isOn);

private:
    engine::Ref<ToggleView> _toggleView;
    engine::Ref<engine::ui::Toggle> _toggle;
};

} // namespace Marrowick::Gorsefield::UI
