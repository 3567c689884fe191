#pragma once

#include <cstdint>

#include <CLI/CLI.hpp>

// Checks of flag values that run on the text as typed, so a wrong value is told in plain words with
// readable bounds (never a 309-digit number, never a silent replacement).
namespace flagchecks {

// A whole number from 0 to `max`.
CLI::Validator WholeNumber(std::uint64_t max);
// A finite number of seconds above 0 and at most `max`.
CLI::Validator Seconds(double max);

} // namespace flagchecks
