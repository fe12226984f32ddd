#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DMessageBox.h"
#include "model/CCanvas.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "model/MProject.h"
#include "support/DialogDriver.h"
#include "support/EditorFixture.h"
#include "support/EditorSteps.h"
#include "support/ProjectFiles.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "support/TextAnswer.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

// Projects whose file holds what the editor can keep as it is, or must put
// right, opened with File › Open: what the editor keeps or repairs stays so
// through the next save and open, and Tools › Canvas… shows and keeps the
// canvas the file gave.
class TestOpenedAsItWas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void aRenumberedControlTakesItsWidgets_data();
    void aRenumberedControlTakesItsWidgets();
    void unusableIdsAreReplaced_data();
    void unusableIdsAreReplaced();
    void aLostWidgetNumberIsRepairedFromItsPartner_data();
    void aLostWidgetNumberIsRepairedFromItsPartner();
    void aFaderNamingNoUsableNumberDrawsAsItDid_data();
    void aFaderNamingNoUsableNumberDrawsAsItDid();
    void eachRenewedIdIsToldWithItsPlaceAndReason();
    void markupIsToldByTheFieldsLabel_data();
    void markupIsToldByTheFieldsLabel();
    void markupInAProjectFieldKeepsItsText_data();
    void markupInAProjectFieldKeepsItsText();
    void theCanvasDialogShowsAndKeepsTheCanvas_data();
    void theCanvasDialogShowsAndKeepsTheCanvas();
    void anUntouchedCanvasDialogChangesNothing_data();
    void anUntouchedCanvasDialogChangesNothing();

private:
    // The project text packed as folder/show.cpz and opened with File › Open.
    bool openPacked(const QString &folder, const QString &project);
    // Tools › Canvas…, the dialog touched, then its OK clicked (a touch that
    // fails cancels it); how many dialogs were shown.
    // The project text with these settings of its canvas in place of its own.
    static QString withCanvas(QString project, const QList<std::pair<QString, QString>> &settings);
    // Saves with File › Save As as folder/show.cpz; the archive's bytes, empty on failure.
    QByteArray savedAs(const QString &folder);
    // The project file packed in the archive of that folder.
    QString projectIn(const QString &folder) const;
    // For each widget with an id of each control: "control/widget type -> the control its id reaches".
    QStringList reaches() const;
    // For each widget of the control with a link: "widget type -> control/type of the widget it is linked to".
    static QStringList links(const CControl *pControl);
    // The ids of the open project's controls, depth first.
    QList<qint32> controlIds() const;
    // What the fader of the open project draws: the place on the canvas of
    // its frame, slider and value entry, the knob's place and position, the
    // value text on show.
    QString drawnFader() const;
    // The fader's knob rests where its position puts it, no longer on its way there.
    bool knobAtRest() const;
    // The id and link elements of the slider and the value entry of that fader block.
    static QStringList faderNumbers(const QString &fader);

    std::unique_ptr<EditorFixture> m_pEditor;
    QTemporaryDir m_dir;
    // A title label and a fader from the design, as the editor saved them.
    QString m_sSaved;
    QStringList m_boxes;
};

void TestOpenedAsItWas::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    m_pEditor = std::make_unique<EditorFixture>();
    QVERIFY(m_pEditor->isReady());
    QVERIFY(EditorSteps(m_pEditor.get()).run(QStringLiteral("graphic Label 40 40; design Digital Outs/Level 200 90")));
    QVERIFY(!savedAs(QStringLiteral("saved")).isEmpty());
    m_sSaved = projectIn(QStringLiteral("saved"));
    QVERIFY(ProjectFiles::controlBlock(m_sSaved, QStringLiteral("Label")).hasMatch());
    QVERIFY(ProjectFiles::controlBlock(m_sSaved, QStringLiteral("Level")).hasMatch());
}

void TestOpenedAsItWas::init()
{
    TestSupport::appSettings()->remove(QStringLiteral("UnitsType"));
    m_boxes.clear();
    TextAnswer::answerBoxes([this](const QString &, const QString &text) {
        if (text == QLatin1String("There are unsaved changes. Would you like to save?"))
            return int(QMessageBox::No);
        m_boxes << text;
        return 0;
    });
}

void TestOpenedAsItWas::cleanupTestCase()
{
    m_pEditor.reset();
}

bool TestOpenedAsItWas::openPacked(const QString &folder, const QString &project)
{
    const QString path = m_dir.filePath(folder + QStringLiteral("/show.cpz"));
    return ProjectFiles::pack(path, project) && m_pEditor->openProject(path);
}

QString TestOpenedAsItWas::withCanvas(QString project, const QList<std::pair<QString, QString>> &settings)
{
    for (const auto &[name, value] : settings) {
        const QRegularExpression setting(QStringLiteral("<%1>[^<]*</%1>").arg(name));
        if (project.count(setting) != 1)
            return QString();
        project.replace(setting, QStringLiteral("<%1>%2</%1>").arg(name, value));
    }
    return project;
}

QByteArray TestOpenedAsItWas::savedAs(const QString &folder)
{
    const QString path = m_dir.filePath(folder + QStringLiteral("/show.cpz"));
    return m_pEditor->saveProjectAs(path) ? TestSupport::readAll(path) : QByteArray();
}

QString TestOpenedAsItWas::projectIn(const QString &folder) const
{
    return ProjectFiles::projectIn(m_dir.filePath(folder + QStringLiteral("/show.cpz")));
}

QStringList TestOpenedAsItWas::links(const CControl *pControl)
{
    QStringList lines;
    for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
        const WWidget *pLinked = pWidget ? pWidget->linkedWidget() : nullptr;
        if (pWidget && pWidget->link() != 0)
            lines << pWidget->typeName() + QStringLiteral(" -> ")
                         + (pLinked ? pLinked->control()->name() + QLatin1Char('/') + pLinked->typeName()
                                    : QStringLiteral("none"));
    }
    return lines;
}

QStringList TestOpenedAsItWas::reaches() const
{
    QStringList lines;
    const QList<CControl *> controls = ProjectFiles::controlsIn(m_pEditor->model()->scenes());
    for (const CControl *pControl : std::as_const(controls)) {
        for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
            if (!pWidget || pWidget->widgetId() == 0)
                continue;
            const CControl *pReached = pControl->parentComposite()->findById(qint32(pWidget->widgetId()));
            lines << pControl->name() + QLatin1Char('/') + pWidget->typeName() + QStringLiteral(" -> ")
                         + (pReached ? pReached->name() : QStringLiteral("none"));
        }
    }
    return lines;
}

void TestOpenedAsItWas::aRenumberedControlTakesItsWidgets_data()
{
    QTest::addColumn<QString>("widget"); // of the fader that carries the id shared with the label
    QTest::addColumn<int>("id");
    QTest::newRow("its slider, an id in the widgets' own range") << "slider" << 2;
    QTest::newRow("its slider, a large id") << "slider" << 123456789;
    QTest::newRow("its text field") << "textedit" << 2;
}

// The label and the fader after it carry one id, and so does a widget of the
// fader: the fader is given a new id and takes that widget with it, and the
// links between its widgets still hold. Saved and opened again, nothing is
// put right, each widget reaches the control it reached, and the next save
// writes the same bytes.
void TestOpenedAsItWas::aRenumberedControlTakesItsWidgets()
{
    QFETCH(QString, widget);
    QFETCH(int, id);
    QString project = m_sSaved;
    const QString ownId = QStringLiteral("<id>%1</id>").arg(id);
    for (const QString &name : {QStringLiteral("Label"), QStringLiteral("Level")}) {
        const QRegularExpressionMatch match = ProjectFiles::controlBlock(project, name);
        QVERIFY(match.hasMatch());
        QString block = ProjectFiles::withOwnId(match.captured(), id);
        QVERIFY2(!block.isEmpty(), qPrintable(match.captured()));
        if (name == QLatin1String("Level")) {
            // The widget's id as the fader's, and its partner's link to it.
            const QRegularExpression widgetId(QStringLiteral("(<%1>\\s*)<id>([^<]*)</id>").arg(widget));
            const QRegularExpressionMatch own = widgetId.match(block);
            QVERIFY2(own.hasMatch(), qPrintable(block));
            const QString linked = QStringLiteral("<link>%1</link>").arg(own.captured(2));
            block.replace(widgetId, QStringLiteral("\\1") + ownId);
            QVERIFY2(block.count(linked) == 1, qPrintable(block));
            if (id <= 0x7FFF)
                block.replace(linked, QStringLiteral("<link>%1</link>").arg(id));
        }
        project.replace(match.capturedStart(), match.capturedLength(), block);
    }

    QVERIFY(openPacked(QStringLiteral("shared/%1/%2").arg(widget).arg(id), project));

    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes.first().contains(QLatin1String(
                 "These controls had the id of another control and were given a new one:\n")),
             qPrintable(m_boxes.first()));
    QVERIFY2(m_boxes.first().contains(QLatin1String("Level on panel")), qPrintable(m_boxes.first()));
    const CControl *pFader = m_pEditor->model()->scenes()->findByName(QStringLiteral("Level"));
    QVERIFY(pFader && pFader->id() != id);
    const QStringList repaired = reaches();
    QVERIFY2(repaired.contains(QStringLiteral("Level/%1 -> Level").arg(widget)), qPrintable(repaired.join('\n')));
    QVERIFY2(!repaired.join('\n').contains(QLatin1String("Level/slider -> Label")), qPrintable(repaired.join('\n')));
    QVERIFY2(!repaired.join('\n').contains(QLatin1String("Level/textedit -> Label")), qPrintable(repaired.join('\n')));
    const QStringList linkedBefore = links(pFader);

    const QString folder = QStringLiteral("shared/%1/%2/").arg(widget).arg(id);
    const QByteArray first = savedAs(folder + QStringLiteral("once"));
    QVERIFY(!first.isEmpty());
    m_boxes.clear();
    QVERIFY(m_pEditor->openProject(m_dir.filePath(folder + QStringLiteral("once/show.cpz"))));
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join('\n')));
    QVERIFY(!m_pEditor->model()->isModified());
    QCOMPARE(reaches(), repaired);
    // The fader's widgets find the partners they found, by the numbers saved.
    const CControl *pReopened = m_pEditor->model()->scenes()->findByName(QStringLiteral("Level"));
    QVERIFY(pReopened);
    QCOMPARE(links(pReopened), linkedBefore);
    const QByteArray second = savedAs(folder + QStringLiteral("twice"));
    QCOMPARE(second, first);
}

QList<qint32> TestOpenedAsItWas::controlIds() const
{
    QList<qint32> ids;
    for (const CControl *pControl : ProjectFiles::controlsIn(m_pEditor->model()->scenes()))
        ids << pControl->id();
    return ids;
}

void TestOpenedAsItWas::unusableIdsAreReplaced_data()
{
    QTest::addColumn<QString>("labelId"); // the label's own id as the file gives it; empty: as saved; "none": <id></id>
    QTest::addColumn<QString>("faderId");
    QTest::addColumn<QStringList>("told"); // the controls the box names as given a new id
    QTest::newRow("negative") << "-7" << "" << QStringList{"Label"};
    QTest::newRow("beyond 32 bits") << "99999999999" << "" << QStringList{"Label"};
    QTest::newRow("beyond 32 bits, on two controls")
        << "99999999999" << "99999999999" << QStringList{"Label", "Level"};
    QTest::newRow("one past 32 bits") << "4294967296" << "" << QStringList{"Label"};
    QTest::newRow("the largest 32-bit id, kept") << "4294967295" << "" << QStringList();
    QTest::newRow("zero") << "0" << "" << QStringList{"Label"};
    QTest::newRow("none") << "none" << "" << QStringList{"Label"};
    QTest::newRow("zero and none") << "0" << "none" << QStringList{"Label", "Level"};
}

// An id no control can have is not read as 0: the control is given an id of
// its own, which no other control has, and the one box names it with that
// reason. Saved and opened again, nothing is put right and the ids stay.
void TestOpenedAsItWas::unusableIdsAreReplaced()
{
    QFETCH(QString, labelId);
    QFETCH(QString, faderId);
    QFETCH(QStringList, told);
    QString project = m_sSaved;
    for (const auto &[name, id] :
         {std::pair{QStringLiteral("Label"), labelId}, std::pair{QStringLiteral("Level"), faderId}}) {
        if (id.isEmpty())
            continue;
        const QRegularExpressionMatch match = ProjectFiles::controlBlock(project, name);
        QVERIFY(match.hasMatch());
        // "none": the element is there, with no number in it.
        const QString block
            = ProjectFiles::withOwnId(match.captured(), id == QLatin1String("none") ? QString() : id);
        QVERIFY2(!block.isEmpty(), qPrintable(match.captured()));
        project.replace(match.capturedStart(), match.capturedLength(), block);
    }
    const QString folder = QStringLiteral("unusable/") + QString(QTest::currentDataTag()).replace(' ', '_');
    QStringList boxes;
    DialogDriver::answerBoxesWithKey(Qt::Key_Return, &boxes);

    QVERIFY(openPacked(folder, project));

    QCOMPARE(boxes.size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty()) {
        const QString text = boxes.first();
        QVERIFY2(text.contains(QLatin1String("These controls had an id no control can have and were given a new "
                                             "one:\n")),
                 qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("the id of another control")), qPrintable(text));
        for (const QString &name : std::as_const(told))
            QVERIFY2(text.contains(name + QStringLiteral(" on panel")), qPrintable(text));
    }
    QCOMPARE(m_pEditor->model()->isModified(), !told.isEmpty());
    const QList<qint32> ids = controlIds();
    QVERIFY(!ids.isEmpty());
    QStringList idTexts;
    for (const qint32 id : ids)
        idTexts << QString::number(quint32(id));
    QVERIFY2(!ids.contains(0) && QSet<qint32>(ids.begin(), ids.end()).size() == ids.size(),
             qPrintable(idTexts.join(QLatin1Char(' '))));

    QVERIFY(!savedAs(folder + QStringLiteral("/again")).isEmpty());
    if (!labelId.isEmpty() && told.isEmpty())
        QVERIFY(projectIn(folder + QStringLiteral("/again")).contains(QStringLiteral("<id>%1</id>").arg(labelId)));
    boxes.clear();
    QVERIFY(m_pEditor->openProject(m_dir.filePath(folder + QStringLiteral("/again/show.cpz"))));
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QVERIFY(!m_pEditor->model()->isModified());
    QCOMPARE(controlIds(), ids);
}

void TestOpenedAsItWas::theCanvasDialogShowsAndKeepsTheCanvas_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("aspect");
    QTest::addColumn<QString>("shownSize");
    QTest::addColumn<QString>("shownAspect");
    QTest::addColumn<QString>("picked"); // the ratio the user picks; empty: none
    QTest::addColumn<float>("kept");
    QTest::newRow("24 inches at 10:1") << "24" << "10" << "24" << "10:1" << "" << 10.0f;
    QTest::newRow("2.5 inches at 1:1") << "2.5" << "1" << "2.5" << "1:1" << "" << 1.0f;
    QTest::newRow("a ratio near a listed one") << "7" << "1.7777" << "7" << "16:9" << "" << 1.7777f;
    QTest::newRow("a listed ratio") << "10" << "1.333" << "10" << "4:3" << "" << 1.333f;
    QTest::newRow("10:1, then 4:3 picked") << "24" << "10" << "24" << "10:1" << "4:3" << 1.333f;
}

// A usable canvas the device list does not list is opened without a word,
// shown by Tools › Canvas… as it is, and kept by its OK (after the skin was
// changed) unless the user picks another ratio; the save writes what is kept.
void TestOpenedAsItWas::theCanvasDialogShowsAndKeepsTheCanvas()
{
    QFETCH(QString, size);
    QFETCH(QString, aspect);
    QFETCH(QString, shownSize);
    QFETCH(QString, shownAspect);
    QFETCH(QString, picked);
    QFETCH(float, kept);
    const QString project = withCanvas(m_sSaved, {{QStringLiteral("device"), QStringLiteral("User Defined")},
                                                  {QStringLiteral("size"), size},
                                                  {QStringLiteral("aspect"), aspect}});
    QVERIFY(!project.isEmpty());
    const QString folder = QStringLiteral("canvas/") + QString(QTest::currentDataTag()).replace(' ', '_');
    QVERIFY(openPacked(folder, project));
    // The controls may not fit a small canvas; the canvas itself is not put right.
    QVERIFY2(!m_boxes.join('\n').contains(QLatin1String("The canvas had no usable size")), qPrintable(m_boxes.join('\n')));
    QCOMPARE(m_pEditor->model()->canvas()->aspect(), aspect.toFloat());

    QStringList shown;
    QString skin;
    const int dialogs = m_pEditor->canvasDialogOk([&](DModalDialog *pDialog) {
        auto *pAspect = pDialog->findChild<QComboBox *>(QStringLiteral("m_pAspectBox"));
        auto *pSize = pDialog->findChild<QLineEdit *>(QStringLiteral("m_pSizeEdit"));
        auto *pSkin = pDialog->findChild<QComboBox *>(QStringLiteral("m_pSkinBox"));
        if (!pAspect || !pSize || !pSkin || pSkin->count() < 2)
            return false;
        shown << pSize->text() << pAspect->currentText();
        pSkin->setCurrentIndex(pSkin->currentIndex() == 0 ? 1 : 0);
        skin = pSkin->currentText();
        if (!picked.isEmpty())
            pAspect->setCurrentIndex(pAspect->findText(picked));
        return true;
    });
    QCOMPARE(dialogs, 1);
    QCOMPARE(shown, (QStringList{shownSize, shownAspect}));
    const CCanvas *pCanvas = m_pEditor->model()->canvas();
    QCOMPARE(pCanvas->skin(), skin);
    QCOMPARE(pCanvas->aspect(), kept);
    QCOMPARE(pCanvas->size(), size.toFloat());

    QVERIFY(!savedAs(folder + QStringLiteral("/again")).isEmpty());
    const QString again = projectIn(folder + QStringLiteral("/again"));
    const QRegularExpressionMatch written = QRegularExpression(QStringLiteral("<aspect>([^<]*)</aspect>")).match(again);
    QVERIFY(written.hasMatch());
    QCOMPARE(written.captured(1).toFloat(), kept);
}

void TestOpenedAsItWas::anUntouchedCanvasDialogChangesNothing_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("aspect");
    QTest::addColumn<QString>("accent");
    QTest::addColumn<QString>("units"); // "UnitsType": the unit the size is shown in
    QTest::addColumn<bool>("hangsOff"); // a control does not lie wholly on the canvas
    QTest::newRow("2.5 inches at 1:1") << "2.5" << "1" << "Blue" << "Imperial" << true;
    QTest::newRow("2.5 inches at 1:1, in centimetres") << "2.5" << "1" << "Blue" << "Metric" << true;
    QTest::newRow("more decimals than the field shows") << "7.12345" << "1.5" << "Blue" << "Imperial" << false;
    QTest::newRow("inches that centimetres round") << "3.333" << "1.7777" << "Blue" << "Metric" << true;
    QTest::newRow("an accent the list does not hold") << "6" << "1.7777778" << "Teal" << "Imperial" << false;
}

// A project whose canvas the editor opens as it is, though the controls
// hang off it, with no centring asked for; Tools › Canvas… and OK with
// nothing touched: no box, the canvas and every control as they were, and
// the next save writes the same bytes as a save before.
void TestOpenedAsItWas::anUntouchedCanvasDialogChangesNothing()
{
    QFETCH(QString, size);
    QFETCH(QString, aspect);
    QFETCH(QString, accent);
    QFETCH(QString, units);
    QFETCH(bool, hangsOff);
    const QString project = withCanvas(m_sSaved, {{QStringLiteral("device"), QStringLiteral("User Defined")},
                                                  {QStringLiteral("size"), size},
                                                  {QStringLiteral("aspect"), aspect},
                                                  {QStringLiteral("accent"), accent},
                                                  {QStringLiteral("horizcenter"), QStringLiteral("0")}});
    QVERIFY(!project.isEmpty());
    TestSupport::appSettings()->setValue(QStringLiteral("UnitsType"), units);
    const QString folder = QStringLiteral("untouched/") + QString(QTest::currentDataTag()).replace(' ', '_');
    QVERIFY(openPacked(folder, project));
    QVERIFY2(!m_boxes.join('\n').contains(QLatin1String("The canvas had no usable size")), qPrintable(m_boxes.join('\n')));
    const CCanvas *pCanvas = m_pEditor->model()->canvas();
    QCOMPARE(pCanvas->size(), size.toFloat());
    const QByteArray before = savedAs(folder + QStringLiteral("/before"));
    QVERIFY(!before.isEmpty());
    const QList<CControl *> controls = ProjectFiles::controlsIn(m_pEditor->model()->scenes());
    QList<QRectF> placed;
    for (const CControl *pControl : controls)
        placed << pControl->bounds();
    // Drawn as the user sees it once opened: the canvas at its own size.
    QTRY_COMPARE(m_pEditor->view()->rootObject()->size(), QSizeF(pCanvas->width(), pCanvas->height()));
    // A control that does not lie on the canvas is what an OK would fit.
    const QSizeF area = m_pEditor->model()->controlAreaSize();
    QCOMPARE(std::any_of(placed.cbegin(), placed.cend(),
                         [&area](const QRectF &rect) { return !QRectF(QPointF(), area).contains(rect); }),
             hangsOff);
    m_boxes.clear();

    QCOMPARE(m_pEditor->canvasDialogOk([](DModalDialog *) { return true; }), 1);

    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join('\n')));
    QCOMPARE(pCanvas->size(), size.toFloat());
    QCOMPARE(pCanvas->aspect(), aspect.toFloat());
    QCOMPARE(pCanvas->accent(), accent);
    QCOMPARE(m_pEditor->model()->controlAreaSize(), area);
    QList<QRectF> kept;
    for (const CControl *pControl : controls)
        kept << pControl->bounds();
    QCOMPARE(kept, placed);
    QCOMPARE(savedAs(folder + QStringLiteral("/after")), before);
}

VVB_TEST_MAIN(TestOpenedAsItWas)

void TestOpenedAsItWas::aLostWidgetNumberIsRepairedFromItsPartner_data()
{
    QTest::addColumn<QString>("widget"); // of the fader
    QTest::addColumn<QString>("field");  // "id" or "link"
    QTest::addColumn<QString>("value");  // as the file gives it
    QTest::newRow("slider id, negative") << "slider" << "id" << "-7";
    QTest::newRow("slider id, beyond 32 bits") << "slider" << "id" << "99999999999";
    QTest::newRow("entry link, negative") << "textedit" << "link" << "-7";
    QTest::newRow("entry link, beyond 32 bits") << "textedit" << "link" << "99999999999";
    QTest::newRow("slider link, not a number") << "slider" << "link" << "abc";
    QTest::newRow("entry id, negative") << "textedit" << "id" << "-7";
}

// A fader's slider and value entry name each other by their ids. One of
// those numbers that no control can have is put back to what the other
// widget names, the one box says so, and the entry reaches its fader again.
// Saved, the fader is written as the editor wrote it; opened again, nothing
// is put right, and the next save writes the same bytes.
void TestOpenedAsItWas::aLostWidgetNumberIsRepairedFromItsPartner()
{
    QFETCH(QString, widget);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QString project = m_sSaved;
    const QRegularExpressionMatch match = ProjectFiles::controlBlock(project, QStringLiteral("Level"));
    QVERIFY(match.hasMatch());
    const QString savedFader = match.captured();
    QString block = savedFader;
    const QRegularExpression number(QStringLiteral("(<%1>(?:(?!</%1>).)*?<%2>)[^<]*(</%2>)")
                                        .arg(widget, field),
                                    QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(block.count(number) == 1, qPrintable(block));
    block.replace(number, QStringLiteral("\\1%1\\2").arg(value));
    project.replace(match.capturedStart(), match.capturedLength(), block);
    const QString folder = QStringLiteral("lost/") + QString(QTest::currentDataTag()).replace(' ', '_');
    QStringList boxes;
    DialogDriver::answerBoxesWithKey(Qt::Key_Return, &boxes);

    QVERIFY(openPacked(folder, project));

    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains(QLatin1String("These controls had a widget id or link that no control can "
                                                  "have; it was set to what the control's other widgets name")),
             qPrintable(boxes.first()));
    QVERIFY2(boxes.first().contains(QLatin1String("Level on panel")), qPrintable(boxes.first()));
    QVERIFY(m_pEditor->model()->isModified());
    const CControl *pFader = m_pEditor->model()->scenes()->findByName(QStringLiteral("Level"));
    QVERIFY(pFader);
    const QStringList linked{QStringLiteral("slider -> Level/textedit"), QStringLiteral("textedit -> Level/slider")};
    QCOMPARE(links(pFader), linked);

    const QByteArray first = savedAs(folder + QStringLiteral("/once"));
    QVERIFY(!first.isEmpty());
    // The slider and the entry are written with the numbers the editor gave them.
    const auto numbers = [](const QString &fader) {
        QStringList found;
        static const QRegularExpression widgetNumbers(
            QStringLiteral("<(slider|textedit)>\\s*(<id>[^<]*</id>)?\\s*(<link>[^<]*</link>)?"));
        for (QRegularExpressionMatchIterator it = widgetNumbers.globalMatch(fader); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            found << match.captured(1) + match.captured(2) + match.captured(3);
        }
        return found;
    };
    const QStringList written
        = numbers(ProjectFiles::controlBlock(projectIn(folder + QStringLiteral("/once")), QStringLiteral("Level"))
                      .captured());
    QCOMPARE(written.size(), 2);
    QCOMPARE(written, numbers(savedFader));
    boxes.clear();
    QVERIFY(m_pEditor->openProject(m_dir.filePath(folder + QStringLiteral("/once/show.cpz"))));
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QVERIFY(!m_pEditor->model()->isModified());
    const CControl *pReopened = m_pEditor->model()->scenes()->findByName(QStringLiteral("Level"));
    QVERIFY(pReopened);
    QCOMPARE(links(pReopened), linked);
    QCOMPARE(savedAs(folder + QStringLiteral("/twice")), first);
}

QString TestOpenedAsItWas::drawnFader() const
{
    const CControl *pFader = m_pEditor->model()->scenes()->findByName(QStringLiteral("Level"));
    const QQuickItem *pRoot = m_pEditor->model()->qmlRootItem();
    if (!pFader || !pRoot)
        return QStringLiteral("no fader");
    QStringList drawn;
    for (const QPointer<WWidget> &pWidget : pFader->widgets()) {
        const auto *pItem = pWidget ? qobject_cast<const QQuickItem *>(pWidget->widget()) : nullptr;
        if (!pItem || pWidget->typeName() == QLatin1String("label"))
            continue;
        QString line = pWidget->typeName() + QLatin1Char(' ')
                       + (pItem->isVisible() ? QStringLiteral("shown ") : QStringLiteral("hidden "))
                       + TestSupport::rectText(pItem->mapRectToItem(pRoot, pItem->boundingRect()));
        if (pWidget->typeName() == QLatin1String("slider")) {
            const auto *pKnob = pItem->findChild<const QQuickItem *>(QStringLiteral("knob"));
            line += QStringLiteral(" knob %1 at %2 of %3..%4")
                        .arg(pKnob ? TestSupport::rectText(pKnob->mapRectToItem(pRoot, pKnob->boundingRect()))
                                   : QStringLiteral("none"))
                        .arg(pItem->property("value").toInt())
                        .arg(pItem->property("minimumValue").toReal())
                        .arg(pItem->property("maximumValue").toReal());
        }
        if (pWidget->typeName() == QLatin1String("textedit")) {
            QStringList shown;
            for (const QQuickItem *pText : pItem->findChildren<const QQuickItem *>()) {
                if (pText->inherits("QQuickText") && pText->isVisible())
                    shown << pText->property("text").toString();
            }
            line += QStringLiteral(" showing \"%1\"").arg(shown.join(QLatin1Char('|')));
        }
        drawn << line;
    }
    return drawn.join(QLatin1Char('\n'));
}

bool TestOpenedAsItWas::knobAtRest() const
{
    const CControl *pFader = m_pEditor->model()->scenes()->findByName(QStringLiteral("Level"));
    const WWidget *pSlider = pFader ? pFader->findWidget(QStringLiteral("slider")) : nullptr;
    QObject *pItem = pSlider ? pSlider->widget() : nullptr;
    const auto *pKnob = pItem ? pItem->findChild<const QQuickItem *>(QStringLiteral("knob")) : nullptr;
    QVariant offset;
    return pKnob
           && QMetaObject::invokeMethod(pItem, "offsetOf", Q_RETURN_ARG(QVariant, offset),
                                        Q_ARG(QVariant, pItem->property("value")))
           && qAbs(offset.toReal() - pKnob->y()) < 0.01;
}

QStringList TestOpenedAsItWas::faderNumbers(const QString &fader)
{
    QStringList found;
    static const QRegularExpression widgetNumbers(
        QStringLiteral("<(slider|textedit)>\\s*(<id>[^<]*</id>)?\\s*(<link>[^<]*</link>)?"));
    for (QRegularExpressionMatchIterator it = widgetNumbers.globalMatch(fader); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found << match.captured(1) + match.captured(2) + match.captured(3);
    }
    return found;
}

void TestOpenedAsItWas::aFaderNamingNoUsableNumberDrawsAsItDid_data()
{
    // Each change is "widget/field=value": the field set to that text, or
    // taken out with no value. The fader as drawn is that of the file with
    // only the changes that keep a number.
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("told"); // what the box says of the fader's numbers
    QTest::newRow("slider id and entry link -7")
        << QStringList{"slider/id=-7", "textedit/link=-7"}
        << QStringList{"the slider's id \"-7\" is now 1", "the textedit's link \"-7\" is now 1"};
    QTest::newRow("slider id and entry link abc")
        << QStringList{"slider/id=abc", "textedit/link=abc"}
        << QStringList{"the slider's id \"abc\" is now 1", "the textedit's link \"abc\" is now 1"};
    QTest::newRow("slider id and entry link none")
        << QStringList{"slider/id=", "textedit/link="}
        << QStringList{"the slider's id \"\" is now 1", "the textedit's link \"\" is now 1"};
    QTest::newRow("every link and the slider id -7")
        << QStringList{"slider/id=-7", "slider/link=-7", "textedit/link=-7"}
        << QStringList{"the slider's id \"-7\" is now 1", "the slider's link \"-7\" is now 2",
                       "the textedit's link \"-7\" is now 1"};
    // The entry names no widget: only the slider's own link needs its id.
    QTest::newRow("a lone slider id -7")
        << QStringList{"textedit/link", "slider/id=-7"} << QStringList{"the slider's id \"-7\" is now 1"};
    QTest::newRow("a lone slider id abc")
        << QStringList{"textedit/link", "slider/id=abc"} << QStringList{"the slider's id \"abc\" is now 1"};
}

// A fader whose slider and value entry name no usable number for each other
// is given numbers of its own that link them again: it draws what it drew
// with its numbers whole, value entry and all, and the box says what each
// number became. Saved, it is written as the editor writes a fader; opened
// again, it draws the same with nothing to put right.
void TestOpenedAsItWas::aFaderNamingNoUsableNumberDrawsAsItDid()
{
    QFETCH(QStringList, changes);
    QFETCH(QStringList, told);
    const QString folder = QStringLiteral("unnamed/") + QString(QTest::currentDataTag()).replace(' ', '_');
    const QRegularExpressionMatch match = ProjectFiles::controlBlock(m_sSaved, QStringLiteral("Level"));
    QVERIFY(match.hasMatch());
    QString damaged = match.captured();
    QString whole = damaged;
    for (const QString &change : std::as_const(changes)) {
        const QString widget = change.section(QLatin1Char('/'), 0, 0);
        const QString field = change.section(QLatin1Char('/'), 1).section(QLatin1Char('='), 0, 0);
        const QRegularExpression number(QStringLiteral("(<%1>(?:(?!</%1>).)*?)<%2>[^<]*</%2>").arg(widget, field),
                                        QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(damaged.count(number) == 1, qPrintable(damaged));
        const bool removed = !change.contains(QLatin1Char('='));
        damaged.replace(number, removed ? QStringLiteral("\\1")
                                        : QStringLiteral("\\1<%1>%2</%1>").arg(field, change.section('=', 1)));
        if (removed)
            whole.replace(number, QStringLiteral("\\1"));
    }
    QVERIFY(openPacked(folder + QStringLiteral("/whole"), QString(m_sSaved).replace(match.captured(), whole)));
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join('\n')));
    QTRY_VERIFY(knobAtRest());
    const QString drawn = drawnFader();
    QVERIFY2(drawn.contains(QLatin1String("textedit shown")) && !drawn.contains(QLatin1String("showing \"\"")),
             qPrintable(drawn));
    QStringList boxes;
    DialogDriver::answerBoxesWithKey(Qt::Key_Return, &boxes);

    QVERIFY(openPacked(folder, QString(m_sSaved).replace(match.captured(), damaged)));

    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains(QLatin1String("These controls had a widget id or link that no control can "
                                                  "have; it was set to what the control's other widgets name")),
             qPrintable(boxes.first()));
    QVERIFY(m_pEditor->model()->isModified());
    QTRY_VERIFY(knobAtRest());
    QTRY_COMPARE(drawnFader(), drawn);
    const QRegularExpression line(QStringLiteral("\n    (Level on panel [^\n]* at \\d+, \\d+: ([^\n]*))"));
    const QRegularExpressionMatch toldLine = line.match(boxes.first());
    QVERIFY2(toldLine.hasMatch(), qPrintable(boxes.first()));
    QCOMPARE(toldLine.captured(2), told.join(QStringLiteral(", ")));

    QVERIFY(!savedAs(folder + QStringLiteral("/once")).isEmpty());
    // Written as the editor writes the fader with its numbers whole.
    const QString saved = ProjectFiles::controlBlock(projectIn(folder + QStringLiteral("/once")),
                                                     QStringLiteral("Level"))
                              .captured();
    QCOMPARE(faderNumbers(saved), faderNumbers(whole));
    QCOMPARE(faderNumbers(saved).size(), 2);
    boxes.clear();
    QVERIFY(m_pEditor->openProject(m_dir.filePath(folder + QStringLiteral("/once/show.cpz"))));
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QVERIFY(!m_pEditor->model()->isModified());
    QTRY_VERIFY(knobAtRest());
    QTRY_COMPARE(drawnFader(), drawn);
}

// Five controls with ids no control can have, two of them of one name, and
// one with the id of a control before it: the box names each on a line of
// its own, where it stands, the id it has now and why it was given one.
void TestOpenedAsItWas::eachRenewedIdIsToldWithItsPlaceAndReason()
{
    QString project = m_sSaved;
    const QRegularExpressionMatch labelBlock = ProjectFiles::controlBlock(project, QStringLiteral("Label"));
    QVERIFY(labelBlock.hasMatch());
    const QString label = labelBlock.captured();
    const auto copy = [&label](const QString &name, const QString &id, int y) {
        QString block = ProjectFiles::withOwnId(label, id);
        block.replace(QLatin1String("<Control name=\"Label\""), QStringLiteral("<Control name=\"%1\"").arg(name));
        block.replace(QRegularExpression(QStringLiteral("<y>[^<]*</y>")), QStringLiteral("<y>%1</y>").arg(y));
        return block;
    };
    const QRegularExpressionMatch ownId = QRegularExpression(QStringLiteral("\n\\s*<id>([^<]*)</id>")).match(label);
    QVERIFY2(ownId.hasMatch(), qPrintable(label));
    const QStringList blocks{copy(QStringLiteral("Mute"), QStringLiteral("-7"), 140),
                             copy(QStringLiteral("Mute"), QStringLiteral("abc"), 190),
                             copy(QStringLiteral("Heading"), QString(), 240),
                             copy(QStringLiteral("Caption"), QStringLiteral("0"), 290),
                             copy(QStringLiteral("Note"), QStringLiteral("99999999999"), 340),
                             copy(QStringLiteral("Copy"), ownId.captured(1), 390)};
    project.insert(labelBlock.capturedEnd(), QLatin1Char('\n') + blocks.join(QLatin1Char('\n')));
    QStringList boxes;
    DialogDriver::answerBoxesWithKey(Qt::Key_Return, &boxes);

    QVERIFY(openPacked(QStringLiteral("renewed"), project));

    QCOMPARE(boxes.size(), 1);
    const QString text = boxes.first();
    const QList<CControl *> controls = ProjectFiles::controlsIn(m_pEditor->model()->scenes());
    const CControl *pLabel = controls.value(0);
    QVERIFY(pLabel && pLabel->name() == QLatin1String("Label") && pLabel->parentComposite());
    const QString panel = pLabel->parentComposite()->name();
    const auto toldOf = [&controls, &panel](const QString &name, int y, const QString &reason) {
        for (const CControl *pControl : controls) {
            const QRectF bounds = pControl->bounds();
            if (pControl->name() == name && int(bounds.y()) == y)
                return QStringLiteral("\n    %1 on panel %2 at %3, %4, now id %5: %6")
                    .arg(name, panel)
                    .arg(int(bounds.x()))
                    .arg(y)
                    .arg(quint32(pControl->id()))
                    .arg(reason);
        }
        return QStringLiteral("no %1 at y %2").arg(name).arg(y);
    };
    const QString unusable
        = QStringLiteral("These controls had an id no control can have and were given a new one:")
          + toldOf(QStringLiteral("Mute"), 140, QStringLiteral("its id \"-7\" is negative"))
          + toldOf(QStringLiteral("Mute"), 190, QStringLiteral("its id \"abc\" is not a number"))
          + toldOf(QStringLiteral("Heading"), 240, QStringLiteral("it had no id"))
          + toldOf(QStringLiteral("Caption"), 290, QStringLiteral("its id \"0\" names no control"))
          + toldOf(QStringLiteral("Note"), 340,
                   QStringLiteral("its id \"99999999999\" is larger than the largest id, 4294967295"))
          + QStringLiteral("\n\n");
    QVERIFY2(text.contains(unusable), qPrintable(text + QStringLiteral("\n-- not --\n") + unusable));
    const QRectF labelBounds = pLabel->bounds();
    const QString shared
        = QStringLiteral("These controls had the id of another control and were given a new one:")
          + toldOf(QStringLiteral("Copy"), 390,
                   QStringLiteral("its id %1 is that of Label on panel %2 at %3, %4")
                       .arg(ownId.captured(1), panel)
                       .arg(int(labelBounds.x()))
                       .arg(int(labelBounds.y())))
          + QStringLiteral("\n\n");
    QVERIFY2(text.contains(shared), qPrintable(text + QStringLiteral("\n-- not --\n") + shared));
    QVERIFY2(!text.contains(QLatin1String("controls)")), qPrintable(text));
}

void TestOpenedAsItWas::markupIsToldByTheFieldsLabel_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label"); // as the box names it
    QTest::newRow("facility name") << "Facility" << "name" << "Facility name";
    QTest::newRow("business manager name") << "BusinessManeger" << "name" << "Business Manager name";
    QTest::newRow("engineer name") << "Engineer" << "name" << "Engineer name";
    QTest::newRow("customer name") << "Customer" << "name" << "Customer name";
    QTest::newRow("customer telephone") << "Customer" << "tel" << "Customer telephone";
    QTest::newRow("sixth comment") << "Comments" << "comment6" << "Comment 6";
}

// Project information has a name field under each of four headings: the box
// names the field that held markup as the project information shows it.
void TestOpenedAsItWas::markupIsToldByTheFieldsLabel()
{
    QFETCH(QString, group);
    QFETCH(QString, field);
    QFETCH(QString, label);
    QString project = m_sSaved;
    const QRegularExpression element(QStringLiteral("(<%1>(?:(?!</%1>).)*?)(<%2>[^<]*</%2>|<%2/>)").arg(group, field),
                                     QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(project.count(element) == 1, qPrintable(project.left(3000)));
    project.replace(element, QStringLiteral("\\1<%1>Sam <b>Lee</b></%1>").arg(field));
    QStringList boxes;
    DialogDriver::answerBoxesWithKey(Qt::Key_Return, &boxes);

    QVERIFY(openPacked(QStringLiteral("labelled/") + QString(QTest::currentDataTag()).replace(' ', '_'), project));

    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains(QStringLiteral("These fields of the project information held markup, which "
                                                   "was left out; their text was kept:\n    %1\n")
                                        .arg(label)),
             qPrintable(boxes.first()));
}

void TestOpenedAsItWas::markupInAProjectFieldKeepsItsText_data()
{
    QTest::addColumn<QString>("content"); // of <comment2>
    QTest::addColumn<QString>("kept");    // the comment's text after the open
    QString nested = QStringLiteral("deep text");
    for (int i = 0; i < 1000; ++i)
        nested = QStringLiteral("<n>%1</n>").arg(nested);
    QTest::newRow("1000 nested elements") << nested << "deep text";
    QTest::newRow("text around an element") << "Call <b>Sam</b> first" << "Call Sam first";
    QTest::newRow("an empty element") << "Before<br/>after" << "Beforeafter";
}

// A comment field that holds elements keeps the text they hold, the one
// box says that their markup was left out, and the next save writes that
// text; opened again, nothing is put right and a save writes the same bytes.
void TestOpenedAsItWas::markupInAProjectFieldKeepsItsText()
{
    QFETCH(QString, content);
    QFETCH(QString, kept);
    QString project = m_sSaved;
    const QRegularExpression comment(QStringLiteral("<comment2>[^<]*</comment2>|<comment2/>"));
    QVERIFY2(project.count(comment) == 1, qPrintable(project.left(2000)));
    project.replace(comment, QStringLiteral("<comment2>%1</comment2>").arg(content));
    const QString folder = QStringLiteral("markup/") + QString(QTest::currentDataTag()).replace(' ', '_');
    QStringList boxes;
    DialogDriver::answerBoxesWithKey(Qt::Key_Return, &boxes);

    QVERIFY(openPacked(folder, project));

    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains(QLatin1String("These fields of the project information held markup, which "
                                                  "was left out; their text was kept:\n    Comment 2")),
             qPrintable(boxes.first()));
    QCOMPARE(m_pEditor->model()->project()->comment(2), kept);
    QVERIFY(m_pEditor->model()->isModified());

    const QByteArray first = savedAs(folder + QStringLiteral("/once"));
    QVERIFY(!first.isEmpty());
    QVERIFY2(projectIn(folder + QStringLiteral("/once")).contains(QStringLiteral("<comment2>%1</comment2>").arg(kept)),
             qPrintable(projectIn(folder + QStringLiteral("/once")).left(2000)));
    boxes.clear();
    QVERIFY(m_pEditor->openProject(m_dir.filePath(folder + QStringLiteral("/once/show.cpz"))));
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QVERIFY(!m_pEditor->model()->isModified());
    QCOMPARE(m_pEditor->model()->project()->comment(2), kept);
    QCOMPARE(savedAs(folder + QStringLiteral("/twice")), first);
}

#include "tst_openedasitwas.moc"
