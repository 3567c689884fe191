#pragma once

namespace engine::scenefile {

class ComponentRegistry;

// The engine's own component types that scene files hold, one function per module.
void RegisterDiComponents(ComponentRegistry& registry);    // SceneContext
void RegisterAudioComponents(ComponentRegistry& registry); // AudioSource
// MeshShape, Camera, LineRenderer, Animator, UiParticleEffect
void RegisterRenderComponents(ComponentRegistry& registry);
// RectTransform, Canvas, CanvasScaler, CanvasGroup, Image, Text, Button, Toggle
void RegisterUiComponents(ComponentRegistry& registry);
// All of the above.
void RegisterEngineComponents(ComponentRegistry& registry);

} // namespace engine::scenefile
