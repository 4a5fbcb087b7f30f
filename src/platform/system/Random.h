#pragma once
// The program's one random source. Every shuffle draws from it, so a test can
// seed it or script the draws.
#include <cstdint>
#include <random>

namespace quirlo {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform integer r with 0 <= r < k; 0 when k <= 0.
    virtual int random(int k) = 0;
};

class Random final : public RandomSource {
public:
    explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    void seedFromClock();
    int random(int k) override;

private:
    std::mt19937 gen_;
};

// The instance the running program shares; seeded from the clock at start.
Random &programRandom();

// A deal's number: a shuffle draws it from the program's source, then deals
// from a Random seeded with it, so the number alone gives the board back.
constexpr std::uint32_t kMaxDealNumber = 999'999'999;
inline std::uint32_t drawDealNumber(RandomSource &source)
{
    return static_cast<std::uint32_t>(source.random(static_cast<int>(kMaxDealNumber))) + 1;
}

} // namespace quirlo
