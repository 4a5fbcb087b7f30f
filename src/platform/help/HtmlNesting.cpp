/*
 * Rewrites HTML so that at most maxDepth elements and maxTables tables stay open at once, scanning
 * tags left to right. A stack records each open element as kept or dropped. A dropped element
 * loses both its start and end tag, while its text stays. Text, comments, nameless tags, void and
 * self-closing tags pass through unchanged. An element whose end tag may be omitted, such as p or
 * li, closes an open one of its kind first, searching no further than its enclosing list, table or
 * body.
 */
#include "platform/help/HtmlNesting.h"

#include <QHash>
#include <QStringList>
#include <vector>

namespace quirlo {

namespace {

// dropped means the start tag was left out, so the matching end tag must be left out too.
struct Open {
    QString name;
    bool dropped = false;
};

// These never take an end tag, so they are never pushed.
bool isVoid(const QString &name)
{
    static const QStringList names = {"br", "img", "hr", "meta", "link", "input", "col", "area",
                                      "base", "wbr", "param", "source", "embed", "track"};
    return names.contains(name);
}

bool isTablePart(const QString &name)
{
    static const QStringList names = {"tr", "td", "th", "tbody", "thead", "tfoot", "caption", "colgroup"};
    return names.contains(name);
}

// Elements whose end tag may be left out: a new one closes the open one,
// searching no further than the element that holds them.
const QStringList *closes(const QString &name)
{
    static const QStringList p = {"p"};
    static const QStringList li = {"li"};
    static const QStringList cell = {"td", "th"};
    static const QStringList row = {"tr"};
    static const QStringList term = {"dt", "dd"};
    if (name == u"p")
        return &p;
    if (name == u"li")
        return &li;
    if (name == u"td" || name == u"th")
        return &cell;
    if (name == u"tr")
        return &row;
    if (name == u"dt" || name == u"dd")
        return &term;
    return nullptr;
}

// Stops the search for an implied close. In <li><p><ul><li><p> the inner p does not close the
// outer one, because the search meets ul first.
bool isBoundary(const QString &name)
{
    return name == u"table" || name == u"ul" || name == u"ol" || name == u"dl" || name == u"body";
}

// The end of a tag starting at `from` ('<'), quotes respected; -1 if none.
qsizetype tagEnd(QStringView html, qsizetype from)
{
    // Null while outside quotes, so a '>' inside a value such as title="a>b" does not end the tag.
    QChar quote;
    for (qsizetype i = from + 1; i < html.size(); ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i;
        }
    }
    return -1;
}

} // namespace

QString limitNesting(QStringView html, int maxDepth, int maxTables)
{
    QString out;
    out.reserve(html.size());
    // Every search below either stops at once or pops what it passes, so
    // a hostile file costs time in proportion to its size.
    std::vector<Open> stack;
    std::vector<bool> tableDropped;   // the open tables, innermost last
    QHash<QString, int> opened;       // open elements by name
    int depth = 0;    // open elements kept
    int tables = 0;   // open tables kept
    // Every element is pushed, even a dropped one, so its end tag can still be matched. Only kept
    // ones count towards depth and tables.
    const auto push = [&](const QString &name, bool dropped) {
        stack.push_back({name, dropped});
        ++opened[name];
        if (name == u"table")
            tableDropped.push_back(dropped);
        if (!dropped) {
            ++depth;
            tables += name == u"table";
        }
    };
    // Undoes exactly what push counted for the top element.
    const auto pop = [&] {
        const Open &top = stack.back();
        --opened[top.name];
        if (top.name == u"table")
            tableDropped.pop_back();
        if (!top.dropped) {
            --depth;
            tables -= top.name == u"table";
        }
        stack.pop_back();
    };
    qsizetype i = 0;
    while (i < html.size()) {
        const qsizetype lt = html.indexOf(u'<', i);
        if (lt < 0) {
            out += html.sliced(i);
            break;
        }
        out += html.sliced(i, lt - i);
        // An unterminated comment runs to the end of the input and is copied whole.
        if (html.sliced(lt).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(u"-->", lt + 4);
            const qsizetype stop = end < 0 ? html.size() : end + 3;
            out += html.sliced(lt, stop - lt);
            i = stop;
            continue;
        }
        const qsizetype gt = tagEnd(html, lt);
        // A tag that never closes is copied with the rest of the input.
        if (gt < 0) {
            out += html.sliced(lt);
            break;
        }
        const QStringView tag = html.sliced(lt, gt - lt + 1);
        i = gt + 1;
        const bool closing = tag.size() > 1 && tag[1] == u'/';
        qsizetype n = closing ? 2 : 1;
        const qsizetype nameStart = n;
        while (n < tag.size() && (tag[n].isLetterOrNumber() || tag[n] == u'-'))
            ++n;
        const QString name = tag.sliced(nameStart, n - nameStart).toString().toLower();
        if (name.isEmpty()) {   // "<!doctype>", "<?...>", a stray '<'
            out += tag;
            continue;
        }
        if (closing) {
            // Without an open element of this name the end tag is stray and is copied, so no
            // search of the stack is needed.
            if (opened.value(name) == 0) {
                out += tag;
                continue;
            }
            qsizetype at = qsizetype(stack.size()) - 1;
            while (at >= 0 && stack[size_t(at)].name != name)
                --at;
            if (at < 0) {
                out += tag;
                continue;
            }
            // Pops everything opened inside it as well. In <b><i></b> both i and b go, and only
            // </b> is written.
            const bool dropped = stack[size_t(at)].dropped;
            while (qsizetype(stack.size()) > at)
                pop();
            if (!dropped)
                out += tag;
            continue;
        }
        // Catches forms such as <br/>, whose next-to-last character is the slash.
        const bool selfClosing = tag.size() > 2 && tag[tag.size() - 2] == u'/';
        if (isVoid(name) || selfClosing) {
            out += tag;
            continue;
        }
        const QStringList *closed = closes(name);
        bool anyOpen = false;
        // The stack is searched only when an element this one closes is actually open.
        for (int k = 0; closed && k < closed->size(); ++k)
            anyOpen = anyOpen || opened.value(closed->at(k)) > 0;
        if (anyOpen) {
            // In <li>a<li> the second li pops the first one. Meeting a boundary first leaves the
            // stack as it is.
            for (qsizetype at = qsizetype(stack.size()) - 1; at >= 0; --at) {
                if (closed->contains(stack[size_t(at)].name)) {
                    while (qsizetype(stack.size()) > at)
                        pop();
                    break;
                }
                if (isBoundary(stack[size_t(at)].name))
                    break;
            }
        }
        // With maxDepth 3, a fourth nested div is dropped. Depth then stays at 3, so everything
        // opened inside it is dropped as well until it closes.
        bool drop = depth >= maxDepth || (name == u"table" && tables >= maxTables);
        // The rows and cells of a table that was dropped go with it.
        if (!drop && isTablePart(name) && !tableDropped.empty())
            drop = tableDropped.back();
        push(name, drop);
        if (!drop)
            out += tag;
    }
    return out;
}

} // namespace quirlo
