#include "engine/core/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Reads errno, so it must run before another system call can change it.
std::string Reason(const char* step, const std::filesystem::path& path) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(errno);
}

// A write may take only part of the text, so the rest is offered again; a call interrupted by a
// signal is simply repeated.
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

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

bool Taken(const std::filesystem::path& path) {
    std::error_code error;
    // A dangling link or an unreadable entry is a taken name too.
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

// A name left by an earlier write (a file, or a link someone planted) goes; a folder is never emptied.
bool ClearTemporaryName(const std::filesystem::path& temp, std::string& error) {
    struct stat info {};
    if (::lstat(temp.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        error = Reason("cannot inspect", temp);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "a folder is in the way at " + temp.string() + "; it is left as it is";
        return false;
    }
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        error = Reason("cannot remove", temp);
        return false;
    }
    return true;
}

} // namespace

std::optional<std::filesystem::path> AtomicFile::LinkTarget(const std::filesystem::path& path) {
    std::error_code failure;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, failure))) {
        return std::nullopt;
    }
    std::filesystem::path target = std::filesystem::read_symlink(path, failure);
    return failure ? std::filesystem::path("an unreadable target") : target;
}

void AtomicFile::SetFaultForTests(std::optional<std::size_t> afterBytes, FaultAction action) {
    _faultAfter = afterBytes;
    _faultAction = action;
}

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& path) {
    return WithSuffix(path, ".tmp");
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view text, std::string& error) {
    if (std::optional<std::filesystem::path> target = LinkTarget(path)) {
        error = path.string() + " is a symbolic link to " + target->string() +
                "; it is left as it is and nothing is written through it";
        return false;
    }
    std::filesystem::path temp = TemporaryPath(path);
    if (!ClearTemporaryName(temp, error)) {
        return false;
    }
    // Exclusive and never through a link: a link planted after the clearing makes the write fail.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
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
    std::filesystem::path folder =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// For "save.json" and ".bad" it tries "save.json.bad", then that name with a UTC time stamp, then
// the stamped name with "-1", "-2" and so on.
std::filesystem::path AtomicFile::FreeNameBeside(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path name = WithSuffix(path, suffix);
    if (Taken(name)) {
        std::filesystem::path stamped = WithSuffix(name, "-" + UtcStamp());
        name = stamped;
        for (int n = 1; Taken(name); ++n) {
            name = WithSuffix(stamped, "-" + std::to_string(n));
        }
    }
    return name;
}

// Returns the new name; the error text is set only when the rename fails.
std::optional<std::filesystem::path> AtomicFile::MoveAside(const std::filesystem::path& path,
                                                           std::string_view suffix, std::string& error) {
    std::filesystem::path aside = FreeNameBeside(path, suffix);
    std::error_code failure;
    std::filesystem::rename(path, aside, failure);
    if (failure) {
        error = failure.message();
        return std::nullopt;
    }
    return aside;
}

} // namespace engine
