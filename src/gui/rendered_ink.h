#pragma once

#include <QSize>
#include <QString>

class QLineEdit;

// Where a line edit draws the ink of a text, found by drawing it: the glyphs'
// antialiased edges, the style's frame and the rounding at a fractional
// screen scale are all as the user will see them, which no font metric tells
// to the pixel.
namespace rendered_ink {

// Rows of ink, in the widget's pixels from its top, where the text reaches
// whether or not the box clips it there; fractions at a scaled screen. Empty
// (top >= bottom) when the text leaves no ink.
struct Rows {
    double top = 0;
    double bottom = 0;
    bool isEmpty() const { return top >= bottom; }
};

// The rows where a line edit like `like` (font, frame, alignment), `size`
// large, draws `text`: every pixel that differs from the same box drawn empty.
Rows inLineEdit(const QLineEdit &like, const QString &text, const QSize &size);

}  // namespace rendered_ink
