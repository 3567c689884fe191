#pragma once

#include <cstdint>
#include <string>

// Short labels for coin, population and price amounts: 1500 -> "1.5K", 2000000 -> "2M".
class NumberFormatter {
public:
    static std::string ToShortString(int64_t number, int32_t decimals);
};
