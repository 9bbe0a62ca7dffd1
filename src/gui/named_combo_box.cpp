/*
 * Gives NamedComboBox its own accessibility interface. The first NamedComboBox that is constructed
 * registers a factory. That factory answers only for that exact class name, with an interface that
 * reports the accessible name as Name and the current text as Value.
 */
#include "gui/named_combo_box.h"

#include <QAccessibleWidget>

namespace {

class NamedComboBoxAccessible : public QAccessibleWidget {
public:
    explicit NamedComboBoxAccessible(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const auto *box = static_cast<const QComboBox *>(widget());
        // An empty accessible name falls back to Qt's default naming.
        if (t == QAccessible::Name && !box->accessibleName().isEmpty())
            return box->accessibleName();
        if (t == QAccessible::Value)
            return box->currentText();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *forNamedComboBox(const QString &className, QObject *object)
{
    // Returning nullptr lets Qt try other factories.
    if (className != QLatin1String(NamedComboBox::staticMetaObject.className()))
        return nullptr;
    return new NamedComboBoxAccessible(static_cast<NamedComboBox *>(object));
}

}  // namespace

NamedComboBox::NamedComboBox(QWidget *parent) : QComboBox(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(forNamedComboBox);
        return true;
    }();
    Q_UNUSED(installed);
}
