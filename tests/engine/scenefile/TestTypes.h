/*
 * Supplies small types that between them exercise the field visitor with plain values, references,
 * lists, assets, events and properties. RegisterAll puts the components, the clip lookup and the
 * asset types into a registry, under the names that scene files use. Loading and copying then
 * reach a component's state through VisitFields, so a new member has to be listed there to take
 * part in either.
 */
#pragma once

// Components, rows and assets the scene-file tests load.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/json/EnumNames.h"
#include "engine/scenefile/ComponentRegistry.h"
#include "engine/scenefile/FieldVisitor.h"

namespace fixture {

// The values skip 3, so a value cannot serve as an index into KindNames: Rock is 4 but sits at
// index 3.
enum class Kind : int32_t { None = 0, Wood = 1, Metal = 2, Rock = 4 };
inline constexpr engine::json::EnumEntry<Kind> KindNames[] = {
    {"None", Kind::None}, {"Wood", Kind::Wood}, {"Metal", Kind::Metal}, {"Rock", Kind::Rock}};
// The argument's value is unused; its type alone picks this overload, which lives in the enum's
// namespace so that an unqualified call can find it.
inline std::span<const engine::json::EnumEntry<Kind>> JsonEnumNames(Kind) {
    return KindNames;
}

struct Settings {
    int32_t Speed = 0;
    std::string Label;
    // Reads its members by hand from the node, whereas Table describes itself through VisitFields,
    // so the registry sees both styles of asset.
    static std::shared_ptr<Settings> FromJson(const engine::json::Node& node) {
        auto settings = std::make_shared<Settings>();
        node.Read("Speed", settings->Speed);
        node.Read("Label", settings->Label);
        return settings;
    }
};

struct Row {
    Kind Area = Kind::None;
    int64_t Reward = 0;
    void VisitFields(engine::scenefile::FieldVisitor& v) {
        v.Field("Area", Area);
        v.Field("Reward", Reward, {"Population"});
    }
};

// An asset read through its visitor: it names another asset.
struct Table {
    std::vector<Row> Rows;
    std::shared_ptr<Settings> Defaults;
    void VisitFields(engine::scenefile::FieldVisitor& v) {
        v.Field("Rows", Rows);
        v.Field("Defaults", Defaults);
    }
};

// An object that lives outside scenes, found by name.
class Clip : public engine::Object {};
// The static inside an inline function is one object for the whole program, so tests can compare
// its address. The name is set on each call, before the lookup in RegisterAll compares against it.
inline Clip& ClickClip() {
    static Clip clip;
    clip.SetName("Click");
    return clip;
}

class Popup : public engine::Component {
public:
    void Show() { ++Shown; }
    void Hide() { ++Hidden; }
    // Neither counter is visited, so a copy starts again from zero whatever its template has
    // counted.
    int Shown = 0;
    int Hidden = 0;
};

class Clicker : public engine::Component {
public:
    engine::Event<> onClick;
    void VisitFields(engine::scenefile::FieldVisitor& v) { v.Field("onClick", onClick); }
};

// A value behind a getter and a setter that counts its calls.
class Dial : public engine::Component {
public:
    float Level() const { return _level; }
    // Counts calls, not changes: setting 1.0 on a new dial leaves the level alone but makes Sets
    // 1.
    void SetLevel(float level) {
        _level = level;
        ++Sets;
    }
    int Sets = 0;
    void VisitFields(engine::scenefile::FieldVisitor& v) {
        v.Property("level", *this, &Dial::Level, &Dial::SetLevel);
    }

private:
    float _level = 1.0f;
};

struct Service {
    int Calls = 0;
};

// Every field kind; Injected stands for what a container would set.
class Probe : public engine::Component {
public:
    bool Flag = false;
    int32_t Count = 0;
    int64_t Big = 0;
    float Speed = 0.0f;
    double Precise = 0.0;
    std::string Title;
    Kind Area = Kind::None;
    engine::Vector2 Size{0, 0};
    engine::Vector3 Offset{0, 0, 0};
    glm::vec4 Tint{1, 1, 1, 1};
    engine::Ref<engine::GameObject> Target;
    engine::Ref<Probe> Peer;
    engine::Ref<Popup> Panel;
    engine::Ref<Clip> Sound;
    std::vector<engine::Ref<Probe>> Peers;
    std::shared_ptr<Settings> Config;
    std::shared_ptr<Table> Data;
    std::vector<Row> Rows;
    int64_t Reward = 0;
    Service* Injected = nullptr;

    // Keeps only the address, so the service must outlive the probe's use of it.
    void Construct(Service& service) { Injected = &service; }

    void VisitFields(engine::scenefile::FieldVisitor& v) {
        v.Field("_flag", Flag);
        v.Field("_count", Count);
        v.Field("_big", Big);
        v.Field("_speed", Speed);
        v.Field("_precise", Precise);
        v.Field("_title", Title);
        v.Field("_area", Area);
        v.Field("_size", Size);
        v.Field("_offset", Offset);
        v.Field("_tint", Tint);
        v.Field("_target", Target);
        v.Field("_peer", Peer);
        v.Field("_panel", Panel);
        v.Field("_sound", Sound);
        v.Field("_peers", Peers);
        v.Field("_config", Config);
        v.Field("_data", Data);
        v.Field("_rows", Rows);
        v.Field("Reward", Reward, {"Population"});
    }
};

inline void RegisterAll(engine::scenefile::ComponentRegistry& registry) {
    registry.Register<Probe>("Probe");
    registry.Register<Clicker>("Clicker");
    registry.Register<Dial>("Dial");
    // These strings are what a persistent call in a scene file gives as its method, as in
    // "method": "Show".
    registry.Register<Popup>("Popup").Method("Show", &Popup::Show).Method("Hide", &Popup::Hide);
    // Only "Click" resolves, and it yields the shared clip itself; other names give null.
    registry.RegisterNamedObjects<Clip>(
        [](std::string_view name) -> Clip* { return name == ClickClip().Name() ? &ClickClip() : nullptr; });
    registry.Assets().Register<Settings>("Settings");
    registry.Assets().Register<Table>("Table");
}

} // namespace fixture
