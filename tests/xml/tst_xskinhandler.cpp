/*
 * Tests loading skins: SkinFiles reads the list files and loads named theme or accent files from
 * resources into dynamic properties on a target QObject, and XSkinHandler does the parsing. Loads
 * add to the target, so a theme followed by an accent gives the union of both property sets, and a
 * later load overwrites names it shares with earlier ones. The tests check the lists, every
 * shipped skin file and its images, the fallback for an unknown accent, and the handler's
 * behaviour on malformed input. They also cover sections other than string, declared encodings, a
 * property name length limit and a null target.
 */
#include "utility/SkinFiles.h"
#include "xml/XSkinHandler.h"
#include "xml/XmlHandler.h"

#include <QColor>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include "support/TestMain.h"

namespace {

// The exact set of property names each theme file (Light, Dark) must set.
const QStringList ThemeProperties{
    "textColor", "canvasColor", "nullRegionColor", "statusBarColor", "statusBarShadow",
    "statusBarTextColor", "toolBarColor", "toolBarShadow", "toolBarTextColor", "grooveColor1",
    "borderColor", "pageInActive", "linkInActive", "rightArrow", "leftArrow", "setupButton",
    "connectInd", "muteOn", "harloLogo", "vmrLogo"};
// The exact set of property names each accent file must set.
const QStringList AccentProperties{"accentColor", "downArrow", "muteOff"};
// Listed in the order AccentList.txt gives them.
const QStringList Accents{"Black", "Blue", "Green", "Pink", "Red", "White", "Yellow"};

// Only dynamic properties are listed, sorted so comparisons do not depend on the order they were
// set.
QStringList propertyNames(const QObject &object)
{
    QStringList names;
    for (const QByteArray &name : object.dynamicPropertyNames())
        names << QString::fromLatin1(name);
    names.sort();
    return names;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// A property that was never set yields an empty string.
QString text(const QObject &object, const char *name)
{
    return object.property(name).toString();
}

// A skin image path is relative to the QML files under "qrc:/qml/objects/".
QString resourceOf(const QString &relativePath)
{
    const QUrl url = QUrl(QStringLiteral("qrc:/qml/objects/Any.qml")).resolved(QUrl(relativePath));
    return QLatin1Char(':') + url.path();
}

// Returns whether the parse succeeded; the handler writes properties straight into target as it
// reads.
bool parse(const QByteArray &xml, QObject *target)
{
    XSkinHandler handler(target);
    return XmlHandler::parseData(xml, &handler);
}

} // namespace

class TestXSkinHandler : public QObject
{
    Q_OBJECT

private slots:
    void lists();
    void readLinesFailures();
    void darkThenAccent();
    void everySkinFile_data();
    void everySkinFile();
    void unknownAccentLoadsLight();
    void laterLoadOverwritesSameNames();
    void malformedFileKeepsWhatWasRead();
    void sectionsOtherThanStringSetNothing();
    void declaredEncodingIsHonoured();
    void longPropertyNameIsSkipped();
    void nullTargetIsHarmless();
};

void TestXSkinHandler::lists()
{
    QStringList skins;
    QVERIFY(SkinFiles::readLines(QStringLiteral(":/skins/SkinList.txt"), &skins));
    // The list ends without a line end and uses CR LF.
    QCOMPARE(skins, (QStringList{"Light", "Dark"}));

    // readLines appends to the list rather than replacing it, so "kept" stays first.
    QStringList accents{QStringLiteral("kept")};
    QVERIFY(SkinFiles::readLines(QStringLiteral(":/skins/AccentList.txt"), &accents));
    QCOMPARE(accents, QStringList{QStringLiteral("kept")} + Accents);
}

void TestXSkinHandler::readLinesFailures()
{
    // A missing file returns false and leaves the list as it was; a null list also returns false.
    QStringList list{QStringLiteral("a")};
    QVERIFY(!SkinFiles::readLines(QStringLiteral(":/skins/Missing.txt"), &list));
    QCOMPARE(list, QStringList{QStringLiteral("a")});
    QVERIFY(!SkinFiles::readLines(QStringLiteral(":/skins/SkinList.txt"), nullptr));
}

void TestXSkinHandler::darkThenAccent()
{
    QObject target;
    SkinFiles files(&target);
    // loadSkin takes the name by reference and may rewrite it (see unknownAccentLoadsLight); for
    // known names it stays unchanged.
    QString skin = QStringLiteral("Dark");
    QString accent = QStringLiteral("Blue");
    QVERIFY(files.loadSkin(skin));
    QVERIFY(files.loadSkin(accent));
    QCOMPARE(skin, QStringLiteral("Dark"));
    QCOMPARE(accent, QStringLiteral("Blue"));

    // The accent's properties are added beside the theme's, giving the union of both sets.
    QCOMPARE(propertyNames(target), sorted(ThemeProperties + AccentProperties));
    QCOMPARE(text(target, "textColor"), QStringLiteral("#FFFFFF"));
    QCOMPARE(text(target, "canvasColor"), QStringLiteral("#464949"));
    QCOMPARE(text(target, "nullRegionColor"), QStringLiteral("#C0231F20"));
    QCOMPARE(text(target, "toolBarShadow"), QStringLiteral("#1A231F20"));
    QCOMPARE(text(target, "pageInActive"), QStringLiteral("#A8AAAD"));
    QCOMPARE(text(target, "muteOn"), QStringLiteral("../../images/skins/Dark/mute_off.png"));
    QCOMPARE(text(target, "connectInd"), QStringLiteral("../../images/skins/Dark/indicator_red.png"));
    QCOMPARE(text(target, "accentColor"), QStringLiteral("#1D98D5"));
    QCOMPARE(text(target, "downArrow"), QStringLiteral("../../images/skins/Accent/Blue/arrow_down.png"));
    QCOMPARE(text(target, "muteOff"), QStringLiteral("../../images/skins/Accent/Blue/mute_on.png"));
}

void TestXSkinHandler::everySkinFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("properties");
    QTest::newRow("Light") << "Light" << ThemeProperties;
    QTest::newRow("Dark") << "Dark" << ThemeProperties;
    // One row per accent, each expected to set only the accent properties.
    for (const QString &accent : Accents)
        QTest::newRow(qPrintable(accent)) << accent << AccentProperties;
}

void TestXSkinHandler::everySkinFile()
{
    QFETCH(QString, name);
    QFETCH(QStringList, properties);

    QObject target;
    QString loaded = name;
    QVERIFY(SkinFiles(&target).loadSkin(loaded));
    QCOMPARE(loaded, name);
    QCOMPARE(propertyNames(target), sorted(properties));

    for (const QString &property : properties) {
        const QString value = text(target, property.toLatin1().constData());
        // Values ending in .png are taken as image paths and checked on disk; every other value
        // must be a colour QColor accepts.
        if (value.endsWith(QLatin1String(".png"))) {
            // Each image sits in the skin's own folder and loads.
            QVERIFY2(value.contains(QLatin1Char('/') + name + QLatin1Char('/')), qPrintable(value));
            const QString resource = resourceOf(value);
            QVERIFY2(QFile::exists(resource), qPrintable(resource));
            QVERIFY2(!QImage(resource).isNull(), qPrintable(resource));
        } else {
            QVERIFY2(QColor::isValidColorName(value), qPrintable(property + "=" + value));
        }
    }
}

void TestXSkinHandler::unknownAccentLoadsLight()
{
    QObject target;
    SkinFiles files(&target);
    QString skin = QStringLiteral("Dark");
    // Purple is not a known accent, yet loadSkin still succeeds: it rewrites the name to Light and
    // loads the Light theme. That theme replaces Dark's values, and no accent properties appear.
    QString accent = QStringLiteral("Purple");
    QVERIFY(files.loadSkin(skin));
    QVERIFY(files.loadSkin(accent));
    QCOMPARE(accent, QStringLiteral("Light"));
    QCOMPARE(text(target, "textColor"), QStringLiteral("#231F20"));
    QCOMPARE(propertyNames(target), sorted(ThemeProperties));
}

void TestXSkinHandler::laterLoadOverwritesSameNames()
{
    // A property the skin files do not name is left alone, while Pink's accentColor replaces
    // Red's.
    QObject target;
    target.setProperty("own", QStringLiteral("mine"));
    SkinFiles files(&target);
    QString red = QStringLiteral("Red");
    QString pink = QStringLiteral("Pink");
    QVERIFY(files.loadSkin(red));
    QVERIFY(files.loadSkin(pink));
    QCOMPARE(text(target, "accentColor"), QStringLiteral("#E91E63"));
    QCOMPARE(text(target, "own"), QStringLiteral("mine"));
}

void TestXSkinHandler::malformedFileKeepsWhatWasRead()
{
    QObject target;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Fatal error on line")));
    // borderColor is closed by a wrong tag, which stops the parse; textColor, read before the
    // error, stays set and canvasColor, after it, is never set.
    QVERIFY(!parse("<?xml version=\"1.0\"?>\n<Skin><string>\n"
                   "<textColor>#111111</textColor>\n<borderColor>#222222</wrong>\n"
                   "<canvasColor>#333333</canvasColor></string></Skin>",
                   &target));
    QCOMPARE(text(target, "textColor"), QStringLiteral("#111111"));
    QVERIFY(!target.property("canvasColor").isValid());

    QObject other;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Fatal error on line")));
    // Input that is not XML sets no properties at all.
    QVERIFY(!parse("not xml at all", &other));
    QVERIFY(other.dynamicPropertyNames().isEmpty());
}

void TestXSkinHandler::sectionsOtherThanStringSetNothing()
{
    QObject target;
    // Elements before Skin are passed over; "int" and unknown sections set nothing.
    QVERIFY(parse("<?xml version=\"1.0\"?>\n"
                  "<Skins><textColor>#000000</textColor>\n"
                  "<Skin>\n"
                  "  <int><size>12</size></int>\n"
                  "  <color><fill>#123456</fill></color>\n"
                  "  <string>\n    <canvasColor>#ABCDEF</canvasColor>\n  </string>\n"
                  "</Skin></Skins>",
                  &target));
    QCOMPARE(propertyNames(target), QStringList{QStringLiteral("canvasColor")});
    QCOMPARE(text(target, "canvasColor"), QStringLiteral("#ABCDEF"));
}

void TestXSkinHandler::declaredEncodingIsHonoured()
{
    QObject target;
    // The title's bytes must be decoded as the declared Windows-1252, arriving as the same
    // characters that the UTF-8 expected value below spells.
    QVERIFY(parse("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                  "<Skin><string><title>Caf\xe9 \x80</title>"
                  "<pair>a&amp;b&#60;c</pair></string></Skin>",
                  &target));
    QCOMPARE(text(target, "title"), QString::fromUtf8("Caf\xc3\xa9 \xe2\x82\xac"));
    // Character references inside a value come through whole.
    QCOMPARE(text(target, "pair"), QStringLiteral("a&b<c"));
}

void TestXSkinHandler::longPropertyNameIsSkipped()
{
    // Names of 64 characters are skipped while 63 still set a property, so the limit falls exactly
    // between the two.
    const QByteArray longName(64, 'a');
    const QByteArray okName(63, 'b');
    QObject target;
    QVERIFY(parse("<Skin><string><" + longName + ">x</" + longName + "><" + okName + ">y</"
                      + okName + "></string></Skin>",
                  &target));
    QCOMPARE(propertyNames(target), QStringList{QString::fromLatin1(okName)});
}

void TestXSkinHandler::nullTargetIsHarmless()
{
    // With no target, parsing still succeeds, and loadSkin still returns true for a known name.
    QVERIFY(parse("<Skin><string><textColor>#000000</textColor></string></Skin>", nullptr));
    QString name = QStringLiteral("Dark");
    QVERIFY(SkinFiles(nullptr).loadSkin(name));
}

VVB_TEST_GUILESS_MAIN(TestXSkinHandler)
#include "tst_xskinhandler.moc"
