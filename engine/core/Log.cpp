/*
 * Turns each logging call into one entry and hands it to the current sink, falling back to
 * standard error while none is set. The current sink is a single pointer shared by the whole
 * process, which a scoped capture swaps for its own sink and later puts back.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
// Built on first use, so logging also works from the static initializers of other source files.
StderrLogSink& DefaultSink() {
    static StderrLogSink sink;
    return sink;
}
LogSink* currentSink = nullptr;

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Log:
        return "log";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Exception:
        return "exception";
    }
    return "log";
}
} // namespace

void StderrLogSink::Write(const LogEntry& entry) {
    std::fprintf(stderr, "[%s] %s\n", LevelName(entry.Level), entry.Message.c_str());
}

int CapturingLogSink::Count(LogLevel level) const {
    int count = 0;
    for (const auto& entry : _entries) {
        if (entry.Level == level) {
            ++count;
        }
    }
    return count;
}

bool CapturingLogSink::Contains(std::string_view text) const {
    for (const auto& entry : _entries) {
        if (entry.Message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool CapturingLogSink::Contains(LogLevel level, std::string_view text) const {
    for (const auto& entry : _entries) {
        if (entry.Level == level && entry.Message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Log, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}
void Log::Exception(const std::exception& error) {
    Write(LogLevel::Exception, error.what());
}

// The sink is borrowed, not owned: it must stay alive until another one, or nullptr, is set.
void Log::SetSink(LogSink* sink) {
    currentSink = sink;
}
LogSink& Log::Sink() {
    return currentSink ? *currentSink : DefaultSink();
}

void Log::Write(LogLevel level, std::string_view message) {
    Sink().Write(LogEntry{level, std::string(message)});
}

// Saves the raw pointer rather than Sink(), so an unset sink is restored as unset. Nested captures
// must end in reverse order.
ScopedLogCapture::ScopedLogCapture() : _previous(currentSink) {
    Log::SetSink(&_sink);
}
ScopedLogCapture::~ScopedLogCapture() {
    Log::SetSink(_previous);
}

} // namespace engine
