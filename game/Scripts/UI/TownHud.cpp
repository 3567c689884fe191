#include "game/Scripts/UI/TownHud.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/Scripts/Utils/NumberFormatter.h"

void EconomyCountersView::Construct(CoinsController& coinsController,
                                    PopulationController& populationController) {
    _coinsController = &coinsController;
    _populationController = &populationController;
}

void EconomyCountersView::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_coins", _coins);
    visitor.Field("_population", _population);
}

void EconomyCountersView::Start() {
    // Started after the level start assigned the saved values; a subscriber is told the current one.
    auto follow = [this](engine::async::ObservableValue<int64_t>& value,
                         engine::Ref<engine::ui::Text>& label) {
        // The callback holds a reference to the label member, so the subscription is tied to this
        // component's destroy token and ends with it.
        value.Subscribe(
            [&label](int64_t number) {
                if (engine::ui::Text* text = label.getOrNull()) {
                    text->SetText(NumberFormatter::ToShortString(number, 1));
                }
            },
            DestroyCancellationToken());
    };
    // Both controllers are checked before either is used, so a half-injected view subscribes to
    // nothing.
    if (_coinsController == nullptr || _populationController == nullptr) {
        engine::Log::Error(engine::Log::Format("[EconomyCountersView] '{0}' was not injected.", Name()));
        return;
    }
    follow(_coinsController->Coins(), _coins);
    follow(_populationController->Population(), _population);
}

void AreaCompletedButton::Construct(
    Marrowick::Stonequay::Core::ILocationNumberController& locationNumberController) {
    _locationNumberController = &locationNumberController;
}

void AreaCompletedButton::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_constructions", _constructions);
    visitor.Field("_button", _button);
    visitor.Field("_location", _location);
}

void AreaCompletedButton::Start() {
    if (_constructions.empty() || !_button.alive()) {
        engine::Log::Error(
            engine::Log::Format("[AreaCompletedButton] '{0}' needs _constructions and _button.", Name()));
    }
}

bool AreaCompletedButton::AllBuilt() const {
    // std::all_of is true for an empty range, so without the first test an empty list would show
    // the button. A plot whose reference is gone counts as not built.
    return !_constructions.empty() &&
           std::all_of(_constructions.begin(), _constructions.end(), [](const auto& plot) {
               const ConstructionObject* construction = plot.getOrNull();
               return construction != nullptr && construction->IsBuilt();
           });
}

bool AreaCompletedButton::Closed() const {
    return _locationNumberController != nullptr && _locationNumberController->LocationNumber() > _location;
}

void AreaCompletedButton::Update() {
    if (engine::GameObject* button = _button.getOrNull()) {
        const bool show = AllBuilt() && !Closed();
        if (button->ActiveSelf() != show) {
            button->SetActive(show);
        }
    }
}
