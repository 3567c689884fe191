/*
 * Creates a folder whose name joins process id, a counter and a random number, so parallel test
 * processes stay apart, and deletes it with its contents on destruction.
 */
#include "tests/support/TempDir.h"

#include <atomic>
#include <random>
#include <string>
#include <system_error>

#include <unistd.h>

namespace testsupport {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device device;
    auto name = "stonequay-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                std::to_string(device());
    _path = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    // Passing an error code makes a failed removal go unreported instead of throwing from the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

} // namespace testsupport
