// b2.bmp, the ZEDUZI sheet.
#include "Sheets.h"

namespace artgen {

void makeZeduziSheet(const Targets &) {}

} // namespace artgen
