#include "gui/rendered_ink.h"

#include <QImage>
#include <QLineEdit>

namespace rendered_ink {

namespace {

// A line edit clips its text to the inside of its frame. Drawn in a box taller
// by twice this, the centred text moves down by exactly this and is drawn
// whole: where it reaches in the real box is where it reaches there, less this.
constexpr int kRoomAroundPixels = 20;

QImage drawn(const QLineEdit &like, const QString &text, const QSize &size)
{
    QLineEdit box(text);
    box.setFont(like.font());
    box.setFrame(like.hasFrame());
    box.setAlignment(like.alignment());
    box.setPalette(like.palette());
    box.resize(size);
    return box.grab().toImage();
}

}  // namespace

Rows inLineEdit(const QLineEdit &like, const QString &text, const QSize &size)
{
    const QSize tall = size + QSize(0, 2 * kRoomAroundPixels);
    const QImage ink = drawn(like, text, tall);
    const QImage empty = drawn(like, QString(), tall);
    int first = -1;
    int last = -1;
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            if (ink.pixel(x, y) != empty.pixel(x, y)) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    if (first < 0)
        return {};
    const double scale = ink.devicePixelRatio();
    return {first / scale - kRoomAroundPixels, (last + 1) / scale - kRoomAroundPixels};
}

}  // namespace rendered_ink
