// The help file as shipped, and the help window that shows it.
#include "platform/help/HelpViewer.h"
#include "platform/help/HtmlNesting.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>
#include <QTextTable>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using quirlo::HelpViewer;

namespace {

// An unset or empty QUIRLO_DATA_DIR gives an empty string, so helpPath() then yields the bare
// "/QRLO.HLP"; initTestCase fails early in that case.
QString dataDir()
{
    const QByteArray dir = qgetenv("QUIRLO_DATA_DIR");
    return dir.isEmpty() ? QString() : QString::fromLocal8Bit(dir);
}

QString helpPath() { return dataDir() + QStringLiteral("/QRLO.HLP"); }

// Any open failure yields an empty array, which callers treat as a missing file; an existing but
// empty file looks the same.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Succeeds only if the file opens truncated and every byte is written; a short write counts as
// failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Top of the anchor in document coordinates, or -1 when the document has no such anchor.
qreal anchorTop(QTextDocument *doc, const QString &name)
{
    // Blocks are visited in document order and the first one carrying the anchor, on its own
    // format or on any fragment, wins; its layout rectangle is in document coordinates, the same
    // scale as the vertical scroll bar value.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // An empty anchor before a heading ends up on the block itself.
        bool here = b.charFormat().anchorNames().contains(name);
        // The !here in the condition stops the fragment scan at the first match.
        for (auto it = b.begin(); !here && !it.atEnd(); ++it)
            here = it.fragment().charFormat().anchorNames().contains(name);
        if (here)
            return doc->documentLayout()->blockBoundingRect(b).top();
    }
    return -1;
}

} // namespace

// Each test function builds its own HelpViewer, while failures from every viewer land in errors_
// through the one reporter installed in initTestCase; counts of errors_ therefore hold per data
// row only because init clears the list before each row.
class HelpTest : public QObject {
    Q_OBJECT

    QStringList errors_;

private slots:
    void initTestCase()
    {
        QVERIFY2(!dataDir().isEmpty(), "QUIRLO_DATA_DIR is not set");
        // The reporter is set on the class, not on a viewer, so this one hook serves every
        // HelpViewer built later; only the message text is kept and the first argument is dropped.
        HelpViewer::setErrorReporter([this](const QString &, const QString &text) { errors_ << text; });
    }
    // Runs before every row of every test function.
    void init() { errors_.clear(); }

    void fileHasBothTopicsAndEveryPuzzle_data()
    {
        QTest::addColumn<QString>("puzzle");
        // One row per puzzle name; each must be found in both language parts.
        for (const char *p : {"DUREV", "ZEDUZI", "RODE", "RAZID"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void fileHasBothTopicsAndEveryPuzzle()
    {
        QFETCH(QString, puzzle);
        const QByteArray bytes = readAll(helpPath());
        QVERIFY2(!bytes.isEmpty(), qPrintable(helpPath()));
        // A strict decoder is used so that any invalid byte sequence is flagged by hasError()
        // afterwards.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString html = utf8(bytes);
        QVERIFY2(!utf8.hasError(), "the help file is not valid UTF-8");

        // The German part runs from the Das_Spiel anchor to the The_game anchor, and the text
        // between them must hold an umlaut.
        const qsizetype german = html.indexOf(QLatin1String("name=\"Das_Spiel\""));
        const qsizetype english = html.indexOf(QLatin1String("name=\"The_game\""));
        QVERIFY(german >= 0);
        QVERIFY(english >= 0);
        QVERIFY(html.mid(german, english - german).contains(QString::fromUtf8("ä")));

        // Each puzzle has a section in the German and one in the English part,
        // headed by its name.
        const QRegularExpression de(QStringLiteral("name=\"de_%1\"></a>\\s*<h2[^>]*>%1</h2>").arg(puzzle));
        // The pattern needs the empty anchor, then only whitespace, then an h2 whose whole text is
        // the puzzle name; the name is inserted without escaping, which works because every row's
        // name is plain letters.
        const QRegularExpression en(QStringLiteral("name=\"en_%1\"></a>\\s*<h2[^>]*>%1</h2>").arg(puzzle));
        const qsizetype atDe = html.indexOf(de);
        const qsizetype atEn = html.indexOf(en);
        // Requiring atDe > german also rejects -1, so a missing section fails here as well.
        QVERIFY2(atDe > german && atDe < english, "German section missing or outside the German part");
        // No upper bound here: the English part runs to the end of the file.
        QVERIFY2(atEn > english, "English section missing or outside the English part");
    }

    void fileMatchesItsSources()
    {
        // Regenerates the help into a temporary folder and demands it be byte-identical to the
        // shipped file.
        const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
        if (bash.isEmpty())
            QSKIP("bash is not available");
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString out = tmp.filePath(QStringLiteral("QRLO.HLP"));
        // The generator is looked up one level above the data folder, in tools.
        const QString script = QDir(dataDir()).filePath(QStringLiteral("../tools/generate-help.sh"));
        QProcess gen;
        gen.start(bash, {script, out});
        // waitForFinished returns false on the 30-second timeout or if bash never started.
        QVERIFY(gen.waitForFinished(30000));
        // The script's standard error becomes the failure message.
        QVERIFY2(gen.exitCode() == 0, gen.readAllStandardError().constData());
        QVERIFY2(readAll(out) == readAll(helpPath()),
                 "data/QRLO.HLP is out of date: run bash tools/generate-help.sh");
    }

    void jumpToShowsTheTopic_data()
    {
        QTest::addColumn<QString>("topic");
        // Covers the top topic of each language and section anchors of both kinds.
        for (const char *t : {"Das_Spiel", "The_game", "de_besttimes", "en_RAZID"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void jumpToShowsTheTopic()
    {
        QFETCH(QString, topic);
        HelpViewer help;
        help.setHelpFile(helpPath());
        QVERIFY(help.showContents());
        QVERIFY(help.jumpTo(topic));
        QVERIFY(help.isOpen());
        QVERIFY(errors_.isEmpty());

        QTextBrowser *w = help.window();
        // Independent of the main window: its own top-level, never modal.
        QVERIFY(w->isWindow());
        QVERIFY(!w->parentWidget());
        QVERIFY(!w->isModal());

        // The anchor must lie in the visible slice from scroll to scroll plus viewport height;
        // with scroll 1200 and a 400 px viewport, top must be 1200 to 1599.
        const qreal top = anchorTop(w->document(), topic);
        QVERIFY2(top >= 0, "anchor not found in the shown document");
        const int scroll = w->verticalScrollBar()->value();
        QVERIFY2(top >= scroll && top < scroll + w->viewport()->height(),
                 qPrintable(QStringLiteral("anchor at %1, view %2..%3")
                                .arg(top).arg(scroll).arg(scroll + w->viewport()->height())));

        // A second showContents on an open window must scroll back to the top rather than keep the
        // jumped-to position.
        QVERIFY(help.showContents());
        QCOMPARE(w->verticalScrollBar()->value(), 0);
        help.quit();
        QVERIFY(!help.isOpen());
    }

    // The title speaks the chosen language only, the text grows with the
    // game's zoom, and the window opens beside the game's, on the screen.
    void titleZoomAndPlace_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("title");
        QTest::newRow("de 1x") << true << 1 << QString::fromUtf8("Quirlo V1.2 – Hilfe");
        QTest::newRow("en 1x") << false << 1 << QString::fromUtf8("Quirlo V1.2 – Help");
        QTest::newRow("de 2x") << true << 2 << QString::fromUtf8("Quirlo V1.2 – Hilfe");
        QTest::newRow("en 4x") << false << 4 << QString::fromUtf8("Quirlo V1.2 – Help");
    }
    void titleZoomAndPlace()
    {
        QFETCH(bool, german);
        QFETCH(int, zoom);
        QFETCH(QString, title);
        QWidget main;
        main.setGeometry(40, 40, 300, 200);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        HelpViewer help;
        help.setHelpFile(helpPath());
        help.setBeside(&main);
        help.setGerman(german);
        help.setZoom(zoom);
        // The title is checked after topics of both languages, so it must follow setGerman and not
        // the language of the topic shown.
        for (const char *topic : {"Das_Spiel", "en_RAZID", "de_DUREV"}) {
            QVERIFY(help.showContents());
            QVERIFY(help.jumpTo(QString::fromLatin1(topic)));
            QCOMPARE(help.window()->windowTitle(), title);
        }
        QTextBrowser *w = help.window();
        const QFont base = QApplication::font(w);
        // The base is the application font for this widget class; sizes are compared in pixels
        // when that font is pixel-sized, otherwise in points, e.g. a 9 pt base at zoom 4 must give
        // 36 pt.
        const qreal size = base.pixelSize() > 0 ? w->font().pixelSize() : w->font().pointSizeF();
        QCOMPARE(size, (base.pixelSize() > 0 ? base.pixelSize() : base.pointSizeF()) * zoom);
        // The document's default font must equal the widget font, so the page text scales with the
        // zoom too.
        QCOMPARE(w->document()->defaultFont(), w->font());
        const QRect screen = main.screen()->availableGeometry();
        const QRect frame = w->frameGeometry(), mainFrame = main.frameGeometry();
        QVERIFY(screen.contains(frame));
        // Top alignment is required only when the help fits between the main window's top and the
        // screen's bottom edge inclusive, hence the +1; with top 40 and bottom 1079 the frame may
        // be up to 1040 px high.
        if (frame.height() <= screen.bottom() - mainFrame.top() + 1)
            QCOMPARE(frame.top(), mainFrame.top());
        // Placement to the right is required only if the room right of the main window is strictly
        // wider than the help frame.
        if (screen.right() - mainFrame.right() > frame.width())
            QVERIFY(frame.left() > mainFrame.right());
        help.quit();
    }

    void reloadsOnlyAChangedFile()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("QRLO.HLP"));
        QVERIFY(writeFile(path, "<p>first</p>"));
        HelpViewer help;
        help.setHelpFile(path);
        QVERIFY(help.showContents());
        // The first showContents reads the file from disk.
        QVERIFY(help.window()->toPlainText().contains(QLatin1String("first")));

        // An unchanged file is not read again: what is shown stays.
        QTextCursor(help.window()->document()).insertText(QStringLiteral("marker "));
        // The marker survives, so an unchanged file was not read again.
        QVERIFY(help.showContents());
        QVERIFY(help.window()->toPlainText().contains(QLatin1String("marker")));

        // The rewrite changes the file, so the next call, here jumpTo, must reload it; The_game is
        // not in this file, yet jumpTo still succeeds without an error.
        QVERIFY(writeFile(path, "<p>second version</p>"));
        QVERIFY(help.jumpTo(QStringLiteral("The_game")));
        QVERIFY(help.window()->toPlainText().contains(QLatin1String("second version")));
        QVERIFY(errors_.isEmpty());
        help.quit();
    }

    void unreadableFileIsReported_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("named");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/QRLO.HLP") << QStringLiteral("QRLO.HLP");
        // A folder path cannot be read as a file; the message must name that folder in native
        // separators, while the other rows expect just the file name.
        QTest::newRow("a folder") << QDir::tempPath() << QDir::toNativeSeparators(QDir::tempPath());
        QTest::newRow("not set") << QString() << QStringLiteral("QRLO.HLP");
    }
    void unreadableFileIsReported()
    {
        QFETCH(QString, path);
        QFETCH(QString, named);
        HelpViewer help;
        help.setHelpFile(path);
        QVERIFY(!help.showContents());
        QVERIFY(!help.jumpTo(QStringLiteral("The_game")));
        QVERIFY(!help.isOpen());
        // Each of the two failing calls, showContents and jumpTo, reports exactly once.
        QCOMPARE(errors_.size(), 2);
        QVERIFY2(errors_.first().contains(named), qPrintable(errors_.first()));
        help.quit(); // harmless on a window that never opened
    }

    // Help files made to hurt (a damaged or tampered install): each gives
    // one message or a plain page, never a hang, a crash or a memory flood.
    // The pictures they name are our own nodes, never the system's.
    void hostileFile_data()
    {
        QTest::addColumn<QString>("kind");
        // shown is whether showContents must succeed; only the oversized row expects failure.
        QTest::addColumn<bool>("shown");
        QTest::newRow("tables nested 5000 deep") << "tables 5000" << true;
        QTest::newRow("tables nested 500 deep") << "tables 500" << true;
        QTest::newRow("lists and quotes nested 5000 deep") << "lists 5000" << true;
        QTest::newRow("unclosed tags by the hundred thousand") << "unclosed" << true;
        QTest::newRow("larger than the limit") << "huge" << false;
        QTest::newRow("img at a pipe beside it") << "img fifo" << true;
        QTest::newRow("img at a link to a zero device") << "img zero" << true;
        QTest::newRow("img at a pipe elsewhere, absolute") << "img outside" << true;
        QTest::newRow("img at a picture outside its folder") << "img foreign" << true;
    }
    void hostileFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        // The help lives in tmp/prog, while targets meant to be out of bounds are made in a
        // second, unrelated temporary folder.
        QTemporaryDir tmp, other;
        const QString folder = tmp.filePath(QStringLiteral("prog"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/QRLO.HLP");
        const QString outside = other.filePath(QStringLiteral("thing"));
        QByteArray html = "<html><body><p>top</p>";
        QString picture;
        // The number after the space is the depth; kinds without one give an empty section, toInt
        // yields 0, and depth goes unused.
        const int depth = kind.section(u' ', 1).toInt();
        if (kind.startsWith(u"tables")) {
            html += QByteArray("<table><tr><td>").repeated(depth) + "deep" + QByteArray("</td></tr></table>").repeated(depth);
        } else if (kind.startsWith(u"lists")) {
            html += QByteArray("<ul><li><blockquote><div>").repeated(depth) + "deep" +
                    QByteArray("</div></blockquote></li></ul>").repeated(depth);
        } else if (kind == u"unclosed") {
            // 100000 of each opening tag, closed only by unknown </x> tags, so none of them is
            // really closed.
            html += QByteArray("<b><i><font>").repeated(100000) + "deep" + QByteArray("</x>").repeated(100000);
        } else if (kind == u"huge") {
            // kMaxFileBytes of padding on top of the prologue puts the file over the limit.
            html += QByteArray(int(HelpViewer::kMaxFileBytes), 'x');
        } else {
            // The first picture is a relative name for the fifo and zero rows and the absolute
            // outside path for the other two.
            picture = kind == u"img fifo" ? QStringLiteral("pic.bmp") : kind == u"img zero" ? QStringLiteral("zero.bmp") : outside;
            // Opening a FIFO for reading blocks until a writer appears, so a viewer that opened
            // this picture would hang.
            if (kind == u"img fifo")
                QVERIFY(::mkfifo(QFile::encodeName(folder + QStringLiteral("/pic.bmp")).constData(), 0600) == 0);
            else if (kind == u"img outside")
                QVERIFY(::mkfifo(QFile::encodeName(outside).constData(), 0600) == 0);
            else if (kind == u"img foreign")
                QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(outside, "BMP"));
            else if (::mknod(QFile::encodeName(outside).constData(), S_IFCHR | 0666, makedev(1, 5)) != 0)
                QSKIP("mknod is not permitted here");
            else
                QVERIFY(QFile::link(outside, folder + QStringLiteral("/zero.bmp")));
            html += "<p><img src=\"" + picture.toUtf8() + "\"> deep</p><p><img src=\"file://" + outside.toUtf8() + "\"></p>";
        }
        html += "</body></html>";
        QVERIFY(writeFile(path, html));
        HelpViewer help;
        help.setHelpFile(path);
        QCOMPARE(help.showContents(), shown);
        if (!shown) {
            // The size limit gives exactly one message, and it must state the limit as 4 MB.
            QCOMPARE(errors_.size(), 1);
            QVERIFY2(errors_.first().contains(QStringLiteral("4 MB")), qPrintable(errors_.first()));
            return;
        }
        QVERIFY(errors_.isEmpty());
        QTextDocument *doc = help.window()->document();
        QVERIFY(doc->toPlainText().contains(QLatin1String("deep")));
        QVERIFY(doc->toPlainText().contains(QLatin1String("top")));
        // grab() forces the deeply nested document to be laid out and painted.
        QVERIFY(help.window()->grab().width() > 0);   // laid out and painted
        int tables = 0;
        // findChildren searches recursively, so tables at any depth count; at most 4 means deep
        // nesting was cut down before display.
        for (QTextFrame *f : doc->rootFrame()->findChildren<QTextFrame *>())
            tables += qobject_cast<QTextTable *>(f) != nullptr;
        QVERIFY2(tables <= 4, qPrintable(QString::number(tables)));
        if (!picture.isEmpty()) {
            // An empty stand-in, never the file.
            QCOMPARE(doc->resource(QTextDocument::ImageResource, QUrl(picture)).value<QImage>().size(), QSize(1, 1));
            QCOMPARE(doc->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(outside)).value<QImage>().size(),
                     QSize(1, 1));
        }
        help.quit();
    }

    // Pictures of its own folder still show; the help as shipped passes the
    // nesting bound unchanged.
    void ownPicturesAndShippedFileUnchanged()
    {
        const QString shipped = QString::fromUtf8(readAll(helpPath()));
        QVERIFY(!shipped.isEmpty());
        // The shipped help must pass limitNesting without a single change.
        QCOMPARE(quirlo::limitNesting(shipped), shipped);
        QTemporaryDir tmp;
        // A real 4×4 picture in the help's own folder must load at its true size.
        QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(tmp.filePath(QStringLiteral("own.bmp")), "BMP"));
        QVERIFY(writeFile(tmp.filePath(QStringLiteral("QRLO.HLP")), "<p><img src=\"own.bmp\"> text</p>"));
        HelpViewer help;
        help.setHelpFile(tmp.filePath(QStringLiteral("QRLO.HLP")));
        QVERIFY(help.showContents());
        QCOMPARE(help.window()->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("own.bmp")))
                     .value<QImage>().size(),
                 QSize(4, 4));
        help.quit();
    }

    void fileThatDisappearsIsReported()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("QRLO.HLP"));
        QVERIFY(writeFile(path, "<p><a name=\"The_game\"></a>text</p>"));
        HelpViewer help;
        help.setHelpFile(path);
        // jumpTo opens the window by itself, without an earlier showContents.
        QVERIFY(help.jumpTo(QStringLiteral("The_game")));
        help.quit();
        // The file is removed only after the window is closed.
        QVERIFY(QFile::remove(path));
        // The next open fails with exactly one message and the window stays closed.
        QVERIFY(!help.showContents());
        QCOMPARE(errors_.size(), 1);
        QVERIFY(!help.isOpen());
    }
};

// QTEST_MAIN creates the QApplication that every widget in these tests needs.
QTEST_MAIN(HelpTest)
#include "tst_help.moc"
