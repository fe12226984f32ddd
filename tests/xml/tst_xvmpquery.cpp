/*
 * Checks which amplifier titles a VMP query reports for an assignment group once the file checker
 * has read a design into it. The design helper builds one small design around a caller's
 * assignment section, and read writes those bytes to a temporary file and passes them through
 * XVMPCheck::read so the query is filled as the import fills it. Each test then asks
 * findGroupAmpTitles by group id: titles covers how targets are matched and ordered, malformed
 * covers a truncated file, and encodings covers how the bytes are decoded.
 */
#include "xml/XVMPQuery.h"

#include "xml/XRecordedDocument.h"
#include "xml/XVMPCheck.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestMain.h"
#include "support/TestSupport.h"

namespace {

// Amplifiers 50 ("AZR 4400") and 60 ("AZR 8400"); channels 51, 52 of the
// first and 61 of the second; a channel 70 whose module names no amplifier.
QByteArray design(const QByteArray &assignment, const QByteArray &title = "AZR 4400",
                  const QByteArray &declaration = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>")
{
    // A target right below the document element has no module.
    return declaration + "\r\n<VMD><Property name=\"nodeID\" value=\"80\"/><Project version=\"4.2\"><Nodes>"
           "<Node className=\"KRX\"><Property name=\"title\" value=\"KRX 880\"/>"
           "<Property name=\"index\" value=\"61\"/></Node>"
           "<Node className=\"Zindle\"><Property name=\"label\" value=\"Amp\"/>"
           "<Property name=\"title\" value=\"" + title + "\"/><Property name=\"nodeID\" value=\"50\"/></Node>"
           "<Node className=\"Zindle\"><Property name=\"nodeID\" value=\"60\"/>"
           "<Group><Property name=\"title\" value=\"AZR 8400\"/></Group></Node>"
           "</Nodes><Modules>"
           "<Module tarvoNodeID=\"50\"><Channel><Property name=\"nodeID\" value=\"51\"/></Channel>"
           "<Channel><Property name=\"nodeID\" value=\"52\"/></Channel></Module>"
           "<Module tarvoNodeID=\"60\"><Channel><Property name=\"nodeID\" value=\"61\"/></Channel></Module>"
           "<Module><Channel><Property name=\"nodeID\" value=\"70\"/></Channel></Module>"
           "</Modules>" + assignment + "</Project></VMD>";
}

// The query as the import fills it: told by the reader that checks the file.
bool read(const QByteArray &bytes, XVMPQuery *pQuery, QStringList *pRefusals = nullptr)
{
    // The directory and the file in it are removed when this function returns, so the query must
    // already hold everything it needs once read returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("design.vmp"));
    // A failed write reports false, exactly like a file the checker refuses, so the caller's
    // QVERIFY fails either way.
    if (!TestSupport::writeAll(path, bytes))
        return false;
    XRecordedDocument document;
    QString refusal;
    const bool read = XVMPCheck::read(path, &document, pQuery, &refusal);
    // The checker gives at most one refusal text; an empty text becomes an empty list so that the
    // caller can count refusals.
    if (pRefusals)
        *pRefusals = refusal.isEmpty() ? QStringList() : QStringList{refusal};
    return read;
}

} // namespace

class TestXVMPQuery : public QObject
{
    Q_OBJECT

private slots:
    void titles_data();
    void titles();
    void malformed();
    void encodings_data();
    void encodings();
};

void TestXVMPQuery::titles_data()
{
    QTest::addColumn<QByteArray>("assignment");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("titles");
    // Matching goes by document order rather than target id, and an Assign wrapped in another
    // element still counts: 61 gives "AZR 8400" first, then 51 gives "AZR 4400".
    QTest::newRow("targets in order")
        << QByteArray("<Assignment><Group id=\"7\"><Assign targetID=\"61\"/><x><Assign targetID=\"51\"/></x>"
                      "</Group></Assignment>")
        << "7" << QStringList{"AZR 8400", "AZR 4400"};
    // A repeated target is listed once, and an empty targetID adds nothing.
    QTest::newRow("same target once")
        << QByteArray("<Assignment><Group id=\"7\"><Assign targetID=\"51\"/><Assign targetID=\"51\"/>"
                      "<Assign targetID=\"\"/></Group></Assignment>")
        << "7" << QStringList{"AZR 4400"};
    // Channels 51 and 52 belong to the same module for amplifier 50, so its title appears once per
    // target and is not merged.
    QTest::newRow("same amplifier twice")
        << QByteArray("<Assignment><Group id=\"7\"><Assign targetID=\"51\"/><Assign targetID=\"52\"/>"
                      "</Group></Assignment>")
        << "7" << QStringList{"AZR 4400", "AZR 4400"};
    // Channel 70's module has no tarvoNodeID, so that target is skipped while 51 still counts.
    QTest::newRow("module names no amplifier")
        << QByteArray("<Assignment><Group id=\"7\"><Assign targetID=\"70\"/><Assign targetID=\"51\"/>"
                      "</Group></Assignment>")
        << "7" << QStringList{"AZR 4400"};
    // No channel has id 99; matching the KRX node's index of 61 would not count either, because
    // only nodeID properties identify targets.
    QTest::newRow("unknown target") << QByteArray("<Assignment><Group id=\"7\"><Assign targetID=\"99\"/></Group></Assignment>")
                                    << "7" << QStringList();
    QTest::newRow("group without entry") << QByteArray("<Assignment><Group id=\"8\"/></Assignment>") << "7"
                                         << QStringList();
    QTest::newRow("no assign") << QByteArray("<Assignment><Group id=\"7\"/></Assignment>") << "7" << QStringList();
    QTest::newRow("no assignment") << QByteArray() << "7" << QStringList();
    // The id 80 belongs to the document element itself, which sits in no module.
    QTest::newRow("target without module") << QByteArray("<Assignment><Group id=\"7\"><Assign targetID=\"80\"/></Group></Assignment>")
                                           << "7" << QStringList();
    // The outer group's answer also covers the Assign elements inside its nested group.
    QTest::newRow("nested groups, outer")
        << QByteArray("<Assignment><Group id=\"7\"><Assign targetID=\"61\"/><Group id=\"8\"><Assign targetID=\"51\"/>"
                      "</Group></Group></Assignment>")
        << "7" << QStringList{"AZR 8400", "AZR 4400"};
    QTest::newRow("nested groups, inner")
        << QByteArray("<Assignment><Group id=\"7\"><Assign targetID=\"61\"/><Group id=\"8\"><Assign targetID=\"51\"/>"
                      "</Group></Group></Assignment>")
        << "8" << QStringList{"AZR 4400"};
    // An empty first Assignment section hides the second one, so nothing is found.
    QTest::newRow("only the first assignment section")
        << QByteArray("<Assignment/><Assignment><Group id=\"7\"><Assign targetID=\"51\"/></Group></Assignment>")
        << "7" << QStringList();
    // When two groups share an id, only the first one is used.
    QTest::newRow("first group of the id")
        << QByteArray("<Assignment><Group id=\"7\"><Assign targetID=\"61\"/></Group>"
                      "<Group id=\"7\"><Assign targetID=\"51\"/></Group></Assignment>")
        << "7" << QStringList{"AZR 8400"};
}

void TestXVMPQuery::titles()
{
    QFETCH(QByteArray, assignment);
    QFETCH(QString, group);
    QFETCH(QStringList, titles);
    XVMPQuery query;
    QVERIFY(read(design(assignment), &query));
    QCOMPARE(query.findGroupAmpTitles(group), titles);
    // Asking a second time must give the same list, so the first call must not use up the parsed
    // state.
    QCOMPARE(query.findGroupAmpTitles(group), titles); // asked again: same answer
    QVERIFY(query.isParsed());
}

// Told only part of a file, the query answers nothing.
void TestXVMPQuery::malformed()
{
    QByteArray bytes = design("<Assignment><Group id=\"7\"><Assign targetID=\"51\"/></Group></Assignment>");
    // Removing the last 10 bytes leaves the document ending in "</Proj", so the reader hits end of
    // input inside open elements.
    bytes.chop(10);
    XVMPQuery query;
    QStringList refusals;
    // The XML reader's fatal error is logged as a warning; the test fails if that warning is not
    // emitted.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Fatal error on line")));
    QVERIFY(!read(bytes, &query, &refusals));
    QCOMPARE(refusals.size(), 1);
    QVERIFY(!query.isParsed());
    QVERIFY(query.findGroupAmpTitles(QStringLiteral("7")).isEmpty());
    // A query that was never filled also answers with an empty list.
    QVERIFY(XVMPQuery().findGroupAmpTitles(QStringLiteral("7")).isEmpty());
}

void TestXVMPQuery::encodings_data()
{
    const QByteArray assignment = "<Assignment><Group id=\"7\"><Assign targetID=\"51\"/></Group></Assignment>";
    const QString title = QString::fromUtf8("AZR Caf\u00e9 \u20ac \u201cA\u201d");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    // Single-byte spellings of the same characters must decode through the declared Windows-1252
    // to the exact Unicode title.
    QTest::newRow("windows-1252") << design(assignment, "AZR Caf\xe9 \x80 \x93" "A\x94") << title;
    QTest::newRow("utf-8 declared") << design(assignment, title.toUtf8(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
                                    << title;
    // Without an encoding attribute and without a byte-order mark, the bytes must be read as
    // UTF-8.
    QTest::newRow("utf-8 undeclared") << design(assignment, title.toUtf8(), "<?xml version=\"1.0\"?>") << title;
    // This encoder does not write a byte-order mark by default, so the big-endian mark is added by
    // hand below.
    QStringEncoder toUtf16(QStringEncoder::Utf16BE);
    const QString text = QString::fromUtf8(design(assignment, title.toUtf8(), "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"));
    // The whole design, including its declaration naming UTF-16, is encoded as UTF-16BE and
    // preceded by the FE FF mark that identifies big-endian order.
    QTest::newRow("utf-16 with mark") << QByteArray("\xFE\xFF") + QByteArray(toUtf16(text)) << title;
}

void TestXVMPQuery::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    XVMPQuery query;
    QVERIFY(read(bytes, &query));
    // Target 51 maps to amplifier 50, which is the node that carries the title under test.
    QCOMPARE(query.findGroupAmpTitles(QStringLiteral("7")), QStringList{title});
}

VVB_TEST_MAIN(TestXVMPQuery)
#include "tst_xvmpquery.moc"
