#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::scenefile::detail {

// "a/b" -> "a~1b": a member name as one JSON pointer token.
std::string PointerToken(std::string_view name);
// "$.Entries[2].WoodMin" (the json module's paths) -> "/Entries/2/WoodMin".
std::string JsonPathToPointer(std::string_view path);

// The JSON pointer of the value being read, kept as a stack of tokens while the reader descends and
// rendered only when a message needs it, so a deep file costs no string per level.
// Member names are held as views: they must outlive their place on the stack (names in the parsed
// tree or literals do).
class JsonPointer {
public:
    void Push(std::string_view member) { _tokens.push_back({member, 0, false}); }
    void Push(std::size_t index) { _tokens.push_back({{}, index, true}); }
    void Pop() { _tokens.pop_back(); }
    std::size_t Size() const { return _tokens.size(); }
    // "/objects/0/children/2" ("" for the document itself).
    std::string Text() const;

    // Pushes for the life of the scope.
    class Scope {
    public:
        template <class Token> Scope(JsonPointer& pointer, Token token) : _pointer(pointer) {
            _pointer.Push(token);
        }
        ~Scope() { _pointer.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JsonPointer& _pointer;
    };

private:
    struct Token {
        std::string_view Member;
        std::size_t Index;
        bool IsIndex;
    };
    std::vector<Token> _tokens;
};

} // namespace engine::scenefile::detail
