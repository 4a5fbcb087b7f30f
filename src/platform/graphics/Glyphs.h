#pragma once
// The small button pictures of the dialogs, drawn in code rather than kept as
// files: a green tick (yes/OK), a red cross (no/cancel), a green "play"
// triangle (continue).
#include <QIcon>

namespace quirlo {

enum class Glyph { None, Check, Cross, Play };

// 16 x 16; an empty icon for Glyph::None.
QIcon glyphIcon(Glyph glyph);

} // namespace quirlo
