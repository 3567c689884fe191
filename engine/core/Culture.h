#pragma once

namespace engine {

// The process's number culture: invariant (a point as decimal separator) unless something sets
// another, as tests do.
class Culture {
public:
    static char DecimalSeparator() { return _decimalSeparator; }
    static void SetDecimalSeparator(char separator) { _decimalSeparator = separator; }

private:
    static inline char _decimalSeparator = '.';
};

} // namespace engine
