#pragma once
// The settings the main window loads at start and saves at close, and the
// stored window position.
#include "platform/settings/SettingsStore.h"
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

namespace quirlo {

struct Settings {
    std::int32_t tongue = -1;
    std::int32_t mode = 0;       // the game last played, taken as stored
    std::int32_t gmode = 1;      // DUREV level 1..9
    std::int32_t hmode = 1;      // ZEDUZI level 1..4
    std::int32_t dmode = 1;      // RODE level 1..4
    std::int32_t pmode = 3;      // RODE colours in play - 1, 2..5
    std::int32_t rmode = 1;      // RAZID level 1..10
    bool sound = true;
    bool music = true;
    std::int32_t zoom = 1;       // whole-number window zoom 1..4
    bool preview = true;         // outline what a press under the pointer would turn
    std::int32_t guide = 0;      // first-visit cards seen, a bit per game
};

inline const QString kCommon = QStringLiteral("common");

// Missing or non-numeric values take their defaults; levels are clamped.
Settings loadSettings(const SettingsStore &store);
// Writes every value; given `before` (what the run started with), only the
// values that differ from it or that the store lacks: another copy of the
// game running at once keeps the values it changed.
void saveSettings(SettingsStore &store, const Settings &s, const Settings *before = nullptr);

// The "MainForm" record: "200,flags,showstate,left,top,right,bottom".
// Yields the stored left/top when the record is usable.
std::optional<QPoint> parsePositionRecord(const QString &record);
QString makePositionRecord(int showState, const QRect &frame);
// Where a window of the given frame size goes: the stored corner moved back
// onto the screen, or centred when there is no usable record.
QPoint placeWindow(const std::optional<QPoint> &stored, const QSize &frame, const QRect &screen);

} // namespace quirlo
