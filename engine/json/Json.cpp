#include "engine/json/Json.h"

#include "engine/core/TextFile.h"

namespace engine::json {

bool IsValidUtf8(std::string_view text) {
    return TextFile::IsValidUtf8(text);
}

std::string SanitizeUtf8(std::string_view text) {
    return TextFile::SanitizeUtf8(text);
}

ParseResult Parse(std::string_view text) {
    ParseResult result;
    Tree tree;
    if (ParseOrdered(TextFile::Decode(text), tree, result.Error)) {
        result.Value = std::move(tree);
    }
    return result;
}

} // namespace engine::json
