/*
 * Turns member names, dotted JSON paths and the reader's token stack into JSON pointer text, with
 * names escaped in one place so the forms agree.
 */
#include "engine/scenefile/JsonPointer.h"

namespace engine::scenefile::detail {

// Escapes character by character, so the '~' written for a '/' is not escaped again: "a~/b"
// becomes "a~0~1b".
std::string PointerToken(std::string_view name) {
    std::string token;
    for (char c : name) {
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token += c;
        }
    }
    return token;
}

std::string JsonPathToPointer(std::string_view path) {
    std::string pointer;
    size_t i = path.starts_with('$') ? 1 : 0;
    while (i < path.size()) {
        if (path[i] == '.') {
            size_t end = path.find_first_of(".[", i + 1);
            end = end == std::string_view::npos ? path.size() : end;
            pointer += "/" + PointerToken(path.substr(i + 1, end - i - 1));
            i = end;
        } else if (path[i] == '[') {
            // The ']' is stepped over, whereas a name stops before the next '.' or '['. Without a
            // ']' the rest of the text is the token.
            size_t end = path.find(']', i);
            end = end == std::string_view::npos ? path.size() : end;
            pointer += "/" + std::string(path.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            ++i;
        }
    }
    return pointer;
}

std::string JsonPointer::Text() const {
    std::string text;
    for (const Token& token : _tokens) {
        text += '/';
        text += token.IsIndex ? std::to_string(token.Index) : PointerToken(token.Member);
    }
    return text;
}

} // namespace engine::scenefile::detail
