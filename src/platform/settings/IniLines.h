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
#include <QSet>
#include <QString>
#include <optional>
#include <utility>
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
    // shadowed ones, never read. A second line in the very spelling of the
    // one read stays: it may hold a best time.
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
        qsizetype start = 0;      // into raw_, unless the line is the store's own
        int length = 0;           // without the line end
        int keyStart = -1;        // V1 values: where the key begins,
        int keyEnd = -1;          //   the '=' after it,
        int valueEnd = -1;        //   and the end of the value (a ';' comment follows)
        int section = -1;         // index into sections_, -1 before any
        int own = -1;             // index into own_: a line written by the store
        quint8 eol = 0;           // the line end: none, LF, CR LF or CR
        bool removed = false;
    };
    struct Section {
        QString prefix;           // "V1/common/" for [V1\common]; "" for [General]
        bool v1 = false;          // holds V1 values (plain [V1] or below it)
        bool plainV1 = false;     // exactly [V1]
    };

    QByteArrayView lineBytes(const Line &l) const;
    void setOwn(Line &l, QByteArray text);
    void parseLine(int index);
    std::optional<std::pair<QString, QString>> lineKey(int index) const;
    void noteGroup(const QByteArray &raw, const QString &group);
    void addValue(int line, quint64 hash);
    void finishIndex();
    int indexed(quint64 hash) const;   // the line of a hash, or -1
    int find(const QString &subkey, const QString &name) const;
    bool isEmptyValue(int line) const;
    QByteArray eolBytes(int nearLine) const;
    int insertAt(const QString &group, const QString &name);
    void insertLines(int at, std::vector<Line> add);

    QByteArray raw_;
    std::vector<Line> lines_;
    std::vector<QByteArray> own_;
    std::vector<Section> sections_;
    // The hash of a value's folded "group/name" -> the line read; a million
    // values cost no string each. Keys that share a hash with another key
    // are listed apart and compared in full. Sorted by hash.
    std::vector<std::pair<quint64, int>> index_;
    std::vector<int> collisions_;
    QSet<QByteArray> rawGroups_;     // subkey spellings seen
    QHash<QString, QString> groups_; // folded subkey -> the spelling that sorts first
    bool mixed_ = false;             // a value or subkey in more than one spelling
};

} // namespace quirlo
