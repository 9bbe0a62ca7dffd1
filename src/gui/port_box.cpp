#include "gui/port_box.h"

#include "core/instrument.h"
#include "core/link/port_listing.h"

#include <QAbstractItemView>
#include <QSignalBlocker>

namespace {
// Room beside the longest line for the list's frame and scroll bar.
constexpr int kListMarginPx = 24;
}  // namespace

PortBox::PortBox(const Instrument *core, QWidget *parent) : NamedComboBox(parent), core_(core)
{
    setEditable(true);
    // Return in the box takes the number; it does not add a line to the list.
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this,
            [this](int index) { setEditText(QString::number(itemData(index).toInt())); });
}

void PortBox::showPopup()
{
    refill();
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + kListMarginPx);
    QComboBox::showPopup();
}

// The ports that are there now. What the user typed stays in the box.
void PortBox::refill()
{
    const QString typed = currentText();
    const QSignalBlocker quiet(this);
    clear();
    for (const port_listing::Row &row :
         port_listing::rows(core_->portNotes(), core_->portFindings())) {
        if (port_listing::isPresent(row))
            addItem(port_listing::itemText(row), row.port);
    }
    setCurrentIndex(-1);
    setEditText(typed);
}
