#pragma once
// Fixed-size dialogs with a title bar: a close box only, on every platform.
// Some title bars draw minimise and maximise anyway (Qt's own on Wayland);
// a dialog minimised there would leave the game blocked behind nothing, and
// one maximised would only flip its icon. The guard puts such a dialog back
// at once.
#include <Qt>

namespace quirlo {

constexpr Qt::WindowFlags kFixedDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Installs the application-wide guard. Idempotent.
void installDialogFrameGuard();

} // namespace quirlo
