#pragma once
// A bound on how deeply the help's HTML nests before the text browser sees
// it: Qt lays out nested tables by recursion, so a help file with tables
// thousands deep would crash the game and a few hundred would freeze it.
// Tags beyond the bound are dropped (their text stays, flattened); a file
// within the bound passes unchanged.
#include <QString>
#include <QStringView>

namespace quirlo {

QString limitNesting(QStringView html, int maxDepth = 40, int maxTables = 4);

} // namespace quirlo
