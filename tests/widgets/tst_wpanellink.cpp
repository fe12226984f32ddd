/*
 * Tests the panel link widget, which holds a backslash-separated path to a panel and jumps to it
 * after a delay when clicked. Link reads the widget into a fixture control, by default from the
 * built-in template's settings. Document builds a root with one scene, Lobby, holding the panels
 * Home and Lights for the path tests. Most tests set, read and save properties and reload the
 * widget to check round trips, while cleanup empties the shared archive after each test. The
 * drawing tests drive a shared editor with scripted steps and inspect the captions it draws.
 */
#include "dialogs/DPropDialog.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "support/DrawnCaptions.h"
#include "support/EditorFixture.h"
#include "support/SharedEditor.h"
#include "support/EditorSteps.h"
#include "support/ProjectFiles.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/WidgetFixture.h"
#include "utility/UArchive.h"
#include "widgets/WPanelLink.h"
#include "xml/XmlWriter.h"

#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Settings = WidgetFixture::Settings;

// The settings of the built-in link template.
Settings linkTemplate()
{
    // Scale 1.5 and keepImageInBounds 1 are included so templateSurvivesSaveAndLoad can check that
    // both are written and read back.
    return {{"x", "0"},      {"y", "0"},   {"width", "120"},          {"height", "30"},
            {"text", "?"}, {"scale", "1.5"}, {"keepImageInBounds", "1"}};
}

struct Link
{
    explicit Link(const Settings &settings = linkTemplate())
    {
        control = fx.addControl(QStringLiteral("Link"), QStringLiteral("PanelLink"));
        // qobject_cast leaves link null if the fixture read some other widget type.
        link = qobject_cast<WPanelLink *>(fx.readWidget(control, QStringLiteral("panellink"), settings));
    }

    WidgetFixture fx;
    CControl *control = nullptr;
    WPanelLink *link = nullptr;
};

// A document root holding one scene with two panels.
struct Document
{
    Document()
    {
        // The root's name never appears in a link path, which starts at .. and names only the
        // scene and the panel.
        root.setName(QStringLiteral("Scenes"));
        scene = new CComposite;
        scene->setKind(QStringLiteral("Scene"));
        scene->setName(QStringLiteral("Lobby"));
        root.addChild(scene);
        // Panels are appended in order, so panels.at(1) is Lights, the scene's second child.
        for (const char *name : {"Home", "Lights"}) {
            auto *pPanel = new CComposite;
            pPanel->setKind(QStringLiteral("Panel"));
            pPanel->setName(QLatin1String(name));
            scene->addChild(pPanel);
            panels.append(pPanel);
        }
    }

    CComposite root;
    CComposite *scene = nullptr;
    QList<CComposite *> panels;
};

} // namespace

class TestWPanelLink : public QObject
{
    Q_OBJECT

private slots:
    // The archive is a shared instance; clearing it keeps the record count in
    // localImageIsRegisteredWithTheArchive from including other tests' saves.
    void cleanup() { UArchive::instance()->clear(); }

    void targetGivesPathAndText();
    void clicksJumpOnce();
    void jumpWithoutAControlIsSkipped();
    void renamedPanelRewritesItsLinks_data();
    void renamedPanelRewritesItsLinks();
    void propertyIds();
    void imageModeReading_data();
    void imageModeReading();
    void templateSurvivesSaveAndLoad();
    void savesAndLoadsEverySetting();
    void keepImageInBoundsZeroIsNotWritten();
    void localImageIsRegisteredWithTheArchive();
    void withoutAnItem();

    // drawing
    void captionTooLongIsElidedNotCut_data();
    void captionTooLongIsElidedNotCut();
    void captionTooNarrowForALetterIsLeftOut();

private:
    // One editor for the rows on the canvas, as a new one would be for each.
    SharedEditor m_editor;
};

void TestWPanelLink::targetGivesPathAndText()
{
    Document document;
    Link l;
    l.link->setLinkTarget(document.panels.at(1));
    // The path joins .., the scene name and the panel name with backslashes, and the text becomes
    // the panel's name.
    QCOMPARE(l.link->linkPath(), QStringLiteral("..\\Lobby\\Lights"));
    QCOMPARE(l.link->propertyValue(WidgetPropertyId::LinkPath).toString(), QStringLiteral("..\\Lobby\\Lights"));
    QCOMPARE(l.link->text(), QStringLiteral("Lights"));
    // No markup: drawn as plain text, which is elided where it does not fit.
    QCOMPARE(l.link->widgetProperty("textFormat").toInt(), int(Qt::PlainText));
    // The path is the one the document finds the panel by.
    QString path = l.link->linkPath();
    QVERIFY(document.root.findByPath(path));
    // After the lookup the scene's current index is 1, the position of Lights.
    QCOMPARE(document.scene->currentIndex(), 1);
    // No target keeps what the link had.
    l.link->setLinkTarget(nullptr);
    QCOMPARE(l.link->linkPath(), QStringLiteral("..\\Lobby\\Lights"));
}

// Clicks while the delay runs restart it: a double tap jumps once.
void TestWPanelLink::clicksJumpOnce()
{
    Link l;
    l.link->setPropertyValue(WidgetPropertyId::LinkPath, QStringLiteral("..\\Lobby\\Lights"));
    QSignalSpy jumps(&l.link->jumpTimer(), &QTimer::timeout);
    QMetaObject::invokeMethod(l.link, "selectPanel");
    QMetaObject::invokeMethod(l.link, "selectPanel");
    QVERIFY(l.link->jumpTimer().isActive());
    // Right after the two clicks no timeout has fired; QTRY_COMPARE then waits, up to its default
    // timeout, for the single one.
    QCOMPARE(jumps.count(), 0);
    QTRY_COMPARE(jumps.count(), 1);
    // Ten more jump delays pass with no second timeout and the timer stopped, so a run fires once.
    QTest::qWait(10 * WPanelLink::JumpDelay);
    QCOMPARE(jumps.count(), 1);
    QVERIFY(!l.link->jumpTimer().isActive());
    // A later click jumps again.
    l.link->selectPanel();
    QTRY_COMPARE(jumps.count(), 2);
}

void TestWPanelLink::jumpWithoutAControlIsSkipped()
{
    WidgetFixture fx;
    // Made by the factory alone, the widget has no control model.
    auto *pLink = qobject_cast<WPanelLink *>(fx.canvas().factory()->createWidget(QStringLiteral("panellink")));
    QVERIFY(pLink);
    QVERIFY(!pLink->model());
    // The test passes if the timeout returns without using the missing model; nothing else is
    // checked.
    pLink->onJumpTimerTimeout();
}

void TestWPanelLink::renamedPanelRewritesItsLinks_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("oldPrefix");
    QTest::addColumn<QString>("newPrefix");
    QTest::addColumn<QString>("result");
    // The old prefix is replaced only at the start of the path and only where the match ends at a
    // separator or at the end of the path: ..\Lobby\Home\Inner becomes ..\Lobby\Start\Inner, while
    // ..\Lobby\Home 2 is left alone.
    QTest::newRow("the panel") << "..\\Lobby\\Home" << "..\\Lobby\\Home" << "..\\Lobby\\Start" << "..\\Lobby\\Start";
    QTest::newRow("below the panel") << "..\\Lobby\\Home\\Inner" << "..\\Lobby\\Home" << "..\\Lobby\\Start"
                                     << "..\\Lobby\\Start\\Inner";
    QTest::newRow("a renamed scene") << "..\\Lobby\\Home" << "..\\Lobby" << "..\\Hall" << "..\\Hall\\Home";
    QTest::newRow("a panel whose name only begins the same")
        << "..\\Lobby\\Home 2" << "..\\Lobby\\Home" << "..\\Lobby\\Start" << "..\\Lobby\\Home 2";
    QTest::newRow("a prefix ending in the separator")
        << "..\\Lobby\\Home" << "..\\Lobby\\" << "..\\Hall\\" << "..\\Hall\\Home";
    QTest::newRow("the old name further on") << "..\\Hall\\Lobby\\Home" << "Lobby" << "Hall"
                                             << "..\\Hall\\Lobby\\Home";
    // Matching is case-sensitive, and an empty old prefix changes nothing.
    QTest::newRow("case differs") << "..\\Lobby\\Home" << "..\\lobby\\Home" << "..\\Lobby\\Start"
                                  << "..\\Lobby\\Home";
    QTest::newRow("empty old prefix") << "..\\Lobby\\Home" << "" << "x" << "..\\Lobby\\Home";
}

void TestWPanelLink::renamedPanelRewritesItsLinks()
{
    QFETCH(QString, path);
    QFETCH(QString, oldPrefix);
    QFETCH(QString, newPrefix);
    QFETCH(QString, result);
    Link l(Settings{{"path", path}});
    // Through the panel document, as a rename reaches it.
    l.fx.panel()->replaceLinkPrefix(oldPrefix, newPrefix);
    QCOMPARE(l.link->linkPath(), result);
}

void TestWPanelLink::propertyIds()
{
    Link l;
    // Button mode is Text by default; setting Image turns imageValid on and setting Text turns it
    // off.
    QCOMPARE(l.link->propertyValue(WidgetPropertyId::ButtonMode).toString(), QStringLiteral("Text"));
    l.link->setPropertyValue(WidgetPropertyId::ButtonMode, QStringLiteral("Image"));
    QVERIFY(l.link->widgetProperty("imageValid").toBool());
    QCOMPARE(l.link->propertyValue(WidgetPropertyId::ButtonMode).toString(), QStringLiteral("Image"));
    l.link->setPropertyValue(WidgetPropertyId::ButtonMode, QStringLiteral("Text"));
    QVERIFY(!l.link->widgetProperty("imageValid").toBool());

    // Link button mode is case-sensitive: Button is kept, but lower-case button reads back as
    // Blank.
    QCOMPARE(l.link->propertyValue(WidgetPropertyId::LinkButtonMode).toString(), QStringLiteral("Blank"));
    l.link->setPropertyValue(WidgetPropertyId::LinkButtonMode, QStringLiteral("Button"));
    QCOMPARE(l.link->propertyValue(WidgetPropertyId::LinkButtonMode).toString(), QStringLiteral("Button"));
    l.link->setPropertyValue(WidgetPropertyId::LinkButtonMode, QStringLiteral("button"));
    QCOMPARE(l.link->propertyValue(WidgetPropertyId::LinkButtonMode).toString(), QStringLiteral("Blank"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("link.png"));
    QVERIFY(QImage(4, 4, QImage::Format_ARGB32).save(file));
    // A local file is stored and reported as a file URL.
    l.link->setPropertyValue(WidgetPropertyId::Image, file);
    QCOMPARE(l.link->propertyValue(WidgetPropertyId::Image).toString(), QUrl::fromLocalFile(file).toString());
    // An empty image leaves the previous one in place.
    l.link->setPropertyValue(WidgetPropertyId::Image, QString());
    QCOMPARE(l.link->propertyValue(WidgetPropertyId::Image).toString(), QUrl::fromLocalFile(file).toString());

    // A link answers neither the label's alignment nor its scale.
    QCOMPARE(l.link->propertyValue(WidgetPropertyId::Align).toString(), QString());
    QCOMPARE(l.link->propertyValue(WidgetPropertyId::Scale).toString(), QString());
    l.link->setPropertyValue(WidgetPropertyId::Text, QStringLiteral("Go"));
    QCOMPARE(l.link->text(), QStringLiteral("Go"));
    QVERIFY(l.link->hasTitle());
    // Its own property page, bound to it.
    const std::unique_ptr<QObject> pPage(l.link->createPropertiesDialog(nullptr));
    QVERIFY(pPage);
    QCOMPARE(QString::fromLatin1(pPage->metaObject()->className()), QStringLiteral("DPropPanelLinkDialog"));
}

void TestWPanelLink::imageModeReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("image");
    // On reading, only the exact word Text selects text mode; Image, an empty value and lower-case
    // text all select the image.
    QTest::newRow("Text") << "Text" << false;
    QTest::newRow("Image") << "Image" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("text") << "text" << true;
}

void TestWPanelLink::imageModeReading()
{
    QFETCH(QString, text);
    QFETCH(bool, image);
    Link l(Settings{{"imagevalid", text}});
    QCOMPARE(l.link->widgetProperty("imageValid").toBool(), image);
}

void TestWPanelLink::templateSurvivesSaveAndLoad()
{
    Link l;
    QCOMPARE(l.link->text(), QStringLiteral("?"));
    QCOMPARE(l.link->propertyValue(WidgetPropertyId::Text).toString(), QStringLiteral("?"));
    QVERIFY(l.link->widgetProperty("keepImageInBounds").toBool());
    const Settings saved = WidgetFixture::saved(l.link);
    // Settings never given, such as path, imagepath and face, are not written, while imagevalid,
    // buttonmode and hasBorder are written although the template lacks them.
    QCOMPARE(WidgetFixture::names(saved),
             (QStringList{"x", "y", "width", "height", "z", "xfract", "yfract", "widthfract", "heightfract", "text",
                          "imagevalid", "buttonmode", "hasBorder", "keepImageInBounds", "scale"}));
    QCOMPARE(WidgetFixture::valueOf(saved, "scale"), QStringLiteral("1.5"));
    auto *pLoaded = qobject_cast<WPanelLink *>(l.fx.reload(l.link));
    QVERIFY(pLoaded);
    QCOMPARE(pLoaded->text(), QStringLiteral("?"));
    // The saved scale, 1.5, comes back as the text scale.
    QCOMPARE(pLoaded->widgetProperty("textScale").toReal(), 1.5);
    QCOMPARE(pLoaded->keepImageInBounds(), 1);
    QCOMPARE(WidgetFixture::saved(pLoaded), saved);
}

void TestWPanelLink::savesAndLoadsEverySetting()
{
    // align is given but is missing from the saved names below: a link drops it.
    Link l(Settings{{"x", "5"},
            {"y", "6"},
            {"width", "120"},
            {"height", "30"},
            {"text", "Lights"},
            {"path", "..\\Lobby\\Lights"},
            {"imagepath", "qrc:/images/SliderIcon.png"},
            {"imagevalid", "Image"},
            {"buttonmode", "Button"},
            {"hasBorder", "1"},
            {"keepImageInBounds", "1"},
            {"face", "bold"},
            {"scale", "2"},
            {"align", "right"}});
    const Settings saved = WidgetFixture::saved(l.link);
    QCOMPARE(WidgetFixture::names(saved),
             (QStringList{"x", "y", "width", "height", "z", "xfract", "yfract", "widthfract", "heightfract", "text",
                          "path", "imagepath", "imagevalid", "buttonmode", "hasBorder", "keepImageInBounds", "face",
                          "scale"}));
    QCOMPARE(WidgetFixture::valueOf(saved, "text"), QStringLiteral("Lights"));
    QCOMPARE(WidgetFixture::valueOf(saved, "path"), QStringLiteral("..\\Lobby\\Lights"));
    QCOMPARE(WidgetFixture::valueOf(saved, "imagepath"), QStringLiteral("qrc:/images/SliderIcon.png"));
    QCOMPARE(WidgetFixture::valueOf(saved, "imagevalid"), QStringLiteral("Image"));
    QCOMPARE(WidgetFixture::valueOf(saved, "buttonmode"), QStringLiteral("Button"));
    QCOMPARE(WidgetFixture::valueOf(saved, "hasBorder"), QStringLiteral("1"));
    QCOMPARE(WidgetFixture::valueOf(saved, "face"), QStringLiteral("bold"));
    // A scale of 2 is written back as 2.0.
    QCOMPARE(WidgetFixture::valueOf(saved, "scale"), QStringLiteral("2.0"));

    auto *pLoaded = qobject_cast<WPanelLink *>(l.fx.reload(l.link));
    QVERIFY(pLoaded);
    QCOMPARE(pLoaded->linkPath(), QStringLiteral("..\\Lobby\\Lights"));
    // Face bold wraps the loaded text in <b> tags, yet saving the loaded copy must still match the
    // first save, whose text is plain Lights.
    QCOMPARE(pLoaded->text(), QStringLiteral("<b>Lights</b>"));
    QVERIFY(pLoaded->widgetProperty("hasBorder").toBool());
    QVERIFY(pLoaded->widgetProperty("buttonMode").toBool());
    QCOMPARE(WidgetFixture::saved(pLoaded), saved);
    // Reading all of these settings raised no canvas warning.
    QVERIFY(l.fx.canvas().warnings().isEmpty());
}

void TestWPanelLink::keepImageInBoundsZeroIsNotWritten()
{
    Link l(Settings{{"text", "?"}, {"keepImageInBounds", "0"}});
    // Read as 0, the stored value stays 0 while the widget's keepImageInBounds property reads
    // true, and a zero is left out of the save.
    QVERIFY(l.link->widgetProperty("keepImageInBounds").toBool());
    QCOMPARE(l.link->keepImageInBounds(), 0);
    QVERIFY(!WidgetFixture::names(WidgetFixture::saved(l.link)).contains(QStringLiteral("keepImageInBounds")));
}

// A local image goes into the archive when the project is packed (the
// writer's archive lives as long as the writer); the file keeps the path as shown.
void TestWPanelLink::localImageIsRegisteredWithTheArchive()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("logo.png"));
    QVERIFY(QImage(4, 4, QImage::Format_ARGB32).save(file));
    Link l;
    l.link->setPropertyValue(WidgetPropertyId::Image, file);
    Link resource(Settings{{"imagepath", "qrc:/images/SliderIcon.png"}});
    QByteArray bytes;
    XmlWriter writer;
    writer.setByteArray(&bytes);
    QVERIFY(l.link->save(&writer));
    QVERIFY(l.link->save(&writer)); // listed already: saving again adds nothing
    // Resources are not files the archive could store.
    QVERIFY(resource.link->save(&writer));
    writer.flush();
    QVERIFY(bytes.contains(QUrl::fromLocalFile(file).toString().toUtf8()));
    // Three saves give one record: saving the same file again adds none, and the resource adds
    // none.
    QCOMPARE(UArchive::instance()->header().records().size(), 1);
    QVERIFY(UArchive::instance()->header().findByLocalPath(file));
}

void TestWPanelLink::withoutAnItem()
{
    // Built directly, with no fixture, control or item.
    WPanelLink link;
    QVERIFY(link.processElement(QStringLiteral("path"), QStringLiteral("..\\A\\B")));
    // The value 3 is kept as read, not reduced to 0 or 1.
    QVERIFY(link.processElement(QStringLiteral("keepImageInBounds"), QStringLiteral("3")));
    QCOMPARE(link.linkPath(), QStringLiteral("..\\A\\B"));
    QCOMPARE(link.keepImageInBounds(), 3);
    // With no item, each of these property ids answers with an empty string.
    QCOMPARE(link.propertyValue(WidgetPropertyId::ButtonMode).toString(), QString());
    QCOMPARE(link.propertyValue(WidgetPropertyId::Image).toString(), QString());
    QCOMPARE(link.propertyValue(WidgetPropertyId::LinkButtonMode).toString(), QString());
    // Only required to return; there is no item to show the image.
    link.setPropertyValue(WidgetPropertyId::Image, QStringLiteral("/tmp/x.png"));
    // Unlike path and keepImageInBounds, text is not taken by processElement here.
    QVERIFY(!link.processElement(QStringLiteral("text"), QStringLiteral("x")));
}

// ---------------------------------------------------------------- drawing

void TestWPanelLink::captionTooLongIsElidedNotCut_data()
{
    QTest::addColumn<QString>("steps");
    // Each row creates a link on COLLECTION1/Home at 40, 60, selects it, types a long caption and
    // then sizes it; the rows differ only in the steps appended.
    const QString link = QStringLiteral("link COLLECTION1/Home 40 60; select 0; type m_pTextEdit "
                                        "Konferenzraumbeschallung Saal Nord Ebene 3");
    const QString sized = QStringLiteral("; type m_pWidthEdit %1; type m_pHeightEdit %2");
    QTest::newRow("typed 15x30") << link + sized.arg(15).arg(30);
    QTest::newRow("at its smallest") << link + sized.arg(120).arg(30) + "; right 0 -200";
    QTest::newRow("typed 78x15") << link + sized.arg(78).arg(15);
}

// A link's caption too long for it at the readable size is elided at its
// end: not cut in a letter or a line, and not left out where its first
// letter and the mark fit.
void TestWPanelLink::captionTooLongIsElidedNotCut()
{
    QFETCH(QString, steps);
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    QVERIFY(EditorSteps(&editor).run(steps));
    // The link is the panel's first child, the only control the steps create.
    const CControl *pLink = editor.panel()->children().first();
    const QList<QQuickItem *> texts = DrawnCaptions::shownTexts(pLink);
    // Exactly one caption text must be shown; on failure the link's bounds are printed.
    QVERIFY2(texts.size() == 1, qPrintable(TestSupport::rectText(pLink->bounds())));
    // That text must report itself truncated, that is, elided instead of cut.
    QVERIFY2(texts.first()->property("truncated").toBool(), qPrintable(DrawnCaptions::described(texts.first())));
    // Each fault that DrawnCaptions::unreadTexts reports fails the row, printed one per line.
    const QStringList faults = DrawnCaptions::unreadTexts(pLink, editor);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// A link stored narrower than the first letter of its caption and the mark
// at the readable size, opened: the caption is left out, not drawn as a
// mark alone or as letters cut at the link's edge.
void TestWPanelLink::captionTooNarrowForALetterIsLeftOut()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    // Width 15 is typed here; the narrower width 10 is written into the saved file afterwards.
    QVERIFY(EditorSteps(&editor).run(QStringLiteral("link COLLECTION1/Home 40 60; select 0; type m_pTextEdit Wandlautsprecher; "
                                                    "type m_pWidthEdit 15; type m_pHeightEdit 30")));
    const QString saved = dir.filePath(QStringLiteral("saved/show.cpz"));
    QVERIFY(editor.saveProjectAs(saved));
    // The project text is taken from the saved package, and the link's block is found by the
    // control's name.
    QString project = ProjectFiles::projectIn(saved);
    const QRegularExpressionMatch block =
        ProjectFiles::controlBlock(project, editor.panel()->children().first()->name());
    QVERIFY(block.hasMatch());
    QString narrowed = block.captured();
    // Matches 15 with or without a decimal point and trailing zeros, such as 15 or 15.0, whichever
    // form the save wrote.
    static const QRegularExpression width(QStringLiteral("<width>15(\\.0*)?</width>"));
    QVERIFY2(narrowed.contains(width), qPrintable(narrowed));
    narrowed.replace(width, QStringLiteral("<width>10</width>"));
    // Splices the edited block back at its own offset, so only this control's width changes even
    // if other blocks hold 15.
    project.replace(block.capturedStart(), block.capturedLength(), narrowed);
    // Packed to a separate path, beside the first save.
    const QString opened = dir.filePath(QStringLiteral("narrow/show.cpz"));
    QVERIFY(ProjectFiles::pack(opened, project));
    QVERIFY(editor.openProject(opened));

    const CControl *pLink = editor.panel()->children().first();
    // The opened link keeps the stored width: 10 after rounding.
    QVERIFY2(qRound(pLink->bounds().width()) == 10, qPrintable(TestSupport::rectText(pLink->bounds())));
    const QStringList faults = DrawnCaptions::unreadTexts(pLink, editor);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // Every text still shown must contain at least one word character, so a mark drawn alone
    // fails.
    static const QRegularExpression letter(QStringLiteral("\\w"));
    for (const QQuickItem *pText : DrawnCaptions::shownTexts(pLink))
        QVERIFY2(pText->property("text").toString().contains(letter), qPrintable(DrawnCaptions::described(pText)));
}

VVB_TEST_MAIN(TestWPanelLink)
#include "tst_wpanellink.moc"
