// The window's port box lists the ports that are there, each with its
// device and what it turned out to be; choosing one sets the search's port
// as typing its number does.
#include "support/form1_harness.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QtTest>

class PortBoxTest : public QObject {
    Q_OBJECT
private slots:
    void listsThePortsThatAreThere()
    {
        Form1Harness h({2, 5});
        for (int port : {2, 5}) {
            QFile device(h.deviceOf(port));
            QVERIFY(device.open(QIODevice::WriteOnly));
        }
        h.searchStep();                         // COM2 opens and is probed ...
        h.receive(QByteArray(20, char(0x41)));  // ... by another kind of device
        h.form->Timer1_Timer();
        QCOMPARE(h.Combo1->currentText(), QStringLiteral("2"));

        h.Combo1->showPopup();
        QStringList items;
        for (int i = 0; i < h.Combo1->count(); ++i)
            items << h.Combo1->itemText(i);
        QCOMPARE(items, (QStringList{QStringLiteral("COM2  %1：不是本仪器").arg(h.deviceOf(2)),
                                     QStringLiteral("COM5  %1").arg(h.deviceOf(5))}));
        QCOMPARE(h.Combo1->currentText(), QStringLiteral("2"));  // opening the list changes nothing

        QAbstractItemView *list = h.Combo1->view();
        list->setCurrentIndex(list->model()->index(1, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(h.Combo1->currentText(), QStringLiteral("5"));
        QCOMPARE(testing(h.core).searchPort(), qint16(5));
        QCOMPARE(h.Combo1->count(), 2);  // Return takes the number, adds no line
    }
};

QTEST_MAIN(PortBoxTest)
#include "test_port_box.moc"
