// b3.bmp, the RODE sheet.
#include "Sheets.h"

namespace artgen {

void makeRodeSheet(const Targets &) {}

} // namespace artgen
