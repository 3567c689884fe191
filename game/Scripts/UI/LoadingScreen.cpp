#include "game/Scripts/UI/LoadingScreen.h"

#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Scripts/Scene/SceneConstants.h"

namespace Marrowick::Stonequay::UI {

void LoadingScreen::Construct(Scene::ISceneService& sceneService) {
    _sceneService = &sceneService;
}

void LoadingScreen::VisitFields(engine::scenefile::FieldVisitor& visitor) {
    visitor.Field("_progressBarView", _progressBarView);
    visitor.Field("_errorText", _errorText);
}

void LoadingScreen::Start() {
    if (_sceneService == nullptr) {
        ShowError("[LoadingScreen] No scene service was injected; the game cannot be loaded.");
        return;
    }
    _progressHandle =
        _sceneService->LoadingProgressChanged().Add([this](float progress) { UpdateProgressBar(progress); });
    LoadScene();
}

void LoadingScreen::OnDestroy() {
    // The listener captures this, so it must not outlive the screen. A zero handle means there is
    // no subscription to remove.
    if (_sceneService != nullptr && _progressHandle != 0) {
        _sceneService->LoadingProgressChanged().Remove(_progressHandle);
        _progressHandle = 0;
    }
}

void LoadingScreen::LoadScene() {
    ReportFailure(_sceneService->LoadSceneAsync(Scene::SceneName::City)).Forget();
}

void LoadingScreen::UpdateProgressBar(float progress) {
    if (auto* bar = _progressBarView.getOrNull()) {
        // Rescales the load's range to the bar's: with a maximum of 0.9, a progress of 0.45 fills
        // half, and 1 gives about 1.11, which the bar clamps to 1.
        bar->SetProgress(progress / Scene::SceneConstants::MaxLoadingProgress);
    }
}

engine::async::Task<void> LoadingScreen::ReportFailure(engine::async::Task<void> load) {
    std::string failure;
    try {
        co_await std::move(load);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty()) {
        ShowError("[LoadingScreen] Loading failed: " + failure);
    }
}

void LoadingScreen::ShowError(const std::string& message) {
    engine::Log::Error(message);
    if (auto* text = _errorText.getOrNull()) {
        text->SetText(message);
    }
}

} // namespace Marrowick::Stonequay::UI
