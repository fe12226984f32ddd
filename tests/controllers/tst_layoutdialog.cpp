#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DPanelSetupDialog.h"
#include "dialogs/DTemplateDialog.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DialogDriver.h"
#include "support/EditorFixture.h"
#include "support/TestMain.h"
#include "widgets/MQmlInterface.h"

#include <QAction>
#include <QPointer>
#include <QQuickStyle>
#include <QTreeView>
#include <QtTest>

#include <memory>

// Tools › Layout… in the editor as main() builds it: what the dialog leaves
// behind is what the canvas shows and takes drops on.
class TestLayoutDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newCollectionTakesDrops_data();
    void newCollectionTakesDrops();
};

void TestLayoutDialog::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void TestLayoutDialog::newCollectionTakesDrops_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

// Add Collection, the template dialog cancelled, then OK or Cancel: the new
// collection holds a blank panel, the header names it, and a drop lands on it.
void TestLayoutDialog::newCollectionTakesDrops()
{
    QFETCH(bool, ok);
    EditorFixture editor;
    QVERIFY(editor.isReady());
    CComposite *pScenes = editor.model()->scenes();
    QCOMPARE(pScenes->childCount(), 1);
    QStringList shown;
    {
        const ModalAnswer answer([&](DModalDialog *pDialog) {
            shown << pDialog->metaObject()->className();
            if (qobject_cast<DTemplateDialog *>(pDialog)) {
                DialogDriver::press(pDialog, QDialogButtonBox::Cancel);
                return 0;
            }
            auto *pTree = pDialog->findChild<QTreeView *>(QStringLiteral("m_pTreeView"));
            if (!pTree)
                return 0;
            pTree->expandAll();
            const auto *pScene = qobject_cast<const CComposite *>(pScenes->childAt(0));
            DialogDriver::clickIndex(pTree, pScene->treeIndex());
            DialogDriver::click(pDialog, QStringLiteral("m_pAddScene"));
            DialogDriver::press(pDialog, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            return ok ? 1 : 0;
        });
        editor.main()->action(ActionId::PanelSetup)->trigger();
    }
    QCOMPARE(shown, (QStringList{"DPanelSetupDialog", "DTemplateDialog"}));
    QCOMPARE(pScenes->childCount(), 2);
    const auto *pNew = qobject_cast<const CComposite *>(pScenes->childAt(1));
    QVERIFY(pNew);
    QCOMPARE(pNew->childCount(), 1);
    QCOMPARE(editor.panel(), pNew->childAt(0));
    const QObject *pHeader = editor.model()->qmlInterface();
    QCOMPARE(pHeader->property("sceneTitle").toString(), pNew->name());
    QCOMPARE(pHeader->property("pageCount").toInt(), 1);

    const QPointer<CControl> pLabel = editor.drop(QStringLiteral("Label"), 60, 80);
    QVERIFY(pLabel);
    QCOMPARE(pLabel->parentComposite(), editor.panel());
}

VVB_TEST_MAIN(TestLayoutDialog)

#include "tst_layoutdialog.moc"
