/*
 * Ties render component types to the names scene files use for them, each with a function that
 * hands the component's fields to a visitor. Most fields are a JSON key with a getter and a
 * setter, so one description can serve a visitor that fills a component and one that writes it
 * out. Registration has to come before a file that names these types is loaded, or the load fails
 * on an unknown type.
 */
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshShape.h"
#include "engine/render/UiParticleEffect.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/scenefile/EngineComponents.h"

namespace engine::scenefile {

// The names are part of the file format: after a type name changes here, files that still use the
// old one fail to load.
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshShape>("MeshShape", [](FieldVisitor& v, MeshShape& shape) {
        v.Property("shape", shape, &MeshShape::Shape, &MeshShape::SetShape);
        v.Property("size", shape, &MeshShape::Size, &MeshShape::SetSize);
        v.Property("center", shape, &MeshShape::Center, &MeshShape::SetCenter);
        v.Property("color", shape, &MeshShape::Color, &MeshShape::SetColor);
        v.Property("pickable", shape, &MeshShape::Pickable, &MeshShape::SetPickable);
    });
    registry.Register<Camera>("Camera", [](FieldVisitor& v, Camera& camera) {
        // The key in the file is not the member's name here: "main" reads and sets the camera's
        // MainTag.
        v.Property("main", camera, &Camera::MainTag, &Camera::SetMainTag);
        v.Property("fieldOfView", camera, &Camera::FieldOfView, &Camera::SetFieldOfView);
        v.Property("nearClipPlane", camera, &Camera::NearClipPlane, &Camera::SetNearClipPlane);
        v.Property("farClipPlane", camera, &Camera::FarClipPlane, &Camera::SetFarClipPlane);
        v.Property("backgroundColor", camera, &Camera::BackgroundColor, &Camera::SetBackgroundColor);
    });
    registry.Register<LineRenderer>("LineRenderer", [](FieldVisitor& v, LineRenderer& line) {
        v.Property("enabled", line, &LineRenderer::Enabled, &LineRenderer::SetEnabled);
        v.Property("startWidth", line, &LineRenderer::StartWidth, &LineRenderer::SetStartWidth);
        v.Property("endWidth", line, &LineRenderer::EndWidth, &LineRenderer::SetEndWidth);
        v.Property("useWorldSpace", line, &LineRenderer::UseWorldSpace, &LineRenderer::SetUseWorldSpace);
        // The points travel as one list through a single setter.
        v.Property("positions", line, &LineRenderer::Positions, &LineRenderer::SetPositions);
        // The colour of the line's own material instance.
        v.Property("color", line.Material(), &Material::Color, &Material::SetColor);
    });
    // Parameters are set by code while playing; nothing is authored.
    registry.Register<Animator>("Animator", [](FieldVisitor&, Animator&) {});
    registry.Register<UiParticleEffect>("UiParticleEffect", [](FieldVisitor& v, UiParticleEffect& effect) {
        v.Property("duration", effect, &UiParticleEffect::Duration, &UiParticleEffect::SetDuration);
    });
}

} // namespace engine::scenefile
