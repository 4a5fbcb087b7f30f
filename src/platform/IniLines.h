#pragma once
// The settings file as its lines. Each line stands on its own: a quote that
// never closes ends with its line, a broken group header opens no group, and
// a line that is not understood (no '=', bytes that are not UTF-8, a foreign
// group) is kept byte for byte in its place. Only the values under "V1" are
// read, and only the lines of values that are written change; so a file read
// and written back with nothing changed is the same file.
//
// Values read as QSettings read its INI files (quotes, backslash escapes,
// ';' comments, unquoted commas), and are written as it wrote them, so files
// of either kind read the same. "@Variant(...)" and the like are kept as
// their raw text and never decoded.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace quirlo {

class IniLines {
public:
    IniLines() = default;
    explicit IniLines(QByteArray bytes);

    // The text of subkey/name under V1 (names without regard to case);
    // nullopt when missing or not a text (a stored picture, a rectangle, ...).
    std::optional<QString> text(const QString &subkey, const QString &name) const;
    bool contains(const QString &subkey, const QString &name) const;
    // Changes the value's own line, in the spelling it has; a new value goes
    // into the V1 group, in order among its neighbours.
    void setText(const QString &subkey, const QString &name, const QString &value);
    // Where one subkey or value is spelt in several ways, keeps one line per
    // value, under the spelling that sorts first; the lines it drops are the
    // shadowed ones, never read.
    void foldSpellings();

    QByteArray bytes() const;

    // The escaping QSettings used for INI values and keys.
    static QByteArray escapedValue(const QString &text);
    static QByteArray escapedKey(const QString &key);
    // The value part of a line (after '=', up to a ';' comment) as text;
    // nullopt when it is not text.
    static std::optional<QString> valueText(QByteArrayView raw);

private:
    struct Line {
        qsizetype start = 0;      // into raw_, or -1: the text is in `own`
        qsizetype length = 0;     // without the line end
        quint8 eol = 0;           // bytes of the line end (0, 1 or 2)
        bool removed = false;
        QByteArray own;           // a line written by the store
        qsizetype keyEnd = -1;    // V1 values: offset of '=' in the line
        qsizetype valueEnd = -1;  // V1 values: end of the value (a ';' comment follows)
        int section = -1;         // index into sections_, -1 before any
    };
    struct Value {
        int line;
        QString group;            // spelling as in the file
        QString name;
    };
    struct Section {
        QString prefix;           // "V1/common/" for [V1\common]; "" for [General]
        bool v1 = false;          // holds V1 values (plain [V1] or below it)
        bool plainV1 = false;     // exactly [V1]
    };

    QByteArrayView lineBytes(const Line &l) const;
    void parseLine(int index);
    void addValue(int line, const QString &key);
    QByteArray eolBytes(int nearLine) const;
    int insertAt(const QString &group, const QString &name);

    QByteArray raw_;
    std::vector<Line> lines_;
    std::vector<Section> sections_;
    QHash<QString, Value> values_;  // folded "group/name" -> the line read
};

} // namespace quirlo
