#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Marrowick::Stonequay::SaveSystem {

// Replaces a file's whole content so that a reader sees either the old or the new text, never a mix:
// the text goes to a temporary file in the same folder, is flushed to the disk, then renamed over the
// target.
class AtomicFile {
public:
    // False (with the reason in `error`) when the file could not be replaced; the old file is intact.
    static bool Write(const std::filesystem::path& path, std::string_view text, std::string& error);

    // Test support: stop every write after this many bytes, either failing it or ending the process
    // at once (as a crash or power loss would).
    enum class FaultAction { Fail, KillProcess };
    static void SetFaultForTests(std::optional<std::size_t> afterBytes,
                                 FaultAction action = FaultAction::Fail);

private:
    static inline std::optional<std::size_t> _faultAfter;
    static inline FaultAction _faultAction = FaultAction::Fail;
};

} // namespace Marrowick::Stonequay::SaveSystem
