// What a screen reader finds in the windows, through Qt's accessibility
// interface, the one its AT-SPI bridge serves: every control has a name that
// says what it is, and each live value is read with its channel.
#include "gui/form2.h"
#include "gui/plots/plot_window.h"
#include "platform/rich_text_box.h"
#include "support/form1_harness.h"
#include "support/languages.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace {

// The roles of the things a user reads or works: each needs a name.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::RadioButton:
    case QAccessible::CheckBox:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::StaticText:
    case QAccessible::ProgressBar:
    case QAccessible::ToolBar:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::StatusBar:
    case QAccessible::MenuBar:
    case QAccessible::Grouping: return true;
    default: return false;
    }
}

// Every named control of a window's accessible tree, with its role's name.
void collect(QAccessibleInterface *node, QStringList *unnamed, int depth = 0)
{
    if (!node || depth > 30)
        return;
    if (!node->state().invisible && isControl(node->role())
        && node->text(QAccessible::Name).trimmed().isEmpty()) {
        QString what =
            QString::fromLatin1(node->object() ? node->object()->metaObject()->className() : "?");
        if (node->object() && !node->object()->objectName().isEmpty())
            what += QLatin1Char(' ') + node->object()->objectName();
        *unnamed << what;
    }
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), unnamed, depth + 1);
}

QString nameOf(QObject *o)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(o);
    return a ? a->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

QByteArray liveReply()
{
    QByteArray r = shortReply(0x33);
    r.replace(1, 9, bytes({0x0C, 0x22, 0x42, 0x64, 0x00, 0x31, 0x00, 0x05, 0x43}));
    return r;
}

}  // namespace

class AccessibleNamesTest : public QObject {
    Q_OBJECT
private slots:
    // In each language, nothing a user can read or work is nameless: the
    // main window, the read-range dialog and both plot windows.
    void everyControlIsNamed_data() { languages::addRows(); }
    void everyControlIsNamed()
    {
        QFETCH(language::Language, language);
        const language::Translators speaking(language);
        Form1Harness h;
        h.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
        h.form->Timer1_Timer();  // the status bar's panels say something
        h.form->mnuChart_Click();
        h.form->mnuTrend_Click();
        h.link();
        h.form->Command2_Click();
        h.receive(shortReply(0x22, 0, 25, 0));
        QVERIFY(h.form2());
        QList<QWidget *> windows{h.form.get(), h.form2()};
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<PlotWindow *>(w))
                windows << w;
        }
        QCOMPARE(windows.size(), 4);
        for (QWidget *w : windows) {
            QStringList unnamed;
            collect(QAccessible::queryAccessibleInterface(w), &unnamed);
            QVERIFY2(unnamed.isEmpty(), qPrintable(w->windowTitle() + QStringLiteral(": ")
                                                   + unnamed.join(QStringLiteral(", "))));
        }
        h.form2()->Command2_Click();
    }

    // The names say what each control is, not what it holds: the live values
    // with their channel, the port box, the four status boxes for what each
    // shows, the record view, and the dialog's fields after their labels.
    void namesTellWhatEachIs()
    {
        Form1Harness h;
        h.form->showLinkState();
        QCOMPARE((QStringList{nameOf(h.Label2), nameOf(h.Label4), nameOf(h.Label5)}),
                 (QStringList{"I1 - -", "I2 - -", "I3 - -"}));
        h.link();
        testing(h.core).senddat(33);
        h.receive(liveReply());
        QCOMPARE((QStringList{nameOf(h.Label2), nameOf(h.Label4), nameOf(h.Label5)}),
                 (QStringList{"I1 12.34mA", "I2 OL", "I3 0.005mA"}));

        h.Combo1->setEditText(QStringLiteral("3"));
        QCOMPARE(nameOf(h.Combo1), QStringLiteral("串口号"));
        QCOMPARE((QStringList{nameOf(h.Text1), nameOf(h.Text2), nameOf(h.Text3), nameOf(h.Text4)}),
                 (QStringList{"串口", "串口状态", "通信状态", "活动"}));
        QCOMPARE(nameOf(h.RichTextBox1), QStringLiteral("数据记录"));

        h.form->Command2_Click();
        h.receive(shortReply(0x22, 0, 25, 0));
        Form2 *d = h.form2();
        QVERIFY(d);
        QCOMPARE((QStringList{nameOf(d->Option1), nameOf(d->Option2), nameOf(d->Text1),
                              nameOf(d->Text2)}),
                 (QStringList{"读取:", "全部", "读取: 第一组", "读取: 最后一组"}));
        d->Command2_Click();
    }
};

QTEST_MAIN(AccessibleNamesTest)
#include "test_accessible_names.moc"
