/*
 * Fills live C++ fields from parsed JSON and throws SceneFileError at the first value that does
 * not fit. A type's visitor function calls Visit for each field; Visit finds the member by name or
 * alias and passes it to ReadValue, which switches on the field's kind and recurses for lists and
 * records. The shared ReadContext carries two pointers that follow the recursion, one locating
 * faults in the file and one keying persistent calls. References and call lists are only queued in
 * Pending, so the tree and the target fields must stay in place until ResolvePending has run.
 */
#include "engine/scenefile/FieldReader.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/core/TypeName.h"
#include "engine/json/Node.h"
#include "engine/scenefile/AssetLoader.h"
#include "engine/scenefile/JsonPointer.h"

namespace engine::scenefile::detail {

// The path given to the error is empty because the fault lies with the file as a whole, not with
// one value inside it.
json::Tree ReadJsonFile(const std::filesystem::path& file) {
    TextFile::Result read = TextFile::ReadBytes(file);
    if (!read.Text) {
        throw SceneFileError(file.string(), "", "the file cannot be opened (" + read.Reason() + ")");
    }
    auto parsed = json::Parse(*read.Text);
    if (!parsed.Value) {
        throw SceneFileError(file.string(), "", "not valid JSON: " + parsed.Error);
    }
    return std::move(*parsed.Value);
}

void Fail(const ReadContext& context, const std::string& path, const std::string& detail) {
    throw SceneFileError(context.File, path, detail);
}

void Expected(const ReadContext& context, const std::string& path, const std::string& what,
              const json::Tree& value) {
    Fail(context, path, "expected " + what + ", found " + json::KindName(value));
}

namespace {

// The fault is at the value being read.
[[noreturn]] void FailHere(const ReadContext& context, const std::string& detail) {
    Fail(context, context.Pointer.Text(), detail);
}
[[noreturn]] void ExpectedHere(const ReadContext& context, const std::string& what, const json::Tree& value) {
    Expected(context, context.Pointer.Text(), what, value);
}

// Accepts integers and also floats without a fraction: 3.0 gives 3, while 3.5 and the string "3"
// are refused. Both bounds are inclusive, and max must not be negative because it is also compared
// as an unsigned number.
int64_t ReadInteger(const ReadContext& context, const json::Tree& value, int64_t min, int64_t max,
                    const char* what) {
    if (value.is_number_integer()) {
        // Tested before the conversion to int64_t: 9223372036854775808 is one more than that type
        // can hold, and converted first it could turn negative and slip past the comparison with
        // max.
        if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max)) {
            FailHere(context, value.dump() + " is out of range for " + what);
        }
        int64_t number = value.get<int64_t>();
        if (number < min || number > max) {
            FailHere(context, value.dump() + " is out of range for " + what);
        }
        return number;
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (std::trunc(number) != number) {
            FailHere(context, "expected a whole number, found " + value.dump());
        }
        if (number < static_cast<double>(min) || number > static_cast<double>(max)) {
            FailHere(context, value.dump() + " is out of range for " + what);
        }
        return static_cast<int64_t>(number);
    }
    // No return is needed after this call, since it always throws.
    ExpectedHere(context, "a whole number", value);
}

// Integers are accepted too, so 5 reads the same as 5.0.
double ReadNumber(const ReadContext& context, const json::Tree& value, double limit) {
    if (!value.is_number()) {
        ExpectedHere(context, "a number", value);
    }
    double number = value.get<double>();
    // The comparison is made on the double, before the caller narrows it. With the float limit of
    // about 3.4e38, 1e39 is refused here instead of being cast to a type that cannot hold it.
    if (std::abs(number) > limit) {
        FailHere(context, value.dump() + " is out of range for a 32-bit float");
    }
    return number;
}

// Reads N floats from either form, so [1, 2] and {"x": 1, "y": 2} give the same vector. The out
// pointer must have room for N consecutive floats. Components from index `required` onwards may be
// absent and are then left untouched, so the caller sets their defaults beforehand.
template <size_t N>
void ReadFloats(ReadContext& context, const json::Tree& value, float* out, const char* const (&names)[N],
                size_t required) {
    constexpr double limit = std::numeric_limits<float>::max();
    if (value.is_array()) {
        // A color passes required 3 with N 4, so three or four numbers are accepted; the vectors
        // pass required equal to N, which leaves one valid length.
        if (value.size() < required || value.size() > N) {
            FailHere(context, "expected an array of " + std::to_string(required) +
                                  (required == N ? "" : " or " + std::to_string(N)) + " numbers");
        }
        for (size_t i = 0; i < value.size(); ++i) {
            JsonPointer::Scope at(context.Pointer, i);
            out[i] = static_cast<float>(ReadNumber(context, value[i], limit));
        }
        return;
    }
    if (value.is_object()) {
        for (size_t i = 0; i < N; ++i) {
            auto member = value.find(names[i]);
            if (member != value.end()) {
                JsonPointer::Scope at(context.Pointer, names[i]);
                out[i] = static_cast<float>(ReadNumber(context, *member, limit));
            } else if (i < required) {
                FailHere(context, std::string("missing \"") + names[i] + "\"");
            }
        }
        // Stricter than a record, where an unknown member only causes a warning: {"x": 1, "y": 2,
        // "w": 3} for a two-component vector fails at "w".
        for (auto it = value.begin(); it != value.end(); ++it) {
            bool known = false;
            for (const char* name : names) {
                known = known || it.key() == name;
            }
            if (!known) {
                // The path is built by hand because the context's pointer still stands at the
                // vector, and the message should name the offending member.
                Fail(context, context.Pointer.Text() + "/" + PointerToken(it.key()),
                     "not a member of a vector");
            }
        }
        return;
    }
    ExpectedHere(context, "an array of " + std::to_string(required) + " numbers", value);
}

} // namespace

// Keeps references to the context and the object rather than copies, so both must outlive the
// reader.
FieldReader::FieldReader(ReadContext& context, const json::Tree& object, uint64_t owner)
    : _context(context), _object(object), _owner(owner) {}

// Returns false when the file has neither the name nor an alias, which leaves the field's present
// value alone. True makes FieldVisitor::Property call its setter; for references and call lists it
// means only that the entry was cleared or queued.
bool FieldReader::Visit(const FieldInfo& field, const FieldRef& value) {
    auto member = _object.find(field.Name);
    std::string_view name = field.Name;
    // Aliases are tried in order, and only while nothing has been found. If a file holds both
    // "Reward" and its older name "Population", the value of "Reward" is used.
    for (size_t i = 0; member == _object.end() && i < field.Aliases.size(); ++i) {
        member = _object.find(field.Aliases[i]);
        name = field.Aliases[i];
    }
    // An older name beside the current one is not an unknown field.
    _used.insert(std::string(field.Name));
    for (std::string_view alias : field.Aliases) {
        _used.insert(std::string(alias));
    }
    if (member == _object.end()) {
        return false;
    }
    // Uses the name actually found, so an error points at text that exists in the file. With
    // "Population" read into Reward, this pointer ends in /Population and the field pointer in
    // /Reward.
    JsonPointer::Scope at(_context.Pointer, name);
    // Calls are keyed by the field's own name, whatever name the file used.
    JsonPointer::Scope key(_context.FieldPointer, field.Name);
    ReadValue(_context, *member, _owner, value);
    return true;
}

// Call this after the visit: _used is filled by Visit, so any earlier call would report members
// that a later field still takes.
void FieldReader::WarnUnknown(std::initializer_list<std::string_view> reserved) const {
    if (!_context.Warn) {
        return;
    }
    for (auto it = _object.begin(); it != _object.end(); ++it) {
        bool skip = _used.contains(it.key());
        for (std::string_view name : reserved) {
            skip = skip || it.key() == name;
        }
        if (!skip) {
            Log::Warning(Log::Format("{0}: {1}/{2}: unknown field, ignored.", _context.File,
                                     _context.Pointer.Text(), PointerToken(it.key())));
        }
    }
}

void FieldReader::ReadValue(ReadContext& context, const json::Tree& value, uint64_t owner,
                            const FieldRef& ref) {
    switch (ref.Kind) {
    case FieldKind::Bool:
        if (!value.is_boolean()) {
            ExpectedHere(context, "true or false", value);
        }
        *static_cast<bool*>(ref.Value) = value.get<bool>();
        return;
    case FieldKind::Int32:
        *static_cast<int32_t*>(ref.Value) =
            static_cast<int32_t>(ReadInteger(context, value, std::numeric_limits<int32_t>::min(),
                                             std::numeric_limits<int32_t>::max(), "a 32-bit integer"));
        return;
    case FieldKind::Int64:
        *static_cast<int64_t*>(ref.Value) =
            ReadInteger(context, value, std::numeric_limits<int64_t>::min(),
                        std::numeric_limits<int64_t>::max(), "a 64-bit integer");
        return;
    case FieldKind::Float:
        *static_cast<float*>(ref.Value) =
            static_cast<float>(ReadNumber(context, value, std::numeric_limits<float>::max()));
        return;
    case FieldKind::Double:
        *static_cast<double*>(ref.Value) = ReadNumber(context, value, std::numeric_limits<double>::max());
        return;
    case FieldKind::String:
        if (!value.is_string()) {
            ExpectedHere(context, "a string", value);
        }
        *static_cast<std::string*>(ref.Value) = value.get<std::string>();
        return;
    case FieldKind::Enum: {
        if (value.is_string()) {
            auto parsed = ref.ParseEnum(value.get<std::string>());
            if (!parsed) {
                FailHere(context, "\"" + value.get<std::string>() + "\" is not a value of the enumeration");
            }
            ref.SetEnum(ref.Value, *parsed);
            return;
        }
        if (!value.is_number()) {
            ExpectedHere(context, "an enumeration name or number", value);
        }
        int64_t number = ReadInteger(context, value, std::numeric_limits<int64_t>::min(),
                                     std::numeric_limits<int64_t>::max(), "the enumeration");
        // The number is turned into text so that it passes through the same ParseEnum as a name
        // does; 2 and 2.0 both arrive there as "2".
        auto parsed = ref.ParseEnum(std::to_string(number));
        if (!parsed) {
            FailHere(context, value.dump() + " is out of range for the enumeration");
        }
        ref.SetEnum(ref.Value, *parsed);
        return;
    }
    case FieldKind::Vector2: {
        static const char* const names[] = {"x", "y"};
        ReadFloats(context, value, &(*static_cast<glm::vec2*>(ref.Value))[0], names, 2);
        return;
    }
    case FieldKind::Vector3: {
        static const char* const names[] = {"x", "y", "z"};
        ReadFloats(context, value, &(*static_cast<glm::vec3*>(ref.Value))[0], names, 3);
        return;
    }
    case FieldKind::Color: {
        static const char* const names[] = {"r", "g", "b", "a"};
        auto& color = *static_cast<glm::vec4*>(ref.Value);
        // Alpha is optional and must be set before the read: [0.2, 0.4, 0.6] then ends with alpha
        // 1 instead of whatever the field held before.
        color.a = 1.0f;
        ReadFloats(context, value, &color[0], names, 3);
        return;
    }
    case FieldKind::Named: {
        if (value.is_null()) {
            ref.SetObject(ref.Value, nullptr);
            return;
        }
        std::string type = TypeName(*ref.Target);
        if (!value.is_string()) {
            ExpectedHere(context, "the name of a " + type, value);
        }
        if (!context.Registry->HasNamedObjects(*ref.Target)) {
            FailHere(context, type + " objects cannot be named in files");
        }
        Object* found = context.Registry->FindNamed(*ref.Target, value.get<std::string>());
        // SetObject returns false for an object of the wrong type and leaves the field unchanged;
        // that is reported in the same way as a name that was not found.
        if (found == nullptr || !ref.SetObject(ref.Value, found)) {
            FailHere(context, "no " + type + " named \"" + value.get<std::string>() + "\"");
        }
        return;
    }
    case FieldKind::Reference:
    case FieldKind::Calls:
        // Only a reference can be cleared with null. A null call list goes on to the checks below
        // and fails there.
        if (value.is_null() && ref.Kind == FieldKind::Reference) {
            ref.SetObject(ref.Value, nullptr);
            return;
        }
        if (!context.Objects) {
            FailHere(context, "a configuration asset cannot refer to scene objects");
        }
        if (ref.Kind == FieldKind::Calls && !value.is_array()) {
            ExpectedHere(context, "an array of calls", value);
        }
        // The entry points at the JSON value and, through ref, at the field's storage, so neither
        // may move or be destroyed while it is pending. The two paths are stored as text because
        // the context's pointers move on after this value.
        context.Pending.push_back(
            Deferred{ref, &value, context.Pointer.Text(), owner, context.FieldPointer.Text()});
        return;
    case FieldKind::Asset: {
        if (value.is_null()) {
            ref.SetAsset(ref.Value, nullptr);
            return;
        }
        if (!value.is_string()) {
            ExpectedHere(context, "an asset path such as \"config/TrucksData\"", value);
        }
        ref.SetAsset(ref.Value, context.Assets->Load(value.get<std::string>(), ref.AssetType, context.File,
                                                     context.Pointer.Text()));
        return;
    }
    case FieldKind::List: {
        if (!value.is_array()) {
            ExpectedHere(context, "an array", value);
        }
        // The full size is set before any element is read. Growing the vector inside the loop
        // could move its elements, leaving entries already queued in Pending with pointers to the
        // old storage.
        ref.Resize(ref.Value, value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            JsonPointer::Scope at(context.Pointer, i);
            JsonPointer::Scope key(context.FieldPointer, i);
            ReadValue(context, value[i], owner, ref.Element(ref.Value, i));
        }
        return;
    }
    case FieldKind::Record: {
        if (!value.is_object()) {
            ExpectedHere(context, "an object", value);
        }
        // The nested reader shares the context, so its paths continue from the current ones and
        // its references join the same queue. Its set of used names is its own, so a name taken by
        // the outer object does not hide an unknown member here.
        FieldReader reader(context, value, owner);
        ref.VisitRecord(ref.Value, reader);
        reader.WarnUnknown({});
        return;
    }
    }
}

} // namespace engine::scenefile::detail
