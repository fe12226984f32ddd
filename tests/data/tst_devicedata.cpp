/*
 * Checks the device-model resources under :/data and the icons under :/images against expectations
 * written out in this test. readTemplate streams one template's XML through readElement and
 * endElement. These share an element-name stack, the current property name and the text since the
 * last tag, and fill a TemplateData with the declared encoding, sections, parameters and controls
 * with their widget boxes. inventory lists each expected base template with its parameters, or its
 * controls when it has none, and whether a twin exists. allTemplatePaths, twinPath and
 * expectedTwin turn that list into the paths and contents the data slots feed to the tests. The
 * dictionaries are read line by line through readLines and compared with fixed counts and rows.
 */
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRectF>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include "support/TestMain.h"

// The built-in device-model data: every template, twin and dictionary the hardware tree
// reads, checked against the inventory it has to offer.
namespace {

// One parameter of a template: the name comes from its text child and the type from its type
// child, both simplified. Both are filled only when those children close, so a parameter without
// them keeps empty strings.
struct Entry
{
    QString name;
    QString type;
};

// One Control element. name and type come from its attributes. widgets lists the element names
// directly under its widget Property, attributeElements those directly under its attributes
// Property, and attributeNames the elements one level deeper.
struct ControlInfo
{
    QString name;
    QString type;
    QStringList widgets;
    QStringList attributeElements;
    QStringList attributeNames;
    // Trimmed text of a transform element under the attributes property; it stays empty when there
    // is none, and the empty string is among the allowed transforms.
    QString transform;
    // The box of its widgets, and of the widget being read.
    QRectF box;
    // Reset each time a widget element opens, so every widget starts from a null rectangle at 0,0
    // before its x, y, width and height arrive.
    QRectF widget;
};

// What readTemplate gathers from one file. error stays empty on success. On a failed open every
// other field is empty; on a parse error the fields hold what was read before it.
struct TemplateData
{
    // The raw file, kept for the byte-level checks on ASCII and CR LF line ends and for comparing
    // two templates byte for byte.
    QByteArray bytes;
    QString error;
    // The encoding named in the XML declaration, as QXmlStreamReader reports it, not one detected
    // from the bytes.
    QString encoding;
    QString root;
    // Names of the root's direct children in document order; a well-formed template has exactly
    // Parameters then Controls.
    QStringList sections;
    QList<Entry> parameters;
    QList<ControlInfo> controls;
};

QString dataPath(const QString &folder, const QString &file)
{
    // For example folder KRX and file Gain_0.xml give :/data/KRX/Gain_0.xml, a Qt resource path
    // because of the leading colon.
    return QStringLiteral(":/data/%1/%2").arg(folder, file);
}

// The twin of a template: its path up to the first "." followed by "1.xml".
QString twinPath(const QString &path)
{
    return path.left(path.indexOf(QLatin1Char('.'))) + QStringLiteral("1.xml");
}

// The default template path rule: title without blanks, "_", type number, ".xml".
QString ruleFileName(QString title, const QString &typeNumber)
{
    // For example title Standard Room Combiner with type number 0 gives
    // StandardRoomCombiner_0.xml. The title is taken by value, so the removal leaves the caller's
    // string unchanged.
    return title.remove(QLatin1Char(' ')) + QLatin1Char('_') + typeNumber + QStringLiteral(".xml");
}

// Handles an opening tag. It pushes the tag's name on the stack, then uses the parent and
// grandparent names read before the push to decide whether the tag starts a parameter, a control,
// a property, or a part of a control's widget or attributes property.
void readElement(QXmlStreamReader &xml, QStringList &stack, TemplateData &data, QString &property)
{
    const QString name = xml.name().toString();
    // QStringList::value gives an empty string for an index out of range, so near the root the
    // parent and grandparent are empty and match none of the branches below.
    const QString parent = stack.value(stack.size() - 1);
    const QString grandParent = stack.value(stack.size() - 2);
    stack.append(name);
    // Depth is read after the push: 1 is the root, 2 a section directly under it.
    if (stack.size() == 1)
        data.root = name;
    else if (stack.size() == 2)
        data.sections.append(name);
    if (name == QLatin1String("parameter") && parent == QLatin1String("Parameters")) {
        // Added empty; endElement fills in its name and type when the parameter's text and type
        // children close.
        data.parameters.append(Entry());
    } else if (name == QLatin1String("Control") && parent == QLatin1String("Controls")) {
        const QXmlStreamAttributes attributes = xml.attributes();
        // The six remaining fields start empty; later elements add to this control through
        // data.controls.last().
        data.controls.append(ControlInfo{attributes.value(QLatin1String("name")).toString(),
                              attributes.value(QLatin1String("type")).toString(), {}, {}, {}, {}, {}, {}});
    } else if (name == QLatin1String("Property") && parent == QLatin1String("Control")) {
        // Kept after the Property closes, until the next Property replaces it; the branches here
        // also test the parent or grandparent, so they act only inside a control's property.
        property = xml.attributes().value(QLatin1String("name")).toString();
    } else if (parent == QLatin1String("Property") && grandParent == QLatin1String("Control")
               && !data.controls.isEmpty()) {
        // A direct child of a control's Property. Under the widget property it names a widget
        // kind; under the attributes property it names the list or range element.
        if (property == QLatin1String("widget")) {
            data.controls.last().widgets.append(name);
            // Clearing the rectangle keeps this widget's x, y, width and height from inheriting
            // the previous widget's values.
            data.controls.last().widget = QRectF();
        }
        else if (property == QLatin1String("attributes"))
            data.controls.last().attributeElements.append(name);
    } else if (grandParent == QLatin1String("Property") && property == QLatin1String("attributes")
               && !data.controls.isEmpty()) {
        // Elements two levels under the attributes Property are the attribute names later checked
        // against the list or range sets; a transform element is recorded here as well.
        data.controls.last().attributeNames.append(name);
    }
}

// Handles a closing tag with the text gathered since the last tag. The stack is popped first, so
// parent below is the closed element's parent.
void endElement(QStringList &stack, TemplateData &data, const QString &text, const QString &property)
{
    const QString name = stack.takeLast();
    const QString parent = stack.value(stack.size() - 1);
    // Matches only direct children of a parameter that sits directly under Parameters; deeper
    // elements leave the entry alone.
    if (parent == QLatin1String("parameter") && stack.value(stack.size() - 2) == QLatin1String("Parameters")
        && !data.parameters.isEmpty()) {
        // Only direct children of a parameter count, their texts simplified.
        if (name == QLatin1String("text"))
            data.parameters.last().name = text.simplified();
        else if (name == QLatin1String("type"))
            data.parameters.last().type = text.simplified();
    } else if (name == QLatin1String("transform") && property == QLatin1String("attributes")
               && !data.controls.isEmpty()) {
        // Matched by element name and the current property alone, at any depth.
        data.controls.last().transform = text.trimmed();
    } else if (property == QLatin1String("widget") && stack.value(stack.size() - 2) == QLatin1String("Property")
               && !data.controls.isEmpty()) {
        // A place or size of a widget.
        QRectF &widget = data.controls.last().widget;
        const double value = text.trimmed().toDouble();
        // moveLeft and moveTop keep the size, while setWidth and setHeight keep the top-left
        // corner, so the four may come in any order. A widget at x 10, y 20 that is 30 by 40
        // becomes the rectangle from 10,20 to 40,60.
        if (name == QLatin1String("x"))
            widget.moveLeft(value);
        else if (name == QLatin1String("y"))
            widget.moveTop(value);
        else if (name == QLatin1String("width"))
            widget.setWidth(value);
        else if (name == QLatin1String("height"))
            widget.setHeight(value);
    } else if (property == QLatin1String("widget") && parent == QLatin1String("Property")
               && !data.controls.isEmpty()) {
        ControlInfo &control = data.controls.last();
        // The widget element itself has closed, so its finished rectangle widens the control's
        // box. Two widgets at 0,0 and 20,0, each 10 by 10, give a box 30 wide and 10 high.
        control.box = control.box.united(control.widget);
    }
}

// Streams one template through readElement and endElement, which share the element stack, the
// current property name and the collected text across the whole loop.
TemplateData readTemplate(const QString &path)
{
    TemplateData data;
    QFile file(path);
    // Only error is set on a failed open; callers check it before trusting any other field.
    if (!file.open(QIODevice::ReadOnly)) {
        data.error = QStringLiteral("cannot open ") + path;
        return data;
    }
    data.bytes = file.readAll();
    QXmlStreamReader xml(data.bytes);
    QStringList stack;
    QString text;
    QString property;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument:
            data.encoding = xml.documentEncoding().toString();
            break;
        case QXmlStreamReader::StartElement:
            // Text is cleared at every opening and closing tag. At a closing tag it therefore
            // holds only the characters since the previous tag: a leaf's content, or the
            // whitespace after a parent's last child.
            text.clear();
            readElement(xml, stack, data, property);
            break;
        case QXmlStreamReader::Characters:
            // Appended, so characters reported in separate pieces join into one text.
            text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            endElement(stack, data, text, property);
            text.clear();
            break;
        default:
            break;
        }
    }
    // The loop ends at the document's end or at the first parse error. The message names the file
    // and line, while the fields keep what was read before the error.
    if (xml.hasError())
        data.error = QStringLiteral("%1 line %2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
    return data;
}

// Joins name:type pairs with semicolons in list order, the form used by the inventory rows; an
// empty list gives an empty string.
QString describe(const QList<Entry> &entries)
{
    QStringList parts;
    for (const Entry &entry : entries)
        parts.append(entry.name + QLatin1Char(':') + entry.type);
    return parts.join(QLatin1Char(';'));
}

// The same form for controls, compared for templates without parameters and for twins.
QString describe(const QList<ControlInfo> &controls)
{
    QStringList parts;
    for (const ControlInfo &control : controls)
        parts.append(control.name + QLatin1Char(':') + control.type);
    return parts.join(QLatin1Char(';'));
}

// Builds "prefix n suffix:type" items for n = 1 .. count.
QStringList numbered(const QString &pattern, const QString &type, int count, int first = 1)
{
    // For example pattern Ch%1, type Button and count 3 give Ch1:Button, Ch2:Button and
    // Ch3:Button; first moves the start but the count stays the same.
    QStringList items;
    for (int n = first; n < first + count; ++n)
        items.append(pattern.arg(n) + QLatin1Char(':') + type);
    return items;
}

// One base template expected in the resources. Either parameters or controls is filled; controls
// are compared only when parameters is empty.
struct InventoryRow
{
    QString folder;
    QString file;
    QString parameters; // "name:type;..." in display order
    QString controls;   // for templates without parameters: their controls
    // Whether a twin file, named by twinPath, sits beside the template; expectedTwin derives what
    // the twin must contain.
    bool twin;
};

// Every expected base template. Shared strings serve all rows that offer the same parameters.
QList<InventoryRow> inventory()
{
    const QString ioCard = QStringLiteral("Level:Slider;Mute:Button;Meter:Meter");
    const QString phoneCard = QStringLiteral("Level:Slider;Mute:Button;Dialer:Dialer;Meter:Meter");
    QStringList link;
    QStringList tone;
    // Eight channels of level, mute and meter: 24 parameters, from Level 1, Mute 1 and Meter 1 up
    // to Meter 8.
    for (int n = 1; n <= 8; ++n)
        link << QStringLiteral("Level %1:Slider").arg(n) << QStringLiteral("Mute %1:Button").arg(n)
             << QStringLiteral("Meter %1:Meter").arg(n);
    for (int n = 1; n <= 3; ++n)
        tone << QStringLiteral("Level %1:Slider").arg(n) << QStringLiteral("Bypass %1:Button").arg(n);
    // 33 parameters: All Mute first, then Mic 1 Mute to Mic 32 Mute.
    const QString mics = (QStringList(QStringLiteral("All Mute:Button"))
                          + numbered(QStringLiteral("Mic %1 Mute"), QStringLiteral("Button"), 32))
                             .join(QLatin1Char(';'));
    const QString channels = numbered(QStringLiteral("Ch%1"), QStringLiteral("Button"), 16).join(QLatin1Char(';'));
    const QString combiner = QStringLiteral(
        "Input Level:Slider;Input Mute:Button;Background Music Level:Slider;Background Music Mute:Button;"
        "Background Music Source:DropList;Output Level:Slider;Output Mute:Button");
    const QString routerHead = QStringLiteral(
        "Program Level:Slider;Program Mute:Button;Non-Mic Mix Level:Slider;Non-Mic Mix Mute:Button;"
        "Mic Mix Level:Slider;Mic Mix Mute:Button;Master Volume:Slider;Master Mute:Button");
    QStringList farEnd;
    QStringList phones;
    for (int n = 1; n <= 8; ++n) {
        farEnd << QStringLiteral("Far End %1 Level:Slider").arg(n) << QStringLiteral("Far End %1 Mute:Button").arg(n);
        phones << QStringLiteral("Phone%1 Level:Slider").arg(n) << QStringLiteral("Phone%1 Mute:Button").arg(n);
    }
    // Both router rows share the eight head parameters. The current one follows them with the
    // pre-AEC pair and eight far-end pairs; the one whose file name has blanks follows them with
    // eight phone pairs.
    const QString router = routerHead
                           + QStringLiteral(";Pre-AEC Mic Mix Level:Slider;Pre-AEC Mic Mix Mute:Button;")
                           + farEnd.join(QLatin1Char(';'));
    const QString oldRouter = routerHead + QLatin1Char(';') + phones.join(QLatin1Char(';'));

    QList<InventoryRow> rows = {
        {"Velmora", "Group_0.xml", "Level:Slider", {}, true},
        {"Velmora", "Group_1.xml", "Level:Slider;Mute:Button", {}, true},
        {"Velmora", "Group_2.xml", "Mute:Button", {}, false},
        {"Velmora", "Group_3.xml", "Selector:DropList", {}, false},
        {"Velmora", "PSetList_0.xml", "List:DropList", {}, false},
        {"Velmora", "ParamList_0.xml", {}, "Select:DropList", false},
        {"Velmora", "ParamSet_0.xml", {}, "Set:TextLink", false},
        {"Velmora", "Link.xml", {}, "Link:PanelLink", false},
        {"Graphics", "Label.xml", {}, "Label:Label", false},
        {"Graphics", "Image.xml", {}, "Image:Image", false},
        {"Graphics", "Frame.xml", {}, "Frame:Frame", false},
        {"Graphics", "Region.xml", {}, "Region:Region", false},
        {"Graphics", "SettingsButton.xml", "SettingsButton:Button", {}, false},
        {"Graphics", "ConnectionIndicator.xml", "ConnectionIndicator:Button", {}, false},
        {"Velmora", "RCGroup_0.xml", "RCGroup Name:Label;Combination Control:ComboSelector", {}, false},
        {"Velmora", "RCRoom_0.xml",
         "Room Name:Label;Active Combination:ActiveRoomCombo;Room Layout:RoomSelector", {}, false},
        {"KRX", "Gain_0.xml", "Level:Slider;Mute:Button", {}, true},
        {"KRX", "In_0.xml", ioCard, {}, true},
        {"KRX", "Input_2.xml", ioCard, {}, true},
        {"KRX", "Out_0.xml", ioCard, {}, true},
        {"KRX", "Output_2.xml", ioCard, {}, true},
        {"KRX", "TelephonyOut.xml", ioCard, {}, true},
        {"KRX", "PstnIn.xml", phoneCard, {}, true},
        {"KRX", "VoipIn.xml", phoneCard, {}, true},
        {"KRX", "UsbIn.xml", "Level:Slider;Mute:Button;Meter 1:Meter;Meter 2:Meter", {}, true},
        {"KRX", "Dante_0.xml", numbered(QStringLiteral("Meter %1"), QStringLiteral("Meter"), 15).join(QLatin1Char(';')), {}, true},
        {"KRX", "KRXLink_0.xml", link.join(QLatin1Char(';')), {}, true},
        {"KRX", "DizoZU_0.xml", tone.join(QLatin1Char(';')), {}, true},
        {"KRX", "ToneEQ_0.xml", tone.join(QLatin1Char(';')), {}, true},
        {"KRX", "AMM-GainShare_0.xml", mics, {}, false},
        {"KRX", "AMM-Gated_0.xml", mics, {}, false},
        {"KRX", "LogicInput_0.xml", channels, {}, false},
        {"KRX", "LogicOutput_0.xml", channels, {}, false},
        {"KRX", "VirtualGPI_0.xml", channels, {}, false},
        {"KRX", "VirtualGPO_0.xml", channels, {}, false},
        {"KRX", "Logic_1.xml", "Toggle Channel:Button;Set All:Button;Reset All:Button", {}, false},
        {"KRX", "StandardRoomCombiner_0.xml", combiner, {}, true},
        {"KRX", "GeneralPurposeRoomCombiner_0.xml", combiner, {}, true},
        {"KRX", "ConferenceRoomRouter_0.xml", router, {}, true},
        {"KRX", "Conference Room Router_0.xml", oldRouter, {}, true},
    };
    // Selector_0.xml to Selector_6.xml: seven rows, each with a single list parameter and no twin.
    for (int n = 0; n <= 6; ++n)
        rows.append({"KRX", QStringLiteral("Selector_%1.xml").arg(n), "List:DropList", {}, false});
    // Both amplifier folders hold the same three templates with the same parameters.
    for (const char *folder : {"AQ", "AZ"}) {
        rows.append({folder, "Amp_1.xml", ioCard, {}, true});
        rows.append({folder, "Amp_In_1.xml", "Meter:Meter", {}, true});
        rows.append({folder, "Analog_1.xml", "Mute:Button;Meter:Meter", {}, true});
    }
    return rows;
}

// Each base path, followed by its twin path where the row has one. Used for the well-formedness
// rows and as the least number of XML files the resource scan must find.
QStringList allTemplatePaths()
{
    QStringList paths;
    for (const InventoryRow &row : inventory()) {
        paths.append(dataPath(row.folder, row.file));
        if (row.twin)
            paths.append(twinPath(dataPath(row.folder, row.file)));
    }
    return paths;
}

// The twin as a rule: levels operated by level buttons, meters shown as image meters.
QString expectedTwin(const QString &file, const QString &parameters)
{
    if (file == QLatin1String("Amp_In_1.xml")) // its twin also offers the level and the mute
        return QStringLiteral("Level:LevelButton;Mute:Button;MeterImage:MeterImage");
    QStringList out;
    for (const QString &item : parameters.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString name = item.section(QLatin1Char(':'), 0, 0);
        // section with start 1 and no end keeps everything after the first colon as the type; the
        // name is the part before it.
        QString type = item.section(QLatin1Char(':'), 1);
        if (type == QLatin1String("Slider")) {
            type = QStringLiteral("LevelButton");
        } else if (type == QLatin1String("Meter")) {
            type = QStringLiteral("MeterImage");
            // Every occurrence of Meter in the name is renamed, so Meter 3:Meter becomes
            // MeterImage 3:MeterImage. The ioCard row Level:Slider;Mute:Button;Meter:Meter becomes
            // Level:LevelButton;Mute:Button;MeterImage:MeterImage.
            name.replace(QLatin1String("Meter"), QLatin1String("MeterImage"));
        }
        out.append(name + QLatin1Char(':') + type);
    }
    return out.join(QLatin1Char(';'));
}

// Reads a dictionary as text lines. ok reports whether the file opened, and the list is empty when
// it did not. Text mode turns line ends into line feeds on reading, and those are then removed
// from each line.
QStringList readLines(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly | QIODevice::Text);
    QStringList lines;
    while (*ok && !file.atEnd())
        lines.append(QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n')));
    return lines;
}

} // namespace

// Each test slot with a _data partner runs once per row its partner adds; the rows come from
// inventory or from fixed lists.
class TestDeviceData : public QObject
{
    Q_OBJECT

private slots:
    void templateIsWellFormed_data();
    void templateIsWellFormed();
    void templateMatchesInventory_data();
    void templateMatchesInventory();
    void everyParameterHasItsControl_data();
    void everyParameterHasItsControl();
    void aControlsSizeHangsOnItsTypeAndName();
    void twinDiffersAsSaid_data();
    void twinDiffersAsSaid();
    void toneControlTemplatesAreTheSame();
    void chassisDictionary_data();
    void chassisDictionary();
    void moduleDictionary_data();
    void moduleDictionary();
    void pathRuleResourcesExist_data();
    void pathRuleResourcesExist();
    void iconLoads_data();
    void iconLoads();
};

// A control repaired on open takes the size its template gives: found by
// type and name in whichever template holds them, it must be the same in
// each. A graphic's template is named after the graphic.
void TestDeviceData::aControlsSizeHangsOnItsTypeAndName()
{
    // Keyed by type/name, such as Slider/Level. The first size seen for a key is kept, and each
    // later template with that key must give the same size.
    QHash<QString, QSizeF> sizes;
    QHash<QString, QString> firstSeen;
    QStringList differing;
    // Scans every XML resource under :/data recursively, so templates outside the inventory, twins
    // included, are checked too.
    QDirIterator found(QStringLiteral(":/data"), {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (found.hasNext()) {
        const QString path = found.next();
        ++files;
        for (const ControlInfo &control : readTemplate(path).controls) {
            const QString key = control.type + QLatin1Char('/') + control.name;
            if (!sizes.contains(key)) {
                sizes.insert(key, control.box.size());
                firstSeen.insert(key, path);
            } else if (sizes.value(key) != control.box.size()) {
                differing << key + QStringLiteral(" in ") + firstSeen.value(key) + QStringLiteral(" and ") + path;
            }
            // In Graphics, each control must be named after its file; baseName drops everything
            // from the first dot, so Label.xml needs a control named Label.
            if (path.contains(QLatin1String("/Graphics/")))
                QCOMPARE(QFileInfo(path).baseName(), control.name);
        }
    }
    QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QLatin1Char('\n'))));
    // A scan that found too few files would otherwise pass without checking anything.
    QVERIFY(files >= allTemplatePaths().size());
}

void TestDeviceData::templateIsWellFormed_data()
{
    QTest::addColumn<QString>("path");
    // One row for each base template and each twin.
    for (const QString &path : allTemplatePaths())
        QTest::newRow(qPrintable(path)) << path;
}

void TestDeviceData::templateIsWellFormed()
{
    QFETCH(QString, path);
    const TemplateData data = readTemplate(path);
    QVERIFY2(data.error.isEmpty(), qPrintable(data.error));
    QCOMPARE(data.encoding, QStringLiteral("Windows-1252"));
    QCOMPARE(data.root, QStringLiteral("VMD"));
    // The order is fixed: Parameters first, then Controls, and nothing else at that depth.
    QCOMPARE(data.sections, QStringList({QStringLiteral("Parameters"), QStringLiteral("Controls")}));
    // Plain ASCII text with CR LF line ends throughout.
    for (const char byte : data.bytes)
        QVERIFY2(static_cast<unsigned char>(byte) < 0x80, "non-ASCII byte");
    // Equal counts mean every line feed is part of a CR LF pair, so no bare line feed remains.
    QCOMPARE(data.bytes.count('\n'), data.bytes.count("\r\n"));
    QVERIFY(data.bytes.endsWith("\r\n"));
}

void TestDeviceData::templateMatchesInventory_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("controls");
    for (const InventoryRow &row : inventory()) {
        QTest::newRow(qPrintable(dataPath(row.folder, row.file)))
            << dataPath(row.folder, row.file) << row.parameters << row.controls;
    }
}

void TestDeviceData::templateMatchesInventory()
{
    QFETCH(QString, path);
    QFETCH(QString, parameters);
    QFETCH(QString, controls);
    const TemplateData data = readTemplate(path);
    QVERIFY2(data.error.isEmpty(), qPrintable(data.error));
    // The parameter list is compared as one string, so both order and count must match the
    // inventory.
    QCOMPARE(describe(data.parameters), parameters);
    // Controls are checked here only for templates the inventory lists without parameters.
    if (parameters.isEmpty())
        QCOMPARE(describe(data.controls), controls);
}

void TestDeviceData::everyParameterHasItsControl_data()
{
    // The same rows as templateIsWellFormed: every base template and twin.
    templateIsWellFormed_data();
}

void TestDeviceData::everyParameterHasItsControl()
{
    QFETCH(QString, path);
    // The allowed names: widget kinds under a widget property, transform values (empty when a
    // control has none), and the attribute names allowed under a list or under a range.
    static const QSet<QString> widgetKinds = {
        "bounds", "button", "cmdbutton", "dialer", "droplist", "image", "frame", "label", "region",
        "panellink", "slider", "textedit", "textlink", "activeroomcombo", "roomselector",
        "comboselector", "levelbutton", "meter", "meterimage", "dropsite"};
    static const QSet<QString> transforms = {"bin8", "idx8", "strV", "grpV", "chrL", "hexL",
                                             "strL", "text", "passThrough", ""};
    static const QSet<QString> listNames = {"index1", "index2", "set", "step", "format", "transform",
                                            "struct", "action", "channelLabel", "doNotPoll",
                                            "enableEdit", "cardPin"};
    static const QSet<QString> rangeNames = {"index1", "index2", "minLimit", "maxLimit", "minimum",
                                             "maximum", "step", "units", "format", "transform",
                                             "struct", "callType", "cardPin", "channelLabel",
                                             "enableEdit", "set"};
    const TemplateData data = readTemplate(path);
    QVERIFY2(data.error.isEmpty(), qPrintable(data.error));
    QVERIFY(!data.controls.isEmpty());
    for (const Entry &parameter : data.parameters) {
        QVERIFY2(!parameter.name.isEmpty() && !parameter.type.isEmpty(), qPrintable(describe(data.parameters)));
        // find_if takes the first control with the parameter's name; the uniqueness check below
        // makes it the only one.
        const auto control = std::find_if(data.controls.cbegin(), data.controls.cend(),
                                          [&](const ControlInfo &c) { return c.name == parameter.name; });
        QVERIFY2(control != data.controls.cend(), qPrintable(parameter.name));
        QCOMPARE(control->type, parameter.type);
    }
    QSet<QString> names;
    for (const ControlInfo &control : data.controls) {
        QVERIFY2(!names.contains(control.name), qPrintable(control.name));
        names.insert(control.name);
        QVERIFY2(!control.widgets.isEmpty(), qPrintable(control.name));
        for (const QString &kind : control.widgets)
            QVERIFY2(widgetKinds.contains(kind), qPrintable(control.name + QLatin1String(": ") + kind));
        // Exactly one list or range element under the attributes property; its kind picks which
        // set of attribute names applies.
        QCOMPARE(control.attributeElements.size(), 1);
        const bool isList = control.attributeElements.first() == QLatin1String("list");
        QVERIFY(isList || control.attributeElements.first() == QLatin1String("range"));
        QVERIFY(!control.attributeNames.isEmpty());
        for (const QString &name : control.attributeNames)
            QVERIFY2((isList ? listNames : rangeNames).contains(name), qPrintable(control.name + QLatin1String(": ") + name));
        QVERIFY2(transforms.contains(control.transform), qPrintable(control.transform));
    }
}

void TestDeviceData::twinDiffersAsSaid_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("twin");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QStringList>("extraControls");
    // Only inventory rows marked with a twin get a row here.
    for (const InventoryRow &row : inventory()) {
        if (!row.twin)
            continue;
        const QString base = dataPath(row.folder, row.file);
        QStringList extra;
        if (row.folder == QLatin1String("AZ") && row.file == QLatin1String("Analog_1.xml"))
            extra << QStringLiteral("Meter:Meter"); // this line's twin keeps both meters
        QTest::newRow(qPrintable(twinPath(base)))
            << base << twinPath(base) << expectedTwin(row.file, row.parameters) << extra;
    }
}

void TestDeviceData::twinDiffersAsSaid()
{
    QFETCH(QString, base);
    QFETCH(QString, twin);
    QFETCH(QString, parameters);
    QFETCH(QStringList, extraControls);
    const TemplateData baseData = readTemplate(base);
    const TemplateData twinData = readTemplate(twin);
    QVERIFY2(twinData.error.isEmpty(), qPrintable(twinData.error));
    // The twin's parameters must equal the derived list in order.
    QCOMPARE(describe(twinData.parameters), parameters);
    // The controls are compared as sorted lists, so their order is free but each name:type must
    // appear as often as expected: one control per twin parameter plus any extras.
    QStringList expectedControls = parameters.split(QLatin1Char(';'), Qt::SkipEmptyParts) + extraControls;
    QStringList controls = describe(twinData.controls).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    expectedControls.sort();
    controls.sort();
    QCOMPARE(controls, expectedControls);
    // Only the level and meter controls change: every other control is the base's.
    for (const ControlInfo &control : twinData.controls) {
        if (control.type == QLatin1String("LevelButton") || control.type == QLatin1String("MeterImage"))
            continue;
        // A control kept from the base must match it on name, type and the whole list of widget
        // kinds in order.
        const bool inBase = std::any_of(baseData.controls.cbegin(), baseData.controls.cend(), [&](const ControlInfo &c) {
            return c.name == control.name && c.type == control.type && c.widgets == control.widgets;
        });
        // Amp_In_11.xml is exempt: its Mute:Button has no counterpart in its base, which offers
        // only a meter.
        QVERIFY2(inBase || QFileInfo(twin).fileName() == QLatin1String("Amp_In_11.xml"), qPrintable(control.name));
    }
}

void TestDeviceData::toneControlTemplatesAreTheSame()
{
    // Both the base and its twin are compared: ToneEQ_0.xml with DizoZU_0.xml, and ToneEQ_01.xml
    // with DizoZU_01.xml.
    for (const QString &file : {QStringLiteral("DizoZU_0.xml"), QStringLiteral("DizoZU_01.xml")}) {
        const TemplateData dizo = readTemplate(dataPath(QStringLiteral("KRX"), file));
        const TemplateData tone = readTemplate(dataPath(QStringLiteral("KRX"), QString(file).replace(QLatin1String("DizoZU"), QLatin1String("ToneEQ"))));
        // A failed open leaves bytes empty, so without this check two unreadable files would
        // compare equal.
        QVERIFY(!dizo.bytes.isEmpty());
        QCOMPARE(tone.bytes, dizo.bytes);
    }
}

void TestDeviceData::chassisDictionary_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("titles");
    QTest::addColumn<int>("azrTitles");
    // Each row gives the expected number of titles and how many of them contain AZR.
    QTest::newRow("processors") << "KRX" << 18 << 0;
    QTest::newRow("first amplifier line") << "AQ" << 4 << 0;
    QTest::newRow("second amplifier line") << "AZ" << 7 << 3;
}

void TestDeviceData::chassisDictionary()
{
    QFETCH(QString, folder);
    QFETCH(int, titles);
    QFETCH(int, azrTitles);
    bool ok = false;
    // Read as a processor reads it: text mode, line by line, line feeds dropped.
    const QStringList lines = readLines(dataPath(folder, QStringLiteral("Chassis.dict")), &ok);
    QVERIFY(ok);
    QCOMPARE(lines.size(), titles);
    // A set drops duplicate lines, so an equal size means every title is unique.
    QCOMPARE(QSet<QString>(lines.cbegin(), lines.cend()).size(), titles);
    int azr = 0;
    for (const QString &line : lines) {
        // A blank line anywhere fails here, so the chassis dictionary must not end with an empty
        // line.
        QVERIFY2(!line.isEmpty() && line == line.trimmed() && !line.contains(QLatin1Char('\r')), qPrintable(line));
        QVERIFY2(!line.contains(QLatin1Char('(')), qPrintable(line)); // a " (Main)" suffix is cut off
        azr += line.contains(QLatin1String("AZR")) ? 1 : 0;
    }
    QCOMPARE(azr, azrTitles);
}

void TestDeviceData::moduleDictionary_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("rows"); // template and category of each TAB row
    QTest::addColumn<bool>("danteRow");
    // Each expected row is written as template|category and compared in file order.
    const QString analogIn = QStringLiteral("Input_2.xml|Analog I/O");
    const QString analogOut = QStringLiteral("Output_2.xml|Analog I/O");
    const QString digitalOut = QStringLiteral("Out_0.xml|Digital I/O");
    QTest::newRow("KRX inputs") << "KRX" << "InputModules.dict"
                                << QStringList({analogIn, analogIn, analogIn, analogIn, "In_0.xml|Digital I/O",
                                                "PstnIn.xml|PSTN I/O", "VoipIn.xml|VoIP I/O", "UsbIn.xml|USB I/O"})
                                << true;
    QTest::newRow("KRX outputs") << "KRX" << "OutputModules.dict"
                                 << QStringList({analogOut, analogOut, analogOut, analogOut, digitalOut, digitalOut,
                                                 "TelephonyOut.xml|PSTN I/O", "TelephonyOut.xml|VoIP I/O",
                                                 "UsbIn.xml|USB I/O"})
                                 << false;
    for (const char *folder : {"AQ", "AZ"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 inputs").arg(folder)))
            << folder << "InputModules.dict" << QStringList({"Amp_In_1.xml|Amp I/O"}) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 outputs").arg(folder)))
            << folder << "OutputModules.dict" << QStringList({"Amp_1.xml|Amp I/O"}) << false;
    }
}

void TestDeviceData::moduleDictionary()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QStringList, rows);
    QFETCH(bool, danteRow);
    bool ok = false;
    QStringList lines = readLines(dataPath(folder, file), &ok);
    QVERIFY(ok);
    QVERIFY(!lines.isEmpty() && lines.last().isEmpty()); // the dictionary ends in an empty line
    // Trailing empty lines are dropped before the rows are parsed.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QStringList found;
    QStringList titles;
    int danteRows = 0;
    for (const QString &line : lines) {
        const QStringList columns = line.split(QLatin1Char('\t'));
        QVERIFY2(!line.contains(QLatin1Char('\r')), qPrintable(line));
        // A Dante row has two columns, title with file name and then category; it is counted
        // rather than added to found.
        if (columns.size() == 2 && columns.first().endsWith(QLatin1String(" Dante_0.xml"))) {
            // Title and file separated by a blank: the module reads its template by its own rule.
            QCOMPARE(columns.last(), QStringLiteral("Dante I/O"));
            ++danteRows;
            continue;
        }
        // Every other row has a title, a template file and a category, separated by tabs.
        QCOMPARE(columns.size(), 3);
        titles.append(columns.first());
        found.append(columns.at(1) + QLatin1Char('|') + columns.at(2));
        // The template a row names must exist in the same folder as the dictionary.
        QVERIFY2(QFile::exists(dataPath(folder, columns.at(1))), qPrintable(columns.at(1)));
    }
    QCOMPARE(danteRows, danteRow ? 1 : 0);
    // Titles must be unique across the non-Dante rows.
    QCOMPARE(QSet<QString>(titles.cbegin(), titles.cend()).size(), titles.size());
    QCOMPARE(found, rows);
}

void TestDeviceData::pathRuleResourcesExist_data()
{
    QTest::addColumn<QString>("path");
    // Adds one row with the path the default rule builds; for example KRX, Logic Input and 0 give
    // :/data/KRX/LogicInput_0.xml.
    const auto rule = [](const char *folder, const char *title, const char *typeNumber) {
        const QString path = dataPath(QLatin1String(folder), ruleFileName(QLatin1String(title), QLatin1String(typeNumber)));
        QTest::newRow(qPrintable(path)) << path;
    };
    for (const char *typeNumber : {"0", "1", "2", "3"})
        rule("Velmora", "Group", typeNumber);
    rule("Velmora", "RCGroup", "0");
    rule("Velmora", "RCRoom", "0");
    rule("Velmora", "PSetList", "0");
    rule("Velmora", "ParamList", "0");
    rule("Velmora", "ParamSet", "0");
    rule("KRX", "Gain", "0");
    for (const char *typeNumber : {"0", "1", "2", "3", "4", "5", "6"})
        rule("KRX", "Selector", typeNumber);
    rule("KRX", "AMM-GainShare", "0");
    rule("KRX", "AMM-Gated", "0");
    rule("KRX", "Logic", "1");
    rule("KRX", "Logic Input", "0");
    rule("KRX", "Logic Output", "0");
    rule("KRX", "Virtual GPI", "0");
    rule("KRX", "Virtual GPO", "0");
    rule("KRX", "Standard Room Combiner", "0");
    rule("KRX", "General Purpose Room Combiner", "0");
    rule("KRX", "Conference Room Router", "0");
    rule("KRX", "Tone EQ", "0");
    rule("KRX", "DizoZU", "0");
    // These files are added by their exact names, not through the rule.
    for (const char *file : {"KRXLink_0.xml", "Dante_0.xml"})
        QTest::newRow(file) << dataPath(QStringLiteral("KRX"), QLatin1String(file));
    QTest::newRow("Link.xml") << dataPath(QStringLiteral("Velmora"), QStringLiteral("Link.xml"));
}

void TestDeviceData::pathRuleResourcesExist()
{
    QFETCH(QString, path);
    const TemplateData data = readTemplate(path);
    QVERIFY2(data.error.isEmpty(), qPrintable(data.error));
    // A template with a level or a meter has its twin beside it.
    const bool needsTwin = std::any_of(data.parameters.cbegin(), data.parameters.cend(), [](const Entry &entry) {
        return entry.type == QLatin1String("Slider") || entry.type == QLatin1String("Meter");
    });
    // The comparison works both ways: a missing twin fails, and so does a twin beside a template
    // that needs none.
    QCOMPARE(QFile::exists(twinPath(path)), needsTwin);
}

void TestDeviceData::iconLoads_data()
{
    QTest::addColumn<QString>("path");
    // Icons are loaded by path from the :/images resources.
    const QStringList icons = {"ButtonIcon.png",   "DropListIcon.png", "SliderIcon.png", "ParameterSetIcon.png",
                               "Dialer.png",       "AddLabel.png",     "polygon.png",    "AddCSC.png",
                               "meterBlack.png",   "CompletePanel.png"};
    for (const QString &icon : icons)
        QTest::newRow(qPrintable(icon)) << QStringLiteral(":/images/") + icon;
}

void TestDeviceData::iconLoads()
{
    QFETCH(QString, path);
    const QImage image(path);
    QVERIFY(!image.isNull());
    // A file that does not decode gives a null image and fails above; one that decodes must be at
    // least 16 pixels each way.
    QVERIFY(image.width() >= 16 && image.height() >= 16);
}

VVB_TEST_MAIN(TestDeviceData)
#include "tst_devicedata.moc"
