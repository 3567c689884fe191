#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/json/Node.h"

// A configuration file that cannot be read; the message names the file and the JSON path.
class ConfigFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one configuration asset from a JSON file whose members are the asset's fields.
class ConfigFile {
public:
    // Throws ConfigFileError for a missing, unparsable or ill-typed file.
    template <class T> static std::shared_ptr<T> Load(const std::filesystem::path& file) {
        engine::json::Tree tree = ReadTree(file);
        try {
            return T::FromJson(engine::json::Node(tree));
        } catch (const engine::json::ConversionError& error) {
            throw ConfigFileError(Describe(file, error));
        }
    }

    // As Load, but logs the error and returns nullptr.
    template <class T> static std::shared_ptr<T> TryLoad(const std::filesystem::path& file) {
        try {
            return Load<T>(file);
        } catch (const ConfigFileError& error) {
            engine::Log::Error(error.what());
            return nullptr;
        }
    }

    // Refuses a value the game cannot run with: a conversion error at the member of `node`, so the
    // loader names the file and the field.
    [[noreturn]] static void Refuse(const engine::json::Node& node, std::string_view member,
                                    const std::string& detail);

    static engine::json::Tree ReadTree(const std::filesystem::path& file);
    static std::string Describe(const std::filesystem::path& file,
                                const engine::json::ConversionError& error);
};
