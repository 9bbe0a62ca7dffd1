#pragma once

#include <QComboBox>

// A combo box that a screen reader reads by its accessible name, with its
// text as its value. On Linux, Qt reads a plain QComboBox by its text, so the
// port box was "3" and nothing more; Qt looks for an accessible interface by
// the most derived class name first, which is how this one gets its own.
class NamedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit NamedComboBox(QWidget *parent = nullptr);
};
