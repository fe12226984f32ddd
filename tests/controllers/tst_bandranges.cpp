#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DPropDialog.h"
#include "model/CAttributes.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/DesignFixture.h"
#include "support/EditorFixture.h"
#include "support/FakeProcessorServer.h"
#include "support/TestMain.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// The design fixture with a tone equaliser "Stage EQ" whose bands may be
// set from -15 to 15, and a level range on the gain block.
DesignFixture bandDesign()
{
    using P = QList<QByteArray>;
    const auto p = &DesignFixture::property;
    const auto band = [](const QByteArray &name) {
        return "\t\t<Property name=\"" + name + "\" value=\"0\" max=\"15\" min=\"-15\"/>\r\n";
    };
    DesignFixture design;
    const int gain = design.indexOf("Lobby Gain");
    if (gain < 0)
        return design;
    QByteArray &node = design.nodes[gain];
    node.insert(node.lastIndexOf("\t</Node>"), "\t\t<Property name=\"level\" value=\"0\" max=\"12\" min=\"-60\"/>\r\n");
    design.nodes.insert(gain + 1, DesignFixture::node("className=\"ToneEQ\" typeNumber=\"0\"",
                                                      P{p("title", "Tone EQ"), p("label", "Stage EQ"),
                                                        p("nodeID", "15"), band("low"), band("mid"), band("high")}));
    return design;
}

// The number a set command carries after its "=".
float sentValue(const QByteArray &command)
{
    return command.mid(command.lastIndexOf('=') + 1).toFloat();
}

} // namespace

// The fader and level buttons of a tone band span the band's limits; those of
// other levels keep their template's range within theirs. Nothing they send
// lies beyond the limits.
class TestBandRanges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void placedRanges_data();
    void placedRanges();
    void levelButtonsStopAtTheBandsFloor();
};

void TestBandRanges::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void TestBandRanges::cleanup()
{
    QSettings(QStringLiteral("Harlo"), QStringLiteral("Velmora Viviza builder 3.0")).clear();
}

void TestBandRanges::placedRanges_data()
{
    QTest::addColumn<QString>("level");  // the Level menu's choice
    QTest::addColumn<QString>("item");   // the project tree's item
    QTest::addColumn<QString>("widget"); // the control's level widget
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<bool>("bipolar"); // 0 dB in the middle

    QTest::newRow("band, fader") << "slider" << "Stage EQ/Level 1" << "slider" << "-15" << "15" << true;
    QTest::newRow("band, level buttons") << "button" << "Stage EQ/Level 1" << "levelbutton" << "-15" << "15"
                                         << true;
    QTest::newRow("high band, level buttons") << "button" << "Stage EQ/Level 3" << "levelbutton" << "-15" << "15"
                                              << true;
    QTest::newRow("level, fader") << "slider" << "Lobby Gain/Level" << "slider" << "-60" << "12" << false;
    QTest::newRow("level, level buttons") << "button" << "Lobby Gain/Level" << "levelbutton" << "-60" << "12"
                                          << false;
}

// Dropped from the imported design: the range on the control's page and the
// range of the widget on the canvas.
void TestBandRanges::placedRanges()
{
    QFETCH(QString, level);
    QFETCH(QString, item);
    QFETCH(QString, widget);
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(bool, bipolar);
    EditorFixture editor({{QStringLiteral("Level"), level}});
    QVERIFY(editor.isReady());
    const QPointer<CControl> pControl = editor.dropFromDesign(item, 40, 40, bandDesign());
    QVERIFY(pControl);
    WWidget *pWidget = pControl->findWidget(widget);
    QVERIFY(pWidget);

    const CAttributes &binding = pControl->attributes();
    QCOMPARE(QString::number(double(binding.minimum())), minimum);
    QCOMPARE(QString::number(double(binding.maximum())), maximum);
    // Within the limits the page checks edits against.
    QVERIFY(binding.minLimit() <= binding.minimum() && binding.maximum() <= binding.maxLimit());
    const float step = binding.step();
    QCOMPARE(pWidget->widget()->property("minimumValue").toFloat() * step, minimum.toFloat());
    QCOMPARE(pWidget->widget()->property("maximumValue").toFloat() * step, maximum.toFloat());
    if (widget == QLatin1String("slider"))
        QCOMPARE(pWidget->widget()->property("bipolar").toBool(), bipolar);

    editor.click(EditorFixture::windowPoint(pWidget, 0.5, 0.5));
    QVERIFY(editor.showPropertiesTab());
    QVERIFY(editor.page());
    auto *pMin = editor.page()->findChild<QLineEdit *>(QStringLiteral("m_pMinEdit"));
    auto *pMax = editor.page()->findChild<QLineEdit *>(QStringLiteral("m_pMaxEdit"));
    QVERIFY(pMin && pMax);
    QCOMPARE(pMin->text(), minimum);
    QCOMPARE(pMax->text(), maximum);

    // Typed beyond the limits nothing changes; within them it does, and an
    // undo puts the range back.
    const QString below = QString::number(double(binding.minLimit()) - 5);
    QVERIFY(editor.typeInto("m_pMinEdit", below));
    QCOMPARE(QString::number(double(binding.minimum())), minimum);
    const QString inside = QString::number(double(binding.minimum()) + 5);
    QVERIFY(editor.typeInto("m_pMinEdit", inside));
    QCOMPARE(QString::number(double(binding.minimum())), inside);
    editor.main()->undo();
    QCOMPARE(QString::number(double(binding.minimum())), minimum);
    QCOMPARE(pWidget->widget()->property("minimumValue").toFloat() * step, minimum.toFloat());
}

// Online against the processor, the low band's minus button pressed with the
// mouse past the bottom: every value sent lies within the band, the last one
// at its floor.
void TestBandRanges::levelButtonsStopAtTheBandsFloor()
{
    FakeProcessorServer rack;
    QVERIFY(rack.listen());
    DesignFixture design = bandDesign();
    design.nodes[0].replace("10.0.0.5", "127.0.0.1").replace("10055", QByteArray::number(rack.port()));
    EditorFixture editor({{QStringLiteral("Level"), QStringLiteral("button")}});
    QVERIFY(editor.isReady());
    const QPointer<CControl> pControl = editor.dropFromDesign(QStringLiteral("Stage EQ/Level 1"), 40, 40, design);
    QVERIFY(pControl);
    WWidget *pButtons = pControl->findWidget(QStringLiteral("levelbutton"));
    QVERIFY(pButtons);

    editor.main()->action(ActionId::GoOnline)->trigger();
    QVERIFY(editor.model()->isConnectionEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(rack.connectedCount() > 0, 10000);
    auto *pItem = qobject_cast<QQuickItem *>(pButtons->widget());
    QTRY_VERIFY(pItem->isEnabled());

    // The band's span in steps of 0.5 from the middle, and some more.
    const int presses = int(15 / pControl->attributes().step()) + 6;
    const QPoint minus = EditorFixture::windowPoint(pButtons, 0.5, 5.0 / 6.0);
    QSignalSpy received(&rack, &FakeProcessorServer::commandReceived);
    for (int i = 0; i < presses; ++i)
        QTest::mouseClick(editor.view(), Qt::LeftButton, Qt::NoModifier, minus);
    const auto sets = [&rack] {
        QList<QByteArray> found;
        for (const QByteArray &command : rack.commands()) {
            if (command.startsWith("SA \"Stage EQ\""))
                found.append(command);
        }
        return found;
    };
    // A press held past the repeat delay (a loaded machine) steps again: more, never fewer.
    QTRY_VERIFY_WITH_TIMEOUT(sets().size() >= presses, 10000);
    for (const QByteArray &command : sets())
        QVERIFY2(sentValue(command) >= -15.0f && sentValue(command) <= 15.0f, command.constData());
    QCOMPARE(sentValue(sets().last()), -15.0f);
    editor.main()->action(ActionId::GoOnline)->trigger();
}

VVB_TEST_MAIN(TestBandRanges)
#include "tst_bandranges.moc"
