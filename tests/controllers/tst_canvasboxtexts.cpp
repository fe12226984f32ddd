#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DChooser.h"
#include "model/CCanvas.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/EditorFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "views/VModeManager.h"

#include <QAction>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// Every text item below pRoot that shows something, depth first.
QList<QQuickItem *> shownTexts(QQuickItem *pRoot)
{
    QList<QQuickItem *> texts;
    for (QQuickItem *pChild : pRoot->childItems()) {
        if (!pChild->isVisible())
            continue;
        if (pChild->inherits("QQuickText") && !pChild->property("text").toString().isEmpty())
            texts << pChild;
        texts << shownTexts(pChild);
    }
    return texts;
}

// Whether the menu's entry is laid out where a click on its middle lands:
// inside the list on show, which clips its entries (a list not laid out yet
// has no height, and a click there closes the menu instead).
bool entryOnShow(QQuickItem *pMenu, const QQuickItem *pEntry)
{
    const QQuickItem *pList = TestSupport::findItem(pMenu, QStringLiteral("menuList"));
    if (!pList || !pEntry || !pEntry->isVisible() || pEntry->width() <= 0 || pEntry->height() <= 0)
        return false;
    const QRectF list = pList->mapRectToScene(QRectF(0, 0, pList->width(), pList->height()));
    const QRectF entry = pEntry->mapRectToScene(QRectF(0, 0, pEntry->width(), pEntry->height()));
    return list.contains(entry);
}

void clickMiddle(QQuickView *pView, const QQuickItem *pItem)
{
    QTest::mouseClick(pView, Qt::LeftButton, Qt::NoModifier,
                      pItem->mapToScene(QPointF(pItem->width() / 2, pItem->height() / 2)).toPoint());
}

} // namespace

// The boxes drawn over the canvas as a user meets them on a phone: a line
// longer than the box, with no blank to break at, is still shown whole.
class TestCanvasBoxTexts : public QObject
{
    Q_OBJECT

private slots:
    void projectInformationShowsLongLinesWhole();
    void setupMenuEntriesShareOneSize();
    void boxTitleIsTheEntryWithoutDots_data();
    void boxTitleIsTheEntryWithoutDots();

private:
    // The setup menu opened with a click on the canvas's setup button.
    static QQuickItem *openSetupMenu(QQuickView *pView);
};

QQuickItem *TestCanvasBoxTexts::openSetupMenu(QQuickView *pView)
{
    QQuickItem *pSetup = TestSupport::findItem(pView->rootObject(), QStringLiteral("setupButton"));
    if (!pSetup)
        return nullptr;
    clickMiddle(pView, pSetup);
    QQuickItem *pMenu = TestSupport::findItem(pView->rootObject(), QStringLiteral("popupMenu"));
    QQuickItem *pFirst = pMenu ? TestSupport::findItem(pMenu, QStringLiteral("menuEntry0")) : nullptr;
    // Laid out with the next frame.
    return pFirst && QTest::qWaitFor([&]() { return entryOnShow(pMenu, pFirst); }, 10000) ? pMenu : nullptr;
}

void TestCanvasBoxTexts::projectInformationShowsLongLinesWhole()
{
    EditorFixture editor;
    QVERIFY(editor.isReady());
    QVERIFY(editor.main()->canvas()->width() < 400);
    const QString email = QStringLiteral("lena.park.installations-coordinator@example-installations-northwest.com");
    QTemporaryDir dir;
    QByteArray bytes = DesignFixture().bytes();
    bytes.replace("<Facility name=\"Grand Hotel\"/>",
                  "<Facility name=\"Grand Hotel\"/><Engineer name=\"Lena Park\" email=\"" + email.toLatin1()
                      + "\" tel=\"+44 20 7946 0000\"/>");
    const QString designPath = dir.filePath(QStringLiteral("hotel.vmp"));
    QVERIFY(TestSupport::writeAll(designPath, bytes));
    DChooser::setResponder([&](const DChooser::Request &) { return designPath; });
    editor.main()->action(ActionId::OpenDesign)->trigger();
    DChooser::setResponder({});
    QCOMPARE(editor.model()->designFilePath(), designPath);

    QQuickView *pView = editor.view();
    QQuickItem *pSetup = TestSupport::findItem(pView->rootObject(), QStringLiteral("setupButton"));
    QVERIFY(pSetup);
    clickMiddle(pView, pSetup);
    QQuickItem *pMenu = TestSupport::findItem(pView->rootObject(), QStringLiteral("popupMenu"));
    QVERIFY(pMenu);
    const qsizetype entry = pMenu->property("model").toStringList().indexOf(QStringLiteral("Project Information..."));
    QVERIFY(entry >= 0);
    QQuickItem *pEntry = TestSupport::findItem(pMenu, QStringLiteral("menuEntry%1").arg(entry));
    QVERIFY(pEntry);
    QTRY_VERIFY_WITH_TIMEOUT(entryOnShow(pMenu, pEntry), 10000); // laid out with the next frame

    // The box waits in an event loop of its own: the user reads it from there and presses OK.
    QStringList cut;
    bool shown = false;
    bool emailShown = false;
    QTimer user;
    connect(&user, &QTimer::timeout, &user, [&]() {
        auto *pBox = qobject_cast<QQuickItem *>(VModeManager::instance()->modalObject());
        QQuickItem *pButton = pBox ? TestSupport::findItem(pBox, QStringLiteral("dialogButton")) : nullptr;
        if (!pButton || !pBox->isVisible() || pButton->width() <= 0)
            return;
        user.stop();
        shown = true;
        for (QQuickItem *pText : shownTexts(pBox)) {
            const qreal needs = pText->property("contentWidth").toReal();
            emailShown = emailShown || pText->property("text").toString().contains(email);
            if (needs > pText->width() + 0.5)
                cut << QStringLiteral("%1: %2 of %3").arg(pText->property("text").toString()).arg(needs).arg(pText->width());
        }
        clickMiddle(pView, pButton);
    });
    user.start(10);
    clickMiddle(pView, pEntry);
    // The box's interface is built at its first showing: a while on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(shown, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(VModeManager::instance()->modalObject(), nullptr, 10000);
    QVERIFY(emailShown);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

// On the phone canvas the editor starts with, every entry of the setup menu
// is drawn at one size and none of them is cut short.
void TestCanvasBoxTexts::setupMenuEntriesShareOneSize()
{
    EditorFixture editor;
    QVERIFY(editor.isReady());
    QVERIFY(editor.main()->canvas()->width() < 400);
    QQuickItem *pMenu = openSetupMenu(editor.view());
    QVERIFY(pMenu);
    const QStringList entries = pMenu->property("model").toStringList();
    QVERIFY(entries.size() >= 4);
    QStringList drawn;
    QList<qreal> heights;
    for (int i = 0; i < entries.size(); ++i) {
        QQuickItem *pEntry = TestSupport::findItem(pMenu, QStringLiteral("menuEntry%1").arg(i));
        QVERIFY(pEntry);
        const QList<QQuickItem *> texts = shownTexts(pEntry);
        QCOMPARE(texts.size(), 1);
        const QQuickItem *pText = texts.first();
        heights << pText->property("contentHeight").toReal();
        drawn << QStringLiteral("%1: %2 high, %3 of %4 wide%5")
                     .arg(pText->property("text").toString())
                     .arg(heights.last())
                     .arg(pText->property("contentWidth").toReal())
                     .arg(pText->width())
                     .arg(pText->property("truncated").toBool() ? QStringLiteral(", cut") : QString());
        QVERIFY2(!pText->property("truncated").toBool(), qPrintable(drawn.join(QLatin1String("; "))));
    }
    for (qreal height : std::as_const(heights))
        QVERIFY2(std::abs(height - heights.first()) < 0.5, qPrintable(drawn.join(QLatin1String("; "))));
}

void TestCanvasBoxTexts::boxTitleIsTheEntryWithoutDots_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::newRow("about") << "About Velmora Viviza..." << "About Velmora Viviza";
    QTest::newRow("project information") << "Project Information..." << "Project Information";
    QTest::newRow("network status") << "Network Status..." << "Network Status";
}

// The box a setup menu entry opens is titled with the entry, without the
// dots that tell in the menu that a box follows.
void TestCanvasBoxTexts::boxTitleIsTheEntryWithoutDots()
{
    QFETCH(QString, entry);
    QFETCH(QString, title);
    EditorFixture editor;
    QVERIFY(editor.isReady());
    QQuickView *pView = editor.view();
    QQuickItem *pMenu = openSetupMenu(pView);
    QVERIFY(pMenu);
    const qsizetype index = pMenu->property("model").toStringList().indexOf(entry);
    QVERIFY(index >= 0);
    QQuickItem *pEntry = TestSupport::findItem(pMenu, QStringLiteral("menuEntry%1").arg(index));
    QVERIFY(pEntry);
    QTRY_VERIFY_WITH_TIMEOUT(entryOnShow(pMenu, pEntry), 10000);

    // The box waits in an event loop of its own: the user reads its title and presses Escape.
    QString shownTitle;
    QTimer user;
    connect(&user, &QTimer::timeout, &user, [&]() {
        auto *pBox = qobject_cast<QQuickItem *>(VModeManager::instance()->modalObject());
        if (!pBox || !pBox->isVisible() || pBox->objectName() == QLatin1String("popupMenu"))
            return;
        user.stop();
        shownTitle = pBox->property("title").toString();
        QTest::keyClick(pView, Qt::Key_Escape);
    });
    user.start(10);
    clickMiddle(pView, pEntry);
    // The box's interface is built at its first showing: a while on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(!user.isActive(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(VModeManager::instance()->modalObject(), nullptr, 10000);
    QCOMPARE(shownTitle, title);
}

VVB_TEST_MAIN(TestCanvasBoxTexts)
#include "tst_canvasboxtexts.moc"
