#include "game/Scripts/Configs/ConfigFile.h"

#include <fstream>
#include <sstream>

engine::json::Tree ConfigFile::ReadTree(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw ConfigFileError("Config file " + file.string() + " cannot be opened");
    }
    std::ostringstream text;
    text << stream.rdbuf();
    auto parsed = engine::json::Parse(text.str());
    if (!parsed.Value) {
        throw ConfigFileError("Config file " + file.string() + " is not valid JSON: " + parsed.Error);
    }
    return std::move(*parsed.Value);
}

std::string ConfigFile::Describe(const std::filesystem::path& file,
                                 const engine::json::ConversionError& error) {
    return "Config file " + file.string() + " at " + error.Path() + ": " + error.Detail();
}
