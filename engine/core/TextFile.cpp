/*
 * Loads a whole file through POSIX calls and, for text, makes sure the result is valid UTF-8. Read
 * builds on ReadBytes and calls Decode only when a mark or a bad sequence requires a change, so
 * valid text is not copied again. Validation and repair step through the text with the same
 * sequence check, so they agree on what is valid. An empty file is a success with an empty text,
 * not an error.
 */
#include "engine/core/TextFile.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

// Must run before any other call that may set errno; ReadBytes does so ahead of close.
std::error_code LastError() {
    return std::error_code(errno, std::generic_category());
}

// Length of the valid UTF-8 sequence at text[i], or 0 when it is not one.
std::size_t ValidSequenceLength(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) {
        return static_cast<std::uint8_t>(text[k]);
    };
    std::uint8_t lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    // C0 and C1 could only start overlong forms, so the range begins at C2. Only the second byte
    // has bounds that depend on the lead, held in low and high.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) {
            low = 0xA0; // overlong
        } else if (lead == 0xED) {
            high = 0x9F; // surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this also keeps the reads below in
    // bounds.
    if (i + length > text.size()) {
        return 0;
    }
    if (byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

} // namespace

TextFile::Result TextFile::ReadBytes(const std::filesystem::path& path) {
    Result result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.Error = LastError();
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.Error = LastError();
    } else if (S_ISDIR(info.st_mode)) {
        result.Error = std::make_error_code(std::errc::is_a_directory);
    } else {
        std::string text;
        // The size is only a hint for reserving: the loop runs until read returns 0, so a file
        // that grows meanwhile still fits.
        if (S_ISREG(info.st_mode) && info.st_size > 0) {
            text.reserve(static_cast<std::size_t>(info.st_size));
        }
        char buffer[65536];
        while (true) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                result.Error = LastError();
                break;
            }
            if (n == 0) {
                result.Text = std::move(text);
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return result;
}

TextFile::Result TextFile::Read(const std::filesystem::path& path) {
    Result result = ReadBytes(path);
    if (result.Text) {
        std::string_view bytes = *result.Text;
        if (bytes.starts_with(ByteOrderMark) || !IsValidUtf8(bytes)) {
            // bytes views the string inside result, which is replaced only after Decode has
            // returned its own copy.
            result.Text = Decode(bytes);
        }
    }
    return result;
}

std::string TextFile::Decode(std::string_view bytes) {
    if (bytes.starts_with(ByteOrderMark)) {
        bytes.remove_prefix(ByteOrderMark.size());
    }
    return IsValidUtf8(bytes) ? std::string(bytes) : SanitizeUtf8(bytes);
}

bool TextFile::IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = ValidSequenceLength(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

// Replaces a single byte, then retries at the next one: E2 82 41 gives two replacement characters,
// then A.
std::string TextFile::SanitizeUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = ValidSequenceLength(text, i);
        if (length == 0) {
            result += ReplacementCharacter;
            ++i;
        } else {
            result.append(text.substr(i, length));
            i += length;
        }
    }
    return result;
}

} // namespace engine
