#pragma once

#include <QList>
#include <QString>

#include <utility>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

// Whether a control shows a text whole, measured with the fonts the program
// uses. Each returns an empty text when it does, else what does not fit.
namespace text_fit {

// The text is no wider than the label, and its ink lies between the label's
// top and bottom where the label puts it.
QString inLabel(const QLabel *label, const QString &text);

// The line edit shows the text with the cursor at its end without scrolling
// any of it out of sight, and draws all of its ink, as drawn at the screen's
// scale, in the top `visibleHeight` pixels of the box (all of it when < 0):
// the part that a box stacked below leaves in sight.
QString inLineEdit(const QLineEdit *edit, const QString &text, int visibleHeight = -1);

// The first row of the label's drawn text, in the label's pixels; -1 for none.
int firstInkRow(const QLabel *label);

// The button's caption with its margins fits the button.
QString inButton(const QAbstractButton *button);

// Every child of the frame lies inside its contents, clear of its title.
QString clearOfTitle(const QGroupBox *frame);

// No two of the widgets, each given with its name, overlap.
using Named = std::pair<QString, const QWidget *>;
QString apart(const QList<Named> &widgets);

}  // namespace text_fit
