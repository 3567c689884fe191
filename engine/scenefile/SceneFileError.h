#pragma once

#include <stdexcept>
#include <string>

namespace engine::scenefile {

// A scene or asset file that cannot be loaded. The message is "<file>: <JSON pointer>: <detail>",
// e.g. "content/scenes/City.json: /objects/3/components/0/_speed: expected a number".
class SceneFileError : public std::runtime_error {
public:
    SceneFileError(std::string file, std::string path, std::string detail)
        : std::runtime_error(Compose(file, path, detail)), _file(std::move(file)), _path(std::move(path)),
          _detail(std::move(detail)) {}

    const std::string& File() const { return _file; }
    // JSON pointer of the faulty value ("" for the whole file).
    const std::string& Path() const { return _path; }
    const std::string& Detail() const { return _detail; }

private:
    static std::string Compose(const std::string& file, const std::string& path, const std::string& detail) {
        return path.empty() ? file + ": " + detail : file + ": " + path + ": " + detail;
    }

    std::string _file;
    std::string _path;
    std::string _detail;
};

} // namespace engine::scenefile
