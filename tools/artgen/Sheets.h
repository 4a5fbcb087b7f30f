#pragma once
// One function per picture family. The puzzle sheets b2..b4 join as further
// Sheet*.cpp files with a make*Sheet function each.
#include <QString>

namespace artgen {

struct Targets {
    QString dataDir;     // data/: the sheets the program loads beside itself
    QString imagesDir;   // src/resources/images/: pictures built into the program
    QString previewDir;  // empty, or a folder for enlarged looks at the results
};

void makeDurevSheet(const Targets &t);   // data/b1.bmp
void makeDigits(const Targets &t);       // digits.png
void makeBackdrop(const Targets &t);     // backdrop.png
void makeSplash(const Targets &t);       // splash.png
void makeIcons(const Targets &t);        // icon16.png .. icon256.png
void makeButtons(const Targets &t);      // buttons/*.png

} // namespace artgen
