#include "controllers/ControllerId.h"
#include "controllers/KTreeController.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/DialogDriver.h"
#include "support/EditorFixture.h"
#include "support/EditorSteps.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "views/VModel.h"
#include "widgets/WWidget.h"

#include <QMimeData>
#include <QPointer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QStandardItem>
#include <QTest>

#include <memory>

namespace {

// The smallest caption size on the editor's own canvas.
constexpr int ReadablePixels = 7;

// The shared design with a tone equaliser and an automatic mixer, and the
// gain's level range, so that every kind of control can be placed from it.
DesignFixture stageDesign()
{
    DesignFixture design;
    design.addLevelRange();
    design.addStageBlocks();
    design.addTelephoneEndpoint();
    return design;
}

// Whether the item belongs to the selection overlay, whose handles are no texts of the control.
bool inSelectionOverlay(const QQuickItem *pItem, const WWidget *pWidget)
{
    for (const QObject *pObject = pItem; pObject; pObject = pObject->parent()) {
        if (pObject == pWidget->selection())
            return true;
    }
    return false;
}

// The texts below the item the user sees: shown, not transparent, not empty.
void shownTexts(QQuickItem *pItem, QList<QQuickItem *> *pTexts)
{
    if (!pItem || !pItem->isVisible() || pItem->opacity() == 0.0)
        return;
    if (pItem->inherits("QQuickText") && !pItem->property("text").toString().isEmpty())
        pTexts->append(pItem);
    for (QQuickItem *pChild : pItem->childItems())
        shownTexts(pChild, pTexts);
}

QList<QQuickItem *> shownTexts(const WWidget *pWidget)
{
    QList<QQuickItem *> texts;
    shownTexts(qobject_cast<QQuickItem *>(pWidget->widget()), &texts);
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                               [&](const QQuickItem *pText) { return inSelectionOverlay(pText, pWidget); }),
                texts.end());
    return texts;
}

QString described(const QQuickItem *pText)
{
    return QStringLiteral("\"%1\" (%2 px, %3 lines, %4x%5 in %6x%7%8)")
        .arg(pText->property("text").toString().replace(QLatin1Char('\n'), QLatin1Char('|')))
        .arg(TestSupport::drawnPixels(pText))
        .arg(pText->property("lineCount").toInt())
        .arg(pText->property("contentWidth").toReal())
        .arg(pText->property("contentHeight").toReal())
        .arg(pText->width())
        .arg(pText->height())
        .arg(pText->property("truncated").toBool() ? QStringLiteral(", cut") : QString());
}

// What a user cannot read whole in what the control draws: texts elided or
// wider than their box, and level buttons whose caption and value do not
// both show.
QStringList unreadTexts(const CControl *pControl)
{
    QStringList faults;
    for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
        if (!pWidget)
            continue;
        const QString where = pControl->name() + QLatin1Char(' ') + pWidget->typeName() + QLatin1String(": ");
        for (const QQuickItem *pText : shownTexts(pWidget)) {
            if (pText->property("truncated").toBool()
                || pText->property("contentWidth").toReal() > pText->width() + 0.5)
                faults << where + described(pText);
            if (pWidget->typeName() == QLatin1String("levelbutton") && pText->objectName() == QLatin1String("caption")
                && pText->property("lineCount").toInt() != 2)
                faults << where + described(pText);
        }
    }
    return faults;
}

// Every item of the project tree that drags as a control, depth first.
void controlItems(VModel *pModel, QStandardItem *pParent, QList<QStandardItem *> *pItems)
{
    for (int row = 0; row < pParent->rowCount(); ++row) {
        QStandardItem *pItem = pParent->child(row);
        const std::unique_ptr<QMimeData> pData(pModel->mimeData({pItem->index()}));
        if (pData && pData->hasFormat(pModel->dragMimeType()))
            pItems->append(pItem);
        controlItems(pModel, pItem, pItems);
    }
}

// The caption text of a control's widget of that type.
QQuickItem *captionOf(const CControl *pControl, const QString &type)
{
    const WWidget *pWidget = pControl ? pControl->findWidget(type) : nullptr;
    if (!pWidget)
        return nullptr;
    const QList<QQuickItem *> texts = shownTexts(pWidget);
    return texts.isEmpty() ? nullptr : texts.first();
}

} // namespace

// The texts the controls draw on the canvas are whole and readable inside
// their controls, whatever their length and the control's size.
class TestCaptionFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void everyKindDrawsItsTextsWhole_data();
    void everyKindDrawsItsTextsWhole();
    void levelButtonsShowCaptionAndValue_data();
    void levelButtonsShowCaptionAndValue();
    void faderCaptionsFitTheirFader_data();
    void faderCaptionsFitTheirFader();
    void meterCaptionStaysReadable();
};

void TestCaptionFit::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void TestCaptionFit::everyKindDrawsItsTextsWhole_data()
{
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<QString>("canvas"); // steps choosing the canvas; none keeps the phone's
    const QVariantMap faders{{QStringLiteral("Level"), QStringLiteral("slider")},
                             {QStringLiteral("Meter"), QStringLiteral("bar")}};
    const QVariantMap buttons{{QStringLiteral("Level"), QStringLiteral("button")},
                              {QStringLiteral("Meter"), QStringLiteral("image")}};
    QTest::newRow("faders, bar meters") << faders << QString();
    QTest::newRow("level buttons, image meters") << buttons << QString();
    QTest::newRow("faders, bar meters, 10 inch portrait") << faders << "canvas 10 Portrait";
    QTest::newRow("level buttons, image meters, 7.5 inch landscape") << buttons << "canvas 7.5 Landscape";
}

// Each control the project tree offers, placed at its template's size from
// an imported design, draws every text whole inside its box.
void TestCaptionFit::everyKindDrawsItsTextsWhole()
{
    QFETCH(QVariantMap, settings);
    QFETCH(QString, canvas);
    EditorFixture editor(settings);
    QVERIFY(editor.isReady());
    if (!canvas.isEmpty())
        QVERIFY(EditorSteps(&editor, stageDesign()).run(canvas));
    QVERIFY(editor.importDesign(stageDesign()));
    auto *pTree = qobject_cast<KTreeController *>(editor.model()->findController(ControllerId::ProjectTree));
    QVERIFY(pTree);
    VModel *pModel = pTree->itemModel();
    QList<QStandardItem *> items;
    controlItems(pModel, pModel->invisibleRootItem(), &items);
    QVERIFY(items.size() > 20);

    const QQuickItem *pArea = editor.model()->qmlRootItem();
    QVERIFY(pArea);
    const QPoint dropPoint = pArea->mapToScene(QPointF(20, 20)).toPoint();
    QStringList faults;
    QStringList kinds;
    // A parameter set asks which sets its links stand for: the user takes them as offered.
    const ModalAnswer answer([](DModalDialog *pDialog) {
        return DialogDriver::press(pDialog, QDialogButtonBox::Ok) ? pDialog->result() : int(QDialog::Rejected);
    });
    for (QStandardItem *pItem : std::as_const(items)) {
        const int before = editor.panel()->childCount();
        // Dragged as the tree drags it, onto the panel near its top left.
        if (!editor.dragToCanvas(pItem, dropPoint) || editor.panel()->childCount() != before + 1)
            continue;
        const CControl *pControl = editor.panel()->children().last();
        for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
            if (pWidget && !kinds.contains(pWidget->typeName()))
                kinds << pWidget->typeName();
        }
        faults << unreadTexts(pControl);
    }
    // The drops reached the kinds whose captions are at stake.
    for (const char *kind : {"button", "label", "meter", "meterimage", "slider", "levelbutton"}) {
        if (settings.value(QStringLiteral("Level")) == QLatin1String("slider") && QLatin1String(kind) == "levelbutton")
            continue;
        if (settings.value(QStringLiteral("Level")) == QLatin1String("button") && QLatin1String(kind) == "slider")
            continue;
        if (settings.value(QStringLiteral("Meter")) == QLatin1String("bar") && QLatin1String(kind) == "meterimage")
            continue;
        if (settings.value(QStringLiteral("Meter")) == QLatin1String("image") && QLatin1String(kind) == "meter")
            continue;
        QVERIFY2(kinds.contains(QLatin1String(kind)), qPrintable(kinds.join(QLatin1Char(' '))));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestCaptionFit::levelButtonsShowCaptionAndValue_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("caption");
    QTest::newRow("low band") << "" << "LOW";
    QTest::newRow("mid band") << "design Stage EQ/Level 2 40 40" << "MID";
    QTest::newRow("high band") << "design Stage EQ/Level 3 40 40" << "HIGH";
    QTest::newRow("a word") << "select 0; type m_pLabelEdit Bass" << "Bass";
    QTest::newRow("a letter, larger") << "select 0; type m_pLabelEdit B; type m_pWidthEdit 120; "
                                         "type m_pHeightEdit 300"
                                      << "B";
    QTest::newRow("two words") << "select 0; type m_pLabelEdit West Input" << "West Input";
}

// Between the buttons the caption and the value both show, whole, at the
// default size and at any size the user gives the control.
void TestCaptionFit::levelButtonsShowCaptionAndValue()
{
    QFETCH(QString, steps);
    QFETCH(QString, caption);
    EditorFixture editor({{QStringLiteral("Level"), QStringLiteral("button")}});
    QVERIFY(editor.isReady());
    QVERIFY(EditorSteps(&editor, stageDesign()).run(QStringLiteral("design Stage EQ/Level 1 40 40")));
    QVERIFY(EditorSteps(&editor, stageDesign()).run(steps));
    const CControl *pControl = editor.panel()->children().last();
    QQuickItem *pText = captionOf(pControl, QStringLiteral("levelbutton"));
    QVERIFY(pText);
    const QStringList lines = pText->property("text").toString().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first(), caption);
    QVERIFY(!lines.last().isEmpty());
    QVERIFY2(!pText->property("truncated").toBool(), qPrintable(described(pText)));
    QVERIFY2(pText->property("lineCount").toInt() == 2, qPrintable(described(pText)));
    QVERIFY2(pText->property("contentWidth").toReal() <= pText->width() + 0.5, qPrintable(described(pText)));
    QVERIFY2(pText->property("contentHeight").toReal() <= pText->height() + 0.5, qPrintable(described(pText)));
    QVERIFY2(TestSupport::drawnPixels(pText) >= ReadablePixels, qPrintable(described(pText)));
}

void TestCaptionFit::faderCaptionsFitTheirFader_data()
{
    QTest::addColumn<QString>("canvas");
    QTest::newRow("phone") << "";
    QTest::newRow("10 inch portrait") << "canvas 10 Portrait";
    QTest::newRow("7.5 inch landscape") << "canvas 7.5 Landscape";
}

// A fader's caption and value keep inside their rows, at a readable size,
// so that they neither run into the control beside the fader nor are cut.
void TestCaptionFit::faderCaptionsFitTheirFader()
{
    QFETCH(QString, canvas);
    EditorFixture editor;
    QVERIFY(editor.isReady());
    EditorSteps steps(&editor, stageDesign());
    if (!canvas.isEmpty())
        QVERIFY(steps.run(canvas));
    QVERIFY(steps.run(QStringLiteral("design Digital Outs/Level 20 40")));
    const CControl *pFader = editor.panel()->children().first();
    for (const char *type : {"label", "textedit"}) {
        const WWidget *pWidget = pFader->findWidget(QLatin1String(type));
        QVERIFY(pWidget);
        const QList<QQuickItem *> texts = shownTexts(pWidget);
        QVERIFY2(!texts.isEmpty(), type);
        for (const QQuickItem *pText : texts) {
            QVERIFY2(!pText->property("truncated").toBool(), qPrintable(described(pText)));
            QVERIFY2(pText->property("contentWidth").toReal() <= pText->width() + 0.5, qPrintable(described(pText)));
            QVERIFY2(pText->property("contentHeight").toReal() <= pText->height() + 0.5, qPrintable(described(pText)));
            QVERIFY2(TestSupport::drawnPixels(pText) >= ReadablePixels,
                     qPrintable(described(pText)));
        }
    }
    QVERIFY(captionOf(pFader, QStringLiteral("label"))->property("text").toString().contains(QLatin1String("Digital Outs")));
}

// A meter made shorter keeps a long caption at a readable size inside the
// meter: shrunk only as far as it stays readable, then elided.
void TestCaptionFit::meterCaptionStaysReadable()
{
    EditorFixture editor;
    QVERIFY(editor.isReady());
    QVERIFY(EditorSteps(&editor, stageDesign())
                .run(QStringLiteral("design Mic Inputs/Meter 40 40; select 0; "
                                    "type m_pLabelEdit Stage Box Input Meter; type m_pHeightEdit 200")));
    const CControl *pMeter = editor.panel()->children().first();
    QCOMPARE(qRound(pMeter->bounds().height()), 200);
    QQuickItem *pText = captionOf(pMeter, QStringLiteral("meter"));
    QVERIFY(pText);
    QCOMPARE(pText->property("text").toString(), QStringLiteral("Stage Box Input Meter"));
    QVERIFY2(TestSupport::drawnPixels(pText) >= ReadablePixels, qPrintable(described(pText)));
    QVERIFY2(pText->property("contentWidth").toReal() <= pText->width() + 0.5, qPrintable(described(pText)));
    const auto *pOwner = qobject_cast<QQuickItem *>(pMeter->findWidget(QStringLiteral("meter"))->widget());
    const QRectF drawn = pText->mapRectToItem(pOwner, pText->boundingRect());
    QVERIFY2(QRectF(0, 0, pOwner->width(), pOwner->height()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn),
             qPrintable(TestSupport::rectText(drawn)));
}

VVB_TEST_MAIN(TestCaptionFit)
#include "tst_captionfit.moc"
