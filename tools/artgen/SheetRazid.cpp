// b4.bmp, the RAZID sheet.
#include "Sheets.h"

namespace artgen {

void makeRazidSheet(const Targets &) {}

} // namespace artgen
