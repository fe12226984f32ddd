#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KMainController.h"
#include "controllers/KTreeController.h"
#include "dialogs/DPanelSetupDialog.h"
#include "dialogs/DTemplateDialog.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DialogDriver.h"
#include "support/EditorFixture.h"
#include "support/TestMain.h"
#include "views/VModel.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QListWidget>
#include <QMimeData>
#include <QStandardItem>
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
    void templateDropSitesTakeParameters();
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

// The shipped panel template with places for faders and mutes and a command
// button: picked in the template dialog, its places take parameters dragged
// from the project tree, each bound to its node and filling its place.
void TestLayoutDialog::templateDropSitesTakeParameters()
{
    EditorFixture editor;
    QVERIFY(editor.isReady());
    // The design imported, as the first drop does.
    QVERIFY(editor.dropFromDesign(QStringLiteral("Lobby Gain/Mute"), 40, 40));
    QStringList offered;
    {
        const ModalAnswer answer([&](DModalDialog *pDialog) {
            if (qobject_cast<DTemplateDialog *>(pDialog)) {
                auto *pList = pDialog->findChild<QListWidget *>(QStringLiteral("m_pFileList"));
                offered = DialogDriver::rows(pList);
                const QList<QListWidgetItem *> found = pList->findItems(QStringLiteral("Fader Places"), Qt::MatchExactly);
                if (found.isEmpty() || !DialogDriver::clickIndex(pList, pList->indexFromItem(found.first())))
                    return 0;
                DialogDriver::press(pDialog, QDialogButtonBox::Ok);
                return 1;
            }
            auto *pTree = pDialog->findChild<QTreeView *>(QStringLiteral("m_pTreeView"));
            if (!pTree)
                return 0;
            pTree->expandAll();
            DialogDriver::clickIndex(pTree, qobject_cast<CComposite *>(editor.panel())->treeIndex());
            DialogDriver::click(pDialog, QStringLiteral("m_pAddPanel"));
            DialogDriver::press(pDialog, QDialogButtonBox::Ok);
            return 1;
        });
        editor.main()->action(ActionId::PanelSetup)->trigger();
    }
    QVERIFY2(offered.contains(QStringLiteral("Blank Panel")) && offered.contains(QStringLiteral("Fader Places")),
             qPrintable(offered.join(',')));
    CComposite *pPanel = editor.panel();
    QVERIFY(pPanel);
    QCOMPARE(pPanel->name(), QStringLiteral("Fader Places"));
    QCOMPARE(pPanel->panelType(), CComposite::PanelTemplate);
    QVERIFY(pPanel->findByName(QStringLiteral("Command")));
    QVERIFY(pPanel->findByName(QStringLiteral("Command"))->findWidget(QStringLiteral("cmdbutton")));

    auto *pTree = qobject_cast<KTreeController *>(editor.model()->findController(ControllerId::ProjectTree));
    VModel *pItems = pTree ? pTree->itemModel() : nullptr;
    QVERIFY(pItems);
    // No place selected: a drag is one for the panel's free space.
    QCOMPARE(pItems->dragMimeType(), QStringLiteral("application/control"));
    const struct
    {
        QString place;
        QString parameter;
    } drops[] = {{QStringLiteral("Fader 1"), QStringLiteral("Level")}, {QStringLiteral("Mute 2"), QStringLiteral("Mute")}};
    for (const auto &drop : drops) {
        QStandardItem *pItem = EditorFixture::controlItem(pItems, pItems->invisibleRootItem(), drop.parameter);
        QVERIFY2(pItem, qPrintable(drop.parameter));
        const std::unique_ptr<QMimeData> pData(pItems->mimeData({pItem->index()}));
        CControl *pPlace = pPanel->findByName(drop.place);
        QVERIFY2(pPlace, qPrintable(drop.place));
        WWidget *pSite = pPlace->findWidget(QStringLiteral("dropsite"));
        QVERIFY(pSite);
        const QRectF place = pSite->geometry();
        // As the place's drop area hands over a drop.
        editor.model()->qmlInterface()->dropSite(pData->text(),
                                                 QString::fromLatin1(pData->data(pItems->dragMimeType())), pSite);
        CControl *pHeld = pSite->childControl();
        QVERIFY2(pHeld, qPrintable(drop.place));
        QVERIFY(pHeld->node());
        QCOMPARE(pHeld->parentComposite(), pPanel);
        QCOMPARE(pHeld->dropSite(), pPlace);
        QCOMPARE(pHeld->bounds(), place);
    }
    // The fader's name shows over its place.
    CControl *pFader = pPanel->findByName(QStringLiteral("Fader 1"));
    const QObject *pLabel = pFader->findWidget(QStringLiteral("label"))->widget();
    QVERIFY(pLabel);
    QCOMPARE(pLabel->property("text").toString(), pFader->findWidget(QStringLiteral("dropsite"))->childControl()->name());
}

VVB_TEST_MAIN(TestLayoutDialog)

#include "tst_layoutdialog.moc"
