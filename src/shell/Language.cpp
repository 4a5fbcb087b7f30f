/*
 * The chosen language; -1 means none yet, so the main window asks.
 */
#include "shell/Language.h"

namespace quirlo {
int tongue = -1;
}
