#include "platform/system/Ticks.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace quirlo {

std::uint32_t tickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Delay(std::uint32_t ms)
{
    delayWith(ms, tickCount, [](std::uint32_t slice) {
        std::this_thread::sleep_for(std::chrono::milliseconds(slice));
    });
}

void delayWith(std::uint32_t ms, const std::function<std::uint32_t()> &tick,
               const std::function<void(std::uint32_t)> &sleepMs)
{
    // Short slices: a sleep may overshoot, and the wait should end close to
    // the first tick past ms.
    constexpr std::uint64_t kSlice = 5;
    const std::uint32_t start = tick();
    for (;;) {
        const std::uint32_t elapsed = tick() - start; // modulo 2^32
        if (elapsed > ms)
            return;
        const std::uint64_t remaining = std::uint64_t(ms) - elapsed + 1;
        sleepMs(static_cast<std::uint32_t>(std::min(remaining, kSlice)));
    }
}

} // namespace quirlo
