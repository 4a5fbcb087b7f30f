#pragma once
// One function per picture family, one Sheet*.cpp file per puzzle sheet.
#include <QString>

namespace artgen {

struct Targets {
    QString dataDir;     // data/: the sheets the program loads beside itself
    QString imagesDir;   // src/resources/images/: pictures built into the program
    QString previewDir;  // empty, or a folder for enlarged looks at the results
};

void makeDurevSheet(const Targets &t);   // data/b1.bmp
void makeZeduziSheet(const Targets &t);  // data/b2.bmp
void makeRodeSheet(const Targets &t);    // data/b3.bmp
void makeRazidSheet(const Targets &t);   // data/b4.bmp
void makeDigits(const Targets &t);       // digits.png
void makeBackdrop(const Targets &t);     // backdrop.png
void makeSplash(const Targets &t);       // splash.png
void makeIcons(const Targets &t);        // icon16.png .. icon256.png
void makeButtons(const Targets &t);      // buttons/*.png

} // namespace artgen
