/*
 * Checks CTransformIndex against plain scans of the list TTransformFactory().transforms() returns.
 * The index answers two questions: which listed controls share a binding (node, name and type),
 * and which use a given transform. The tests show that only the outermost live index is active,
 * that the index follows controls added to and removed from the list, that a new control shares
 * the transform listed last for its binding whether or not the index is used, and that clearing a
 * composite frees only transforms no other control uses. init makes each test start from an empty
 * list.
 */
#include "model/PanelFixture.h"

#include "model/CTransformIndex.h"
#include "transforms/TTransform.h"
#include "transforms/TTransformFactory.h"

#include <QPointer>
#include <QTest>

#include "support/TestMain.h"

namespace {

// What the whole list holds for a binding or a transform, in list order.
QList<CControl *> listedWith(const CControl *pLike)
{
    // Counts as the same binding any entry with a transform and the same node, name and type as
    // pLike; this linear scan is the reference that sameBinding is compared with, in list order.
    QList<CControl *> found;
    for (CControl *pEntry : TTransformFactory().transforms()) {
        if (pEntry && pEntry->transform() && pEntry->node() == pLike->node() && pEntry->name() == pLike->name()
            && pEntry->type() == pLike->type())
            found.append(pEntry);
    }
    return found;
}

QList<CControl *> listedUsing(const TTransform *pTransform)
{
    // Reference for users(): every entry whose transform is exactly that pointer, in list order.
    QList<CControl *> found;
    for (CControl *pEntry : TTransformFactory().transforms()) {
        if (pEntry && pEntry->transform() == pTransform)
            found.append(pEntry);
    }
    return found;
}

} // namespace

class TestCTransformIndex : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Deletions queued by earlier tests run first, so each test starts with an empty transform
        // list; the check catches a test that left entries behind.
        PanelFixture::flushDeletes();
        QVERIFY(TTransformFactory().transforms().isEmpty());
    }

    // active() names the outermost live index. An inner one made while another exists never takes
    // over, and once the outer goes out of scope no index is active.
    void onlyTheFirstIsActive()
    {
        QVERIFY(!CTransformIndex::active());
        {
            CTransformIndex outer;
            QCOMPARE(CTransformIndex::active(), &outer);
            {
                CTransformIndex inner;
                QCOMPARE(CTransformIndex::active(), &outer);
            }
            QCOMPARE(CTransformIndex::active(), &outer);
        }
        QVERIFY(!CTransformIndex::active());
    }

    // Built from the list at its first question, then kept in step with it.
    void followsTheList()
    {
        PanelFixture fx;
        FakeNode &node = *fx.node();
        CControl *pA = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
        CControl *pB = fx.control(QStringLiteral("Mute"), QStringLiteral("Button"), &node);
        pA->initialize();
        pB->initialize();

        // The index is made after A and B are listed, so its first answers come from the list as
        // it stands.
        CTransformIndex index;
        QCOMPARE(index.sameBinding(pA), listedWith(pA));
        QCOMPARE(index.users(pB->transform()), QList<CControl *>{pB});
        // C is listed after the index exists. It must get A's transform, having A's binding, and
        // both answers must now include it.
        CControl *pC = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
        pC->initialize();
        QCOMPARE(pC->transform(), pA->transform());
        QCOMPARE(index.sameBinding(pA), (QList<CControl *>{pA, pC}));
        QCOMPARE(index.users(pA->transform()), listedUsing(pA->transform()));

        // With A removed and its deletion flushed, A must leave both answers, and the shared
        // transform is left with C alone.
        TTransform *pShared = pA->transform();
        fx.panel.removeChild(pA, true);
        PanelFixture::flushDeletes();
        QCOMPARE(index.sameBinding(pC), QList<CControl *>{pC});
        QCOMPARE(index.users(pShared), QList<CControl *>{pC});
        // A control that was never listed changes nothing.
        delete fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node, QStringLiteral("bin8"), false);
        QCOMPARE(index.users(pShared), QList<CControl *>{pC});
    }

    // Several transforms for one binding (a control renamed onto another's
    // name): the one listed last is shared, indexed or not.
    void lastListedTransformIsShared_data()
    {
        // The rows reach C's transform through its own initialize and through the panel's, so both
        // paths must pick the same transform.
        QTest::addColumn<bool>("indexed");
        QTest::newRow("one by one") << false;
        QTest::newRow("indexed") << true;
    }

    void lastListedTransformIsShared()
    {
        QFETCH(bool, indexed);
        PanelFixture fx;
        FakeNode &node = *fx.node();
        CControl *pA = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
        CControl *pB = fx.control(QStringLiteral("Trim"), QStringLiteral("Slider"), &node);
        pA->initialize();
        pB->initialize();
        // Renaming B onto Gain leaves two transforms for one binding; the check below confirms
        // they differ.
        pB->setName(QStringLiteral("Gain"));
        QVERIFY(pA->transform() != pB->transform());

        CControl *pC = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
        if (indexed)
            fx.panel.initialize();
        else
            pC->initialize();
        // C shares B's transform, the later of the two in the list.
        QCOMPARE(pC->transform(), pB->transform());
    }

    // Clearing a composite lets go of every transform its controls held: a
    // transform another composite still uses stays, reading a survivor's
    // attributes; one nobody else uses goes.
    void clearingKeepsWhatOthersUse()
    {
        PanelFixture fx;
        FakeNode &node = *fx.node();
        CComposite other;
        // pKept sits on a second composite with pFirst's binding, so once both are initialised
        // they share one transform.
        auto *pKept = new CControl;
        pKept->setKind(QStringLiteral("Control"));
        pKept->setName(QStringLiteral("Gain"));
        pKept->setType(QStringLiteral("Slider"));
        pKept->setNode(&node);
        pKept->setAttribute(QStringLiteral("list"), QStringLiteral("transform"), QStringLiteral("bin8"));
        other.addChild(pKept);
        pKept->initialize();
        CControl *pFirst = fx.control(QStringLiteral("Gain"), QStringLiteral("Slider"), &node);
        CControl *pOwn = fx.control(QStringLiteral("Solo"), QStringLiteral("Button"), &node);
        fx.panel.initialize();
        QPointer<TTransform> pShared = pFirst->transform();
        QPointer<TTransform> pAlone = pOwn->transform();
        QCOMPARE(pKept->transform(), pShared.data());
        // Before the clear, the shared transform reads the attributes of pFirst, its user on the
        // fixture's panel.
        QCOMPARE(pShared->attributes(), &pFirst->attributes());

        // After the clear and flush, the shared transform survives with a use count of 1 and reads
        // pKept's attributes, and the list holds only pKept; Solo's transform, used by nobody
        // else, is gone, and the QPointer to it turns null.
        fx.panel.clear();
        PanelFixture::flushDeletes();
        QVERIFY(pShared);
        QVERIFY(!pAlone);
        QCOMPARE(pShared->attributes(), &pKept->attributes());
        QCOMPARE(pShared->useCount(), 1);
        QCOMPARE(TTransformFactory().transforms(), QList<CControl *>{pKept});
        // Clearing the second composite frees the last user, so the shared transform goes and the
        // list is empty.
        other.clear();
        PanelFixture::flushDeletes();
        QVERIFY(!pShared);
        QVERIFY(TTransformFactory().transforms().isEmpty());
    }
};

VVB_TEST_MAIN(TestCTransformIndex)
#include "tst_ctransformindex.moc"
