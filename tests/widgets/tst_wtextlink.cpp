#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/BoundWidgetFixture.h"
#include "support/CanvasWindow.h"
#include "support/DrawnCaptions.h"
#include "support/EditorFixture.h"
#include "support/SharedEditor.h"
#include "support/EditorSteps.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "widgets/WTextLink.h"

#include <QFontMetricsF>
#include <QQuickItem>
#include <QTest>

namespace {

using Settings = WidgetFixture::Settings;

// What the template of a parameter set gives a link.
const Settings TemplateSettings{{"x", "0"}, {"y", "0"}, {"width", "90"}, {"height", "24"},
                                {"text", "?"}, {"index", "?"}, {"scale", "1"}};

FakeNode *parameterSet(const QString &label = QStringLiteral("Evening"), int index = 3)
{
    auto *pNode = new FakeNode(QStringLiteral("Presets"), label);
    pNode->setIndex(index);
    return pNode;
}

// A link bound through "bin8" to a parameter set whose protocol records.
struct TextLink : BoundWidgetFixture
{
    explicit TextLink(const Settings &settings = TemplateSettings, FakeNode *pNode = parameterSet())
        : BoundWidgetFixture(QStringLiteral("textlink"), settings, {{"transform", "bin8"}}, QStringLiteral("list"),
                             pNode)
    {
    }

    WTextLink *link() const { return qobject_cast<WTextLink *>(widget); }
    QVariant shown(const char *name) const { return widget->widgetProperty(name); }
};

} // namespace

class TestWTextLink : public QObject
{
    Q_OBJECT

private slots:
    void templateTakesTheNodesLabelAndIndex();
    void clickSendsTheIndex();
    void clickOnTheCanvasFlashesAndSends();
    void highlightFollowsTheReplies_data();
    void highlightFollowsTheReplies();
    void captionIsReadWithAndWithoutANode_data();
    void captionIsReadWithAndWithoutANode();
    void reloadRenamesAnUneditedCaption_data();
    void reloadRenamesAnUneditedCaption();
    void linkButtonModeWords_data();
    void linkButtonModeWords();
    void saveAndReopenGiveTheSameFile_data();
    void saveAndReopenGiveTheSameFile();
    void badIndexIsZero();

    // drawing
    void longCaptionShowsWholeLettersAndWords_data();
    void longCaptionShowsWholeLettersAndWords();
    void markedUpCaptionStaysInTheLink_data();
    void markedUpCaptionStaysInTheLink();

private:
    // One editor for the rows on the canvas, as a new one would be for each.
    SharedEditor m_editor;
};

void TestWTextLink::templateTakesTheNodesLabelAndIndex()
{
    TextLink f;
    QCOMPARE(f.widget->text(), QStringLiteral("Evening"));
    QCOMPARE(f.link()->index(), 3);
    QCOMPARE(f.shown("index").toInt(), 3);
    QVERIFY(f.shown("hasText").toBool());
    QVERIFY(!f.shown("hasImage").toBool());
}

// Only the reply moves the highlight: a click changes nothing on its own.
void TestWTextLink::clickSendsTheIndex()
{
    TextLink f;
    f.link()->outputClicked();
    QCOMPARE(f.protocol.sentTexts(), QStringList{QStringLiteral("3")});
    QCOMPARE(f.protocol.sentValues().value(0), f.transform());
    QCOMPARE(f.link()->current(), -1);
    f.link()->setOutputEnabled(false);
    f.link()->outputClicked();
    QCOMPARE(f.protocol.sentTexts().size(), 1);
}

void TestWTextLink::clickOnTheCanvasFlashesAndSends()
{
    TextLink f;
    f.widget->setWidgetVisible(true);
    CanvasWindow window(f.fx.canvas());
    QVERIFY(window.isExposed());
    auto *pItem = qobject_cast<QQuickItem *>(f.widget->widget());
    QTest::mouseClick(window.window(), Qt::LeftButton, Qt::NoModifier, CanvasWindow::pointIn(pItem, 0.5, 0.5));
    QCOMPARE(f.protocol.sentTexts(), QStringList{QStringLiteral("3")});
    QVERIFY(f.shown("flash").toBool());
    QTRY_VERIFY(!f.shown("flash").toBool());
    QVERIFY(!f.shown("selected").toBool());
    f.reply(QStringLiteral("3"));
    QVERIFY(f.shown("selected").toBool());
    QVERIFY(f.fx.canvas().warnings().isEmpty());
}

void TestWTextLink::highlightFollowsTheReplies_data()
{
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("selected");

    QTest::newRow("its own index") << QStringList{"3"} << 3 << true;
    QTest::newRow("another index") << QStringList{"3", "2"} << 2 << false;
    QTest::newRow("back again") << QStringList{"2", "3"} << 3 << true;
    QTest::newRow("not a number") << QStringList{"3", "evening"} << 0 << false;
}

// No hold time: a reply right after a click is taken at once.
void TestWTextLink::highlightFollowsTheReplies()
{
    QFETCH(QStringList, replies);
    QFETCH(int, current);
    QFETCH(bool, selected);
    TextLink f;
    f.link()->outputClicked();
    for (const QString &reply : replies)
        f.reply(reply);
    QCOMPARE(f.link()->current(), current);
    QCOMPARE(f.shown("current").toInt(), current);
    QCOMPARE(f.shown("selected").toBool(), selected);
    QVERIFY(f.link()->isOutputEnabled());
    QCOMPARE(f.protocol.sentTexts().size(), 1);
}

void TestWTextLink::captionIsReadWithAndWithoutANode_data()
{
    QTest::addColumn<bool>("withNode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("hasText");

    QTest::newRow("node label") << true << "?" << "Evening" << true;
    QTest::newRow("own text with a node") << true << "Dinner" << "Dinner" << true;
    QTest::newRow("own text without a node") << false << "Dinner" << "Dinner" << true;
    QTest::newRow("node label without a node") << false << "?" << "" << false;
}

// A caption without a node is kept, so the next save does not lose it.
void TestWTextLink::captionIsReadWithAndWithoutANode()
{
    QFETCH(bool, withNode);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(bool, hasText);
    TextLink f({{"text", text}, {"paramidx", "4"}}, withNode ? parameterSet() : nullptr);
    QCOMPARE(f.widget->text(), caption);
    QCOMPARE(f.shown("hasText").toBool(), hasText);
    const Settings saved = WidgetFixture::saved(f.widget);
    QCOMPARE(WidgetFixture::valueOf(saved, "text"), hasText ? caption : QString());
    QCOMPARE(WidgetFixture::valueOf(saved, "paramidx"), QStringLiteral("4"));
}

void TestWTextLink::reloadRenamesAnUneditedCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("renamed");

    QTest::newRow("the label") << "Evening" << "Night";
    QTest::newRow("edited") << "Evening show" << "Evening show";
    QTest::newRow("case differs") << "evening" << "evening";
}

void TestWTextLink::reloadRenamesAnUneditedCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, renamed);
    TextLink f({{"text", caption}, {"paramidx", "3"}});
    emit f.node->labelChangedByReload(QStringLiteral("Evening"), QStringLiteral("Night"));
    QCOMPARE(f.widget->text(), renamed);
}

void TestWTextLink::linkButtonModeWords_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("button") << "Button" << "Button";
    QTest::newRow("blank") << "Blank" << "Blank";
    QTest::newRow("anything else") << "Round" << "Blank";
    QTest::newRow("case matters") << "button" << "Blank";
}

void TestWTextLink::linkButtonModeWords()
{
    QFETCH(QString, value);
    QFETCH(QString, readBack);
    TextLink f;
    QCOMPARE(f.link()->propertyValue(WidgetPropertyId::LinkButtonMode).toString(), QStringLiteral("Button"));
    f.link()->setPropertyValue(WidgetPropertyId::LinkButtonMode, value);
    QCOMPARE(f.link()->propertyValue(WidgetPropertyId::LinkButtonMode).toString(), readBack);
    QCOMPARE(WidgetFixture::valueOf(WidgetFixture::saved(f.widget), "buttonmode"), readBack);
    // The other ids are the button's.
    f.link()->setPropertyValue(WidgetPropertyId::Text, QStringLiteral("Late"));
    QCOMPARE(f.link()->propertyValue(WidgetPropertyId::Text).toString(), QStringLiteral("Late"));
}

void TestWTextLink::saveAndReopenGiveTheSameFile_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<bool>("withNode");

    QTest::newRow("template") << TemplateSettings << true;
    QTest::newRow("blank with images") << Settings{{"text", "Morning"},
                                                   {"paramidx", "7"},
                                                   {"buttonmode", "Blank"},
                                                   {"onimage", "led_on"},
                                                   {"offimage", "led_off"},
                                                   {"imagesize", "0.5"},
                                                   {"hasBorder", "0"}}
                                       << true;
    QTest::newRow("without a node") << Settings{{"text", "Morning"}, {"paramidx", "7"}} << false;
}

void TestWTextLink::saveAndReopenGiveTheSameFile()
{
    QFETCH(Settings, settings);
    QFETCH(bool, withNode);
    TextLink f(settings, withNode ? parameterSet() : nullptr);
    const QByteArray first = WidgetFixture::saveBytes(f.widget);
    WWidget *pCopy = f.fx.reload(f.widget);
    QVERIFY(pCopy);
    QCOMPARE(QString::fromUtf8(WidgetFixture::saveBytes(pCopy)), QString::fromUtf8(first));
    QCOMPARE(pCopy->text(), f.widget->text());
    QCOMPARE(qobject_cast<WTextLink *>(pCopy)->index(), f.link()->index());
}

void TestWTextLink::badIndexIsZero()
{
    TextLink f(Settings{{"paramidx", "three"}});
    QCOMPARE(f.link()->index(), 0);
    f.link()->outputClicked();
    QCOMPARE(f.protocol.sentTexts(), QStringList{QStringLiteral("0")});
}

// ---------------------------------------------------------------- drawing

namespace {

// A text link as a user places one: the design opened, its first parameter
// set dragged from the project tree onto the canvas.
const CControl *droppedLink(EditorFixture &editor)
{
    const QQuickItem *pArea = editor.model()->qmlRootItem();
    if (!editor.importDesign() || !pArea
        || !editor.dragToCanvas(QStringLiteral("ParameterSets/Evening"), pArea->mapToScene(QPointF(40, 60)).toPoint())
        || editor.panel()->childCount() != 1)
        return nullptr;
    const CControl *pLink = editor.panel()->children().first();
    return !pLink->widgets().isEmpty() && qobject_cast<WTextLink *>(pLink->widgets().first()) ? pLink : nullptr;
}

// A link dropped, the steps run on it, and the one text it shows.
void dropLinkAndRun(EditorFixture &editor, const QString &steps, const CControl **ppLink, const QQuickItem **ppText)
{
    QVERIFY(editor.isReady());
    const CControl *pLink = droppedLink(editor);
    QVERIFY(pLink);
    QVERIFY(EditorSteps(&editor).run(steps));

    const QList<QQuickItem *> texts = DrawnCaptions::shownTexts(pLink);
    QVERIFY2(texts.size() == 1, qPrintable(TestSupport::rectText(pLink->bounds())));
    *ppLink = pLink;
    *ppText = texts.first();
}

// What of the item shows on the canvas: its box inside every box that clips it.
QRectF shownOnCanvas(const QQuickItem *pItem, const EditorFixture &editor)
{
    const QQuickItem *pRoot = editor.model()->qmlRootItem();
    QRectF shown = pItem->mapRectToItem(pRoot, pItem->boundingRect());
    for (const QQuickItem *pClip = pItem; pClip; pClip = pClip->parentItem()) {
        if (pClip->clip())
            shown &= pClip->mapRectToItem(pRoot, pClip->clipRect());
    }
    return shown;
}

} // namespace

void TestWTextLink::longCaptionShowsWholeLettersAndWords_data()
{
    QTest::addColumn<QString>("steps");
    // What the line shows when elided; empty for the whole caption.
    QTest::addColumn<QString>("shown");
    const QString caption = QStringLiteral("; type m_pTextEdit Konferenzraumbeschallung Saal Nord Ebene 3");
    const QString sized = QStringLiteral("; type m_pWidthEdit %1; type m_pHeightEdit %2");
    const QString ellipsis(QChar(0x2026));
    QTest::newRow("typed 15x40") << "select 0" + caption + sized.arg(15).arg(40) << "K" + ellipsis;
    QTest::newRow("sized 15x40, then captioned") << "select 0" + sized.arg(15).arg(40) + caption << "K" + ellipsis;
    // The format follows the text: one typed with markup first is plain again.
    QTest::newRow("typed with markup, then without")
        << "select 0" + sized.arg(15).arg(40) + "; type m_pTextEdit <b>Lobby</b>" + caption << "K" + ellipsis;
    QTest::newRow("typed 120x30, whole") << "select 0" + caption + sized.arg(120).arg(30) << QString();
    // The handles stop at the smallest link, 15 x 15, where "K…" still fits.
    QTest::newRow("at its smallest by the handles") << "select 0" + caption + "; right 0 -300; bottom 0 -300"
                                                    << "K" + ellipsis;
}

// A parameter set dragged from the project tree onto the canvas makes a text
// link; a caption typed on its page whose first word does not fit at the
// readable size shows it as whole letters and the mark, inside the link; one that fits at the
// readable size is drawn whole, in whole words and whole lines.
void TestWTextLink::longCaptionShowsWholeLettersAndWords()
{
    QFETCH(QString, steps);
    QFETCH(QString, shown);
    EditorFixture &editor = m_editor.fresh();
    const CControl *pLink = nullptr;
    const QQuickItem *pText = nullptr;
    dropLinkAndRun(editor, steps, &pLink, &pText);
    if (QTest::currentTestFailed())
        return;
    const QString described = DrawnCaptions::described(pText);
    const QStringList faults = DrawnCaptions::unreadTexts(pLink, editor);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QCOMPARE(pText->property("truncated").toBool(), !shown.isEmpty());
    if (shown.isEmpty())
        return;
    // The first line drawn is those letters and the mark; the words after
    // the long one take the lines below, as many as the link holds.
    QCOMPARE(pText->property("text").toString().section(QLatin1Char('\n'), 0, 0), shown);
    if (pText->property("lineCount").toInt() > 1)
        return;
    // A line alone is as wide as those letters and the mark in its font.
    const QFontMetricsF metrics(pText->property("font").value<QFont>());
    QVERIFY2(qAbs(pText->property("contentWidth").toReal() - metrics.horizontalAdvance(shown)) < 0.5,
             qPrintable(described + QLatin1String(" is not ") + shown));
}

void TestWTextLink::markedUpCaptionStaysInTheLink_data()
{
    QTest::addColumn<QString>("steps");
    const QString marked = QStringLiteral("; type m_pTextEdit <b>Konferenzraumbeschallung</b> Saal Nord Ebene 3");
    const QString sized = QStringLiteral("; type m_pWidthEdit 15; type m_pHeightEdit 40");
    QTest::newRow("typed 15x40") << "select 0" + marked + sized;
    QTest::newRow("sized, then typed") << "select 0" + sized + marked;
    QTest::newRow("typed without markup first") << "select 0" + sized
                                                       + "; type m_pTextEdit Konferenzraumbeschallung" + marked;
}

// Text with markup is drawn as such and cannot be elided: a word wider than
// the link at the readable size is cut at the link's edge, never drawn over
// what lies beside it, and the caption's start is what shows.
void TestWTextLink::markedUpCaptionStaysInTheLink()
{
    QFETCH(QString, steps);
    EditorFixture &editor = m_editor.fresh();
    const CControl *pLink = nullptr;
    const QQuickItem *pText = nullptr;
    dropLinkAndRun(editor, steps, &pLink, &pText);
    if (QTest::currentTestFailed())
        return;
    const QString described = DrawnCaptions::described(pText);
    // Its tags are read, not shown.
    QVERIFY(pText->property("textFormat").toInt() != int(Qt::PlainText));
    QVERIFY2(TestSupport::drawnPixels(pText) >= DrawnCaptions::ReadablePixels, qPrintable(described));
    const QRectF shown = shownOnCanvas(pText, editor);
    QVERIFY2(!shown.isEmpty(), qPrintable(described));
    QVERIFY2(pLink->bounds().adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown),
             qPrintable(described + QLatin1String(" shows at ") + TestSupport::rectText(shown)));
    // Its start shows, and what is cut is its end.
    const QRectF laidOut = pText->mapRectToItem(editor.model()->qmlRootItem(), pText->boundingRect());
    QVERIFY2(qAbs(shown.left() - laidOut.left()) < 0.5 && qAbs(shown.top() - laidOut.top()) < 0.5,
             qPrintable(described + QLatin1String(" laid out at ") + TestSupport::rectText(laidOut)
                        + QLatin1String(" shows at ") + TestSupport::rectText(shown)));
}

VVB_TEST_MAIN(TestWTextLink)
#include "tst_wtextlink.moc"
