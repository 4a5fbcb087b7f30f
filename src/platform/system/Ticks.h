#pragma once
// The system's millisecond tick count and the blocking wait the animations use.
#include <cstdint>
#include <functional>

namespace quirlo {

// Milliseconds since an arbitrary start, wrapping at 2^32.
std::uint32_t tickCount();

// Blocks until the tick count has advanced by more than ms since entry,
// handling no events. Sleeps in between instead of spinning; the difference is
// taken modulo 2^32, so a wait lasts the same at any tick value.
void Delay(std::uint32_t ms);

// The same wait over an injected clock and sleep, for tests.
void delayWith(std::uint32_t ms, const std::function<std::uint32_t()> &tick,
               const std::function<void(std::uint32_t)> &sleepMs);

} // namespace quirlo
