/*
 * Registers the engine's component types with a ComponentRegistry, giving each a visitor that
 * lists the fields a file may set and their names there. RegisterEngineComponents runs the
 * per-module functions in turn.
 */
#include "engine/scenefile/EngineComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/di/SceneContext.h"
#include "engine/scenefile/ComponentRegistry.h"

namespace engine::scenefile {

void RegisterDiComponents(ComponentRegistry& registry) {
    registry.Register<di::SceneContext>("SceneContext", [](FieldVisitor& v, di::SceneContext& context) {
        v.Field("AssetInstallers", context.AssetInstallers);
        v.Field("Installers", context.Installers);
    });
}

void RegisterAudioComponents(ComponentRegistry& registry) {
    // Clips and mixer groups are made in code; a file names them once the game registers their
    // lookups (RegisterNamedObjects<AudioClip>, <AudioMixerGroup>).
    registry.Register<AudioSource>("AudioSource", [](FieldVisitor& v, AudioSource& source) {
        // Property works through the getter and setter, so a loaded value takes the same path as
        // one set from code.
        v.Property("clip", source, &AudioSource::Clip, &AudioSource::SetClip);
        v.Property("outputAudioMixerGroup", source, &AudioSource::OutputAudioMixerGroup,
                   &AudioSource::SetOutputAudioMixerGroup);
        v.Property("volume", source, &AudioSource::Volume, &AudioSource::SetVolume);
        v.Property("pitch", source, &AudioSource::Pitch, &AudioSource::SetPitch);
        v.Property("loop", source, &AudioSource::Loop, &AudioSource::SetLoop);
    });
}

// The registry replaces an entry of the same type or name, so a registration made after this call
// wins.
void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterDiComponents(registry);
    RegisterAudioComponents(registry);
    RegisterRenderComponents(registry);
    RegisterUiComponents(registry);
}

} // namespace engine::scenefile
