#include "engine/json/Json.h"

#include "engine/core/TextFile.h"
#include "engine/json/OrderedParse.h"

namespace engine::json {

namespace {

// Where the text first opens a level deeper than MaxDepth, or npos. Brackets inside strings do not
// count; the parser finds any other fault.
std::size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxDepth) {
                return i;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    return TextFile::IsValidUtf8(text);
}

std::string SanitizeUtf8(std::string_view text) {
    return TextFile::SanitizeUtf8(text);
}

ParseResult Parse(std::string_view text) {
    std::string clean = TextFile::Decode(text);
    ParseResult result;
    if (std::size_t at = TooDeepAt(clean); at != std::string_view::npos) {
        result.Error = "the document is nested deeper than " + std::to_string(MaxDepth) +
                       " levels (at byte " + std::to_string(at) + ")";
        return result;
    }
    Tree tree;
    if (ParseOrdered(clean, tree, result.Error)) {
        result.Value = std::move(tree);
    }
    return result;
}

} // namespace engine::json
