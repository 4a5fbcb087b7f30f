#pragma once
// Reads the puzzles' tables from the text they are written in, at compile
// time: the rules files lay each table out as the designers list it, and a
// slip in that text stops the build instead of reaching a player.
#include <cstddef>
#include <string_view>

namespace quirlo {

class TableReader {
public:
    constexpr explicit TableReader(std::string_view text) : s_(text) {}

    constexpr bool atEnd()
    {
        skipSpaces();
        return i_ == s_.size();
    }
    constexpr bool accept(char c)
    {
        skipSpaces();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    constexpr void expect(char c)
    {
        if (!accept(c))
            throw "table: malformed entry";
    }
    // A decimal number without sign.
    constexpr int number()
    {
        skipSpaces();
        if (i_ >= s_.size() || s_[i_] < '0' || s_[i_] > '9')
            throw "table: number expected";
        int n = 0;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9')
            n = 10 * n + (s_[i_++] - '0');
        return n;
    }

private:
    constexpr void skipSpaces()
    {
        while (i_ < s_.size() && s_[i_] == ' ')
            ++i_;
    }
    std::string_view s_;
    std::size_t i_ = 0;
};

} // namespace quirlo
