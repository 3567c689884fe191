/*
 * Replaces a file in steps whose order matters: write a temporary file beside the target, flush
 * it, close it, rename it over the target, then flush the folder. The first step to fail supplies
 * the error text, and the temporary file is then removed.
 */
#include "game/Scripts/SaveSystem/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace Marrowick::Stonequay::SaveSystem {

namespace {

// Call it right after the step that failed, while errno still holds that step's reason.
std::string Reason(const char* step, const std::filesystem::path& path) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(errno);
}

// A write may take fewer bytes than asked: after 4 of 10, the loop goes on with the last 6.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

void AtomicFile::SetFaultForTests(std::optional<std::size_t> afterBytes, FaultAction action) {
    _faultAfter = afterBytes;
    _faultAction = action;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view text, std::string& error) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason("cannot create", temp);
        return false;
    }
    bool ok = true;
    if (_faultAfter) {
        ok = WriteAll(fd, text.substr(0, std::min(*_faultAfter, text.size())));
        if (_faultAction == FaultAction::KillProcess) {
            std::raise(SIGKILL);
        }
        // A shortened write that succeeded must still count as failed, so it is given the error of
        // a full disk.
        if (ok) {
            errno = ENOSPC;
            ok = false;
        }
    } else {
        ok = WriteAll(fd, text);
    }
    if (!ok) {
        error = Reason("cannot write", temp);
    } else if (::fsync(fd) != 0) {
        error = Reason("cannot flush", temp);
        ok = false;
    }
    // The descriptor is closed even after a failure, but an earlier reason is not overwritten.
    if (::close(fd) != 0 && ok) {
        error = Reason("cannot close", temp);
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        error = Reason("cannot replace", path);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::filesystem::path folder =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    // A folder that cannot be opened does not fail the write, as the new file is already in place.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace Marrowick::Stonequay::SaveSystem
