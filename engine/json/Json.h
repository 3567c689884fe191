#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/OrderedParse.h"

namespace engine::json {

// A parsed document; objects keep their member order.
using Tree = nlohmann::ordered_json;

struct ParseResult {
    std::optional<Tree> Value; // empty when the text is not JSON
    std::string Error;         // why, when Value is empty
};

// Parses a whole document. Never throws: the text is decoded as engine::TextFile::Decode does (a
// leading byte-order mark skipped, invalid UTF-8 replaced by U+FFFD); a syntax error, a number out
// of range or nesting deeper than MaxDepth is reported in the result.
ParseResult Parse(std::string_view text);

// The text with every invalid UTF-8 sequence replaced by U+FFFD (engine::TextFile's).
std::string SanitizeUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);

} // namespace engine::json
