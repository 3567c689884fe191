#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces a file's whole content so that a reader sees either the old or the new text, never a mix:
// the text goes to "<file>.tmp" in the same folder, is flushed to the disk, renamed over the target,
// and the folder is flushed so the rename itself lasts. A link is never followed: whatever stands at
// "<file>.tmp" (a file or a link, never a folder) is removed and the temporary file created afresh,
// and a target that is itself a link is refused and left as it is.
//
// Kept copies (a broken file moved aside, a copy of a file about to be replaced) never write over an
// earlier kept copy: "<file><suffix>" when free, else with a UTC time stamp and a counter added.
class AtomicFile {
public:
    // False (with the reason in `error`) when the file could not be replaced; the old file is intact.
    static bool Write(const std::filesystem::path& path, std::string_view text, std::string& error);
    // Where Write puts the text before the rename; a file left there was cut short by a crash.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
    // Where the link at `path` points, or nullopt when `path` is not a symbolic link.
    static std::optional<std::filesystem::path> LinkTarget(const std::filesystem::path& path);

    // A name beside `path` for a kept copy that no file has yet.
    static std::filesystem::path FreeNameBeside(const std::filesystem::path& path, std::string_view suffix);
    // Renames `path` to a free kept-copy name; the name, or nullopt (with the reason in `error`).
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                                          std::string_view suffix, std::string& error);

    // Test support: stop every write after this many bytes, either failing it or ending the process
    // at once (as a crash or power loss would).
    enum class FaultAction { Fail, KillProcess };
    static void SetFaultForTests(std::optional<std::size_t> afterBytes,
                                 FaultAction action = FaultAction::Fail);

private:
    static inline std::optional<std::size_t> _faultAfter;
    static inline FaultAction _faultAction = FaultAction::Fail;
};

} // namespace engine
