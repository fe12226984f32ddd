/*
 * Tests the label widget: reading its settings from a design file, filling placeholders from the
 * bound node, wrapping text in faces, aligning and scaling it, saving and reloading it unchanged,
 * following a node's label renamed by a reload, and drawing its caption on the editor's page. Most
 * tests build a Label fixture, which reads a list of name-value settings into a widget on a new
 * control. They then check the widget's text, properties and markers, the settings it saves, and a
 * copy reloaded from those settings. The drawing tests instead run typed editor steps on a shared
 * editor and inspect the text items it draws.
 */
#include "model/CControl.h"
#include "support/DrawnCaptions.h"
#include "support/EditorFixture.h"
#include "support/SharedEditor.h"
#include "support/EditorSteps.h"
#include "support/FakeNodes.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/WidgetFixture.h"
#include "widgets/WLabel.h"

#include <QColor>
#include <QQuickItem>
#include <QTest>

namespace {

using Settings = WidgetFixture::Settings;

// A label read from the settings into a control of that name, bound to a
// node with that label (none for a null label), or into no control at all.
struct Label
{
    explicit Label(const Settings &settings, const QString &nodeLabel = QStringLiteral("Zone 1"),
                   const QString &name = QStringLiteral("Caption"), const QString &type = QStringLiteral("Label"))
    {
        // The node is made only for a non-null label, so a default QString gives a control with no
        // node, while an empty but non-null string would still make one.
        FakeNode *pNode = nullptr;
        if (!nodeLabel.isNull())
            pNode = new FakeNode(QStringLiteral("Blocks"), nodeLabel);
        // The widget is read into the control just added, so its placeholders resolve against that
        // control's node and name.
        control = fx.addControl(name, type, pNode);
        // qobject_cast gives null if the widget read is not a WLabel, which the placeholders test
        // checks before use.
        label = qobject_cast<WLabel *>(fx.readWidget(control, QStringLiteral("label"), settings));
    }

    WidgetFixture fx;
    CControl *control = nullptr;
    WLabel *label = nullptr;
};

// A label made by the factory and never given to a control.
WLabel *freeLabel(WidgetFixture &fx)
{
    // The widget comes straight from the canvas factory with no parent control, so no node can
    // fill its placeholders.
    auto *pLabel = qobject_cast<WLabel *>(fx.canvas().factory()->createWidget(QStringLiteral("label")));
    // The type name is set only when the cast succeeded; otherwise the caller gets null and must
    // check it.
    if (pLabel)
        pLabel->setTypeName(QStringLiteral("label"));
    return pLabel;
}

} // namespace

// QTest runs each private slot as a test; a slot ending in _data supplies the rows for the slot of
// the same name without that ending.
class TestWLabel : public QObject
{
    Q_OBJECT

private slots:
    void placeholders_data();
    void placeholders();
    void placeholderWithoutAControl();
    void facesWrapAndSaveOnce_data();
    void facesWrapAndSaveOnce();
    void angleBracketsOfTheTextSurvive();
    void alignment_data();
    void alignment();
    void scale_data();
    void scale();
    void switchesAndMarkers();
    void savesAndLoads();
    void optionalSettingsOnlyWhenGiven();
    void rejectsOtherElements();
    void reloadRenamesTheText_data();
    void reloadRenamesTheText();
    void unbindingStopsReloads();
    void withoutAnItem();

    // drawing
    void captionTooLongIsElidedNotCut_data();
    void captionTooLongIsElidedNotCut();
    void typedMarkupDrawsAsMarkup();

private:
    // One editor for the rows on the canvas, as a new one would be for each.
    SharedEditor m_editor;
};

// ---------------------------------------------------------------- placeholders

void TestWLabel::placeholders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("nodeLabel"); // null: no node
    QTest::addColumn<QString>("name");      // control name
    QTest::addColumn<QString>("shown");
    // Default-constructed, so null rather than empty, which gives the "no node" row a control
    // without a node.
    const QString noNode;
    QTest::newRow("label") << "*LABEL*" << "Zone 1" << "Caption" << "Zone 1";
    QTest::newRow("label and words") << "*LABEL* Far End 1" << "Mixer" << "Caption" << "Mixer Far End 1";
    QTest::newRow("label twice") << "*LABEL*/*LABEL*" << "A" << "Caption" << "A/A";
    // With no node, *LABEL* becomes empty, so "*LABEL* Input" shows " Input" with its leading
    // blank.
    QTest::newRow("no node") << "*LABEL* Input" << noNode << "Caption" << " Input";
    // Only a control named "Room Name" whose node label holds exactly one dash shows a changed
    // label, "[Lobby" for "Rack-Lobby"; no dash, two dashes or another control name leave the
    // label whole.
    QTest::newRow("room name") << "*LABEL*" << "Rack-Lobby" << "Room Name" << "[Lobby";
    QTest::newRow("room name, no dash") << "*LABEL*" << "Lobby" << "Room Name" << "Lobby";
    QTest::newRow("room name, two dashes") << "*LABEL*" << "A-B-C" << "Room Name" << "A-B-C";
    QTest::newRow("dash, other name") << "*LABEL*" << "Rack-Lobby" << "Caption" << "Rack-Lobby";
    // The placeholder must match in case, so "*label*" stays as typed.
    QTest::newRow("case matters") << "*label*" << "Zone 1" << "Caption" << "*label*";
    // The fader fills "*TITLE*"; the meters "*CHLABEL*" and "*USB*".
    QTest::newRow("title stays") << "*TITLE*" << "Zone 1" << "Caption" << "*TITLE*";
    QTest::newRow("channel label stays") << "*CHLABEL*" << "Zone 1" << "Caption" << "*CHLABEL*";
    QTest::newRow("usb stays") << "*USB*" << "Zone 1" << "Caption" << "*USB*";
}

void TestWLabel::placeholders()
{
    QFETCH(QString, text);
    QFETCH(QString, nodeLabel);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    // Only the text setting is given; the node label and control name come from the row, and the
    // control type stays "Label".
    Label l(Settings{{"text", text}}, nodeLabel, name);
    QVERIFY(l.label);
    QCOMPARE(l.label->text(), shown);
    // No markup: drawn as plain text, which is elided where it does not fit;
    // but a leading blank, which rich text drops, is drawn as it always was.
    QCOMPARE(l.label->widgetProperty("textFormat").toInt(),
             int(shown.startsWith(QLatin1Char(' ')) ? Qt::RichText : Qt::PlainText));
}

void TestWLabel::placeholderWithoutAControl()
{
    // A fixture of its own, since this label never joins a control.
    WidgetFixture fx;
    WLabel *pLabel = freeLabel(fx);
    QVERIFY(pLabel);
    // ignoreMessage must come before the call: it registers the expected debug line, and the test
    // fails if that line is then not logged.
    QTest::ignoreMessage(QtDebugMsg, "Null parent found when processing WLabel");
    // The text is still accepted, with its placeholder left as written, since no control's node
    // can fill it.
    QVERIFY(pLabel->processElement(QStringLiteral("text"), QStringLiteral("*LABEL* Input")));
    QCOMPARE(pLabel->text(), QStringLiteral("*LABEL* Input"));
}

// ---------------------------------------------------------------- faces

void TestWLabel::facesWrapAndSaveOnce_data()
{
    // For each row: the face settings in file order, the text the widget shows, and the faces it
    // writes back, in the order it writes them.
    QTest::addColumn<QStringList>("faces");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("savedFaces");
    QTest::newRow("bold") << QStringList{"bold"} << "<b>Lobby</b>" << QStringList{"bold"};
    QTest::newRow("italic") << QStringList{"italic"} << "<i>Lobby</i>" << QStringList{"italic"};
    // Faces nest in a fixed order whatever their order in the file: bold innermost, then
    // underline, then italic outermost.
    QTest::newRow("bold and underline") << QStringList{"bold", "underline"} << "<u><b>Lobby</b></u>"
                                        << QStringList{"bold", "underline"};
    // Saved faces come out with italic before underline, not in the order they were read.
    QTest::newRow("underline and italic") << QStringList{"underline", "italic"} << "<i><u>Lobby</u></i>"
                                          << QStringList{"italic", "underline"};
    // With bold and italic both given, the text shows both, but only bold is written back.
    QTest::newRow("bold and italic keep bold") << QStringList{"bold", "italic"} << "<i><b>Lobby</b></i>"
                                               << QStringList{"bold"};
    // Face names must match in case, so "Bold" is ignored like the unknown "strike": the text
    // stays bare and no face is saved.
    QTest::newRow("unknown face") << QStringList{"Bold", "strike"} << "Lobby" << QStringList{};
}

// The saved text is the bare text, whatever faces wrap it, so loading and
// saving again gives the same file.
void TestWLabel::facesWrapAndSaveOnce()
{
    QFETCH(QStringList, faces);
    QFETCH(QString, shown);
    QFETCH(QStringList, savedFaces);
    Settings settings{{"text", "Lobby"}};
    for (const QString &face : faces)
        settings.append({"face", face});
    Label l(settings);
    QCOMPARE(l.label->text(), shown);
    // plainText is the text without the face markup, and it is what gets saved.
    QCOMPARE(l.label->plainText(), QStringLiteral("Lobby"));
    // A face is markup, drawn as such.
    QCOMPARE(l.label->widgetProperty("textFormat").toInt(), int(savedFaces.isEmpty() ? Qt::PlainText : Qt::RichText));
    const Settings saved = WidgetFixture::saved(l.label);
    QCOMPARE(WidgetFixture::valueOf(saved, "text"), QStringLiteral("Lobby"));
    // The face entries are gathered in saved order, since order is part of the comparison.
    QStringList written;
    for (const auto &setting : saved) {
        if (setting.first == QLatin1String("face"))
            written.append(setting.second);
    }
    QCOMPARE(written, savedFaces);

    // Two more rounds through the file change nothing.
    auto *pOnce = qobject_cast<WLabel *>(l.fx.reload(l.label));
    auto *pTwice = qobject_cast<WLabel *>(l.fx.reload(pOnce));
    // Comparing with the first save shows that no face is lost or written twice and the text gains
    // no markup across the rounds.
    QCOMPARE(WidgetFixture::saved(pTwice), saved);
    QCOMPARE(pTwice->plainText(), QStringLiteral("Lobby"));
}

// Text that holds angle brackets of its own is not cut, with or without faces.
void TestWLabel::angleBracketsOfTheTextSurvive()
{
    // The texts cover a lone '>', a lone '<', brackets around a word, and text that already holds
    // bold tags of its own.
    for (const QString &text : {QStringLiteral("Gain > 0 dB"), QStringLiteral("a<b"),
                                QStringLiteral("<Zone>"), QStringLiteral("x <b>y</b>")}) {
        Label plain(Settings{{"text", text}});
        QCOMPARE(plain.label->plainText(), text);
        // The saved text is the typed text unchanged, brackets and tags included.
        QCOMPARE(WidgetFixture::valueOf(WidgetFixture::saved(plain.label), "text"), text);

        Label bold(Settings{{"text", text}, {"face", "bold"}});
        QCOMPARE(bold.label->plainText(), text);
        auto *pLoaded = qobject_cast<WLabel *>(bold.fx.reload(bold.label));
        QCOMPARE(pLoaded->plainText(), text);
        // The face wraps the text as it stands, so "x <b>y</b>" shows as "<b>x <b>y</b></b>".
        QCOMPARE(pLoaded->text(), QStringLiteral("<b>") + text + QStringLiteral("</b>"));
    }
}

// ---------------------------------------------------------------- alignment, scale, switches

void TestWLabel::alignment_data()
{
    // Each row: the align setting, the expected QML horizontalAlignment, the name the property
    // reports, and the value saved.
    QTest::addColumn<QString>("align");
    QTest::addColumn<int>("qml");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("saved");
    // 4, 2 and 1 are the values of Qt::AlignHCenter, Qt::AlignRight and Qt::AlignLeft, which QML
    // text items take for horizontalAlignment.
    QTest::newRow("center") << "center" << 4 << "Center" << "center";
    // The setting is read without regard to case and saved in lower case.
    QTest::newRow("CENTER") << "CENTER" << 4 << "Center" << "center";
    QTest::newRow("Right") << "Right" << 2 << "Right" << "right";
    QTest::newRow("left") << "left" << 1 << "Left" << "left";
    // An unrecognised value such as "justify", or an empty one, falls back to left and is saved as
    // left.
    QTest::newRow("justify") << "justify" << 1 << "Left" << "left";
    QTest::newRow("empty") << "" << 1 << "Left" << "left";
}

void TestWLabel::alignment()
{
    QFETCH(QString, align);
    QFETCH(int, qml);
    QFETCH(QString, property);
    QFETCH(QString, saved);
    Label l(Settings{{"text", "Lobby"}, {"align", align}});
    QCOMPARE(l.label->widgetProperty("horizontalAlignment").toInt(), qml);
    QCOMPARE(l.label->propertyValue(WidgetPropertyId::Align).toString(), property);
    QCOMPARE(WidgetFixture::valueOf(WidgetFixture::saved(l.label), "align"), saved);

    // A second label checks that an edit through setPropertyValue accepts the same spellings as
    // the file.
    Label edited(Settings{{"text", "Lobby"}});
    edited.label->setPropertyValue(WidgetPropertyId::Align, align);
    QCOMPARE(edited.label->widgetProperty("horizontalAlignment").toInt(), qml);
}

void TestWLabel::scale_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("shown");
    // The scale is shown and saved with at least one decimal, so "2" becomes "2.0" while "1.25"
    // keeps both places.
    QTest::newRow("whole") << "2" << "2.0";
    QTest::newRow("fraction") << "1.25" << "1.25";
    QTest::newRow("one") << "1" << "1.0";
    // A value that is not a number reads as zero, shown as "0.0".
    QTest::newRow("not a number") << "big" << "0.0";
}

void TestWLabel::scale()
{
    QFETCH(QString, scale);
    QFETCH(QString, shown);
    Label l(Settings{{"text", "Lobby"}, {"scale", scale}});
    QCOMPARE(l.label->propertyValue(WidgetPropertyId::Scale).toString(), shown);
    QCOMPARE(WidgetFixture::valueOf(WidgetFixture::saved(l.label), "scale"), shown);

    // An edit marks the scale for saving.
    Label edited(Settings{{"text", "Lobby"}});
    // A label read without a scale setting starts unmarked, and its saved settings then hold no
    // scale.
    QVERIFY(!edited.label->isMarked(WLabel::MarkScale));
    edited.label->setPropertyValue(WidgetPropertyId::Scale, scale);
    QVERIFY(edited.label->isMarked(WLabel::MarkScale));
    QCOMPARE(WidgetFixture::valueOf(WidgetFixture::saved(edited.label), "scale"), shown);
}

void TestWLabel::switchesAndMarkers()
{
    // The autosize value "True" differs from the accepted spelling only in case.
    Label l(Settings{{"text", "Lobby"}, {"edit", "true"}, {"select", "false"}, {"autosize", "True"}});
    QVERIFY(l.label->widgetProperty("enableEdit").toBool());
    QVERIFY(!l.label->widgetProperty("selEnable").toBool());
    QVERIFY(!l.label->widgetProperty("autoSize").toBool()); // only "true" is true
    // A marker is set for each switch the file gives, whatever its value, so all three are saved
    // even when false.
    QCOMPARE(l.label->markers(), WLabel::MarkEdit | WLabel::MarkSelect | WLabel::MarkAutosize);
    const Settings saved = WidgetFixture::saved(l.label);
    QCOMPARE(WidgetFixture::valueOf(saved, "edit"), QStringLiteral("true"));
    QCOMPARE(WidgetFixture::valueOf(saved, "select"), QStringLiteral("false"));
    // The rejected "True" is written back as "false", not as it was read.
    QCOMPARE(WidgetFixture::valueOf(saved, "autosize"), QStringLiteral("false"));
}

// ---------------------------------------------------------------- settings

void TestWLabel::savesAndLoads()
{
    // Settings that carry markers are given alongside the geometry, read into a control named
    // "Level" of type "Slider".
    Label l(Settings{{"x", "10"},
             {"y", "20"},
             {"width", "80"},
             {"height", "30"},
             {"z", "2"},
             {"yfract", "0.5"},
             {"text", "*LABEL* Level"},
             {"align", "right"},
             {"color", "#80102030"},
             {"face", "underline"},
             {"rotation", "90"},
             {"scale", "1.5"},
             {"edit", "true"},
             {"select", "true"},
             {"autosize", "true"}},
            QStringLiteral("Zone 1"), QStringLiteral("Level"), QStringLiteral("Slider"));
    // A label of a fader control is its caption.
    QVERIFY(l.label->widgetProperty("sliderLabel").toBool());
    const Settings saved = WidgetFixture::saved(l.label);
    // All four fraction settings are written, though only yfract was given, and the names come out
    // in this order.
    QCOMPARE(WidgetFixture::names(saved),
             (QStringList{"x", "y", "width", "height", "z", "xfract", "yfract", "widthfract", "heightfract", "text",
                          "align", "color", "face", "rotation", "scale", "edit", "select", "autosize"}));
    // The placeholder is resolved before saving: the file gets "Zone 1 Level", not "*LABEL*
    // Level".
    QCOMPARE(WidgetFixture::valueOf(saved, "text"), QStringLiteral("Zone 1 Level"));
    // The colour keeps its alpha byte in the #AARRGGBB form that QColor reads.
    QCOMPARE(WidgetFixture::valueOf(saved, "color"), QStringLiteral("#80102030"));
    QCOMPARE(WidgetFixture::valueOf(saved, "rotation"), QStringLiteral("90"));
    QCOMPARE(WidgetFixture::valueOf(saved, "heightfract"), QStringLiteral("0.5"));

    auto *pLoaded = qobject_cast<WLabel *>(l.fx.reload(l.label));
    QVERIFY(pLoaded);
    QCOMPARE(pLoaded->text(), QStringLiteral("<u>Zone 1 Level</u>"));
    QCOMPARE(pLoaded->widgetProperty("textColor").value<QColor>(), QColor::fromString("#80102030"));
    QCOMPARE(pLoaded->widgetProperty("rotation").toReal(), 90.0);
    QCOMPARE(pLoaded->widgetRect(), QRectF(10, 20, 80, 30));
    QCOMPARE(pLoaded->yFract(), 0.5);
    // The reloaded widget saves exactly what the first one did, so another round changes nothing.
    QCOMPARE(WidgetFixture::saved(pLoaded), saved);
}

void TestWLabel::optionalSettingsOnlyWhenGiven()
{
    Label l(Settings{{"text", "Lobby"}});
    QCOMPARE(l.label->markers(), 0u);
    // Only geometry, text, align and color are written; face, rotation, scale, edit, select and
    // autosize are left out when not given.
    QCOMPARE(WidgetFixture::names(WidgetFixture::saved(l.label)),
             (QStringList{"x", "y", "width", "height", "z", "xfract", "yfract", "widthfract", "heightfract", "text",
                          "align", "color"}));
}

void TestWLabel::rejectsOtherElements()
{
    Label l(Settings{{"text", "Lobby"}});
    // Names must match exactly, so "Text" is refused like the unknown ones, and "id", "link" and
    // "title" are refused by this widget too.
    for (const char *name : {"id", "link", "title", "Text", "unknown"}) {
        // Each refusal logs one debug line naming the attribute, registered beforehand so that a
        // missing line fails the test.
        QTest::ignoreMessage(QtDebugMsg,
                             qPrintable(QStringLiteral("Unexpected value for WLabel attribute name: ") + name));
        QVERIFY(!l.label->processElement(QLatin1String(name), QStringLiteral("7")));
    }
    // The refused "id" leaves the widget id at zero and the text untouched.
    QCOMPARE(l.label->widgetId(), 0u);
    QCOMPARE(l.label->text(), QStringLiteral("Lobby"));
}

// ---------------------------------------------------------------- reload of the design file

void TestWLabel::reloadRenamesTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("shown");
    // The node's label changes from "Zone 1" to "Lobby"; the text is renamed only where it is
    // exactly the old label or begins with it.
    QTest::newRow("the old label") << "Zone 1" << "" << "Lobby";
    // A bold face does not stop the rename: the bare text is renamed and saved.
    QTest::newRow("the old label, bold") << "Zone 1" << "bold" << "Lobby";
    QTest::newRow("begins with it") << "Zone 1 Level" << "" << "Lobby Level";
    // The old label further on in the text is left alone.
    QTest::newRow("holds it further on") << "Level Zone 1" << "" << "Level Zone 1";
    QTest::newRow("other text") << "Master" << "" << "Master";
}

void TestWLabel::reloadRenamesTheText()
{
    QFETCH(QString, text);
    QFETCH(QString, face);
    QFETCH(QString, shown);
    Settings settings{{"text", text}};
    if (!face.isEmpty())
        settings.append({"face", face});
    // The node is labelled "Node", so the text holds no placeholder, and the old label in the
    // signal need not match the node's own label.
    Label l(settings, QStringLiteral("Node"));
    emit l.control->node()->labelChangedByReload(QStringLiteral("Zone 1"), QStringLiteral("Lobby"));
    QCOMPARE(l.label->plainText(), shown);
    // The renamed text is also what gets saved.
    QCOMPARE(WidgetFixture::valueOf(WidgetFixture::saved(l.label), "text"), shown);
}

void TestWLabel::unbindingStopsReloads()
{
    Label l(Settings{{"text", "Zone 1"}}, QStringLiteral("Node"));
    HNode *pNode = l.control->node();
    // After unbindNode the label no longer follows the node, so the signal below leaves its text
    // as it was.
    l.label->unbindNode();
    emit pNode->labelChangedByReload(QStringLiteral("Zone 1"), QStringLiteral("Lobby"));
    QCOMPARE(l.label->text(), QStringLiteral("Zone 1"));
    // An empty old label renames nothing.
    l.label->setNode(pNode);
    // Every text begins with an empty string, so this checks that a null old label is not taken as
    // a match.
    emit pNode->labelChangedByReload(QString(), QStringLiteral("Lobby"));
    QCOMPARE(l.label->text(), QStringLiteral("Zone 1"));
    emit pNode->labelChangedByReload(QStringLiteral("Zone 1"), QStringLiteral("Lobby"));
    QCOMPARE(l.label->text(), QStringLiteral("Lobby"));
}

void TestWLabel::withoutAnItem()
{
    // Constructed directly, not through the factory, so the label has no item behind it.
    WLabel label;
    QVERIFY(!label.processElement(QStringLiteral("text"), QStringLiteral("x")));
    // Reads fall back to defaults: the alignment reports "Left" and the scale an empty string.
    QCOMPARE(label.propertyValue(WidgetPropertyId::Align).toString(), QStringLiteral("Left"));
    QCOMPARE(label.propertyValue(WidgetPropertyId::Scale).toString(), QString());
    // The test only requires that this edit returns when there is no item to apply it to.
    label.setPropertyValue(WidgetPropertyId::Align, QStringLiteral("center"));
    QTest::ignoreMessage(QtDebugMsg, "No parent lebel for WLabel");
    label.redraw(nullptr);
    // With nothing to save into, save reports failure.
    QVERIFY(!label.save(nullptr));
}

// ---------------------------------------------------------------- drawing

void TestWLabel::captionTooLongIsElidedNotCut_data()
{
    // Each row: the editor steps as one string of commands separated by semicolons, and whether
    // the caption is expected to be elided.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("elided");
    const QString label = QStringLiteral("graphic Label 40 60; select 0; type m_pLabelEdit "
                                         "Konferenzraumbeschallung Saal Nord Ebene 3");
    // %1 and %2 are filled by the two arg calls in turn, width first, then height.
    const QString sized = QStringLiteral("; type m_pWidthEdit %1; type m_pHeightEdit %2");
    QTest::newRow("typed 15x30") << label + sized.arg(15).arg(30) << true;
    QTest::newRow("typed 78x15") << label + sized.arg(78).arg(15) << true;
    // Dragging the right and bottom edges far back shrinks the label to its smallest size.
    QTest::newRow("at its smallest") << label + "; right 0 -300; bottom 0 -400" << true;
    // Large enough for the whole caption, so nothing is elided.
    QTest::newRow("260x120, whole") << label + sized.arg(260).arg(120) << false;
    // A word too wide for the label beside one that fits.
    QTest::newRow("two words, 40x30") << "graphic Label 40 60; select 0; type m_pLabelEdit Lobby "
                                         "Konferenzraumbeschallung"
                                             + sized.arg(40).arg(30)
                                      << true;
}

// A label's caption that does not fit even at the readable size is elided at
// its end: never cut in a letter or a line, never left out where its first
// letter and the mark fit.
void TestWLabel::captionTooLongIsElidedNotCut()
{
    QFETCH(QString, steps);
    QFETCH(bool, elided);
    // Each row starts from the shared editor made fresh, so the label the steps place is the
    // panel's first child.
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    QVERIFY(EditorSteps(&editor).run(steps));
    const CControl *pLabel = editor.panel()->children().first();
    // Exactly one drawn text item is expected; on failure the label's bounds are printed to show
    // how small it became.
    const QList<QQuickItem *> texts = DrawnCaptions::shownTexts(pLabel);
    QVERIFY2(texts.size() == 1, qPrintable(TestSupport::rectText(pLabel->bounds())));
    QCOMPARE(texts.first()->property("truncated").toBool(), elided);
    // Any fault found in the drawn caption fails the row, and each fault is printed on its own
    // line.
    const QStringList faults = DrawnCaptions::unreadTexts(pLabel, editor);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// Text typed on the page with markup is drawn as such, as a stored one is;
// typed without, as plain text again, which is not left elided from before.
void TestWLabel::typedMarkupDrawsAsMarkup()
{
    EditorFixture &editor = m_editor.fresh();
    QVERIFY(editor.isReady());
    EditorSteps steps(&editor);
    // The marked-up caption is typed into a label 120 wide and 30 high, wide enough for one line.
    QVERIFY(steps.run(QStringLiteral("graphic Label 40 60; select 0; type m_pWidthEdit 120; type m_pHeightEdit 30; "
                                     "type m_pLabelEdit <b>Lobby</b> Bar")));
    const CControl *pLabel = editor.panel()->children().first();
    QList<QQuickItem *> texts = DrawnCaptions::shownTexts(pLabel);
    QCOMPARE(texts.size(), 1);
    // Rich text draws the tags as bold rather than showing them as characters.
    QCOMPARE(texts.first()->property("textFormat").toInt(), int(Qt::RichText));
    QCOMPARE(texts.first()->property("lineCount").toInt(), 1);
    // The label is shrunk until the long word elides, then widened, and plain text is typed, to
    // check that the earlier elision is not kept.
    QVERIFY(steps.run(QStringLiteral("select 0; type m_pWidthEdit 15; type m_pLabelEdit Konferenzraumbeschallung; "
                                     "type m_pWidthEdit 120; type m_pLabelEdit Lobby")));
    texts = DrawnCaptions::shownTexts(pLabel);
    QCOMPARE(texts.size(), 1);
    // Text without markup goes back to plain format.
    QCOMPARE(texts.first()->property("textFormat").toInt(), int(Qt::PlainText));
    QVERIFY2(!texts.first()->property("truncated").toBool(), qPrintable(DrawnCaptions::described(texts.first())));
    const QStringList faults = DrawnCaptions::unreadTexts(pLabel, editor);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

VVB_TEST_MAIN(TestWLabel)
#include "tst_wlabel.moc"
