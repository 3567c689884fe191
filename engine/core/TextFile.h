#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// Whole-file reads, and the one decoding of text that every reader of authored or saved files shares.
class TextFile {
public:
    struct Result {
        std::optional<std::string> Text; // empty when the file could not be read
        std::error_code Error;           // why it could not

        // The file is not there (as opposed to there and unreadable).
        bool Missing() const { return Error == std::errc::no_such_file_or_directory; }
        std::string Reason() const { return Error.message(); }
    };

    // The file's bytes as they are. A folder in the file's place is an error (is_a_directory).
    static Result ReadBytes(const std::filesystem::path& path);
    // The file as text (see Decode).
    static Result Read(const std::filesystem::path& path);

    // A leading byte-order mark skipped and every invalid UTF-8 sequence replaced by U+FFFD.
    static std::string Decode(std::string_view bytes);
    static std::string SanitizeUtf8(std::string_view text);
    static bool IsValidUtf8(std::string_view text);
};

} // namespace engine
