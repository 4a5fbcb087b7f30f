/*
 * Defines the shared language value that german() and pick() read.
 */
#include "language/Language.h"

namespace quirlo {
int tongue = -1;
}
