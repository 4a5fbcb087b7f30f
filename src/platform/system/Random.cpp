#include "platform/system/Random.h"

#include <chrono>

namespace quirlo {

void Random::seedFromClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    seed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

int Random::random(int k)
{
    if (k <= 0)
        return 0;
    // Rejection keeps every remainder equally likely and, unlike
    // std::uniform_int_distribution, gives the same draws with every library.
    const std::uint32_t bound = static_cast<std::uint32_t>(k);
    const std::uint32_t threshold = (0u - bound) % bound; // 2^32 mod bound
    for (;;) {
        const std::uint32_t r = static_cast<std::uint32_t>(gen_());
        if (r >= threshold)
            return static_cast<int>(r % bound);
    }
}

Random &programRandom()
{
    static Random instance;
    return instance;
}

} // namespace quirlo
