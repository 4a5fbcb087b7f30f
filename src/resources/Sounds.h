#pragma once
// The sound effects held inside the program (synthesized by tools/soundgen).
#include <QByteArray>
#include <QList>

namespace quirlo {

constexpr int kEffects = 5;

// Effect n (1 to 5) is item n - 1, each a complete RIFF WAVE file:
// 1 DUREV move, 2 ZEDUZI move, 3 RODE move, 4 RAZID move, 5 solved fanfare.
QList<QByteArray> soundEffects();

} // namespace quirlo
