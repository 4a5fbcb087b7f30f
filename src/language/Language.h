#pragma once
// The language of every text: 1 German, 0 English, -1 not yet chosen (shown
// as English). Texts are picked at the moment they are shown.
#include <QString>

namespace quirlo {

extern int tongue;

inline bool german() { return tongue == 1; }
inline QString pick(const char *de, const char *en) { return QString::fromUtf8(german() ? de : en); }

} // namespace quirlo
