#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/scenefile/FieldVisitor.h"

// Names the scene-file references a component cannot work without when they were left empty, so a
// broken town says which component and field to fix instead of failing somewhere later.
class RequiredReferences {
public:
    // Logs an error for each listed reference field of the component that holds nothing; true when
    // every one is set. `component` is walked with its own field visitor, which must list the fields.
    template <class T>
    static bool Check(T& component, std::string_view typeName,
                      std::initializer_list<std::string_view> fields) {
        Checker checker(component, typeName, fields);
        engine::scenefile::VisitFieldsOf(checker, component);
        return checker.AllSet();
    }

    // The same for one reference held outside a visitor (an installer's own field).
    static bool Check(const engine::Component& owner, std::string_view typeName, std::string_view field,
                      bool isSet);

private:
    class Checker : public engine::scenefile::FieldVisitor {
    public:
        Checker(const engine::Component& component, std::string_view typeName,
                std::initializer_list<std::string_view> fields)
            : _component(component), _typeName(typeName), _fields(fields) {}

        bool Writes() const override { return false; }
        bool Visit(const engine::scenefile::FieldInfo& field,
                   const engine::scenefile::FieldRef& value) override;
        bool AllSet() const { return _allSet; }

    private:
        const engine::Component& _component;
        std::string_view _typeName;
        std::initializer_list<std::string_view> _fields;
        bool _allSet = true;
    };
};
