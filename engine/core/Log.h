#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Log, Warning, Error, Exception };

struct LogEntry {
    LogLevel Level;
    std::string Message;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// Writes every entry to standard error, one line each, with its level.
class StderrLogSink : public LogSink {
public:
    void Write(const LogEntry& entry) override;
};

// Keeps every entry in memory; tests read it back.
class CapturingLogSink : public LogSink {
public:
    void Write(const LogEntry& entry) override { _entries.push_back(entry); }
    const std::vector<LogEntry>& Entries() const { return _entries; }
    int Count(LogLevel level) const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
};

// Process-wide log. Messages are UTF-8; "{0}"-style composite formats go through fmt.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // Logs an exception without throwing it.
    static void Exception(const std::exception& error);

    template <class... Args> static std::string Format(fmt::format_string<Args...> format, Args&&... args) {
        return fmt::format(format, std::forward<Args>(args)...);
    }

    // nullptr restores the standard error sink.
    static void SetSink(LogSink* sink);
    static LogSink& Sink();

private:
    static void Write(LogLevel level, std::string_view message);
};

// Routes the log into a CapturingLogSink for the lifetime of the object.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CapturingLogSink& Sink() { return _sink; }
    const CapturingLogSink* operator->() const { return &_sink; }
    CapturingLogSink* operator->() { return &_sink; }

private:
    CapturingLogSink _sink;
    LogSink* _previous;
};

} // namespace engine
