#include "engine/scenefile/JsonPointer.h"

namespace engine::scenefile::detail {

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

std::string JsonPointer::Text() const {
    std::string text;
    for (const Token& token : _tokens) {
        text += '/';
        text += token.IsIndex ? std::to_string(token.Index) : PointerToken(token.Member);
    }
    return text;
}

} // namespace engine::scenefile::detail
