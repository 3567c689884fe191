#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Culture.h"
#include "game/Scripts/Utils/NumberFormatter.h"

// NumberFormatter::ToShortString of the number a label shows, made again only when the number,
// the decimals or the culture's separator changed: panels refresh the same numbers many times.
class ShortNumberText {
public:
    const std::string& Of(int64_t number, int32_t decimals = 1) {
        const char separator = engine::Culture::DecimalSeparator();
        if (!_made || number != _number || decimals != _decimals || separator != _separator) {
            _text = NumberFormatter::ToShortString(number, decimals);
            _number = number;
            _decimals = decimals;
            _separator = separator;
            _made = true;
        }
        return _text;
    }

private:
    std::string _text;
    int64_t _number = 0;
    int32_t _decimals = 0;
    char _separator = '.';
    bool _made = false;
};
