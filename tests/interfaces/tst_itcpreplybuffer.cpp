/*
 * Checks how ITcpReplyBuffer cuts a byte stream into reply pieces. Each row of the framing table
 * feeds its reads to take() one after another, joins the returned pieces into one list, and
 * compares that list and the size of the held-back tail with the expected values. Two more tests
 * flood the buffer with junk that never ends a reply and check that the tail stays within MaxTail.
 */
#include "interfaces/ITcpReplyBuffer.h"

#include <QTest>

#include "support/TestMain.h"

using Pieces = QList<QByteArray>;

class TestITcpReplyBuffer : public QObject
{
    Q_OBJECT

private slots:
    void framing_data()
    {
        QTest::addColumn<Pieces>("reads");
        QTest::addColumn<Pieces>("expected");
        QTest::addColumn<int>("tail");

        // Only ';' and a final CR end a piece, so a CR inside the text stays in it: "A=1\rB=2\r"
        // gives the single piece "A=1\rB=2".
        QTest::newRow("two lines in one read stay one piece")
            << Pieces{"A=1\rB=2\r"} << Pieces{"A=1\rB=2"} << 0;
        QTest::newRow("replies split at ;") << Pieces{"X;Y;"} << Pieces{"X", "Y"} << 0;
        QTest::newRow("a lone CR gives nothing") << Pieces{"\r"} << Pieces{} << 0;
        QTest::newRow("empty pieces count") << Pieces{"a;;b\r"} << Pieces{"a", "", "b"} << 0;
        QTest::newRow("CR before ;") << Pieces{"X\r;Y\r"} << Pieces{"X\r", "Y"} << 0;
        QTest::newRow("reply split over two reads")
            << Pieces{"GA\"Gain 1\">1", "=-12.0\r"} << Pieces{"GA\"Gain 1\">1=-12.0"} << 0;
        QTest::newRow("reply split after its CR-less part")
            << Pieces{"S 1", "f\r"} << Pieces{"S 1f"} << 0;
        // An ACK or NAK byte with nothing after it comes back as a piece of its own, but one that
        // a reply follows is kept at the front of that reply's piece.
        QTest::newRow("lone ACK") << Pieces{"\x06"} << Pieces{"\x06"} << 0;
        QTest::newRow("lone NAK") << Pieces{"\x15"} << Pieces{"\x15"} << 0;
        QTest::newRow("ACK then a reply in a later read")
            << Pieces{"\x06", "GA\"x\">1=5\r"} << Pieces{"\x06", "GA\"x\">1=5"} << 0;
        QTest::newRow("ACK and a split reply")
            << Pieces{"\x06GA\"x\"", ">1=5\r"} << Pieces{"\x06GA\"x\">1=5"} << 0;
        QTest::newRow("ACK after a line end") << Pieces{"X\r\x06"} << Pieces{"X\r\x06"} << 0;
        // "b" has no terminator, so it is held back as a one-byte tail, and the next row shows it
        // joined with the following read into "bc".
        QTest::newRow("unterminated text waits") << Pieces{"a;b"} << Pieces{"a"} << 1;
        QTest::newRow("tail completed later")
            << Pieces{"a;b", "c\r"} << Pieces{"a", "bc"} << 0;
    }

    void framing()
    {
        QFETCH(Pieces, reads);
        QFETCH(Pieces, expected);
        QFETCH(int, tail);
        ITcpReplyBuffer buffer;
        Pieces pieces;
        for (const QByteArray &read : reads)
            pieces += buffer.take(read);
        QCOMPARE(pieces, expected);
        QCOMPARE(buffer.tailSize(), tail);
    }

    void garbageWithoutLineEndsStaysBounded()
    {
        ITcpReplyBuffer buffer;
        // 100 reads of 4096 bytes give 409600 bytes with no terminator: nothing may come out, the
        // tail must never pass MaxTail, and the excess must be counted as dropped.
        const QByteArray junk(4096, 'x');
        for (int i = 0; i < 100; ++i) {
            QVERIFY(buffer.take(junk).isEmpty());
            QVERIFY(buffer.tailSize() <= ITcpReplyBuffer::MaxTail);
        }
        QVERIFY(buffer.droppedBytes() > 0);
        // The stream recovers at the next whole reply.
        buffer.clear();
        QCOMPARE(buffer.take("GS\r"), Pieces{"GS"});
    }

    void binaryGarbageGivesBoundedPieces()
    {
        ITcpReplyBuffer buffer;
        QByteArray junk;
        for (int i = 0; i < 70000; ++i)
            junk.append(char(i * 37 % 256));
        const Pieces pieces = buffer.take(junk);
        QVERIFY(buffer.tailSize() <= ITcpReplyBuffer::MaxTail);
        qsizetype total = 0;
        for (const QByteArray &piece : pieces)
            total += piece.size();
        QVERIFY(total <= junk.size());
    }
};

VVB_TEST_GUILESS_MAIN(TestITcpReplyBuffer)
#include "tst_itcpreplybuffer.moc"
