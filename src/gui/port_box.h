#pragma once

#include "gui/named_combo_box.h"

class Instrument;

// The port box, Combo1: the port number as the user types it, or as chosen
// from its list of the ports that are there, each with its device and what
// it turned out to be. Choosing one sets its number as typing it does. The
// list is made when it opens: adapters come and go.
class PortBox : public NamedComboBox {
    Q_OBJECT
public:
    // `core` must outlive the box.
    PortBox(const Instrument *core, QWidget *parent = nullptr);

    void showPopup() override;

private:
    void refill();

    const Instrument *core_;
};
