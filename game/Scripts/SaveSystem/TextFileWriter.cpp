/*
 * Creates, replaces and reads whole files, and reports a failure to open, write or read as
 * std::runtime_error, so there is no status to check.
 */
#include "game/Scripts/SaveSystem/TextFileWriter.h"

#include <fstream>
#include <stdexcept>

#include "engine/core/AtomicFile.h"
#include "engine/core/TextFile.h"

namespace Marrowick::Stonequay::SaveSystem {

void TextFileWriter::CreateEmptyFile(const std::filesystem::path& path) {
    // Opening with trunc is the whole operation; the stream closes at scope end.
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    if (!stream) {
        throw std::runtime_error("cannot create " + path.string());
    }
}

void TextFileWriter::OverwriteFile(const std::filesystem::path& path, std::string_view content) {
    std::string error;
    if (!engine::AtomicFile::Write(path, content, error)) {
        throw std::runtime_error(error);
    }
}

std::string TextFileWriter::GetText(const std::filesystem::path& path) {
    engine::TextFile::Result read = engine::TextFile::ReadBytes(path);
    // Text must be tested before it is dereferenced; when absent, Reason() supplies the message.
    if (!read.Text) {
        throw std::runtime_error("cannot open " + path.string() + ": " + read.Reason());
    }
    return std::move(*read.Text);
}

} // namespace Marrowick::Stonequay::SaveSystem
