#include "game/Scripts/SaveSystem/TextFileWriter.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/Scripts/SaveSystem/AtomicFile.h"

namespace Marrowick::Stonequay::SaveSystem {

void TextFileWriter::CreateEmptyFile(const std::filesystem::path& path) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    if (!stream) {
        throw std::runtime_error("cannot create " + path.string());
    }
}

void TextFileWriter::OverwriteFile(const std::filesystem::path& path, std::string_view content) {
    std::string error;
    if (!AtomicFile::Write(path, content, error)) {
        throw std::runtime_error(error);
    }
}

std::string TextFileWriter::GetText(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        throw std::runtime_error("cannot open " + path.string());
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

} // namespace Marrowick::Stonequay::SaveSystem
