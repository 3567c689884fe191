#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json {

// A parsed document; objects keep their member order.
using Tree = nlohmann::ordered_json;

struct ParseResult {
    std::optional<Tree> Value; // empty when the text is not JSON
    std::string Error;         // why, when Value is empty
};

// Parses a whole document. Never throws: invalid UTF-8 is replaced by U+FFFD first and a leading
// byte-order mark is skipped; a syntax error is reported in the result.
ParseResult Parse(std::string_view text);

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);

} // namespace engine::json
