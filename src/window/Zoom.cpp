#include "window/Zoom.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>
#include <algorithm>

namespace quirlo {

namespace {

int g_zoom = 1;

// The 1x values live on the widgets themselves, so widgets created at any
// time (and dialogs made lazily) need no registration.
constexpr const char *kAt = "_quirloZoomAt";          // factor now applied
constexpr const char *kOptIn = "_quirloZoomed";       // window asked to be zoomed
constexpr const char *kGeom = "_quirloZoomGeom";
constexpr const char *kFixed = "_quirloZoomFixed";
constexpr const char *kFont = "_quirloZoomFont";
constexpr const char *kIcon = "_quirloZoomIcon";
constexpr const char *kIconSize = "_quirloZoomIconSize";
constexpr const char *kPixmap = "_quirloZoomPixmap";
constexpr const char *kLine = "_quirloZoomLine";
constexpr const char *kOrigin = "_quirloZoomOrigin";  // window sized by its owner: where its content goes
// What the zoom itself last set, to tell it from changes made by the widget's code.
constexpr const char *kSetGeom = "_quirloZoomSetGeom";
constexpr const char *kSetFont = "_quirloZoomSetFont";
constexpr const char *kSetIcon = "_quirloZoomSetIcon";
constexpr const char *kSetPixmap = "_quirloZoomSetPixmap";

// The widget and its children, without windows of their own (dialogs are
// children of the main window but zoom by themselves).
void collect(QWidget *w, QList<QWidget *> &out)
{
    out.append(w);
    for (QObject *o : w->children())
        if (o->isWidgetType() && !static_cast<QWidget *>(o)->isWindow())
            collect(static_cast<QWidget *>(o), out);
}

// What the widget shows now, as set by the zoom.
void noteSet(QWidget *w)
{
    w->setProperty(kSetGeom, w->geometry());
    w->setProperty(kSetFont, w->font());
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        w->setProperty(kSetIcon, b->icon().cacheKey());
    if (auto *l = qobject_cast<QLabel *>(w))
        w->setProperty(kSetPixmap, l->pixmap().cacheKey());
}

// Records the 1x values of a widget seen for the first time. For one seen
// before, a value that differs from what the zoom last set was set since by
// the widget's own code, in 1x pixels (a dialog placing a field before it
// is shown): that becomes the new 1x value. True when anything was recorded.
bool remember(QWidget *w)
{
    const bool first = !w->property(kAt).isValid();
    bool changed = first;
    if (first) {
        w->setProperty(kAt, 1);
        w->setProperty(kFixed, w->minimumSize() == w->maximumSize());
    }
    const QVariant setGeom = w->property(kSetGeom);
    if (first || (!w->isWindow() && setGeom.isValid() && w->geometry() != setGeom.toRect())) {
        QRect g = w->geometry();
        // A fixed size holds against a plain setGeometry: only the place moved.
        if (!first && w->property(kFixed).toBool() && g.size() == setGeom.toRect().size())
            g.setSize(w->property(kGeom).toRect().size());
        w->setProperty(kGeom, g);
        changed = true;
    }
    const QVariant setFont = w->property(kSetFont);
    if (first || (setFont.isValid() && w->font() != setFont.value<QFont>())) {
        w->setProperty(kFont, w->font());
        changed = true;
    }
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->icon().isNull()) {
        if (first || b->icon().cacheKey() != w->property(kSetIcon).toLongLong()) {
            w->setProperty(kIcon, b->icon());
            w->setProperty(kIconSize, b->iconSize());
            changed = true;
        }
    }
    if (auto *l = qobject_cast<QLabel *>(w)) {
        const QPixmap pm = l->pixmap();
        if (!pm.isNull() && (first || pm.cacheKey() != w->property(kSetPixmap).toLongLong())) {
            w->setProperty(kPixmap, pm);
            changed = true;
        }
    }
    if (auto *f = qobject_cast<QFrame *>(w); first && f && f->frameStyle() != QFrame::NoFrame)
        w->setProperty(kLine, QPoint(f->lineWidth(), f->midLineWidth()));
    if (first)
        noteSet(w);
    return changed;
}

QPixmap blockScaled(const QPixmap &pm, int z)
{
    return z == 1 ? pm : pm.scaled(pm.size() * z, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QIcon blockScaled(const QIcon &icon, const QSize &size, int z)
{
    if (z == 1)
        return icon;
    QIcon out;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        for (QIcon::State state : {QIcon::Off, QIcon::On}) {
            const QPixmap pm = icon.pixmap(size, 1.0, mode, state);
            if (!pm.isNull())
                out.addPixmap(blockScaled(pm, z), mode, state);
        }
    return out;
}

void apply(QWidget *w, int z)
{
    const QRect g = w->property(kGeom).toRect();
    const bool fixed = w->property(kFixed).toBool();
    const QSize size = g.size() * z;
    if (w->isWindow()) {
        // A window placed by a layout sizes itself from its fonts.
        if (!w->layout() && !w->property(kOrigin).isValid()) {
            if (fixed)
                w->setFixedSize(size);
            else
                w->resize(size);
        }
    } else if (!w->parentWidget() || !w->parentWidget()->layout()) {
        if (fixed)
            w->setFixedSize(size);
        QPoint at = g.topLeft() * z;
        if (w->parentWidget() && w->parentWidget()->isWindow())
            at += w->parentWidget()->property(kOrigin).toPoint();
        w->setGeometry(QRect(at, size));
    }

    QFont f = w->property(kFont).value<QFont>();
    if (f.pixelSize() > 0)
        f.setPixelSize(f.pixelSize() * z);
    else if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * z);
    w->setFont(f);

    if (const QVariant icon = w->property(kIcon); icon.isValid()) {
        auto *b = static_cast<QAbstractButton *>(w);
        const QSize is = w->property(kIconSize).toSize();
        b->setIcon(blockScaled(icon.value<QIcon>(), is, z));
        b->setIconSize(is * z);
    }
    if (const QVariant pm = w->property(kPixmap); pm.isValid()) {
        auto *l = static_cast<QLabel *>(w);
        l->setPixmap(blockScaled(pm.value<QPixmap>(), z));
    }
    if (const QVariant line = w->property(kLine); line.isValid()) {
        auto *fr = static_cast<QFrame *>(w);
        fr->setLineWidth(line.toPoint().x() * z);
        fr->setMidLineWidth(line.toPoint().y() * z);
    }
    noteSet(w);
    w->setProperty(kAt, z);
}

void applyTree(QWidget *window, int z)
{
    QList<QWidget *> tree;
    collect(window, tree);
    // All 1x values first: a child's inherited font must be read before its
    // parent's grows.
    QList<bool> changed;
    for (QWidget *w : tree)
        changed << remember(w);
    const bool all = window->property(kAt).toInt() != z;
    bool any = false;
    for (int i = 0; i < tree.size(); ++i)
        if (all || changed[i] || tree[i]->property(kAt).toInt() != z) {
            apply(tree[i], z);
            any = true;
        }
    if (any)
        window->update();
}

bool wantsZoom(const QWidget *w)
{
    if (w->property(kOptIn).toBool())
        return true;
    // Our dialogs are laid out in fixed pixels; a dialog with a layout (a
    // message box) is Qt's own and keeps its look.
    return qobject_cast<const QDialog *>(w) && !w->layout();
}

class ZoomFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (w->isWindow() && wantsZoom(w))
                applyTree(w, g_zoom);
        }
        return false;
    }
};

} // namespace

int zoomFactor() { return g_zoom; }

QFont zoomedFont(const QFont &at1x)
{
    QFont f = at1x;
    if (f.pixelSize() > 0)
        f.setPixelSize(f.pixelSize() * g_zoom);
    else if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * g_zoom);
    return f;
}

void setZoomFactor(int factor)
{
    g_zoom = std::clamp(factor, kMinZoom, kMaxZoom);
    // Tooltips are the style's; their 1x font is the one found at the first zoom.
    static const QFont tipAt1x = QToolTip::font();
    QToolTip::setFont(zoomedFont(tipAt1x));
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->property(kAt).isValid() && (w->isVisible() || w->property(kOptIn).toBool()))
            applyTree(w, g_zoom);
}

void zoomWindow(QWidget *window)
{
    window->setProperty(kOptIn, true);
    applyTree(window, g_zoom);
}

void setZoomFactorAt(QWidget *window, int factor, QPoint origin)
{
    const QVariant was = window->property(kOrigin);
    if (!was.isValid() || was.toPoint() != origin) {
        window->setProperty(kOrigin, origin);
        // Moved content: the whole window is applied again, even at the same factor.
        if (window->property(kAt).isValid())
            window->setProperty(kAt, 0);
    }
    setZoomFactor(factor);
}

QPoint zoomOrigin(const QWidget *window)
{
    return window->property(kOrigin).toPoint();
}

int widgetZoom(const QWidget *w)
{
    const QVariant at = w->window()->property(kAt);
    return at.isValid() ? at.toInt() : 1;
}

ZoomPaint::ZoomPaint(QWidget *w)
    : widget_(w), picture_(w->size() / widgetZoom(w), QImage::Format_ARGB32_Premultiplied)
{
    picture_.fill(Qt::transparent);
    painter_.begin(&picture_);
}

ZoomPaint::~ZoomPaint()
{
    painter_.end();
    QPainter p(widget_);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(QPoint(0, 0), picture_.size() * widgetZoom(widget_)), picture_);
}

void installZoomFilter()
{
    static ZoomFilter *filter = nullptr;
    if (!filter && qApp) {
        filter = new ZoomFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

} // namespace quirlo
