/*
 * Shows UiSeam's windows as the real modal widgets: message and question through QMessageBox, file
 * names through QFileDialog's static dialogs, each call blocking until the user closes the window.
 * An empty path from a dialog becomes std::nullopt.
 */
#include "platform/ui_seam.h"

#include <QFileDialog>
#include <QMessageBox>

void WidgetUiSeam::message(QWidget *parent, const QString &title, const QString &text, Icon icon)
{
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    // Each of the seam's three icons maps onto its QMessageBox counterpart.
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool WidgetUiSeam::question(QWidget *parent, const QString &title, const QString &text)
{
    // Only Yes counts as true.
    return QMessageBox::warning(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No)
           == QMessageBox::Yes;
}

std::optional<QString> WidgetUiSeam::saveFileName(QWidget *parent, const QString &startPath,
                                                  const QStringList &filters, QString *chosenFilter)
{
    // The filters are joined with ";;", the separator QFileDialog expects between filter texts; a
    // cancelled dialog returns an empty path.
    const QString path = QFileDialog::getSaveFileName(
        parent, QString(), startPath, filters.join(QStringLiteral(";;")), chosenFilter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> WidgetUiSeam::openFileName(QWidget *parent, const QString &startPath,
                                                  const QStringList &filters)
{
    const QString path = QFileDialog::getOpenFileName(parent, QString(), startPath,
                                                      filters.join(QStringLiteral(";;")));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}
