#include "utility/UNumbers.h"

#include <QTest>

#include <cmath>
#include <limits>

#include "support/TestMain.h"

// QTest runs each private slot in turn, calling the X_data slot first to supply the rows for X.
class TestUNumbers : public QObject
{
    Q_OBJECT

private slots:
    void finiteFloat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("value");
        QTest::addColumn<bool>("ok");
        QTest::newRow("integer") << "40" << 40.0f << true;
        QTest::newRow("negative decimal") << "-12.5" << -12.5f << true;
        QTest::newRow("leading dot") << ".25" << 0.25f << true;
        QTest::newRow("trailing dot") << "7." << 7.0f << true;
        QTest::newRow("leading zeros") << "007.50" << 7.5f << true;
        // Negative zero must keep its sign; the signbit compare in finiteFloat is what catches a
        // lost sign, since -0.0f equals 0.0f.
        QTest::newRow("negative zero") << "-0" << -0.0f << true;
        QTest::newRow("spaces around") << " 1.5 " << 1.5f << true;
        QTest::newRow("exponent") << "1e3" << 1000.0f << true;
        QTest::newRow("plus sign") << "+2" << 2.0f << true;
        // Refused rows expect 0.0f, so a failed parse must return zero, not a partial value such
        // as the 1 of "1.2.3".
        QTest::newRow("empty") << "" << 0.0f << false;
        QTest::newRow("sign only") << "-" << 0.0f << false;
        QTest::newRow("dot only") << "." << 0.0f << false;
        QTest::newRow("two dots") << "1.2.3" << 0.0f << false;
        QTest::newRow("inner minus") << "1-2" << 0.0f << false;
        QTest::newRow("comma") << "1,5" << 0.0f << false;
        QTest::newRow("text") << "abc" << 0.0f << false;
        QTest::newRow("not a number") << "nan" << 0.0f << false;
        QTest::newRow("infinity") << "inf" << 0.0f << false;
        // 1e39 is a valid double but exceeds the float maximum of about 3.4e38, so it is refused.
        QTest::newRow("beyond float") << "1e39" << 0.0f << false;
        // The same bound crossed without an exponent, so the range check cannot rely on the
        // exponent alone.
        QTest::newRow("beyond float, plain") << "340282356779733661637539395458142568448" << 0.0f << false;
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\xd9\xa1\xd9\xa2") << 0.0f << false;
    }

    void finiteFloat()
    {
        QFETCH(QString, text);
        QFETCH(float, value);
        QFETCH(bool, ok);
        // Starts at the opposite of the expected flag, so the compare fails unless finiteFloat
        // actually writes it.
        bool parsed = !ok;
        const float result = UNumbers::finiteFloat(text, &parsed);
        QCOMPARE(parsed, ok);
        QCOMPARE(result, value);
        // The value compare does not tell -0 from +0, so the sign is compared on its own.
        QCOMPARE(std::signbit(result), std::signbit(value));
    }

    // Plain decimals take a shorter way: they read exactly as QString reads them.
    void plainDecimalsReadAsQStringReadsThem()
    {
        // Twelve characters, so each index is taken modulo 12.
        const QString alphabet = QStringLiteral("0123456789.-");
        // 20000 fixed strings whose lengths cycle from 1 to 33 through n % 33. The index mix of n
        // and i scatters repeated dots and misplaced minus signs. For example, n = 1 gives length
        // 2, with indexes 7 % 12 = 7 and 20 % 12 = 8, so the text is "78".
        for (int n = 0; n < 20000; ++n) {
            QString text;
            for (int length = 1 + n % 33, i = 0; i < length; ++i)
                text += alphabet.at((n * 7 + i * 13 + (n >> 3) * i) % alphabet.size());
            bool expectedOk = false;
            const double expected = text.toDouble(&expectedOk);
            const bool finite = expectedOk && std::isfinite(expected)
                                && std::fabs(expected) <= double(std::numeric_limits<float>::max());
            bool ok = false;
            const float value = UNumbers::finiteFloat(text, &ok);
            QVERIFY2(ok == finite, qPrintable(text));
            QVERIFY2(value == (finite ? float(expected) : 0.0f), qPrintable(text));
        }
    }

    void isPositive()
    {
        // Only a finite value above zero passes; zero, negatives, infinity and NaN all fail.
        QVERIFY(UNumbers::isPositive(0.5f));
        QVERIFY(!UNumbers::isPositive(0.0f));
        QVERIFY(!UNumbers::isPositive(-1.0f));
        QVERIFY(!UNumbers::isPositive(std::numeric_limits<float>::infinity()));
        QVERIFY(!UNumbers::isPositive(std::numeric_limits<float>::quiet_NaN()));
    }

    // In the locale the tests run in, which writes numbers as files do.
    void shownForms_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("asWritten");
        QTest::addColumn<QString>("shown");
        // 0.3f widened to double and printed with 17 significant digits: shownAsWritten keeps
        // every digit, while shown trims the value back to 0.3.
        QTest::newRow("single precision") << QString::number(double(0.3f), 'g', 17) << "0.30000001192092896"
                                          << "0.3";
        // A whole value written with a decimal keeps ".0" as written but shows as "1".
        QTest::newRow("whole with a decimal") << "1.0" << "1.0" << "1";
        QTest::newRow("two decimals") << "1.25" << "1.25" << "1.25";
        QTest::newRow("whole, negative") << "-40" << "-40" << "-40";
        // shownAsWritten drops the blanks but keeps the trailing zero; shown drops both.
        QTest::newRow("blanks around") << " 2.50 " << "2.50" << "2.5";
        QTest::newRow("exponent") << "1e3" << "1000" << "1000";
        // Seven digits exceed the six significant digits both forms give here, so both switch to
        // exponent notation.
        QTest::newRow("large") << "1234567" << "1.23457e+06" << "1.23457e+06";
        // Text that is not a number passes through shownAsWritten unchanged; shown is never called
        // for it.
        QTest::newRow("not a number") << "wide" << "wide" << "";
        QTest::newRow("empty") << "" << "" << "";
    }

    void shownForms()
    {
        QFETCH(QString, written);
        QFETCH(QString, asWritten);
        QFETCH(QString, shown);
        QCOMPARE(UNumbers::shownAsWritten(written), asWritten);
        bool ok = false;
        const double value = written.toDouble(&ok);
        if (ok)
            QCOMPARE(UNumbers::shown(value), shown);
    }
};

VVB_TEST_MAIN(TestUNumbers)
#include "tst_unumbers.moc"
