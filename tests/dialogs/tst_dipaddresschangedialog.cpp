/*
 * Tests the IP address dialog through its setters and getters and through child widgets found by
 * object name. A table of address texts checks what the four octet spin boxes show and what
 * ipAddress() returns. Single tests then check clamping, label room, the read-only block name, and
 * a modal run answered by a responder in place of the user.
 */
#include "dialogs/DIPAddressChangeDialog.h"
#include "support/ClippedTexts.h"
#include "support/TestMain.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

// The address dialog: what it shows for a text, what it gives back, and
// that the user's edits and buttons reach the caller.
class TestDIPAddressChangeDialog : public QObject
{
    Q_OBJECT

private:
    // Reads the octet spin boxes by the object names numbered 1 to 4. A box that cannot be found
    // yields -1, so a renamed widget shows up as a mismatch in the comparison rather than a crash.
    static QList<int> shownOctets(const DIPAddressChangeDialog &dialog)
    {
        QList<int> octets;
        for (int i = 1; i <= 4; ++i) {
            auto *pSpin = dialog.findChild<QSpinBox *>(QStringLiteral("m_pIPAddressField%1SpinBox").arg(i));
            octets.append(pSpin ? pSpin->value() : -1);
        }
        return octets;
    }

private slots:
    void addressText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("octets");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "10.0.0.7" << QList<int>{10, 0, 0, 7} << "10.0.0.7";
        // A text without exactly four parts leaves every octet at 0, as the three-part, five-part
        // and empty rows show.
        QTest::newRow("three parts") << "10.0.7" << QList<int>{0, 0, 0, 0} << "0.0.0.0";
        QTest::newRow("five parts") << "10.0.0.7.1" << QList<int>{0, 0, 0, 0} << "0.0.0.0";
        QTest::newRow("empty") << "" << QList<int>{0, 0, 0, 0} << "0.0.0.0";
        // Within four parts, an empty or non-numeric part becomes 0 while the other parts are
        // kept.
        QTest::newRow("empty part") << "10..0.7" << QList<int>{10, 0, 0, 7} << "10.0.0.7";
        QTest::newRow("not a number") << "10.a.0.7" << QList<int>{10, 0, 0, 7} << "10.0.0.7";
        // Out-of-range parts are clamped to 0..255: 300 becomes 255 and -4 becomes 0.
        QTest::newRow("above range") << "10.300.0.7" << QList<int>{10, 255, 0, 7} << "10.255.0.7";
        QTest::newRow("below range") << "10.-4.0.7" << QList<int>{10, 0, 0, 7} << "10.0.0.7";
        // Leading zeros are dropped rather than read as octal: 010 gives 10.
        QTest::newRow("leading zeros") << "010.000.000.007" << QList<int>{10, 0, 0, 7} << "10.0.0.7";
        // Parts are read as decimal only, so "0x10" gives 0, not 16.
        QTest::newRow("hexadecimal") << "0x10.0.0.7" << QList<int>{0, 0, 0, 7} << "0.0.0.7";
    }

    void addressText()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, octets);
        QFETCH(QString, address);
        DIPAddressChangeDialog dialog;
        dialog.setIPAddress(text);
        QCOMPARE(shownOctets(dialog), octets);
        // The getter is compared as well as the boxes, so the text rebuilt from the octets is
        // checked too.
        QCOMPARE(dialog.ipAddress(), address);
    }

    // A clamped octet that the spin box already showed is still given back.
    void repeatedClampKeepsShownValue()
    {
        DIPAddressChangeDialog dialog;
        dialog.setIPAddress(QStringLiteral("1.2.3.255"));
        // 999 clamps to 255, which the box already holds, so the box sees no change; the getter
        // must still give 1.2.3.255.
        dialog.setIPAddress(QStringLiteral("1.2.3.999"));
        QCOMPARE(dialog.ipAddress(), QStringLiteral("1.2.3.255"));
    }

    // Every label of the shown dialog has room for its whole text.
    void labelsAreNotClipped()
    {
        DIPAddressChangeDialog dialog;
        dialog.setBlockName(QStringLiteral("Main Rack"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Guards against an empty pass: with no labels found, an empty clipped list would prove
        // nothing.
        QVERIFY(!dialog.findChildren<QLabel *>().isEmpty());
        const QStringList clipped = clippedTexts(&dialog);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
    }

    void blockNameIsShownReadOnly()
    {
        DIPAddressChangeDialog dialog;
        // The angle brackets check that the name is kept as literal text, both in the edit and in
        // blockName().
        dialog.setBlockName(QStringLiteral("Rack <Main>"));
        auto *pEdit = dialog.findChild<QLineEdit *>(QStringLiteral("m_pBlockNameLineEdit"));
        QVERIFY(pEdit);
        QCOMPARE(pEdit->text(), QStringLiteral("Rack <Main>"));
        QVERIFY(pEdit->isReadOnly());
        QCOMPARE(dialog.blockName(), QStringLiteral("Rack <Main>"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit the block's IP address as needed"));
    }

    // The user's edit of a field, then OK or Cancel, through the modal seam.
    void editAndAnswer_data()
    {
        QTest::addColumn<bool>("pressOk");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }

    void editAndAnswer()
    {
        QFETCH(bool, pressOk);
        // The responder runs in place of the modal loop. It sets octet 3 to 42, clicks OK or
        // Cancel, and reports 1 or 0 from the dialog's result.
        DModalDialog::setResponder([pressOk](DModalDialog *pDialog) {
            auto *pSpin = pDialog->findChild<QSpinBox *>(QStringLiteral("m_pIPAddressField3SpinBox"));
            if (pSpin)
                pSpin->setValue(42);
            auto *pBox = pDialog->findChild<QDialogButtonBox *>(QStringLiteral("m_pButtonBox"));
            if (pBox)
                pBox->button(pressOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
            return pDialog->result() == QDialog::Accepted ? 1 : 0;
        });
        DIPAddressChangeDialog dialog;
        dialog.setIPAddress(QStringLiteral("192.168.1.20"));
        const int result = dialog.runModal();
        // Cleared before the comparisons, because a failing QCOMPARE returns from the slot and
        // would otherwise leave the responder set for the next test.
        DModalDialog::setResponder(DModalDialog::Responder());
        QCOMPARE(result, pressOk ? 1 : 0);
        QCOMPARE(dialog.ipAddress(), QStringLiteral("192.168.42.20"));
    }
};

VVB_TEST_MAIN(TestDIPAddressChangeDialog)
#include "tst_dipaddresschangedialog.moc"
