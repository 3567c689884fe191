#pragma once

namespace engine {

// The process's number culture: invariant (a point as decimal separator) unless something sets
// another, as tests do.
class Culture {
public:
    static char DecimalSeparator() { return _decimalSeparator; }
    static void SetDecimalSeparator(char separator) { _decimalSeparator = separator; }
    static void Reset() { _decimalSeparator = '.'; }

private:
    static inline char _decimalSeparator = '.';
};

// Sets a decimal separator for the lifetime of the object (tests).
class ScopedCulture {
public:
    explicit ScopedCulture(char decimalSeparator) : _previous(Culture::DecimalSeparator()) {
        Culture::SetDecimalSeparator(decimalSeparator);
    }
    ~ScopedCulture() { Culture::SetDecimalSeparator(_previous); }
    ScopedCulture(const ScopedCulture&) = delete;
    ScopedCulture& operator=(const ScopedCulture&) = delete;

private:
    char _previous;
};

} // namespace engine
