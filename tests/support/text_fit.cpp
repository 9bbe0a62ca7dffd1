#include "support/text_fit.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>
#include <climits>

namespace text_fit {

namespace {

// A box far wider than any text here, to see where the text starts unscrolled.
constexpr int kWideBoxPixels = 2000;
// Room above and below a text, to draw it whole.
constexpr int kRoomAroundPixels = 20;

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Whether the ink of one line of `text`, vertically centred or drawn from the
// top, lies inside a box from `top`, `height` high. The ink is that of each
// character's glyph: the text's tight rectangle reaches down to the base line
// even for a dash.
QString inkInside(const QFont &font, const QString &text, qreal top, qreal height,
                  Qt::Alignment alignment = Qt::AlignVCenter)
{
    const QFontMetricsF fm(font);
    const qreal baseline =
        top + fm.ascent() + (alignment & Qt::AlignTop ? 0 : (height - fm.height()) / 2);
    QRectF ink;
    for (QChar c : text) {
        if (!c.isSpace())
            ink |= fm.boundingRect(c);
    }
    ink.translate(0, baseline);
    if (ink.top() < top || ink.bottom() > top + height) {
        return QStringLiteral("ink %1..%2 outside %3..%4")
            .arg(ink.top())
            .arg(ink.bottom())
            .arg(top)
            .arg(top + height);
    }
    return {};
}

// Where the cursor stands at the end of `text` in a box of `size`.
qreal cursorAtEnd(const QLineEdit *like, const QString &text, const QSize &size)
{
    QLineEdit edit(text);
    edit.setFont(like->font());
    edit.setFrame(like->hasFrame());
    edit.resize(size);
    edit.end(false);
    edit.grab();  // lays the text out, scrolling it where the box is too narrow
    return edit.inputMethodQuery(Qt::ImCursorRectangle).toRectF().left();
}

// The line edit's box drawn alone at `size`, with `text` and without: the
// pixels that differ are the text's.
QImage drawnText(const QLineEdit *like, const QString &text, const QSize &size, bool withText)
{
    QLineEdit edit(withText ? text : QString());
    edit.setFont(like->font());
    edit.setFrame(like->hasFrame());
    edit.setAlignment(like->alignment());
    edit.resize(size);
    return edit.grab().toImage();
}

// Pixels of the text's ink in the first `rows` rows of the image's pixels.
int inkPixels(const QImage &with, const QImage &without, int rows)
{
    int count = 0;
    for (int y = 0; y < std::min(rows, with.height()); ++y) {
        for (int x = 0; x < with.width(); ++x)
            count += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
    }
    return count;
}

}  // namespace

QString inLabel(const QLabel *label, const QString &text)
{
    const QRect box = label->contentsRect();
    const qreal width = QFontMetricsF(label->font()).horizontalAdvance(text);
    if (width > box.width())
        return quoted(text) + QStringLiteral(" needs %1 px, has %2").arg(width).arg(box.width());
    const QString ink = inkInside(label->font(), text, box.top(), box.height(), label->alignment());
    return ink.isEmpty() ? QString() : quoted(text) + QLatin1Char(' ') + ink;
}

QString inLineEdit(const QLineEdit *edit, const QString &text, int visibleHeight)
{
    if (cursorAtEnd(edit, text, edit->size())
        != cursorAtEnd(edit, text, QSize(kWideBoxPixels, edit->height())))
        return quoted(text) + QStringLiteral(" scrolls in %1 px").arg(edit->width());
    // Drawn in a box taller by an even number of pixels, the centred text
    // moves down by whole pixels and is drawn the same; every pixel of its
    // ink there must also be drawn in the part of the box that is seen.
    const QImage with = drawnText(edit, text, edit->size(), true);
    const QImage without = drawnText(edit, text, edit->size(), false);
    const QSize tall = edit->size() + QSize(0, 2 * kRoomAroundPixels);
    const int whole =
        inkPixels(drawnText(edit, text, tall, true), drawnText(edit, text, tall, false), INT_MAX);
    const int seenRows =
        qRound((visibleHeight < 0 ? edit->height() : visibleHeight) * with.devicePixelRatio());
    const int seen = inkPixels(with, without, seenRows);
    if (whole == 0 || seen != whole) {
        return quoted(text)
               + QStringLiteral(" shows %1 of its %2 ink pixels in the top %3 px of a %4 px box")
                     .arg(seen)
                     .arg(whole)
                     .arg(visibleHeight < 0 ? edit->height() : visibleHeight)
                     .arg(edit->height());
    }
    return {};
}

int firstInkRow(const QLabel *label)
{
    QLabel empty;
    QLabel drawn(label->text());
    for (QLabel *l : {&empty, &drawn}) {
        l->setFont(label->font());
        l->setAlignment(label->alignment());
        l->resize(label->size());
    }
    const QImage with = drawn.grab().toImage();
    const QImage without = empty.grab().toImage();
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y))
                return int(y / with.devicePixelRatio());
        }
    }
    return -1;
}

QString inButton(const QAbstractButton *button)
{
    const QSize needed = button->sizeHint();
    if (needed.width() > button->width() || needed.height() > button->height()) {
        return quoted(button->text())
               + QStringLiteral(" needs %1x%2").arg(needed.width()).arg(needed.height());
    }
    return {};
}

QString clearOfTitle(const QGroupBox *frame)
{
    for (const QWidget *child :
         frame->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!frame->contentsRect().contains(child->geometry())) {
            return QStringLiteral("a %1 at top %2 is outside the contents of %3, from %4")
                .arg(QString::fromLatin1(child->metaObject()->className()))
                .arg(child->geometry().top())
                .arg(quoted(frame->title()))
                .arg(frame->contentsRect().top());
        }
    }
    return {};
}

QString apart(const QList<Named> &widgets)
{
    for (int i = 0; i < widgets.size(); ++i) {
        for (int j = i + 1; j < widgets.size(); ++j) {
            if (widgets[i].second->geometry().intersects(widgets[j].second->geometry()))
                return widgets[i].first + QStringLiteral(" overlaps ") + widgets[j].first;
        }
    }
    return {};
}

}  // namespace text_fit
