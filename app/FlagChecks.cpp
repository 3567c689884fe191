#include "app/FlagChecks.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace flagchecks {

namespace {

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// The shortest text that reads back as the value (1, 0.5, 0.016).
std::string Plain(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

} // namespace

CLI::Validator WholeNumber(std::uint64_t max) {
    const std::string expected = "expected a whole number from 0 to " + std::to_string(max);
    return CLI::Validator(
        [max, expected](std::string& text) -> std::string {
            std::uint64_t value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (text.empty() || error != std::errc() || stop != end || value > max) {
                return expected + ", got " + Quoted(text);
            }
            return "";
        },
        "0.." + std::to_string(max));
}

CLI::Validator Seconds(double max) {
    const std::string expected = "expected seconds above 0 and at most " + Plain(max);
    return CLI::Validator(
        [max, expected](std::string& text) -> std::string {
            double value = 0.0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) ||
                !(value > 0.0 && value <= max)) {
                return expected + ", got " + Quoted(text);
            }
            return "";
        },
        "(0, " + Plain(max) + "]");
}

} // namespace flagchecks
