#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Marrowick::Stonequay::SaveSystem {

// Plain whole-file text operations.
class TextFileWriter {
public:
    // Creates the file, or cuts an existing one to zero length.
    static void CreateEmptyFile(const std::filesystem::path& path);
    // Writes `content` as the file's whole text (atomically).
    static void OverwriteFile(const std::filesystem::path& path, std::string_view content);
    static std::string GetText(const std::filesystem::path& path);
};

} // namespace Marrowick::Stonequay::SaveSystem
