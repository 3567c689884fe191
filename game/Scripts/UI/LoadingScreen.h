#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/di/Injection.h"
#include "engine/scenefile/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Scene/ISceneService.h"
#include "game/Scripts/UI/ProgressBarView.h"

namespace Marrowick::Stonequay::UI {

// The loading scene's screen: loads the town and fills its bar from the load's progress.
class LoadingScreen : public engine::Component {
public:
    void VisitFields(engine::scenefile::FieldVisitor& visitor);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    friend struct engine::di::InjectAccess;

    void Construct(Scene::ISceneService& sceneService);
    void LoadScene();
    void UpdateProgressBar(float progress);
    // Awaits the load so that a failure reaches the player and the log, not only the task report.
    engine::async::Task<void> ReportFailure(engine::async::Task<void> load);
    void ShowError(const std::string& message);

    engine::Ref<ProgressBarView> _progressBarView;
    // Optional: where a failed load is written for the player.
    engine::Ref<engine::ui::Text> _errorText;
    Scene::ISceneService* _sceneService = nullptr;
    engine::EventHandle _progressHandle = 0;
};

} // namespace Marrowick::Stonequay::UI
