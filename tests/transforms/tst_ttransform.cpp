/*
 * Unit tests for the transform base class and its factory. They cover which names the factory
 * turns into which kinds, the process-wide control list it keeps, and how indexes fall back to the
 * attribute binding. They also cover the poll countdown, chain linking, the values a fresh
 * transform starts with and the use count that stops at zero. Each test builds its own transforms
 * on the stack. Only registryKeepsControls touches shared state, and it restores the list size it
 * found so other tests see no change.
 */
#include "model/CAttributes.h"
#include "transforms/TTransform.h"
#include "transforms/TTransformFactory.h"

#include <QSignalSpy>
#include <QTest>

#include "support/TestMain.h"

class TestTTransform : public QObject
{
    Q_OBJECT

private slots:
    void factoryMakesKindsByExactName_data();
    void factoryMakesKindsByExactName();
    void registryKeepsControls();
    void indexesFallBackToTheBinding();
    void indexesWithoutBinding();
    void pollDueCountsDown_data();
    void pollDueCountsDown();
    void setPollDividerRestartsTheCount();
    void linkWithoutLinkedControlLeavesNextEmpty();
    void linkModeOnePointsFollowerAtChainHead();
    void chainHeadSurvivesACycle();
    void sharedFieldsStartNeutral();
    void useCountNeverGoesBelowZero();
};

// Names are matched exactly. A capital first letter, an empty name, an unknown name or a trailing
// blank all give no transform, which the rows write as an empty expected type name. idx8 builds
// the same kind as bin8.
void TestTTransform::factoryMakesKindsByExactName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typeName");
    QTest::newRow("bin8") << "bin8" << "Bin8";
    QTest::newRow("idx8 is bin8") << "idx8" << "Bin8";
    QTest::newRow("strV") << "strV" << "StrV";
    QTest::newRow("grpV") << "grpV" << "GrpV";
    QTest::newRow("chrL") << "chrL" << "ChrL";
    QTest::newRow("hexL") << "hexL" << "HexL";
    QTest::newRow("strL") << "strL" << "StrL";
    QTest::newRow("text") << "text" << "Text";
    QTest::newRow("passThrough") << "passThrough" << "PassThrough";
    QTest::newRow("capital letter") << "Bin8" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("unknown") << "float" << "";
    QTest::newRow("trailing blank") << "text " << "";
}

void TestTTransform::factoryMakesKindsByExactName()
{
    QFETCH(QString, name);
    QFETCH(QString, typeName);
    // The factory hands over the new kind, so unique_ptr deletes it. A null result compares as an
    // empty QString, matching the rows that expect no kind.
    std::unique_ptr<TTransform> pTransform(TTransformFactory().createTransform(name));
    QCOMPARE(pTransform ? pTransform->typeName() : QString(), typeName);
}

void TestTTransform::registryKeepsControls()
{
    TTransformFactory factory;
    // These addresses are only stored and compared, never dereferenced, so no real controls are
    // needed.
    auto *pA = reinterpret_cast<CControl *>(quintptr(0x10));
    auto *pB = reinterpret_cast<CControl *>(quintptr(0x20));
    // The list is shared by the whole process and may already hold entries, so every count is
    // taken relative to this starting size.
    const int before = int(factory.transforms().size());
    factory.registerTransform(nullptr);
    factory.registerTransform(pA);
    factory.registerTransform(pB);
    factory.registerTransform(pA);
    // Four calls grow the list by three. The null pointer is not added, while the second pA is
    // kept as a duplicate.
    QCOMPARE(factory.transforms().size(), before + 3);
    // One call removes the first occurrence only.
    factory.unregisterTransform(pA);
    QCOMPARE(factory.transforms().mid(before), (QList<CControl *>{pB, pA}));
    // Removing a pointer that was never registered changes nothing, so the size stays at before +
    // 2.
    factory.unregisterTransform(reinterpret_cast<CControl *>(quintptr(0x30)));
    QCOMPARE(factory.transforms().size(), before + 2);
    // Another factory sees the same process-wide list.
    QCOMPARE(TTransformFactory().transforms(), factory.transforms());
    // Both remaining entries are removed so later tests find the list as it was.
    factory.unregisterTransform(pA);
    factory.unregisterTransform(pB);
    QCOMPARE(factory.transforms().size(), before);
}

void TestTTransform::indexesFallBackToTheBinding()
{
    CAttributes attributes;
    // Both index values live in the list group of the binding. The transform reads them whenever
    // it has no index of its own.
    attributes.setAttribute(QStringLiteral("list"), QStringLiteral("index1"), QStringLiteral("7"));
    attributes.setAttribute(QStringLiteral("list"), QStringLiteral("index2"), QStringLiteral("9"));
    TTransform transform;
    transform.setAttributes(&attributes);
    QCOMPARE(transform.firstIndex(), 7);
    QCOMPARE(transform.secondIndex(), 9);
    // With no own third or fourth index, those fall back to index1 and index2 as well, giving 7
    // and 9.
    QCOMPARE(transform.thirdIndex(), 7);
    QCOMPARE(transform.fourthIndex(), 9);

    // setIndexes sets the first two indexes and the third value. The third and fourth indexes keep
    // their fallback.
    transform.setIndexes(3, 4, 0);
    QCOMPARE(transform.firstIndex(), 3);
    QCOMPARE(transform.secondIndex(), 4);
    QCOMPARE(transform.thirdIndex(), 7);
    QCOMPARE(transform.fourthIndex(), 9);
    QCOMPARE(transform.thirdValue(), 0);

    transform.setThirdIndex(5);
    // Zero counts as an index of the transform's own and reads back as 0, unlike -1, which hands
    // the index back to the binding.
    transform.setFourthIndex(0);
    QCOMPARE(transform.thirdIndex(), 5);
    QCOMPARE(transform.fourthIndex(), 0);

    // -1 gives the binding back.
    transform.setIndexes(-1, -1, 2);
    QCOMPARE(transform.firstIndex(), 7);
    QCOMPARE(transform.secondIndex(), 9);
    QCOMPARE(transform.thirdValue(), 2);
}

void TestTTransform::indexesWithoutBinding()
{
    TTransform transform;
    // With no attributes attached, every index falls back to 0.
    QCOMPARE(transform.firstIndex(), 0);
    QCOMPARE(transform.fourthIndex(), 0);
    transform.setIndexes(2, 1, 0);
    QCOMPARE(transform.firstIndex(), 2);
    QCOMPARE(transform.secondIndex(), 1);
}

void TestTTransform::pollDueCountsDown_data()
{
    QTest::addColumn<int>("divider");
    QTest::addColumn<QList<bool>>("due");
    // With divider 4 the first call is due and then every fourth, so calls 1, 5 and 9 answer true.
    // A divider of 0 acts like 1.
    QTest::newRow("default 4") << 4 << QList<bool>{true, false, false, false, true, false, false, false, true};
    QTest::newRow("1") << 1 << QList<bool>{true, true, true, true};
    QTest::newRow("0") << 0 << QList<bool>{true, true, true, true};
    QTest::newRow("2") << 2 << QList<bool>{true, false, true, false, true};
}

void TestTTransform::pollDueCountsDown()
{
    QFETCH(int, divider);
    QFETCH(QList<bool>, due);
    TTransform transform;
    // A fresh transform already counts with 4, so only other dividers are set here; setting one
    // also restarts the count.
    if (divider != 4)
        transform.setPollDivider(divider);
    QList<bool> answers;
    for (qsizetype i = 0; i < due.size(); ++i)
        answers.append(transform.pollDue());
    QCOMPARE(answers, due);
}

void TestTTransform::setPollDividerRestartsTheCount()
{
    TTransform transform;
    QVERIFY(transform.pollDue());
    QVERIFY(!transform.pollDue());
    // Setting the divider, even to the value it already has, restarts the count, so the very next
    // call is due again.
    transform.setPollDivider(4);
    QVERIFY(transform.pollDue());
}

void TestTTransform::linkWithoutLinkedControlLeavesNextEmpty()
{
    CAttributes attributes;
    // The link attribute names a control, but none is registered under it, so linkNext finds
    // nothing to point at and head stays the transform itself.
    attributes.setAttribute(QStringLiteral("list"), QStringLiteral("link"), QStringLiteral("12"));
    TTransform transform;
    transform.setAttributes(&attributes);
    transform.linkNext(0);
    QVERIFY(!transform.next());
    QCOMPARE(transform.head(), &transform);
    TTransform bare;
    // Without any binding, no mode of linkNext produces a follower.
    bare.linkNext(0);
    bare.linkNext(1);
    bare.linkNext(7);
    QVERIFY(!bare.next());
}

void TestTTransform::linkModeOnePointsFollowerAtChainHead()
{
    TTransform first;
    TTransform middle;
    TTransform last;
    middle.setHead(&first);
    middle.setNext(&last);
    // Mode 1 points the follower's head at the middle transform's head, so last joins the chain
    // that starts at first.
    middle.linkNext(1);
    QCOMPARE(last.head(), &first);
    QCOMPARE(last.chainHead(), &first);
    // dumpChain is called only to show that it walks a three-link chain and returns.
    middle.dumpChain();
}

void TestTTransform::chainHeadSurvivesACycle()
{
    TTransform a;
    TTransform b;
    // Heads and nexts point at each other in a loop. chainHead must still return a transform
    // rather than walk the loop forever.
    a.setHead(&b);
    b.setHead(&a);
    a.setNext(&b);
    b.setNext(&a);
    QVERIFY(a.chainHead());
    a.dumpChain();
    // A head that is gone reads as the transform itself.
    auto *pGone = new TTransform;
    a.setHead(pGone);
    // Once the head object is deleted, head() must not hand back its old address.
    delete pGone;
    QCOMPARE(a.head(), &a);
}

void TestTTransform::sharedFieldsStartNeutral()
{
    TTransform transform;
    // A fresh transform marks both reply indexes unset with -1, starts live, has no meter channel
    // and polls with divider 4.
    QCOMPARE(transform.replyFirstIndex(), -1);
    QCOMPARE(transform.replySecondIndex(), -1);
    QVERIFY(transform.isLive());
    QCOMPARE(transform.meterChannelName(), QString());
    QCOMPARE(transform.meterChannelIndex(), -1);
    QCOMPARE(transform.meterIndexOffset(), 0);
    QCOMPARE(transform.useCount(), 0);
    QCOMPARE(transform.pollDivider(), 4);
    QCOMPARE(transform.typeName(), QStringLiteral("TTransform"));
    QCOMPARE(transform.valueLength(), 0);
    QVERIFY(transform.displayText().isEmpty());
    QVERIFY(transform.sourceText().isEmpty());
    // Getters of a form the kind does not have leave the argument alone.
    float f = 2.5f;
    QCOMPARE(transform.value(f), 2.5f);
    QCOMPARE(f, 2.5f);
    int reply = 9;
    QCOMPARE(transform.replyValue(reply), 9);
    // The base kind never emits replyValueReady, whether a reply arrives through deliverReply or
    // through setReplyText.
    QSignalSpy spy(&transform, &TTransform::replyValueReady);
    transform.deliverReply(QStringLiteral("1"));
    transform.setReplyText(QStringLiteral("1"));
    QCOMPARE(spy.count(), 0);
}

void TestTTransform::useCountNeverGoesBelowZero()
{
    TTransform transform;
    QCOMPARE(transform.addUse(), 1);
    QCOMPARE(transform.addUse(), 2);
    // releaseUse returns the count after the release. At zero a further release keeps it at 0
    // instead of going negative.
    QCOMPARE(transform.releaseUse(), 1);
    QCOMPARE(transform.releaseUse(), 0);
    QCOMPARE(transform.releaseUse(), 0);
}

VVB_TEST_GUILESS_MAIN(TestTTransform)
#include "tst_ttransform.moc"
