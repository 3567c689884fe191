#include "game/Scripts/Configs/ConfigFile.h"

#include "engine/core/TextFile.h"

engine::json::Tree ConfigFile::ReadTree(const std::filesystem::path& file) {
    engine::TextFile::Result read = engine::TextFile::ReadBytes(file);
    // Checked before parsing, so an unreadable file is reported with the read's reason and not as
    // invalid JSON.
    if (!read.Text) {
        throw ConfigFileError("Config file " + file.string() + " cannot be opened (" + read.Reason() + ")");
    }
    auto parsed = engine::json::Parse(*read.Text);
    if (!parsed.Value) {
        throw ConfigFileError("Config file " + file.string() + " is not valid JSON: " + parsed.Error);
    }
    // Moves the tree out of the local parse result instead of copying it.
    return std::move(*parsed.Value);
}

std::string ConfigFile::Describe(const std::filesystem::path& file,
                                 const engine::json::ConversionError& error) {
    return "Config file " + file.string() + " at " + error.Path() + ": " + error.Detail();
}

void ConfigFile::Refuse(const engine::json::Node& node, std::string_view member, const std::string& detail) {
    if (auto value = node.Member(member)) {
        value->Fail(detail);
    }
    throw engine::json::ConversionError(node.Path() + "." + std::string(member), detail);
}
