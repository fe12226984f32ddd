#include "commands/BToolSelectCommand.h"
#include "controllers/ControllerId.h"
#include "controllers/KTreeController.h"
#include "dialogs/DPropDialog.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/DialogDriver.h"
#include "support/DrawnCaptions.h"
#include "support/HiddenSelections.h"
#include "support/EditorFixture.h"
#include "support/EditorSteps.h"
#include "support/ProjectFiles.h"
#include "support/SharedEditor.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/TextInk.h"
#include "views/VGrid.h"
#include "views/VModel.h"
#include "widgets/WWidget.h"

#include <QMimeData>
#include <QPointer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QFont>
#include <QHash>
#include <QFontMetricsF>
#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <memory>

namespace {

using DrawnCaptions::described;
using DrawnCaptions::ReadablePixels;
using DrawnCaptions::shownTexts;
using DrawnCaptions::wordCount;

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

// The text of that name among texts, or none.
QQuickItem *namedText(const QList<QQuickItem *> &texts, const QString &name)
{
    for (QQuickItem *pText : texts) {
        if (pText->objectName() == name)
            return pText;
    }
    return nullptr;
}

// The lines a text was given: one for a line without breaks.
int linesGiven(const QQuickItem *pText)
{
    return int(pText->property("text").toString().count(QLatin1Char('\n'))) + 1;
}

// What a user cannot read whole in what the control draws: texts elided or
// wider than their box, and level buttons whose caption and value do not
// both show, a line each (the caption a line for each of its own).
QStringList unreadTexts(const CControl *pControl)
{
    QStringList faults;
    // What the user reads is the next frame, its captions fitted to their boxes.
    if (!pControl->widgets().isEmpty() && pControl->widgets().first()
        && !TestSupport::waitForFrame(qobject_cast<QQuickItem *>(pControl->widgets().first()->widget())))
        return {pControl->name() + QLatin1String(": no frame drawn")};
    for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
        if (!pWidget)
            continue;
        const QString where = pControl->name() + QLatin1Char(' ') + pWidget->typeName() + QLatin1String(": ");
        const QList<QQuickItem *> texts = shownTexts(pWidget);
        for (const QQuickItem *pText : texts) {
            if (pText->property("truncated").toBool()
                || pText->property("contentWidth").toReal() > pText->width() + 0.5)
                faults << where + described(pText);
        }
        if (pWidget->typeName() == QLatin1String("levelbutton")) {
            for (const QString &name : {QStringLiteral("caption"), QStringLiteral("value")}) {
                const QQuickItem *pText = namedText(texts, name);
                if (!pText)
                    faults << where + name + QLatin1String(" not shown");
                else if (pText->property("lineCount").toInt() != linesGiven(pText))
                    faults << where + described(pText);
            }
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

// Where a level buttons' text lies beyond the middle third of its control,
// the room between the buttons; empty where it lies within.
QString beyondTheButtons(const CControl *pControl, const QQuickItem *pText)
{
    const WWidget *pWidget = pControl->findWidget(QStringLiteral("levelbutton"));
    const auto *pOwner = pWidget ? qobject_cast<const QQuickItem *>(pWidget->widget()) : nullptr;
    if (!pOwner)
        return QStringLiteral("no level buttons");
    const QRectF drawn = pText->mapRectToItem(pOwner, pText->boundingRect());
    const QRectF between(0, pOwner->height() / 3, pOwner->width(), pOwner->height() / 3);
    return between.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn)
               ? QString()
               : described(pText) + QLatin1Char(' ') + TestSupport::rectText(drawn);
}

// The shown text of that name that a control's level buttons draw.
QQuickItem *levelTextOf(const CControl *pControl, const QString &name)
{
    const WWidget *pWidget = pControl ? pControl->findWidget(QStringLiteral("levelbutton")) : nullptr;
    return pWidget ? namedText(shownTexts(pWidget), name) : nullptr;
}

// Whether the text shows only part of what it was given: elided by the
// layout, or cut short by its control.
bool isElided(const QQuickItem *pText)
{
    return pText->property("truncated").toBool() || pText->property("text").toString().contains(QChar(0x2026));
}

// The size a text is drawn at: a fixed size as set, a fitted one as laid out.
int pixelsOf(const QQuickItem *pText)
{
    return pText->property("fontSizeMode").toInt() == 0 ? pText->property("font").value<QFont>().pixelSize()
                                                         : TestSupport::drawnPixels(pText);
}

// Every way a text the controls draw breaks the rule every caption keeps:
// drawn wholly inside its box and so inside its control, at a readable
// size, no word split into pieces, elided only once at the readable size,
// and level buttons' value whole on its own line. What is drawn is read
// from the window: an elided text's layout still tells the lines it elided.
QStringList misdrawnTexts(const QList<const CControl *> &controls, QQuickWindow *pWindow, const QQuickItem *pArea,
                          const QString &type = QString())
{
    // Captions are fitted to their boxes for the frame.
    if (!TestSupport::waitForFrame(pWindow))
        return {QStringLiteral("no frame drawn")};
    // The selection's frame and handles would hide ink beyond a control.
    const HiddenSelections hidden(controls);
    // The texts of every widget checked, and their ink outside their boxes, read from the
    // window in one go.
    struct Checked
    {
        const CControl *pControl;
        const WWidget *pWidget;
        QList<QQuickItem *> texts;
    };
    QList<Checked> checked;
    QList<TextInk::Bounded> boxes;
    for (const CControl *pControl : controls) {
        const QRectF control = pArea->mapRectToScene(pControl->bounds());
        for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
            if (!pWidget || (!type.isEmpty() && pWidget->typeName() != type))
                continue;
            checked << Checked{pControl, pWidget, shownTexts(pWidget)};
            for (QQuickItem *pText : checked.last().texts)
                boxes << TextInk::Bounded{pText, pText->mapRectToScene(QRectF(0, 0, pText->width(), pText->height()))
                                                     .intersected(control)};
        }
    }
    const QList<int> inkOutside = TextInk::outside(pWindow, boxes);
    int read = 0;
    QStringList faults;
    for (const Checked &widget : std::as_const(checked)) {
        const WWidget *pWidget = widget.pWidget;
        const QList<QQuickItem *> &texts = widget.texts;
        const QString where = widget.pControl->name() + QLatin1Char(' ') + pWidget->typeName() + QLatin1String(": ");
        for (QQuickItem *pText : texts) {
            const QString text = pText->property("text").toString();
            const int pixels = pixelsOf(pText);
            QStringList wrong;
            // Texts drawn over one another cannot be read, nor told apart by their ink; lines
            // touching at the blank above and below their letters are no fault.
            const QRectF drawn = pText->mapRectToScene(pText->boundingRect());
            for (const QQuickItem *pOther : texts) {
                const QRectF other = pOther->mapRectToScene(pOther->boundingRect());
                const QRectF common = drawn.intersected(other);
                const qreal smaller = qMin(drawn.width() * drawn.height(), other.width() * other.height());
                if (pOther != pText && common.width() * common.height() > smaller / 4)
                    wrong << QStringLiteral("drawn over \"%1\"").arg(pOther->property("text").toString());
            }
            if (const int ink = inkOutside.at(read++))
                wrong << QStringLiteral("%1 pixels drawn outside its box").arg(ink);
            if (pixels < ReadablePixels)
                wrong << QStringLiteral("below the readable size");
            if (pText->property("lineCount").toInt() > qMax(1, wordCount(text)))
                wrong << QStringLiteral("words broken into pieces");
            if (isElided(pText) && pixels > ReadablePixels)
                wrong << QStringLiteral("elided before it was shrunk");
            if (pWidget->typeName() == QLatin1String("levelbutton")
                && (pText->objectName() == QLatin1String("caption") || pText->objectName() == QLatin1String("value"))) {
                const QString value = pWidget->widget()->property("valueText").toString();
                // The caption may give way wholly where only one line fits, the value not while it shows.
                const QQuickItem *pValue = namedText(texts, QStringLiteral("value"));
                const bool valueWhole = pValue && pValue->property("text").toString() == value
                                        && pValue->property("lineCount").toInt() == 1
                                        && !pValue->property("truncated").toBool();
                if (!valueWhole || pText->property("lineCount").toInt() != linesGiven(pText))
                    wrong << QStringLiteral("value \"%1\" not whole on its own line").arg(value);
            }
            if (!wrong.isEmpty())
                faults << where + described(pText) + QLatin1String(": ") + wrong.join(QLatin1String(", "));
        }
    }
    return faults;
}

// A frame of the canvas drawn: the texts are laid out as the user sees them.
bool frameDrawn(EditorFixture &editor)
{
    return TestSupport::waitForFrame(editor.view());
}

// Those of one control, or of its widgets of one type.
QStringList misdrawnTexts(const CControl *pControl, EditorFixture &editor, const QString &type = QString())
{
    return misdrawnTexts({pControl}, editor.view(), editor.model()->qmlRootItem(), type);
}

// Those of every control of the panel.
QStringList misdrawnTexts(EditorFixture &editor)
{
    QList<const CControl *> controls;
    for (const CControl *pControl : editor.panel()->children())
        controls << pControl;
    return misdrawnTexts(controls, editor.view(), editor.model()->qmlRootItem());
}

// What each control of the panel draws, a line per text: its words, size and lines.
QStringList drawing(EditorFixture &editor)
{
    QStringList lines;
    if (!frameDrawn(editor))
        lines << QStringLiteral("no frame drawn");
    for (const CControl *pControl : editor.panel()->children()) {
        for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
            for (const QQuickItem *pText : pWidget ? shownTexts(pWidget) : QList<QQuickItem *>())
                lines << pControl->name() + QLatin1Char(' ') + pWidget->typeName() + QLatin1String(": ")
                             + described(pText);
        }
    }
    return lines;
}

// The stage design as its installer named the cards: the inputs "Stage Box",
// the outputs "West Output".
DesignFixture namedStageDesign()
{
    DesignFixture design = stageDesign();
    for (QByteArray &node : design.nodes) {
        node.replace(DesignFixture::property("label", "Mic Inputs"), DesignFixture::property("label", "Stage Box"));
        node.replace(DesignFixture::property("label", "Digital Outs"), DesignFixture::property("label", "West Output"));
    }
    return design;
}

// The control selected with a click, then its right and bottom handles
// dragged until it has that size as nearly as a pointer on the scaled canvas
// can give it.
void resizeByHandles(EditorFixture &editor, CControl *pControl, const QSizeF &size)
{
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    editor.click(editor.controlPoint(pControl, 0.5, 0.5));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QSizeF now = pControl->bounds().size();
        const QPointF by = pArea->mapToScene(QPointF(size.width(), size.height()))
                           - pArea->mapToScene(QPointF(now.width(), now.height()));
        if (qAbs(by.x()) >= 1)
            editor.drag(editor.controlPoint(pControl, 1.0, 0.5), QPoint(qRound(by.x()), 0));
        if (qAbs(by.y()) >= 1)
            editor.drag(editor.controlPoint(pControl, 0.5, 1.0), QPoint(0, qRound(by.y())));
    }
}

// What each text of a drawing says and how many lines it takes, without its size.
QStringList withoutSizes(const QStringList &drawing)
{
    QStringList lines;
    static const QRegularExpression size(QStringLiteral(" \\(\\d+ px, (\\d+ lines).*\\)"));
    for (const QString &line : drawing)
        lines << QString(line).replace(size, QStringLiteral(" (\\1)"));
    return lines;
}

// The controls of a stage panel, each dragged from the tree of the named
// stage design onto the canvas, then given the caption and size the
// installer typed on its page; with places, each dropped at its place and
// made its size with the handles before the next comes. The level buttons
// take the caption given.
bool placeStageControls(EditorFixture &editor, const QList<QRectF> &places = {},
                        const QString &levelCaption = QStringLiteral("Stage Low Band Level"))
{
    EditorSteps steps(&editor, namedStageDesign());
    if (!steps.run(QStringLiteral("import")))
        return false;
    const struct
    {
        const char *level; // the template placed for a level
        const char *item;
        QPoint at;
        const char *typed;
    } controls[] = {
        {"&Button", "Stage EQ/Level 1", {20, 20},
         "type m_pWidthEdit 80; type m_pHeightEdit 200"},
        {"&Slider", "Panel Mics/Mic 2 Mute", {20, 240}, ""},
        {"&Slider", "West Output/Level", {120, 20}, ""},
        {"&Slider", "Stage Box/Meter", {220, 20}, "type m_pLabelEdit AES In; type m_pHeightEdit 200"},
        {"&Slider", "Stage Box/Level", {320, 20}, ""},
        {"&Slider", "Stage Box/Mute", {120, 400}, ""},
        {"&Slider", "Stage Box/Meter", {420, 20}, ""},
    };
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    for (const auto &control : controls) {
        const int before = editor.panel()->childCount();
        const QPointF at = places.isEmpty() ? QPointF(control.at) : places.value(before).topLeft();
        if (!steps.run(QStringLiteral("level ") + QLatin1String(control.level))
            || !editor.dragToCanvas(QLatin1String(control.item), pArea->mapToScene(at).toPoint())
            || editor.panel()->childCount() != before + 1) {
            qWarning() << "not placed:" << control.item;
            return false;
        }
        QString typed = QLatin1String(control.typed);
        if (QLatin1String(control.level) == QLatin1String("&Button"))
            typed.prepend(QStringLiteral("paste m_pLabelEdit %1; ").arg(levelCaption));
        if (!typed.isEmpty() && !steps.run(QStringLiteral("select %1; %2").arg(before).arg(typed)))
            return false;
        if (!places.isEmpty())
            resizeByHandles(editor, editor.panel()->children().last(), places.value(before).size());
    }
    return true;
}

QList<QRectF> boundsOf(EditorFixture &editor)
{
    QList<QRectF> bounds;
    for (const CControl *pControl : editor.panel()->children())
        bounds << pControl->bounds();
    return bounds;
}

// The words a user reads in a shown text, in order: its markup read as the
// Text lays it out, a word the Text cut short with its mark included.
QStringList wordsRead(const QQuickItem *pText)
{
    QString text = pText->property("text").toString();
    const int format = pText->property("textFormat").toInt();
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

// The Texts below a control's items that lay out a text they draw in no
// colour: laid out for nobody to see.
QStringList textsLaidOutUnseen(const CControl *pControl)
{
    QStringList unseen;
    QList<QQuickItem *> items;
    for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
        if (auto *pItem = pWidget ? qobject_cast<QQuickItem *>(pWidget->widget()) : nullptr)
            items << pItem;
    }
    while (!items.isEmpty()) {
        QQuickItem *pItem = items.takeFirst();
        items << pItem->childItems();
        if (pItem->inherits("QQuickText") && !pItem->property("text").toString().isEmpty()
            && pItem->property("color").value<QColor>().alpha() == 0)
            unseen << described(pItem);
    }
    return unseen;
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
    void everyBorderIsDrawnAtEverySize_data();
    void everyBorderIsDrawnAtEverySize();
    void levelButtonsShowCaptionAndValue_data();
    void levelButtonsShowCaptionAndValue();
    void levelValueKeepsItsSizeWhateverTheCaption_data();
    void levelValueKeepsItsSizeWhateverTheCaption();
    void faderCaptionsFitTheirFader_data();
    void faderCaptionsFitTheirFader();
    void meterCaptionStaysReadable();
    void smallerControlsKeepTheirTextsReadable();
    void longCaptionsStayInsideTheirControl_data();
    void longCaptionsStayInsideTheirControl();
    void refitsWhenOnlyTheBoxChanges_data();
    void refitsWhenOnlyTheBoxChanges();
    void faderValueAtItsSmallest();
    void faderKeepsItsValueWhenSmall_data();
    void faderKeepsItsValueWhenSmall();
    void everyWordAfterALongOneIsRead_data();
    void everyWordAfterALongOneIsRead();
    void levelButtonsBreakAfterALongWord_data();
    void levelButtonsBreakAfterALongWord();
    void wordTooWideIsElidedOnEveryKind_data();
    void wordTooWideIsElidedOnEveryKind();
    void imageGivesWayBeforeItsCaptionShrinks_data();
    void imageGivesWayBeforeItsCaptionShrinks();
    void faderCaptionKeepsWhatWasTyped();
    void captionTakesItsLargestReading_data();
    void captionTakesItsLargestReading();

private:
    // Every row works in one editor, started afresh.
    SharedEditor m_editor;
};

void TestCaptionFit::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}


namespace {

// The page of a control just dropped, on the Properties tab: the drop has
// picked it alone and built its page, as the user sees once it is drawn; a
// click on it (step "select") where the drop left more or another picked.
bool pageOnShow(EditorFixture &editor, EditorSteps &steps, const CControl *pControl, int index)
{
    if (!TestSupport::waitForFrame(editor.view()))
        return false;
    const BToolSelectCommand *pTool = editor.model()->selectTool();
    const QList<CControl *> picked = pTool ? pTool->selection() : QList<CControl *>();
    if (picked.size() == 1 && picked.first() == pControl)
        return editor.showPropertiesTab() && editor.page();
    return steps.run(QStringLiteral("select %1").arg(index));
}

} // namespace

void TestCaptionFit::everyKindDrawsItsTextsWhole_data()
{
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<QString>("canvas"); // steps choosing the canvas; none keeps the phone's
    QTest::addColumn<QStringList>("texts"); // pasted in turn as each control's caption; none keeps the design's
    QTest::addColumn<bool>("smallest"); // each control dragged by its handles to its smallest size with its first text
    QTest::addColumn<QString>("then"); // steps once every kind is placed; none for none
    const QVariantMap faders{{QStringLiteral("Level"), QStringLiteral("slider")},
                             {QStringLiteral("Meter"), QStringLiteral("bar")}};
    const QVariantMap buttons{{QStringLiteral("Level"), QStringLiteral("button")},
                              {QStringLiteral("Meter"), QStringLiteral("image")}};
    const QString longText = QStringLiteral("Konferenzraumbeschallung Saal Nord Ebene 3");
    const QString shortText = QStringLiteral("A");
    const QString portrait = QStringLiteral("canvas 10 Portrait");
    const QString smaller = QStringLiteral("canvas 7.5 Landscape");
    QTest::newRow("faders, bar meters") << faders << QString() << QStringList() << false << QString();
    QTest::newRow("level buttons, image meters") << buttons << QString() << QStringList() << false << QString();
    // Rows of one canvas share their drops: each text is pasted over the one before.
    QTest::newRow("faders, bar meters, long then short texts, smallest")
        << faders << QString() << QStringList{longText, shortText} << true << QString();
    QTest::newRow("level buttons, image meters, long then short texts, smallest")
        << buttons << QString() << QStringList{longText, shortText} << true << QString();
    QTest::newRow("faders, bar meters, 10 inch portrait, long texts, smaller canvas")
        << faders << portrait << QStringList{longText} << false << smaller;
    QTest::newRow("level buttons, image meters, 10 inch portrait, short texts, smaller canvas")
        << buttons << portrait << QStringList{shortText} << false << smaller;
    QTest::newRow("level buttons, image meters, 7.5 inch landscape")
        << buttons << smaller << QStringList() << false << QString();
}

// Each control the project tree offers, dragged from an imported design,
// draws every text whole inside its box: at its template's size, with a
// long or a short caption pasted on its page, at the smallest size its
// handles give it, and after a canvas change makes it smaller. A drop the
// canvas refuses is a fault too: a kind that no longer drops would
// otherwise leave the test unseen.
void TestCaptionFit::everyKindDrawsItsTextsWhole()
{
    QFETCH(QVariantMap, settings);
    QFETCH(QString, canvas);
    QFETCH(QStringList, texts);
    QFETCH(bool, smallest);
    QFETCH(QString, then);
    EditorFixture &editor = m_editor.fresh(settings);
    QVERIFY(editor.isReady());
    EditorSteps steps(&editor, stageDesign());
    if (!canvas.isEmpty())
        QVERIFY(steps.run(canvas));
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
    // A parameter set asks which sets its links stand for: the user ticks them all.
    const ModalAnswer answer([](DModalDialog *pDialog) {
        if (auto *pAll = pDialog->findChild<QCheckBox *>(QStringLiteral("m_pSelectBox")))
            QTest::mouseClick(pAll, Qt::LeftButton, {}, QPoint(8, pAll->height() / 2));
        return DialogDriver::press(pDialog, QDialogButtonBox::Ok) ? pDialog->result() : int(QDialog::Rejected);
    });
    for (QStandardItem *pItem : std::as_const(items)) {
        const int before = editor.panel()->childCount();
        // Dragged as the tree drags it, onto the panel near its top left.
        if (!editor.dragToCanvas(pItem, dropPoint) || editor.panel()->childCount() != before + 1) {
            faults << QStringLiteral("refused: ") + (pItem->parent() ? pItem->parent()->text() + QLatin1Char('/') : QString())
                          + pItem->text();
            continue;
        }
        CControl *pControl = editor.panel()->children().last();
        for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
            if (pWidget && !kinds.contains(pWidget->typeName()))
                kinds << pWidget->typeName();
        }
        // As placed, a text is read from its layout; changed, from what the window draws. Each
        // state is checked while the control lies on top of those placed before. A kind made
        // smaller by its handles is placed at that size after: only rows that resize none
        // check what is placed.
        if (!smallest)
            faults << unreadTexts(pControl);
        for (int i = 0; i < texts.size(); ++i) {
            if (pageOnShow(editor, steps, pControl, before)) {
                // Its caption, whichever field of its page holds it, pasted as a user pastes a long one.
                for (const char *field : {"m_pLabelEdit", "m_pTextEdit", "m_pTextOffEdit", "m_pTextOnEdit"}) {
                    const auto *pField = editor.page() ? editor.page()->findChild<QLineEdit *>(QLatin1String(field))
                                                       : nullptr;
                    const bool typable = pField && pField->isEnabled() && !pField->isReadOnly();
                    if (editor.pasteInto(field, texts.at(i)) != typable)
                        faults << pControl->name() + QLatin1String(": not pasted into ") + QLatin1String(field);
                }
            }
            // Made smallest with the first caption; the next is fitted anew to the smallest box.
            if (smallest && i == 0) {
                // Picked with a click, unless its page is on show already.
                if (pControl->mode() != CControl::ModeSelected)
                    editor.click(editor.controlPoint(pControl, 0.5, 0.5));
                editor.drag(editor.controlPoint(pControl, 1.0, 0.5), QPoint(-1000, 0));
                editor.drag(editor.controlPoint(pControl, 0.5, 1.0), QPoint(0, -1000));
            }
            faults << misdrawnTexts(pControl, editor);
        }
    }
    // A fader's caption is a label whose own fit is not the control's layout: told apart.
    const auto faderCaptions = [&]() {
        QStringList captions;
        for (const CControl *pControl : editor.panel()->children()) {
            if (pControl->type() == QLatin1String("Slider"))
                captions << faults.filter(QRegularExpression(
                    QLatin1Char('^') + QRegularExpression::escape(pControl->name() + QLatin1String(" label: "))));
        }
        captions.removeDuplicates();
        for (const QString &caption : std::as_const(captions))
            faults.removeAll(caption);
        return captions;
    };
    if (!then.isEmpty()) {
        const QList<QRectF> before = boundsOf(editor);
        QVERIFY(steps.run(then));
        QVERIFY2(boundsOf(editor).first().width() < before.first().width(), qPrintable(then));
        faults << misdrawnTexts(editor);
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
    const QStringList captions = faderCaptions();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // At its smallest a fader's caption row is 1.2 units high, lower than a line at the
    // readable size: the caption is left out, not drawn below that size or outside the row.
    QVERIFY2(captions.isEmpty(), qPrintable(captions.join(QLatin1Char('\n'))));
}

namespace {

// The device pixels along a control's edge, two units deep, that differ between two grabs of the window.
int changedAlongTheEdge(const QImage &before, const QImage &after, const QRectF &control)
{
    const QRect outer = TextInk::devicePixels(before, control) & before.rect();
    const QRect inner = TextInk::devicePixels(before, control.adjusted(2, 2, -2, -2));
    int changed = 0;
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        for (int x = outer.left(); x <= outer.right(); ++x) {
            if (!inner.contains(x, y) && before.pixel(x, y) != after.pixel(x, y))
                ++changed;
        }
    }
    return changed;
}

} // namespace

void TestCaptionFit::everyBorderIsDrawnAtEverySize_data()
{
    QTest::addColumn<QString>("canvas");
    QTest::newRow("10 inch portrait") << "canvas 10 Portrait";
    QTest::newRow("4 inch landscape") << "canvas 4 Landscape";
}

// Each control the project tree offers whose page has a Border box, dragged
// from an imported design, draws its border while the box is ticked, on a
// large canvas and on a small one: what unticking it takes off the control's
// edge runs along most of it.
void TestCaptionFit::everyBorderIsDrawnAtEverySize()
{
    QFETCH(QString, canvas);
    const QVariantMap buttons{{QStringLiteral("Level"), QStringLiteral("button")}};
    EditorFixture &editor = m_editor.fresh(buttons);
    QVERIFY(editor.isReady());
    EditorSteps steps(&editor, stageDesign());
    QVERIFY(steps.run(canvas));
    QVERIFY(editor.importDesign(stageDesign()));
    auto *pTree = qobject_cast<KTreeController *>(editor.model()->findController(ControllerId::ProjectTree));
    QVERIFY(pTree);
    VModel *pModel = pTree->itemModel();
    QList<QStandardItem *> items;
    controlItems(pModel, pModel->invisibleRootItem(), &items);
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    const QPoint dropPoint = pArea->mapToScene(QPointF(10, 10)).toPoint();
    // A parameter set asks which sets its links stand for: the user ticks them all.
    const ModalAnswer answer([](DModalDialog *pDialog) {
        if (auto *pAll = pDialog->findChild<QCheckBox *>(QStringLiteral("m_pSelectBox")))
            QTest::mouseClick(pAll, Qt::LeftButton, {}, QPoint(8, pAll->height() / 2));
        return DialogDriver::press(pDialog, QDialogButtonBox::Ok) ? pDialog->result() : int(QDialog::Rejected);
    });
    QStringList faults;
    QStringList bordered;
    for (QStandardItem *pItem : std::as_const(items)) {
        const int before = editor.panel()->childCount();
        if (!editor.dragToCanvas(pItem, dropPoint) || editor.panel()->childCount() != before + 1)
            continue;
        CControl *pControl = editor.panel()->children().last();
        // Taken off again once checked, so that the next lies over none: Edit › Delete on the control picked.
        const auto takeOff = qScopeGuard([&]() {
            if (!steps.run(QStringLiteral("select %1; menu &Delete").arg(before)) || editor.panel()->childCount() != before)
                faults << pControl->name() + QLatin1String(": not deleted");
        });
        if (!pageOnShow(editor, steps, pControl, before))
            continue;
        // The page may be built anew at a change: its box is found on the page on show each time.
        const auto borderBox = [&editor]() {
            return editor.page() ? editor.page()->findChild<QAbstractButton *>(QStringLiteral("m_pBorder")) : nullptr;
        };
        const auto click = [](QAbstractButton *pBox) {
            QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(8, pBox->height() / 2));
        };
        if (!borderBox() || !borderBox()->isEnabled())
            continue;
        const QString kind = pControl->widgets().isEmpty() || !pControl->widgets().first()
                                 ? pControl->type()
                                 : pControl->widgets().first()->typeName();
        if (!bordered.contains(kind))
            bordered << kind;
        if (!borderBox()->isChecked())
            click(borderBox());
        QVERIFY(QTest::qWaitFor([&]() { return borderBox() && borderBox()->isChecked(); }));
        QVERIFY(frameDrawn(editor));
        const QRectF control = pArea->mapRectToScene(pControl->bounds());
        QImage ticked;
        QImage unticked;
        {
            const HiddenSelections hidden({pControl});
            QVERIFY(frameDrawn(editor));
            ticked = TextInk::grab(editor.view());
        }
        // The page of the control picked, as before the tick.
        QVERIFY(pageOnShow(editor, steps, pControl, before) && borderBox());
        click(borderBox());
        QVERIFY(QTest::qWaitFor([&]() { return borderBox() && !borderBox()->isChecked(); }));
        {
            const HiddenSelections hidden({pControl});
            QVERIFY(frameDrawn(editor));
            unticked = TextInk::grab(editor.view());
        }
        // Half the edge's length in device pixels: a border drawn runs along all of it.
        const QRect pixels = TextInk::devicePixels(ticked, control);
        const int changed = changedAlongTheEdge(ticked, unticked, control);
        if (changed < pixels.width() + pixels.height())
            faults << QStringLiteral("%1 %2: the border changes %3 pixels along its edge at %4")
                          .arg(pControl->name(), kind)
                          .arg(changed)
                          .arg(TestSupport::rectText(pControl->bounds()));
    }
    for (const char *kind : {"button", "droplist", "levelbutton", "textlink"})
        QVERIFY2(bordered.contains(QLatin1String(kind)), qPrintable(bordered.join(QLatin1Char(' '))));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestCaptionFit::levelButtonsShowCaptionAndValue_data()
{
    QTest::addColumn<QStringList>("steps"); // each a state of the panel, reached from the one before
    QTest::addColumn<QStringList>("captions"); // the last placed level buttons' caption in each state
    QTest::newRow("low, mid and high band")
        << QStringList{"", "design Stage EQ/Level 2 40 40", "design Stage EQ/Level 3 40 40"}
        << QStringList{"LOW", "MID", "HIGH"};
    QTest::newRow("a word, two words, a letter larger")
        << QStringList{"select 0; type m_pLabelEdit Bass", "select 0; type m_pLabelEdit West Input",
                       "select 0; type m_pLabelEdit B; type m_pWidthEdit 120; type m_pHeightEdit 300"}
        << QStringList{"Bass", "West Input", "B"};
}

// Between the buttons the caption and the value both show, whole, at the
// default size and at any size the user gives the control.
void TestCaptionFit::levelButtonsShowCaptionAndValue()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, captions);
    QCOMPARE(captions.size(), steps.size());
    EditorFixture &editor = m_editor.fresh({{QStringLiteral("Level"), QStringLiteral("button")}});
    QVERIFY(editor.isReady());
    EditorSteps run(&editor, stageDesign());
    QVERIFY(run.run(QStringLiteral("design Stage EQ/Level 1 40 40")));
    for (int state = 0; state < steps.size(); ++state) {
        const QString &caption = captions.at(state);
        QVERIFY(run.run(steps.at(state)));
        const CControl *pControl = editor.panel()->children().last();
        QQuickItem *pCaption = levelTextOf(pControl, QStringLiteral("caption"));
        QQuickItem *pValue = levelTextOf(pControl, QStringLiteral("value"));
        QVERIFY2(pCaption && pValue, qPrintable(caption));
        // Its words whole, on one line or broken at blanks where its lines are then larger.
        QCOMPARE(pCaption->property("text").toString().replace(QLatin1Char('\n'), QLatin1Char(' ')), caption);
        QVERIFY(!pValue->property("text").toString().isEmpty());
        const auto *pOwner = qobject_cast<QQuickItem *>(pControl->findWidget(QStringLiteral("levelbutton"))->widget());
        for (const QQuickItem *pText : {pCaption, pValue}) {
            QVERIFY2(!pText->property("truncated").toBool(), qPrintable(described(pText)));
            QVERIFY2(pText->property("lineCount").toInt() == linesGiven(pText), qPrintable(described(pText)));
            QVERIFY2(pText->property("contentWidth").toReal() <= pText->width() + 0.5, qPrintable(described(pText)));
            QVERIFY2(TestSupport::drawnPixels(pText) >= ReadablePixels, qPrintable(described(pText)));
            QVERIFY2(beyondTheButtons(pControl, pText).isEmpty(), qPrintable(beyondTheButtons(pControl, pText)));
        }
        // The caption above the value, neither drawn over the other.
        QVERIFY2(pCaption->mapRectToItem(pOwner, pCaption->boundingRect()).bottom()
                     <= pValue->mapRectToItem(pOwner, pValue->boundingRect()).top() + 0.5,
                 qPrintable(described(pCaption) + QLatin1Char(' ') + described(pValue)));
    }
}

void TestCaptionFit::levelValueKeepsItsSizeWhateverTheCaption_data()
{
    QTest::addColumn<QString>("then"); // steps once the panel is laid out; none for none
    QTest::addColumn<QSize>("size"); // the level buttons' size then; none for smaller than as placed
    const QString smaller = QStringLiteral("canvas 7.5 Landscape");
    QTest::newRow("80x200") << QString() << QSize(80, 200);
    QTest::newRow("smaller canvas") << smaller << QSize();
    QTest::newRow("38x93 on the smaller canvas")
        << smaller + QStringLiteral("; select 0; type m_pWidthEdit 38; type m_pHeightEdit 93") << QSize(38, 93);
}

// Level buttons laid out with a stage panel on a 10 inch portrait canvas,
// the caption typed on their page: the value is drawn whole at the size it
// has beside the short caption "LOW" at the same size; only the caption
// gives way, shrunk to the readable size, then elided. The longest caption
// is laid out with the panel, the others pasted over it once it is.
void TestCaptionFit::levelValueKeepsItsSizeWhateverTheCaption()
{
    QFETCH(QString, then);
    QFETCH(QSize, size);
    const QString shortCaption = QStringLiteral("LOW");
    const QStringList captions{QStringLiteral("Konferenzraumbeschallung Saal Nord Ebene 3"), shortCaption,
                               QStringLiteral("Stage Low Band Level")};
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    EditorSteps steps(&editor, namedStageDesign());
    QVERIFY(steps.run(QStringLiteral("canvas 10 Portrait")));
    QVERIFY(placeStageControls(editor, {}, captions.first()));
    if (!then.isEmpty())
        QVERIFY(steps.run(then));
    // The sizes each caption's texts are drawn at, compared with those beside "LOW" once all are read.
    QHash<QString, QPair<int, int>> pixelsBy;
    QHash<QString, QString> drawnTexts;
    for (const QString &typed : captions) {
        if (typed != captions.first())
            QVERIFY(steps.run(QStringLiteral("select 0; paste m_pLabelEdit ") + typed));
        QVERIFY(frameDrawn(editor));
        const CControl *pControl = editor.panel()->children().first();
        if (size.isValid())
            QCOMPARE(pControl->bounds().size().toSize(), size);
        else
            QVERIFY2(pControl->bounds().width() < 80 && pControl->bounds().height() < 200,
                     qPrintable(TestSupport::rectText(pControl->bounds())));
        const QQuickItem *pValue = levelTextOf(pControl, QStringLiteral("value"));
        const QQuickItem *pCaption = levelTextOf(pControl, QStringLiteral("caption"));
        QVERIFY(pValue && pCaption);
        const QString value = pControl->findWidget(QStringLiteral("levelbutton"))->widget()->property("valueText").toString();
        QVERIFY(!value.isEmpty());
        QCOMPARE(pValue->property("text").toString(), value);
        if (typed == shortCaption)
            QCOMPARE(pCaption->property("text").toString(), shortCaption);
        QVERIFY2(TestSupport::drawnPixels(pCaption) >= ReadablePixels, qPrintable(described(pCaption)));
        pixelsBy.insert(typed, {TestSupport::drawnPixels(pValue), TestSupport::drawnPixels(pCaption)});
        drawnTexts.insert(typed, described(pValue) + QLatin1Char(' ') + described(pCaption));
        // Whole, on one line each, elided only at the readable size, not drawn over each other.
        const QStringList faults = misdrawnTexts(pControl, editor);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        for (const QQuickItem *pText : {pCaption, pValue})
            QVERIFY2(beyondTheButtons(pControl, pText).isEmpty(), qPrintable(beyondTheButtons(pControl, pText)));
    }
    // The value as large beside every caption as beside "LOW", the caption no larger.
    const int shortPixels = pixelsBy.value(shortCaption).first;
    for (const QString &typed : captions) {
        QVERIFY2(pixelsBy.value(typed).first == shortPixels,
                 qPrintable(drawnTexts.value(typed) + QStringLiteral(", %1 px beside \"LOW\"").arg(shortPixels)));
        QVERIFY2(pixelsBy.value(typed).second <= shortPixels, qPrintable(drawnTexts.value(typed)));
    }
}

void TestCaptionFit::faderCaptionsFitTheirFader_data()
{
    QTest::addColumn<QString>("canvas");
    QTest::addColumn<QStringList>("steps"); // on the placed fader, each a state reached from the one before
    QTest::addColumn<QList<bool>>("smallest"); // for each state, whether no row holds a readable line
    QTest::newRow("phone, narrowed by its handle, at its smallest")
        << ""
        // Too narrow for the value at the size its row asks: only a fitted text keeps inside.
        // At its smallest no row holds a readable line: the caption and value are left out, not
        // drawn over the fader.
        << QStringList{"", "select 0; right 0 -45", "select 0; right 0 -1000; bottom 0 -1000"}
        << QList<bool>{false, false, true};
    QTest::newRow("10 inch portrait") << "canvas 10 Portrait" << QStringList{""} << QList<bool>{false};
    QTest::newRow("7.5 inch landscape") << "canvas 7.5 Landscape" << QStringList{""} << QList<bool>{false};
}

// A fader's caption and value keep inside their rows, at a readable size,
// so that they neither run into the control beside the fader nor are cut.
void TestCaptionFit::faderCaptionsFitTheirFader()
{
    QFETCH(QString, canvas);
    QFETCH(QStringList, steps);
    QFETCH(QList<bool>, smallest);
    QCOMPARE(smallest.size(), steps.size());
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    EditorSteps placing(&editor, stageDesign());
    if (!canvas.isEmpty())
        QVERIFY(placing.run(canvas));
    QVERIFY(placing.run(QStringLiteral("design Digital Outs/Level 20 40")));
    for (int state = 0; state < steps.size(); ++state) {
        QVERIFY(placing.run(steps.at(state)));
        QVERIFY(frameDrawn(editor));
        const CControl *pFader = editor.panel()->children().first();
        const QString where = steps.at(state) + QLatin1String(": ");
        for (const char *type : {"label", "textedit"}) {
            const WWidget *pWidget = pFader->findWidget(QLatin1String(type));
            QVERIFY(pWidget);
            const QList<QQuickItem *> texts = shownTexts(pWidget);
            QVERIFY2(texts.isEmpty() == smallest.at(state),
                     qPrintable(where + (texts.isEmpty() ? QLatin1String(type) : described(texts.first()))));
            for (const QQuickItem *pText : texts) {
                QVERIFY2(!pText->property("truncated").toBool(), qPrintable(where + described(pText)));
                QVERIFY2(pText->property("contentWidth").toReal() <= pText->width() + 0.5,
                         qPrintable(where + described(pText)));
                QVERIFY2(pText->property("contentHeight").toReal() <= pText->height() + 0.5,
                         qPrintable(where + described(pText)));
                QVERIFY2(TestSupport::drawnPixels(pText) >= ReadablePixels, qPrintable(where + described(pText)));
            }
        }
        if (!smallest.at(state))
            QVERIFY2(captionOf(pFader, QStringLiteral("label"))->property("text").toString().contains(QLatin1String("Digital Outs")),
                     qPrintable(where));
    }
}

// A meter made shorter keeps a long caption at a readable size inside the
// meter: shrunk only as far as it stays readable, then elided; at a height
// whose share for the caption is lower than a line, the line keeps its room.
void TestCaptionFit::meterCaptionStaysReadable()
{
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    EditorSteps steps(&editor, stageDesign());
    QVERIFY(steps.run(QStringLiteral("design Mic Inputs/Meter 40 40; select 0; type m_pLabelEdit Stage Box Input Meter")));
    const CControl *pMeter = editor.panel()->children().first();
    for (const int height : {200, 94}) {
        QVERIFY(steps.run(QStringLiteral("select 0; type m_pHeightEdit %1").arg(height)));
        QCOMPARE(qRound(pMeter->bounds().height()), height);
        QQuickItem *pText = captionOf(pMeter, QStringLiteral("meter"));
        QVERIFY(pText);
        QCOMPARE(pText->property("text").toString(), QStringLiteral("Stage Box Input Meter"));
        QVERIFY2(TestSupport::drawnPixels(pText) >= ReadablePixels, qPrintable(described(pText)));
        QVERIFY2(pText->property("contentWidth").toReal() <= pText->width() + 0.5, qPrintable(described(pText)));
        const auto *pOwner = qobject_cast<QQuickItem *>(pMeter->findWidget(QStringLiteral("meter"))->widget());
        const QRectF drawn = pText->mapRectToItem(pOwner, pText->boundingRect());
        QVERIFY2(QRectF(0, 0, pOwner->width(), pOwner->height()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn),
                 qPrintable(TestSupport::rectText(drawn)));
        const QStringList faults = misdrawnTexts(pMeter, editor, QStringLiteral("meter"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
}

// The meters of the panel that show no numbers on their scale.
QStringList metersWithoutScale(EditorFixture &editor)
{
    QStringList bare;
    for (const CControl *pControl : editor.panel()->children()) {
        const WWidget *pMeter = pControl->findWidget(QStringLiteral("meter"));
        // The caption and the units, and a number at each major tick.
        if (pMeter && shownTexts(pMeter).size() <= 2)
            bare << TestSupport::rectText(pControl->bounds());
    }
    return bare;
}

// A stage panel laid out on a 10 inch portrait canvas, then a 7.5 inch
// landscape one: the controls are made smaller, and every text they draw
// still lies whole and readable inside them; the level buttons' value shows
// whole whatever their caption. The same sizes reached with the handles draw
// the same.
void TestCaptionFit::smallerControlsKeepTheirTextsReadable()
{
    QList<QRectF> smaller;
    QStringList changed;
    {
        EditorFixture &editor = m_editor.fresh();
        QVERIFY(editor.isReady());
        QVERIFY(EditorSteps(&editor, namedStageDesign()).run(QStringLiteral("canvas 10 Portrait")));
        QVERIFY(placeStageControls(editor));
        QVERIFY2(metersWithoutScale(editor).isEmpty(), qPrintable(metersWithoutScale(editor).join(QLatin1Char(' '))));
        const QList<QRectF> before = boundsOf(editor);
        QVERIFY(EditorSteps(&editor, namedStageDesign()).run(QStringLiteral("canvas 7.5 Landscape")));
        smaller = boundsOf(editor);
        for (int i = 0; i < smaller.size(); ++i) {
            QVERIFY2(smaller.at(i).width() < before.at(i).width() && smaller.at(i).height() < before.at(i).height(),
                     qPrintable(TestSupport::rectText(smaller.at(i))));
        }
        const QStringList faults = misdrawnTexts(editor);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY2(metersWithoutScale(editor).isEmpty(), qPrintable(metersWithoutScale(editor).join(QLatin1Char(' '))));
        changed = drawing(editor);
    }

    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    QVERIFY(EditorSteps(&editor, namedStageDesign()).run(QStringLiteral("canvas 7.5 Landscape")));
    QVERIFY(placeStageControls(editor, smaller));
    // The handles move an edge in steps of the canvas's grid: the sizes come within a step.
    const QList<QRectF> resized = boundsOf(editor);
    const qreal step = VGrid(editor.model()->viewScale()).size();
    for (int i = 0; i < resized.size(); ++i) {
        QVERIFY2(qAbs(resized.at(i).width() - smaller.at(i).width()) <= step
                     && qAbs(resized.at(i).height() - smaller.at(i).height()) <= step,
                 qPrintable(TestSupport::rectText(resized.at(i)) + QStringLiteral(" for ")
                            + TestSupport::rectText(smaller.at(i))));
    }
    const QStringList faults = misdrawnTexts(editor);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QCOMPARE(withoutSizes(drawing(editor)), withoutSizes(changed));
}

void TestCaptionFit::longCaptionsStayInsideTheirControl_data()
{
    QTest::addColumn<QStringList>("steps"); // each a state of the control, reached from the one before
    QTest::addColumn<QList<int>>("lines"); // for each state, the most lines the texts may take; 0 for any; -1 for
                                           // any or no text at all
    const QString text = QStringLiteral("Konferenzraumbeschallung Saal Nord Ebene 3");
    const QString label = QStringLiteral("graphic Label 40 60; select 0; paste m_pLabelEdit ") + text;
    const QString link = QStringLiteral("link COLLECTION1/Home 40 60; select 0; paste m_pTextEdit ") + text;
    const QString mute = QStringLiteral("design Mic Inputs/Mute 40 60; select 0; paste m_pTextOffEdit ") + text
                         + QStringLiteral("; paste m_pTextOnEdit ") + text;
    const QString sized = QStringLiteral("select 0; type m_pWidthEdit %1; type m_pHeightEdit %2");
    const QString narrowest = QStringLiteral("; right 0 -200");
    // One control's states in turn: each size typed on its page, or given by its handles.
    QTest::newRow("label 120x30, typed 15x30, 260x120, at its smallest width")
        << QStringList{label + "; " + sized.arg(120).arg(30), sized.arg(15).arg(30), sized.arg(260).arg(120),
                       sized.arg(120).arg(30) + narrowest}
        << QList<int>{0, 0, 2, 0};
    QTest::newRow("a letter at 15x15") << QStringList{"graphic Label 40 60; select 0; type m_pLabelEdit A; "
                                                      + sized.arg(15).arg(15)}
                                       << QList<int>{1};
    QTest::newRow("panel link 120x30, 260x120, at its smallest width")
        << QStringList{link + "; " + sized.arg(120).arg(30), sized.arg(260).arg(120), sized.arg(120).arg(30) + narrowest}
        << QList<int>{0, 2, 0};
    QTest::newRow("text and image button 98x48, 60x60, 260x120, then a text button 60x60")
        << QStringList{mute + "; " + sized.arg(98).arg(48), sized.arg(60).arg(60), sized.arg(260).arg(120),
                       "select 0; pick m_pModeEdit Text; " + sized.arg(60).arg(60)}
        << QList<int>{0, 0, 2, 0};
    QTest::newRow("setup button 100x50") << QStringList{"graphic Setup Button 40 60; select 0; pick m_pModeEdit "
                                                        "Text+Image; paste m_pTextOffEdit "
                                                        + text + "; " + sized.arg(100).arg(50)}
                                         << QList<int>{0};
    // The sizes a smaller canvas gave a stage panel's controls.
    QTest::newRow("level buttons 38x93") << QStringList{"level &Button; design Stage EQ/Level 1 40 60; select 0; "
                                                        "type m_pLabelEdit Stage Low Band Level; "
                                                        + sized.arg(38).arg(93)}
                                         << QList<int>{0};
    QTest::newRow("fader 38x168") << QStringList{"design Digital Outs/Level 40 60; select 0; type m_pLabelEdit West "
                                                 "Output; "
                                                 + sized.arg(38).arg(168)}
                                  << QList<int>{0};
    QTest::newRow("meter 28x94") << QStringList{"design Mic Inputs/Meter 40 60; select 0; type m_pLabelEdit Stage Box; "
                                                + sized.arg(28).arg(94)}
                                 << QList<int>{0};
    QTest::newRow("level buttons at their smallest")
        << QStringList{"level &Button; design Stage EQ/Level 1 40 60; select 0; right 0 -300; bottom 0 -400"}
        << QList<int>{-1};
    QTest::newRow("meter at its lowest, then at its smallest")
        << QStringList{"design Mic Inputs/Meter 40 60; select 0; bottom 0 -400", "select 0; right 0 -300"}
        << QList<int>{-1, -1};
    QTest::newRow("meter image at its smallest")
        << QStringList{"level &Icon; design Mic Inputs/Meter 40 60; select 0; right 0 -300; bottom 0 -400"}
        << QList<int>{-1};
    // "Panel Right MUTE": beside its image, a word on each line, none elided.
    QTest::newRow("mic mute 40x40") << QStringList{"design Panel Mics/Mic 2 Mute 40 60; " + sized.arg(40).arg(40)}
                                    << QList<int>{3};
}

// A long caption on a phone's canvas, or a small control's caption, is drawn
// whole where it fits, else at the largest size its lines fit, on one line or
// broken at blanks (at 260x120 on two, larger than one would be), a word
// still too wide elided: never in pieces, never wider than or outside its
// control.
void TestCaptionFit::longCaptionsStayInsideTheirControl()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, lines);
    QCOMPARE(lines.size(), steps.size());
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    EditorSteps run(&editor, stageDesign());
    for (int state = 0; state < steps.size(); ++state) {
        const QString &reached = steps.at(state);
        const int most = lines.at(state);
        QVERIFY2(run.run(reached), qPrintable(reached));
        const QStringList faults = misdrawnTexts(editor);
        QVERIFY2(faults.isEmpty(), qPrintable(reached + QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
        const QStringList drawn = drawing(editor);
        QVERIFY2(most < 0 || !drawn.isEmpty(), qPrintable(reached));
        for (const CControl *pControl : editor.panel()->children()) {
            for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
                for (const QQuickItem *pText : pWidget ? shownTexts(pWidget) : QList<QQuickItem *>()) {
                    QVERIFY2(most <= 0 || pText->property("lineCount").toInt() <= most,
                             qPrintable(reached + QLatin1String(": ") + described(pText)));
                    QVERIFY2(most <= 0 || !isElided(pText), qPrintable(reached + QLatin1String(": ") + described(pText)));
                }
            }
        }
    }
}

void TestCaptionFit::refitsWhenOnlyTheBoxChanges_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("steps"); // change the caption's box and nothing the caption asks
    QTest::addColumn<QString>("type"); // the widget whose caption is at stake
    // The caption's size follows the meter's height only.
    QTest::newRow("meter narrowed")
        << "design Mic Inputs/Meter 40 40; select 0; type m_pLabelEdit Stage Box; type m_pWidthEdit 120"
        << "right 0 -80" << "meter";
    // Between these heights a fader's caption asks for the canvas's standard size.
    QTest::newRow("fader made shorter")
        << "design Digital Outs/Level 40 40; select 0; type m_pLabelEdit West Output Main Hall Delay"
        << "bottom 0 -90" << "label";
}

// A caption is fitted anew when only its box changes, its wanted size and
// its text staying as they were: a narrower or lower box is not drawn over.
void TestCaptionFit::refitsWhenOnlyTheBoxChanges()
{
    QFETCH(QString, setup);
    QFETCH(QString, steps);
    QFETCH(QString, type);
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    EditorSteps run(&editor, stageDesign());
    QVERIFY(run.run(setup));
    QVERIFY(frameDrawn(editor));
    const CControl *pControl = editor.panel()->children().first();
    QQuickItem *pText = captionOf(pControl, type);
    QVERIFY(pText);
    const QString before = described(pText);
    const qreal wanted = pText->property("font").value<QFont>().pixelSize();
    const QString text = pText->property("text").toString();
    // What the caption asks for: a fitted text's pixels, a label's text size.
    const char *askedName = pText->property("pixels").isValid() ? "pixels" : "textSize";
    const QVariant asked = pText->property(askedName);
    QVERIFY2(misdrawnTexts(editor).isEmpty(), qPrintable(misdrawnTexts(editor).join(QLatin1Char('\n'))));
    QVERIFY(run.run(QStringLiteral("select 0; ") + steps));
    QVERIFY(frameDrawn(editor));
    // The box changed, what the caption asks did not, and it is drawn smaller to fit.
    QCOMPARE(pText->property("text").toString(), text);
    QCOMPARE(pText->property(askedName), asked);
    QVERIFY2(pText->property("font").value<QFont>().pixelSize() < wanted, qPrintable(described(pText)));
    const QStringList faults = misdrawnTexts(editor);
    QVERIFY2(faults.isEmpty(), qPrintable(before + QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
}

// A fader dragged by its handles to its smallest size: its value is drawn
// readable inside its row, or left out where the row cannot hold a line.
void TestCaptionFit::faderValueAtItsSmallest()
{
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    QVERIFY(EditorSteps(&editor, stageDesign())
                .run(QStringLiteral("design Digital Outs/Level 40 60; select 0; right 0 -300; bottom 0 -400")));
    const CControl *pFader = editor.panel()->children().first();
    QVERIFY2(pFader->bounds().height() < 40, qPrintable(TestSupport::rectText(pFader->bounds())));
    const QStringList faults = misdrawnTexts(pFader, editor, QStringLiteral("textedit"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestCaptionFit::faderKeepsItsValueWhenSmall_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("shownCaption"); // shown beside the value too; none where its row may be too low
    const QString fader = QStringLiteral("design Digital Outs/Level 40 60; select 0; type m_pLabelEdit East Output");
    const QString lobby = QStringLiteral("design Lobby Gain/Level 40 60; select 0");
    const QString sized = QStringLiteral("; type m_pWidthEdit %1; type m_pHeightEdit %2");
    const QString turned = QStringLiteral("; tick m_pHorizontalRadioButton");
    const QString mics = QStringLiteral("; type m_pLabelEdit Mics 1-4");
    const QString smaller = QStringLiteral("canvas 7.5 Landscape; ");
    QTest::newRow("25x114") << fader + sized.arg(25).arg(114) << QString();
    QTest::newRow("turned, 111x25") << fader + turned + sized.arg(111).arg(25) << QString();
    QTest::newRow("38x169") << fader + sized.arg(38).arg(169) << QString();
    // Sized upright, then turned: the turn lays the rows out from the upright ones.
    QTest::newRow("25x114 turned to 111x25") << lobby + sized.arg(25).arg(114) + turned << QString();
    QTest::newRow("7.5 inch landscape, 37x166 turned to 162x38")
        << smaller + lobby + mics + sized.arg(37).arg(166) + turned << "Mics 1-4";
    QTest::newRow("7.5 inch landscape, turned, 162x38") << smaller + lobby + mics + turned + sized.arg(162).arg(38)
                                                        << "Mics 1-4";
}

// A fader made small keeps its value, whole and readable, wherever a line of
// it fits the rooms of its caption and value, in either orientation: the
// caption gives way first. A caption still shown keeps off the frame's side
// borders and off the value. What the user saved is drawn alike when opened
// (File › Save As, then File › Open).
void TestCaptionFit::faderKeepsItsValueWhenSmall()
{
    QFETCH(QString, steps);
    QFETCH(QString, shownCaption);
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    QVERIFY(EditorSteps(&editor, stageDesign()).run(steps));
    QTemporaryDir dir;
    for (const bool reopened : {false, true}) {
        if (reopened) {
            const QString path = dir.filePath(QStringLiteral("fader.cpz"));
            QVERIFY(editor.saveProjectAs(path));
            QVERIFY(editor.openProject(path));
        }
        QVERIFY(frameDrawn(editor));
        const CControl *pFader = editor.panel()->children().first();
        const QString where = TestSupport::rectText(pFader->bounds())
                              + (reopened ? QStringLiteral(", opened again") : QString());
        QQuickItem *pValue = captionOf(pFader, QStringLiteral("textedit"));
        QVERIFY2(pValue, qPrintable(QStringLiteral("no value on the fader at ") + where));
        QVERIFY2(!isElided(pValue) && pValue->property("lineCount").toInt() == 1
                     && pValue->property("contentWidth").toReal() <= pValue->width() + 0.5
                     && pValue->property("contentHeight").toReal() <= pValue->height() + 0.5
                     && TestSupport::drawnPixels(pValue) >= ReadablePixels,
                 qPrintable(described(pValue) + QStringLiteral(" at ") + where));
        const QStringList faults = misdrawnTexts(pFader, editor);
        QVERIFY2(faults.isEmpty(), qPrintable(where + QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
        QQuickItem *pCaption = captionOf(pFader, QStringLiteral("label"));
        QVERIFY2(pCaption || shownCaption.isEmpty(), qPrintable(QStringLiteral("no caption on the fader at ") + where));
        if (!pCaption)
            continue;
        // A short caption its row holds on a line is drawn on one, in either font set.
        if (!shownCaption.isEmpty())
            QVERIFY2(pCaption->property("text").toString() == shownCaption && !isElided(pCaption)
                         && pCaption->property("lineCount").toInt() == 1,
                     qPrintable(described(pCaption) + QStringLiteral(" at ") + where));
        // Its lines lie whole in its row: none is cut in half over the value.
        QVERIFY2(pCaption->property("contentHeight").toReal() <= pCaption->height() + 0.5,
                 qPrintable(described(pCaption) + QStringLiteral(" at ") + where));
        // What a text draws: its lines, as far as its box when it is clipped.
        const auto drawn = [](const QQuickItem *pText) {
            const QRectF lines = pText->boundingRect();
            return pText->mapRectToScene(pText->clip() ? lines & QRectF(0, 0, pText->width(), pText->height()) : lines);
        };
        const QRectF caption = drawn(pCaption);
        const QRectF value = drawn(pValue);
        QVERIFY2(!caption.adjusted(0.5, 0.5, -0.5, -0.5).intersects(value),
                 qPrintable(described(pCaption) + QStringLiteral(" over ") + described(pValue) + QStringLiteral(" at ")
                            + where));
        // The frame's side borders lie at the control's sides.
        const QRectF frame = editor.model()->qmlRootItem()->mapRectToScene(pFader->bounds());
        QCOMPARE(TextInk::outside(editor.view(), {{pCaption, frame.adjusted(3, -frame.height(), -3, frame.height())}})
                     .first(),
                 0);
    }
}

void TestCaptionFit::everyWordAfterALongOneIsRead_data()
{
    QTest::addColumn<QString>("steps"); // the control placed, its caption and size typed
    QTest::addColumn<QString>("type"); // the widget that draws the caption
    QTest::addColumn<QStringList>("whole"); // words read whole, in this order, on lines of their own
    const QString longFirst = QStringLiteral("Konferenzraumbeschallung Saal Nord Ebene 3");
    const QString broken = QStringLiteral("Saal<br>Nord Ebene 3");
    const QStringList after{"Saal", "Nord", "Ebene", "3"};
    const QString sized = QStringLiteral("; type m_pWidthEdit %1; type m_pHeightEdit %2");
    const auto mute = [](const QString &text) {
        return QStringLiteral("design Mic Inputs/Mute 40 60; select 0; type m_pTextOffEdit %1; type m_pTextOnEdit %1")
            .arg(text);
    };
    const QString setup = QStringLiteral("graphic Setup Button 40 60; select 0; pick m_pModeEdit Text+Image; "
                                         "type m_pTextOffEdit ");
    QTest::newRow("text and image button 98x48") << mute(longFirst) + sized.arg(98).arg(48) << "button" << after;
    QTest::newRow("setup button 100x50") << setup + longFirst + sized.arg(100).arg(50) << "button" << after;
    QTest::newRow("text button 60x60") << mute(longFirst) + "; pick m_pModeEdit Text" + sized.arg(60).arg(60)
                                       << "button" << after;
    QTest::newRow("panel link 60x60")
        << "link COLLECTION1/Home 40 60; select 0; type m_pTextEdit " + longFirst + sized.arg(60).arg(60) << "panellink"
        << after;
    // A line break typed into the caption is kept by every kind.
    QTest::newRow("level buttons 80x200, a line break")
        << "level &Button; design Stage EQ/Level 1 40 60; select 0; type m_pLabelEdit " + broken + sized.arg(80).arg(200)
        << "levelbutton" << after;
    const QString lobby = QStringLiteral("design Lobby Gain/Level 40 60; select 0; type m_pLabelEdit ");
    QTest::newRow("fader 80x360") << lobby + longFirst + sized.arg(80).arg(360) << "label" << after;
    // Made smaller, its row holds two lines: the words after the long one on the second.
    QTest::newRow("fader 80x360, smaller canvas")
        << "canvas 10 Portrait; " + lobby + "Konferenzraumbeschallung Saal Nord" + sized.arg(80).arg(360)
               + "; canvas 7.5 Landscape"
        << "label" << QStringList{"Saal", "Nord"};
    QTest::newRow("fader, a line break")
        << "design Digital Outs/Level 40 60; select 0; type m_pLabelEdit " + broken << "label" << after;
    QTest::newRow("text button, a line break") << mute(broken) + "; pick m_pModeEdit Text" << "button" << after;
}

// A caption whose first word is too wide for its control at the readable
// size: that word is elided on its own line and the words after it take the
// lines that follow, as many as the control holds; a line break in the
// caption starts a new line. What the user reads: each word whole or cut
// short with the mark, none lost without one, at a readable size, inside the
// control.
void TestCaptionFit::everyWordAfterALongOneIsRead()
{
    QFETCH(QString, steps);
    QFETCH(QString, type);
    QFETCH(QStringList, whole);
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    QVERIFY(EditorSteps(&editor, stageDesign()).run(steps));
    QVERIFY(frameDrawn(editor));
    const CControl *pControl = editor.panel()->children().first();
    const WWidget *pWidget = pControl->findWidget(type);
    QVERIFY(pWidget);
    const QList<QQuickItem *> texts = shownTexts(pWidget);
    QVERIFY2(!texts.isEmpty(), qPrintable(TestSupport::rectText(pControl->bounds())));
    QQuickItem *pCaption = type == QLatin1String("levelbutton") ? namedText(texts, QStringLiteral("caption"))
                                                                 : texts.first();
    QVERIFY2(pCaption, qPrintable(described(texts.first())));
    const QByteArray what = described(pCaption).toUtf8();
    // Nothing dropped by the Text at its last line: every word it was given is drawn.
    QVERIFY2(!pCaption->property("truncated").toBool(), what);
    const QStringList read = wordsRead(pCaption);
    QVERIFY2(read.mid(read.size() - whole.size()) == whole, what);
    // The words before them are the caption's first, whole or cut short with the mark.
    for (const QString &word : read.mid(0, read.size() - whole.size()))
        QVERIFY2(word.endsWith(QChar(0x2026)) || word == QLatin1String("Konferenzraumbeschallung"), what);
    // On two lines at least: narrower than the words read on one line.
    QFont font = pCaption->property("font").value<QFont>();
    font.setPixelSize(TestSupport::drawnPixels(pCaption));
    QVERIFY2(pCaption->property("contentWidth").toReal()
                 < QFontMetricsF(font).horizontalAdvance(read.join(QLatin1Char(' '))) - 1,
             what);
    const QStringList faults = misdrawnTexts(pControl, editor, type);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestCaptionFit::levelButtonsBreakAfterALongWord_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("whole");
    const QString longFirst = QStringLiteral("Konferenzraumbeschallung Saal Nord Ebene 3");
    const QStringList after{"Saal", "Nord", "Ebene", "3"};
    QTest::newRow("level buttons 80x200")
        << "level &Button; design Lobby Gain/Level 40 60; select 0; type m_pLabelEdit " + longFirst
               + "; type m_pWidthEdit 80; type m_pHeightEdit 200"
        << "levelbutton" << after;
    QTest::newRow("level buttons 60x200")
        << "level &Button; design Stage EQ/Level 1 40 60; select 0; type m_pLabelEdit " + longFirst
               + "; type m_pWidthEdit 60; type m_pHeightEdit 200"
        << "levelbutton" << after;
}

// Level buttons captioned with a word too wide for them at the readable size,
// as every other kind: the word elided on its own line, the words after it
// on the lines below, as many as the room holds, read as the captions with a
// long first word are read.
void TestCaptionFit::levelButtonsBreakAfterALongWord()
{
    everyWordAfterALongOneIsRead();
}

namespace {

// A word no kind holds on a line at the readable size, an ampersand and a
// per cent sign before it, which markup would read as themselves.
QString wideWordCaption()
{
    return QStringLiteral("\u00d6l & G\u00e4ste 100% Raumkombinationsschaltung 2-4 K\u00fcche");
}

} // namespace

void TestCaptionFit::wordTooWideIsElidedOnEveryKind_data()
{
    QTest::addColumn<QString>("steps"); // the control placed, the caption pasted on its page
    QTest::addColumn<QString>("type"); // the widget that draws the caption
    // The words after the long one on the lines below, where the box holds them; else the
    // caption ends at the long word, cut short with the mark.
    QTest::addColumn<bool>("after");
    const QString caption = wideWordCaption();
    const QString sized = QStringLiteral("; type m_pWidthEdit %1; type m_pHeightEdit %2");
    const QString mute = QStringLiteral("design Mic Inputs/Mute 40 60; select 0; paste m_pTextOffEdit %1; "
                                        "paste m_pTextOnEdit %1")
                             .arg(caption);
    QTest::newRow("fader as dropped") << "design Lobby Gain/Level 40 60; select 0; paste m_pLabelEdit " + caption
                                      << "label" << true;
    QTest::newRow("level buttons as dropped")
        << "level &Button; design Lobby Gain/Level 40 60; select 0; paste m_pLabelEdit " + caption << "levelbutton"
        << false;
    QTest::newRow("label 80x40") << "graphic Label 40 60; select 0; paste m_pLabelEdit " + caption + sized.arg(80).arg(40)
                                 << "label" << false;
    QTest::newRow("panel link 80x40")
        << "link COLLECTION1/Home 40 60; select 0; paste m_pTextEdit " + caption + sized.arg(80).arg(40) << "panellink"
        << true;
    QTest::newRow("text link 90x50")
        << "design ParameterSets/Evening 40 60; select 0; paste m_pTextEdit " + caption + sized.arg(90).arg(50)
        << "textlink" << true;
    QTest::newRow("text button 80x50") << mute + "; pick m_pModeEdit Text" + sized.arg(80).arg(50) << "button" << true;
    QTest::newRow("text and image button 100x50") << mute + sized.arg(100).arg(50) << "button" << true;
}

// A caption holding a word too wide for its line at the readable size, on
// every kind that draws one: that word is drawn whole where it fits its line,
// else cut short with the mark, no letter cut at the box; the words before
// it are read whole, and the words after it too where the box holds their
// line.
void TestCaptionFit::wordTooWideIsElidedOnEveryKind()
{
    QFETCH(QString, steps);
    QFETCH(QString, type);
    QFETCH(bool, after);
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    EditorSteps run(&editor, stageDesign());
    QVERIFY(run.run(steps));
    const CControl *pControl = editor.panel()->children().first();
    const WWidget *pWidget = pControl->findWidget(type);
    QVERIFY(pWidget);
    const QList<QQuickItem *> texts = shownTexts(pWidget);
    QQuickItem *pCaption = type == QLatin1String("levelbutton") ? namedText(texts, QStringLiteral("caption"))
                                                                 : texts.value(0);
    QVERIFY2(pCaption, qPrintable(TestSupport::rectText(pControl->bounds())));
    const QByteArray what = (described(pCaption) + QLatin1String(" in ") + TestSupport::rectText(pControl->bounds()))
                                .toUtf8();
    const QStringList typed = wideWordCaption().split(QLatin1Char(' '));
    const QStringList read = wordsRead(pCaption);
    // Each word read is the one typed there, whole or cut short with the mark.
    QVERIFY2(read.size() <= typed.size(), what);
    for (int i = 0; i < read.size(); ++i) {
        const QString &word = read.at(i);
        QVERIFY2(word == typed.at(i) || (word.endsWith(QChar(0x2026)) && typed.at(i).startsWith(word.chopped(1))),
                 what);
    }
    // A box that holds three lines at the readable size shows the words after the long one whole.
    if (after && pCaption->height() >= 3 * DrawnCaptions::readableLine()) {
        QVERIFY2(!pCaption->property("truncated").toBool(), what);
        QCOMPARE(read.mid(read.size() - 2), typed.mid(typed.size() - 2));
    }
    // Nothing cut at the box: every line inside it, its ink too, at a readable size.
    const QStringList unread = DrawnCaptions::unreadTexts(pControl, editor);
    QVERIFY2(unread.isEmpty(), qPrintable(unread.join(QLatin1Char('\n'))));
    const QStringList faults = misdrawnTexts(pControl, editor, type);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestCaptionFit::imageGivesWayBeforeItsCaptionShrinks_data()
{
    QTest::addColumn<QString>("steps"); // the button placed, its caption typed, its size given
    const QString text = QStringLiteral("Konferenzraumbeschallung Saal Nord Ebene 3");
    const QString mute = QStringLiteral("design Mic Inputs/Mute 40 60; select 0; paste m_pTextOffEdit %1; "
                                        "paste m_pTextOnEdit %1; type m_pWidthEdit 157; type m_pHeightEdit 104")
                             .arg(text);
    const QString setup = QStringLiteral("graphic Setup Button 40 60; select 0; pick m_pModeEdit Text+Image; "
                                         "paste m_pTextOffEdit %1; type m_pWidthEdit 157; type m_pHeightEdit 104")
                              .arg(text);
    // "FOOT": a label at the foot of the canvas, so that a smaller canvas makes the whole panel smaller.
    const QString foot = QStringLiteral("; FOOT");
    QTest::newRow("mute 157x104") << mute;
    QTest::newRow("setup button 157x104") << setup;
    QTest::newRow("mute 157x104, 10 inch to 7.5 inch") << "canvas 10 Portrait; " + mute + foot + "; canvas 7.5 Landscape";
    QTest::newRow("mute 157x104, 10 inch to 6 inch") << "canvas 10 Portrait; " + mute + foot + "; canvas 6 Landscape";
    // As a user goes about it: the size typed first, then only the text the
    // button shows; with its border ticked, saved and opened again, and on a
    // canvas made smaller.
    const QString sizeFirst = QStringLiteral("design Lobby Gain/Mute 40 60; select 0; type m_pWidthEdit 157; "
                                             "type m_pHeightEdit 104; type m_pTextOffEdit %1")
                                  .arg(text);
    QTest::newRow("mute, size then off text") << sizeFirst;
    QTest::newRow("mute, size then off text, border") << sizeFirst + "; tick m_pBorder";
    QTest::newRow("mute, size then off text, reopened") << sizeFirst + "; REOPEN";
    QTest::newRow("mute, size then off text, 10 inch to 7.5 inch")
        << "canvas 10 Landscape; " + sizeFirst + foot + "; canvas 7.5 Landscape";
    QTest::newRow("mute, size then off text, 10 inch to 6 inch")
        << "canvas 10 Landscape; " + sizeFirst + foot + "; canvas 6 Landscape";
}

// A button's image beside its caption gives way, down to half the side the
// button asks for, before the caption is drawn smaller than the button's
// text size asks, or elided: a caption drawn so lies beside an image of half
// that side.
void TestCaptionFit::imageGivesWayBeforeItsCaptionShrinks()
{
    QFETCH(QString, steps);
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    EditorSteps user(&editor, stageDesign());
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("show.cpz"));
    for (const QString &step : steps.split(QStringLiteral("; "))) {
        const int foot = int(editor.model()->qmlRootItem()->height()) - 30;
        // "REOPEN": the project saved as a new file, then opened from it.
        if (step == QLatin1String("REOPEN")) {
            QVERIFY(editor.saveProjectAs(saved));
            QVERIFY(editor.openProject(saved));
            continue;
        }
        QVERIFY(user.run(step == QLatin1String("FOOT") ? QStringLiteral("graphic Label 40 %1").arg(foot) : step));
    }
    // What the user sees: the next frame, its image loaded and its caption fitted.
    QVERIFY(frameDrawn(editor));
    const CControl *pControl = editor.panel()->children().first();
    const WWidget *pButton = pControl->findWidget(QStringLiteral("button"));
    QVERIFY(pButton);
    const QList<QQuickItem *> texts = shownTexts(pButton);
    const QList<QQuickItem *> images = DrawnCaptions::shownImages(pControl);
    QVERIFY2(texts.size() == 1 && images.size() == 1, qPrintable(TestSupport::rectText(pControl->bounds())));
    const QQuickItem *pCaption = texts.first();
    const QRectF image = DrawnCaptions::boxOnCanvas(images.first(), editor);
    const qreal asked = qMin(pControl->bounds().height() * pButton->widgetProperty("imageSize").toReal()
                                 * (pButton->widgetProperty("hasBorder").toBool() ? 0.8 : 1.0),
                             pControl->bounds().width());
    const int wanted = pButton->widgetProperty("textSize").toInt();
    const QByteArray what = QStringLiteral("%1 beside an image of %2 for a side of %3, %4 px asked, in %5")
                                .arg(described(pCaption), TestSupport::rectText(image))
                                .arg(asked)
                                .arg(wanted)
                                .arg(TestSupport::rectText(pControl->bounds()))
                                .toUtf8();
    if (TestSupport::drawnPixels(pCaption) < wanted || isElided(pCaption))
        QVERIFY2(qMin(image.width(), image.height()) <= asked / 2 + 0.5, what);
    QVERIFY2(qMin(image.width(), image.height()) >= asked / 2 - 0.5, what);
    const QStringList faults = misdrawnTexts(pControl, editor, QStringLiteral("button"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// A fader's caption drawn elided is only drawn so: its page, the saved
// project and the project opened again keep every word the user typed, and
// a save of the opened project writes what the first save wrote.
void TestCaptionFit::faderCaptionKeepsWhatWasTyped()
{
    const QString typed = QStringLiteral("Konferenzraumbeschallung Saal Nord Ebene 3");
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    QVERIFY(EditorSteps(&editor, stageDesign())
                .run(QStringLiteral("design Lobby Gain/Level 40 60; select 0; type m_pLabelEdit %1; "
                                    "type m_pWidthEdit 80; type m_pHeightEdit 360")
                         .arg(typed)));
    QTemporaryDir dir;
    QString saved;
    for (const bool reopened : {false, true}) {
        QVERIFY(frameDrawn(editor));
        const CControl *pFader = editor.panel()->children().first();
        const QQuickItem *pCaption = captionOf(pFader, QStringLiteral("label"));
        QVERIFY(pCaption);
        QVERIFY2(isElided(pCaption), qPrintable(described(pCaption)));
        QCOMPARE(pFader->findWidget(QStringLiteral("label"))->text(), typed);
        // Only the Text that draws it lays it out.
        const QStringList unseen = textsLaidOutUnseen(pFader);
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QLatin1Char('\n'))));
        // The page shows what was typed, not what is drawn.
        if (!reopened) {
            const auto *pField = editor.page() ? editor.page()->findChild<QLineEdit *>(QStringLiteral("m_pLabelEdit"))
                                               : nullptr;
            QVERIFY(pField);
            QCOMPARE(pField->text(), typed);
        }
        const QString path = dir.filePath(reopened ? QStringLiteral("again/show.cpz") : QStringLiteral("first/show.cpz"));
        QVERIFY(editor.saveProjectAs(path));
        const QString project = ProjectFiles::projectIn(path);
        QVERIFY2(project.contains(QStringLiteral("<text>%1</text>").arg(typed)), qPrintable(project.left(2000)));
        if (reopened)
            QCOMPARE(project, saved);
        saved = project;
        if (!reopened)
            QVERIFY(editor.openProject(path));
    }
}


namespace {

// How wide and high a line is drawn in a Text's font at a size, as the Text lays it out.
QSizeF drawnLineAt(const QQuickItem *pText, const QString &line, int pixels)
{
    QFont font = pText->property("font").value<QFont>();
    font.setPixelSize(pixels);
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(pText->property("renderType").toInt() != 1);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine laidOut = layout.createLine();
    laidOut.setLineWidth(1e6);
    layout.endLayout();
    return QSizeF(laidOut.naturalTextWidth(), laidOut.height());
}

// The largest size, from the one asked down to the readable one, at which the
// caption's words lie whole on that many lines of the Text's box; 0 where none.
int largestOnLines(const QQuickItem *pText, const QString &caption, int asked, int lines)
{
    const qreal width = pText->width() - pText->property("leftPadding").toReal()
                        - pText->property("rightPadding").toReal();
    const qreal height = pText->height() - pText->property("topPadding").toReal()
                         - pText->property("bottomPadding").toReal();
    const QStringList words = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int size = asked; size >= ReadablePixels; --size) {
        if (lines * drawnLineAt(pText, QString(), size).height() > height)
            continue;
        if (lines == 1 && drawnLineAt(pText, caption, size).width() <= width)
            return size;
        for (int cut = 1; lines == 2 && cut < words.size(); ++cut) {
            if (drawnLineAt(pText, words.mid(0, cut).join(QLatin1Char(' ')), size).width() <= width
                && drawnLineAt(pText, words.mid(cut).join(QLatin1Char(' ')), size).width() <= width)
                return size;
        }
    }
    return 0;
}

} // namespace

void TestCaptionFit::captionTakesItsLargestReading_data()
{
    QTest::addColumn<QString>("steps"); // the control placed, its caption pasted, its size typed
    QTest::addColumn<QString>("type"); // the widget that draws the caption
    const QString text = QStringLiteral("Konferenzraumbeschallung Saal Nord Ebene 3");
    const QString sized = QStringLiteral("; type m_pWidthEdit %1; type m_pHeightEdit %2");
    const QString mute = QStringLiteral("design Mic Inputs/Mute 40 60; select 0; paste m_pTextOffEdit %1; "
                                        "paste m_pTextOnEdit %1; pick m_pModeEdit Text")
                             .arg(text);
    const QString label = "graphic Label 40 60; select 0; paste m_pLabelEdit " + text;
    const QString link = "link COLLECTION1/Home 40 60; select 0; paste m_pTextEdit " + text;
    QTest::newRow("label 160x30") << label + sized.arg(160).arg(30) << "label";
    QTest::newRow("label 200x40") << label + sized.arg(200).arg(40) << "label";
    QTest::newRow("label 260x120") << label + sized.arg(260).arg(120) << "label";
    QTest::newRow("panel link 120x30") << link + sized.arg(120).arg(30) << "panellink";
    QTest::newRow("panel link 160x30") << link + sized.arg(160).arg(30) << "panellink";
    QTest::newRow("text link 160x40")
        << "design ParameterSets/Evening 40 60; select 0; paste m_pTextEdit " + text + sized.arg(160).arg(40)
        << "textlink";
    QTest::newRow("text button 160x40") << mute + sized.arg(160).arg(40) << "button";
    QTest::newRow("fader 200x360")
        << "design Lobby Gain/Level 40 60; select 0; paste m_pLabelEdit " + text + sized.arg(200).arg(360) << "label";
}

// A caption is drawn at the largest size at which its lines fit its box, on
// one line or broken at blanks into two, whatever the kind and the font: a
// caption that fits one line only when shrunk is not drawn smaller than its
// two lines would be. It is read whole, inside its control.
void TestCaptionFit::captionTakesItsLargestReading()
{
    QFETCH(QString, steps);
    QFETCH(QString, type);
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    EditorSteps run(&editor, stageDesign());
    QVERIFY(run.run(steps));
    QVERIFY(frameDrawn(editor));
    const CControl *pControl = editor.panel()->children().first();
    const QQuickItem *pText = captionOf(pControl, type);
    QVERIFY(pText);
    const QByteArray what = (described(pText) + QLatin1String(" in ") + TestSupport::rectText(pControl->bounds()))
                                .toUtf8();
    // What the caption asks for: a fitted text's pixels, a label's text size.
    const char *askedName = pText->property("pixels").isValid() ? "pixels" : "textSize";
    const int asked = qRound(pText->property(askedName).toReal());
    const QString caption = pText->property("caption").toString().isEmpty() ? pText->property("text").toString()
                                                                             : pText->property("caption").toString();
    const int oneLine = largestOnLines(pText, caption, asked, 1);
    const int twoLines = largestOnLines(pText, caption, asked, 2);
    QVERIFY2(std::max(oneLine, twoLines) > 0, what);
    const int drawn = pixelsOf(pText);
    QVERIFY2(drawn >= oneLine && drawn >= twoLines,
             what + QByteArray(": one line at ") + QByteArray::number(oneLine) + QByteArray(", two at ")
                 + QByteArray::number(twoLines));
    QVERIFY2(!isElided(pText), what);
    const QStringList faults = misdrawnTexts(pControl, editor, type);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

VVB_TEST_MAIN(TestCaptionFit)
#include "tst_captionfit.moc"
