#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "controllers/ControllerId.h"
#include "controllers/KQmlController.h"
#include "dialogs/DMessageBox.h"
#include "model/CCanvas.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "model/MProject.h"
#include "support/TextAnswer.h"
#include "transforms/TTransform.h"
#include "views/MainWindow.h"
#include "support/DialogDriver.h"
#include "support/EditorFixture.h"
#include "support/EditorSteps.h"
#include "support/ProjectFiles.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QQuickView>
#include <QQuickItem>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString s_sUnsaved = QStringLiteral("There are unsaved changes. Would you like to save?");

QByteArray pngBytes()
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Projects whose file holds what no editor writes, opened with File › Open as
// a user opens them: each opens with every control visible and within reach,
// what could not be used is named once in one box, and the project is marked
// changed; a project without such damage opens as it was saved.
class TestDamagedProjects : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void damageIsRepairedAndTold_data();
    void damageIsRepairedAndTold();
    void aLargerCanvasKeepsItsControls();
    void eachRepairIsNamedOnceWithItsPanel();
    void eachControlIsToldWithItsPlaceAndWhatWasDone_data();
    void eachControlIsToldWithItsPlaceAndWhatWasDone();
    void anUnusableCanvasGetsTheDefaultDevice_data();
    void anUnusableCanvasGetsTheDefaultDevice();
    void sharedIdsAreMadeUnique_data();
    void sharedIdsAreMadeUnique();
    void pastedControlsTakeIdsOfTheirOwn();
    void aHeldFaderNamingNoUsableNumberLinksWithinItself();
    void unusableSizeTakesTheDefault_data();
    void unusableSizeTakesTheDefault();
    void outOfReachComesBackWhole_data();
    void outOfReachComesBackWhole();
    void aProjectThatOpensCanBeSaved_data();
    void aProjectThatOpensCanBeSaved();

private:
    // The project file that saving the open project under folder/again writes; empty on failure.
    QString savedAgain(const QString &folder);
    // Packs the project as folder/show.cpz; its path, empty on failure.
    QString packed(const QString &folder, const QString &project);
    // Saves the open project with File › Save As as folder/show.cpz; its project file, empty on failure.
    QString savedAs(const QString &folder);
    // The project file of a panel of places, the first holding a fader, and
    // a fader of its own beside them, after the frame and image's panel; made once.
    QString placesProject();
    // The project with the item dropped on a panel of its own and saved, the
    // size and name the drop gave it; made once for each item.
    struct DroppedItem
    {
        QString project;
        QSizeF size;
        QString name;
    };
    const DroppedItem *droppedItem(const QString &item);
    // Whether each control of the open project has an id no other has; the ids go to pIds.
    bool uniqueIds(QSet<qint32> *pIds) const;
    // The device and size fields of Tools › Canvas…, closed with Cancel; empty when it did not show.
    QStringList canvasDialogFields();

    std::unique_ptr<EditorFixture> m_pEditor;
    QTemporaryDir m_dir;
    // The project file of a panel with a frame and an image, as the editor saved it.
    QString m_sSaved;
    QString m_sPlaces;
    QStringList m_boxes;
    QHash<QString, DroppedItem> m_droppedItems;
};

void TestDamagedProjects::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    m_pEditor = std::make_unique<EditorFixture>();
    QVERIFY(m_pEditor->isReady());
    QVERIFY(m_pEditor->drop(QStringLiteral("Frame"), 40, 120));
    QVERIFY(m_pEditor->drop(QStringLiteral("Image"), 120, 200));
    m_sSaved = savedAs(QStringLiteral("saved"));
    QVERIFY(!m_sSaved.isEmpty());
    QVERIFY(m_sSaved.contains(QLatin1String("<Control name=\"Frame\"")));
    QVERIFY(m_sSaved.contains(QLatin1String("<Control name=\"Image\"")));
}

void TestDamagedProjects::init()
{
    m_boxes.clear();
    TextAnswer::answerBoxes([this](const QString &, const QString &text) {
        if (text == s_sUnsaved)
            return int(QMessageBox::No);
        m_boxes << text;
        return 0;
    });
}

void TestDamagedProjects::cleanupTestCase()
{
    m_pEditor.reset();
}

QString TestDamagedProjects::savedAgain(const QString &folder)
{
    const QString again = m_dir.filePath(folder + QStringLiteral("/again/show.cpz"));
    if (!QDir().mkpath(QFileInfo(again).path()) || !m_pEditor->model()->saveProject(again))
        return QString();
    return ProjectFiles::projectIn(again);
}

void TestDamagedProjects::damageIsRepairedAndTold_data()
{
    QTest::addColumn<QString>("control"); // whose block is damaged; empty: the whole file
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QByteArray>("image"); // packed as image/photo.png when not null
    QTest::addColumn<QString>("told");     // in the one box; empty: no box
    QTest::addColumn<bool>("dropped");     // the control is gone

    const QString x = QStringLiteral("<x>[^<]*</x>");
    const QString y = QStringLiteral("<y>[^<]*</y>");
    const QString width = QStringLiteral("<width>[^<]*</width>");
    const QString place = QStringLiteral("<x>[^<]*</x>(\\s*)<y>[^<]*</y>(\\s*)<width>[^<]*</width>");
    const QByteArray none;
    QTest::newRow("x not a number") << "Frame" << x << "<x>nan</x>" << none << "Frame" << false;
    QTest::newRow("y infinite") << "Frame" << y << "<y>-inf</y>" << none << "Frame" << false;
    QTest::newRow("width not a number") << "Frame" << width << "<width>NaN</width>" << none << "Frame" << false;
    QTest::newRow("negative width") << "Frame" << width << "<width>-80</width>" << none << "Frame" << false;
    QTest::newRow("far to the left") << "Frame" << x << "<x>-1000000000</x>" << none << "Frame" << false;
    QTest::newRow("absurd, wholly outside")
        << "Frame" << place << "<x>-1e9</x>\\1<y>40</y>\\2<width>999999999</width>" << none << "Frame" << false;
    QTest::newRow("far below and right")
        << "Frame" << place << "<x>1e9</x>\\1<y>1e9</y>\\2<width>80</width>" << none << "Frame" << false;
    // No editor writes such numbers: the control would have no edge or handle in reach.
    QTest::newRow("absurd width, still over the canvas")
        << "Frame" << width << "<width>999999999</width>" << none << "Frame" << false;
    QTest::newRow("absurd height, still over the canvas")
        << "Frame" << QStringLiteral("<height>[^<]*</height>") << "<height>1e300</height>" << none << "Frame"
        << false;
    QTest::newRow("over the left edge, kept")
        << "Frame" << place << "<x>-50</x>\\1<y>40</y>\\2<width>80</width>" << none << "" << false;
    QTest::newRow("no widget settings")
        << "Frame" << "<Property name=\"widget\">.*?</Property>" << "" << none << "Frame" << true;
    QTest::newRow("image entry not a picture")
        << "Image" << "<path>[^<]*</path>" << "<path>file:///elsewhere/photo.png</path>"
        << QByteArray("GIF? no: plain text") << "photo.png" << false;
    QTest::newRow("image entry a picture")
        << "Image" << "<path>[^<]*</path>" << "<path>file:///elsewhere/photo.png</path>"
        << pngBytes() << "" << false;
    QTest::newRow("no scenes") << "" << "<Scenes.*</Scenes>" << "" << none << "panel" << true;
    // As Layout's Add Collection, then Cancel, once saved them.
    QTest::newRow("a collection without a panel")
        << "" << "</Scene>" << "</Scene>\n\t<Scene name=\"Stage\">\n\t\t<Panels>\n\t\t</Panels>\n\t</Scene>"
        << none << "Stage" << false;
    QTest::newRow("the only collection without a panel")
        << "" << "<Panels>.*</Panels>" << "<Panels>\n</Panels>" << none << "COLLECTION1" << true;
}

void TestDamagedProjects::damageIsRepairedAndTold()
{
    QFETCH(QString, control);
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(QByteArray, image);
    QFETCH(QString, told);
    QFETCH(bool, dropped);

    QString project = m_sSaved;
    const QRegularExpression damage(pattern, QRegularExpression::DotMatchesEverythingOption);
    if (control.isEmpty()) {
        QVERIFY(project.contains(damage));
        project.replace(damage, replacement);
    } else {
        const QRegularExpressionMatch match = ProjectFiles::controlBlock(project, control);
        QVERIFY(match.hasMatch());
        QString block = match.captured();
        QVERIFY2(block.contains(damage), qPrintable(block));
        block.replace(damage, replacement);
        project.replace(match.capturedStart(), match.capturedLength(), block);
    }
    const QString folder = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString path = m_dir.filePath(folder + QStringLiteral("/show.cpz"));
    QVERIFY(ProjectFiles::pack(path, project, image.isNull() ? QString() : QStringLiteral("photo.png"), image));

    QVERIFY(m_pEditor->openProject(path));

    MModel *pModel = m_pEditor->model();
    QCOMPARE(m_boxes.size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty())
        QVERIFY2(m_boxes.first().contains(told), qPrintable(m_boxes.first()));
    QCOMPARE(pModel->isModified(), !told.isEmpty());
    QVERIFY(m_pEditor->panel());
    // Every collection has a panel to show.
    for (const CControl *pScene : pModel->scenes()->children())
        QVERIFY2(qobject_cast<const CComposite *>(pScene)->childCount() > 0, qPrintable(pScene->name()));
    const QList<CControl *> controls = ProjectFiles::controlsIn(pModel->scenes());
    const auto named = [&controls](const QString &name) {
        for (CControl *pControl : std::as_const(controls)) {
            if (pControl->name() == name)
                return pControl;
        }
        return static_cast<CControl *>(nullptr);
    };
    if (!control.isEmpty())
        QCOMPARE(!named(control), dropped);
    // Every control left is drawn with a size, and touches the area the mouse reaches.
    QTRY_VERIFY(pModel->qmlRootItem() && pModel->qmlRootItem()->width() > 100);
    const QRectF reach = CControl::reachRect(pModel->qmlRootItem()->size());
    for (const CControl *pControl : std::as_const(controls)) {
        const QRectF bounds = pControl->bounds();
        QVERIFY2(bounds.width() > 0 && bounds.height() > 0 && bounds.intersects(reach),
                 qPrintable(pControl->name() + QLatin1Char(' ') + TestSupport::rectText(bounds)));
        // Its far edge and handles in reach too, for a control given no size of its own.
        QVERIFY2(!bounds.isValid() || (bounds.width() <= 100000 && bounds.height() <= 100000),
                 qPrintable(pControl->name() + QLatin1Char(' ') + TestSupport::rectText(bounds)));
    }
    if (!image.isNull()) {
        const WWidget *pImage = named(QStringLiteral("Image"))->findWidget(QStringLiteral("image"));
        QVERIFY(pImage);
        const QString shown = pImage->widgetProperty("path").toString();
        QCOMPARE(shown.endsWith(QLatin1String("/image/photo.png")), told.isEmpty());
    }
    // A packed picture is named by where it was unpacked once read: only
    // a project without one is written back as it came.
    if (!told.isEmpty() || !image.isNull())
        return;
    // Opened as it was saved: saving it again writes the same project file.
    QCOMPARE(savedAgain(folder), project);
}

// Controls are judged on the canvas of the project being opened, not on the
// smaller one the editor showed before it.
void TestDamagedProjects::aLargerCanvasKeepsItsControls()
{
    const auto onCanvas = [](QString project, const QString &size, const QString &orientation) {
        project.replace(QRegularExpression(QStringLiteral("<size>[^<]*</size>")), QStringLiteral("<size>%1</size>").arg(size));
        project.replace(QRegularExpression(QStringLiteral("<orientation>[^<]*</orientation>")),
                        QStringLiteral("<orientation>%1</orientation>").arg(orientation));
        return project;
    };
    const QString phone =
        packed(QStringLiteral("phone"), onCanvas(m_sSaved, QStringLiteral("5"), QStringLiteral("1")));
    QVERIFY(!phone.isEmpty());
    QVERIFY(m_pEditor->openProject(phone));
    QTRY_VERIFY(m_pEditor->model()->qmlRootItem()->width() < 400);
    const qreal phoneWidth = m_pEditor->model()->qmlRootItem()->width();

    // A frame beyond the phone's width, well inside a 12" landscape canvas.
    QString tablet = onCanvas(m_sSaved, QStringLiteral("12"), QStringLiteral("2"));
    const qsizetype start = tablet.indexOf(QLatin1String("<Control name=\"Frame\""));
    QVERIFY(start > 0);
    const QRegularExpression x(QStringLiteral("<x>[^<]*</x>"));
    const QRegularExpressionMatch found = x.match(tablet, start);
    QVERIFY(found.hasMatch());
    tablet.replace(found.capturedStart(), found.capturedLength(), QStringLiteral("<x>%1</x>").arg(phoneWidth + 200));
    const QString path = packed(QStringLiteral("tablet"), tablet);
    QVERIFY(!path.isEmpty());
    m_boxes.clear();
    QVERIFY(m_pEditor->openProject(path));

    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(QLatin1Char('\n'))));
    MModel *pModel = m_pEditor->model();
    QVERIFY(!pModel->isModified());
    QTRY_VERIFY(pModel->qmlRootItem()->width() > phoneWidth + 300);
    QCOMPARE(savedAgain(QStringLiteral("tablet")), tablet);
}

// Many controls of one name, or naming one picture, are told each on a line
// of its own that says where it is.
void TestDamagedProjects::eachRepairIsNamedOnceWithItsPanel()
{
    QString project = m_sSaved;
    const QRegularExpressionMatch frameBlock = ProjectFiles::controlBlock(project, QStringLiteral("Frame"));
    QVERIFY(frameBlock.hasMatch());
    QString frame = frameBlock.captured();
    frame.replace(QRegularExpression(QStringLiteral("<x>[^<]*</x>")), QStringLiteral("<x>nan</x>"));
    // Copies as a paste makes them, each its own id.
    project.replace(frameBlock.capturedStart(), frameBlock.capturedLength(),
                    ProjectFiles::withOwnId(frame, 7001) + QLatin1Char('\n') + ProjectFiles::withOwnId(frame, 7002)
                        + QLatin1Char('\n') + ProjectFiles::withOwnId(frame, 7003));
    const QRegularExpressionMatch imageBlock = ProjectFiles::controlBlock(project, QStringLiteral("Image"));
    QVERIFY(imageBlock.hasMatch());
    QString image = imageBlock.captured();
    image.replace(QRegularExpression(QStringLiteral("<path>[^<]*</path>")),
                  QStringLiteral("<path>file:///elsewhere/photo.png</path>"));
    project.replace(imageBlock.capturedStart(), imageBlock.capturedLength(),
                    ProjectFiles::withOwnId(image, 7004) + QLatin1Char('\n') + ProjectFiles::withOwnId(image, 7005));
    const QRegularExpressionMatch panel =
        QRegularExpression(QStringLiteral("<Panel name=\"([^\"]*)\"")).match(project);
    QVERIFY(panel.hasMatch());
    const QString path = packed(QStringLiteral("many"), project);
    QVERIFY(!path.isEmpty());

    QVERIFY(m_pEditor->openProject(path));

    QCOMPARE(m_boxes.size(), 1);
    const QString told = m_boxes.first();
    QVERIFY2(told.count(QLatin1String("Frame")) == 3, qPrintable(told));
    QVERIFY2(told.count(QStringLiteral("\n    Frame on panel %1 at ").arg(panel.captured(1))) == 3, qPrintable(told));
    QVERIFY2(told.count(QLatin1String("photo.png")) == 2, qPrintable(told));
}

void TestDamagedProjects::eachControlIsToldWithItsPlaceAndWhatWasDone_data()
{
    // Two copies of the control, the second 100 lower, each damaged with its
    // own replacement; in what is told, "%size" stands for the size it has
    // after the open, "%y" for the y the file gives it.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("replacements");
    QTest::addColumn<QByteArray>("image"); // packed as image/photo.png when not null
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("told"); // of each copy, after its place; empty: left out, named by its id

    const QString moved =
        QStringLiteral("These controls had no usable place or size and were brought onto the canvas:");
    QTest::newRow("place no number")
        << "Frame" << "<x>[^<]*</x>" << QStringList{"<x>nan</x>", "<x>abc</x>"} << QByteArray() << moved
        << QStringList{"the frame's x \"nan\" is not a number and was read as 0",
                       "the frame's x \"abc\" is not a number and was read as 0"};
    QTest::newRow("size unusable")
        << "Frame" << "<width>[^<]*</width>" << QStringList{"<width>NaN</width>", "<width>-80</width>"}
        << QByteArray() << moved
        << QStringList{"the frame's width \"NaN\" is not a usable size, its size is now %size",
                       "the frame's width \"-80\" is not a usable size, its size is now %size"};
    QTest::newRow("wholly off the canvas")
        << "Frame" << "<x>[^<]*</x>" << QStringList{"<x>5000</x>", "<x>-7000</x>"} << QByteArray() << moved
        << QStringList{"moved from 5000, %y, which lies off the canvas",
                       "moved from -7000, %y, which lies off the canvas"};
    QTest::newRow("nothing to draw")
        << "Frame" << "<Property name=\"widget\">.*?</Property>" << QStringList{"", ""} << QByteArray()
        << "These controls have nothing to draw them and were left out:" << QStringList();
    QTest::newRow("pictures not of the project")
        << "Image" << "<path>[^<]*</path>"
        << QStringList{"<path>file:///elsewhere/photo.png</path>", "<path>file:///elsewhere/logo.png</path>"}
        << QByteArray()
        << "These controls name pictures that are not part of the project; the pictures were left out:"
        << QStringList{"file:///elsewhere/photo.png", "file:///elsewhere/logo.png"};
    QTest::newRow("packed pictures no pictures")
        << "Image" << "<path>[^<]*</path>"
        << QStringList{"<path>file:///elsewhere/photo.png</path>", "<path>file:///elsewhere/photo.png</path>"}
        << QByteArray("GIF? no: plain text")
        << "These controls name pictures packed with the project that cannot be read as pictures; the pictures "
           "were left out:"
        << QStringList{"file:///elsewhere/photo.png", "file:///elsewhere/photo.png"};
}

// Two controls of one name, damaged alike: the box names each on a line of
// its own, where the user finds it after the open (or by its id when it was
// left out), with what was wrong with it and what was done.
void TestDamagedProjects::eachControlIsToldWithItsPlaceAndWhatWasDone()
{
    QFETCH(QString, control);
    QFETCH(QString, pattern);
    QFETCH(QStringList, replacements);
    QFETCH(QByteArray, image);
    QFETCH(QString, heading);
    QFETCH(QStringList, told);

    QString project = m_sSaved;
    const QRegularExpressionMatch match = ProjectFiles::controlBlock(project, control);
    QVERIFY(match.hasMatch());
    const QRegularExpression damage(pattern, QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression y(QStringLiteral("<y>([^<]*)</y>"));
    QStringList copies;
    QList<int> ys;
    for (int i = 0; i < 2; ++i) {
        QString block = ProjectFiles::withOwnId(match.captured(), 7001 + i);
        const QRegularExpressionMatch top = y.match(block);
        QVERIFY2(top.hasMatch() && block.contains(damage), qPrintable(block));
        ys << int(top.captured(1).toFloat()) + 100 * i;
        block.replace(top.capturedStart(), top.capturedLength(), QStringLiteral("<y>%1</y>").arg(ys.last()));
        block.replace(damage, replacements.at(i));
        copies << block;
    }
    project.replace(match.capturedStart(), match.capturedLength(), copies.join(QLatin1Char('\n')));
    const QString folder = QStringLiteral("each/") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    const QString path = m_dir.filePath(folder + QStringLiteral("/show.cpz"));
    QVERIFY(ProjectFiles::pack(path, project, image.isNull() ? QString() : QStringLiteral("photo.png"), image));

    QVERIFY(m_pEditor->openProject(path));

    QCOMPARE(m_boxes.size(), 1);
    const QList<CControl *> controls = ProjectFiles::controlsIn(m_pEditor->model()->scenes());
    QVERIFY(!controls.isEmpty() && controls.first()->parentComposite());
    const QString panel = controls.first()->parentComposite()->name();
    QString expected = heading;
    for (int i = 0; i < 2; ++i) {
        const CControl *pCopy = nullptr;
        for (const CControl *pControl : controls) {
            if (pControl->id() == 7001 + i)
                pCopy = pControl;
        }
        if (told.isEmpty()) {
            QVERIFY(!pCopy);
            expected += QStringLiteral("\n    %1 on panel %2, id %3").arg(control, panel).arg(7001 + i);
            continue;
        }
        QVERIFY(pCopy);
        const QRectF bounds = pCopy->bounds();
        QString what = told.at(i);
        what.replace(QLatin1String("%y"), QString::number(ys.at(i)));
        what.replace(QLatin1String("%size"),
                     QStringLiteral("%1 \u00d7 %2").arg(int(bounds.width())).arg(int(bounds.height())));
        expected += QStringLiteral("\n    %1 on panel %2 at %3, %4: %5")
                        .arg(control, panel)
                        .arg(int(bounds.x()))
                        .arg(int(bounds.y()))
                        .arg(what);
    }
    const QString text = m_boxes.first();
    const qsizetype start = text.indexOf(heading);
    QVERIFY2(start >= 0, qPrintable(text));
    const qsizetype end = text.indexOf(QLatin1String("\n\n"), start);
    QCOMPARE(text.mid(start, end - start), expected);
}

QString TestDamagedProjects::packed(const QString &folder, const QString &project)
{
    const QString path = m_dir.filePath(folder + QStringLiteral("/show.cpz"));
    return ProjectFiles::pack(path, project) ? path : QString();
}

QStringList TestDamagedProjects::canvasDialogFields()
{
    QStringList fields;
    {
        const ModalAnswer answer([&fields](DModalDialog *pDialog) {
            const auto *pDevice = pDialog->findChild<QComboBox *>(QStringLiteral("m_pDeviceBox"));
            const auto *pSize = pDialog->findChild<QLineEdit *>(QStringLiteral("m_pSizeEdit"));
            if (pDevice && pSize)
                fields << pDevice->currentText() << pSize->text();
            DialogDriver::press(pDialog, QDialogButtonBox::Cancel);
            return int(QDialog::Rejected);
        });
        m_pEditor->main()->action(ActionId::CanvasSetup)->trigger();
    }
    return fields;
}

void TestDamagedProjects::anUnusableCanvasGetsTheDefaultDevice_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("aspect");
    QTest::addColumn<bool>("repaired");

    QTest::newRow("size not a number, no aspect") << "nan" << "0" << true;
    QTest::newRow("huge size, negative aspect") << "1e30" << "-3" << true;
    QTest::newRow("infinite size") << "inf" << "1.7777778" << true;
    QTest::newRow("infinite aspect") << "6" << "inf" << true;
    QTest::newRow("negative size") << "-6" << "1.7777778" << true;
    QTest::newRow("no size") << "0" << "1.7777778" << true;
    QTest::newRow("size of a wall") << "1000" << "1.7777778" << true;
    QTest::newRow("aspect of a ribbon") << "6" << "50" << true;
    QTest::newRow("just below the smallest diagonal") << "2.4" << "1.7777778" << true;
    QTest::newRow("just above the largest diagonal") << "24.1" << "1.7777778" << true;
    QTest::newRow("smallest diagonal, squarest aspect") << "2.5" << "1" << false;
    QTest::newRow("largest diagonal, longest aspect") << "24" << "10" << false;
    QTest::newRow("a listed tablet") << "9.7" << "1.333" << false;
}

// A canvas no device has would leave the window its bars only: the open
// puts the default device in its place, says so, and sizes the window
// from it. A device the canvas dialog can list is kept as it is.
void TestDamagedProjects::anUnusableCanvasGetsTheDefaultDevice()
{
    QFETCH(QString, size);
    QFETCH(QString, aspect);
    QFETCH(bool, repaired);

    QString project = m_sSaved;
    const QRegularExpression sizeElement(QStringLiteral("<size>[^<]*</size>"));
    const QRegularExpression aspectElement(QStringLiteral("<aspect>[^<]*</aspect>"));
    QVERIFY(project.contains(sizeElement) && project.contains(aspectElement));
    project.replace(sizeElement, QStringLiteral("<size>%1</size>").arg(size));
    project.replace(aspectElement, QStringLiteral("<aspect>%1</aspect>").arg(aspect));
    const QString folder = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString path = packed(QStringLiteral("canvas/") + folder, project);
    QVERIFY(!path.isEmpty());

    QVERIFY(m_pEditor->openProject(path));

    MModel *pModel = m_pEditor->model();
    CCanvas *pCanvas = m_pEditor->main()->canvas();
    // The smallest canvas may bring the frame and the image onto it: that is told, the canvas is not.
    QVERIFY2(m_boxes.size() <= 1, qPrintable(m_boxes.join(QLatin1Char('\n'))));
    const QString told = m_boxes.value(0);
    QCOMPARE(told.contains(QLatin1String("The canvas had no usable size or aspect ratio and was set to the default "
                                         "device.")),
             repaired);
    QCOMPARE(pModel->isModified(), !told.isEmpty());
    const float inches = repaired ? CCanvas::DefaultSize : size.toFloat();
    QCOMPARE(pCanvas->size(), inches);
    QCOMPARE(pCanvas->aspect(), repaired ? CCanvas::DefaultAspect : aspect.toFloat());
    if (repaired) {
        QVERIFY2(told.endsWith(QLatin1String("Save the project to keep these changes.")), qPrintable(told));
        // The size a fresh canvas has on this screen.
        CCanvas fresh;
        fresh.setOrientation(pCanvas->orientation());
        fresh.setView(pCanvas->view());
        QCOMPARE(QSize(pCanvas->width(), pCanvas->height()), QSize(fresh.width(), fresh.height()));
    }
    // The window shows the tree and the whole canvas, not its bars only.
    QVERIFY(pCanvas->width() > 100 && pCanvas->height() > 100);
    const auto *pCanvasView = qobject_cast<KQmlController *>(pModel->findController(ControllerId::Canvas));
    QVERIFY(pCanvasView && pCanvasView->view());
    QWidget *pWindow = m_pEditor->main()->mainWindow();
    QTRY_VERIFY2(pCanvasView->view()->isVisible() && pCanvasView->view()->height() >= pCanvas->height()
                     && pWindow->height() > pCanvas->height() && pWindow->width() > pCanvas->width(),
                 qPrintable(QStringLiteral("window %1x%2, view %3x%4, canvas %5x%6")
                                .arg(pWindow->width())
                                .arg(pWindow->height())
                                .arg(pCanvasView->view()->width())
                                .arg(pCanvasView->view()->height())
                                .arg(pCanvas->width())
                                .arg(pCanvas->height())));
    // Tools › Canvas… offers the device in force, its size in inches.
    const QStringList fields = canvasDialogFields();
    QCOMPARE(fields.size(), 2);
    QCOMPARE(fields.at(1), repaired ? QStringLiteral("6") : size);
}

QString TestDamagedProjects::savedAs(const QString &folder)
{
    const QString path = m_dir.filePath(folder + QStringLiteral("/show.cpz"));
    return m_pEditor->saveProjectAs(path) ? ProjectFiles::projectIn(path) : QString();
}

QString TestDamagedProjects::placesProject()
{
    if (m_sPlaces.isEmpty() && m_pEditor->openProject(packed(QStringLiteral("ids/start"), m_sSaved))
        && EditorSteps(m_pEditor.get())
               .run(QStringLiteral("import; template Fader Places; site Fader 1: Lobby Gain/Level; "
                                   "design Digital Outs/Level 200 90")))
        m_sPlaces = savedAs(QStringLiteral("ids/made"));
    return m_sPlaces;
}

void TestDamagedProjects::sharedIdsAreMadeUnique_data()
{
    QTest::addColumn<bool>("earlier"); // the frame on the panel before carries the id first
    QTest::newRow("first of the id on the panel") << false;
    QTest::newRow("first of the id on an earlier panel") << true;
}

// A file that gives many controls one id: each control after the first of
// that id gets a new one, what named the id still reaches what it reached,
// and the project is saved with every id once.
void TestDamagedProjects::sharedIdsAreMadeUnique()
{
    QFETCH(bool, earlier);
    QString project = placesProject();
    QVERIFY(!project.isEmpty());

    // The places' panel, from its first place to its end, every control its own block.
    const qsizetype start = project.indexOf(QLatin1String("<Control name=\"Fader 1\""));
    const qsizetype end = project.indexOf(QLatin1String("</Controls>"), start);
    QVERIFY(start > 0 && end > start);
    QStringList blocks;
    const QRegularExpression control(QStringLiteral("<Control .*?</Control>"),
                                     QRegularExpression::DotMatchesEverythingOption);
    for (auto it = control.globalMatch(project.mid(start, end - start)); it.hasNext();)
        blocks << it.next().captured();
    const auto bound = [&blocks](const QString &block) {
        for (int i = 0; i < blocks.size(); ++i) {
            if (blocks.at(i).contains(QStringLiteral("<block>%1</block>").arg(block)))
                return i;
        }
        return -1;
    };
    const int held = bound(QStringLiteral("Lobby Gain"));
    const int beside = bound(QStringLiteral("Digital Outs"));
    QVERIFY2(held > 0 && beside > 0 && blocks.first().contains(QLatin1String("<child>")), qPrintable(blocks.join('\n')));
    // Every control of the panel carries the id 2, the held fader first; the
    // place holds the control of that id, and the fader beside follows it.
    for (QString &block : blocks) {
        block = ProjectFiles::withOwnId(block, 2);
        QVERIFY2(!block.isEmpty(), qPrintable(blocks.join('\n')));
    }
    blocks[0].replace(QRegularExpression(QStringLiteral("<child>[^<]*</child>")), QStringLiteral("<child>2</child>"));
    QVERIFY(blocks[beside].contains(QLatin1String("<range>")));
    blocks[beside].replace(QLatin1String("<range>"), QLatin1String("<range>\n<link>2</link>"));
    blocks.move(held, 0);
    project.replace(start, end - start, blocks.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    if (earlier) {
        const QRegularExpressionMatch frameBlock = ProjectFiles::controlBlock(project, QStringLiteral("Frame"));
        QVERIFY(frameBlock.hasMatch() && frameBlock.capturedEnd() < start);
        const QString frame = ProjectFiles::withOwnId(frameBlock.captured(), 2);
        QVERIFY(!frame.isEmpty());
        project.replace(frameBlock.capturedStart(), frameBlock.capturedLength(), frame);
    }
    const QString folder = earlier ? QStringLiteral("ids/earlier") : QStringLiteral("ids/panel");
    const QString path = packed(folder + QStringLiteral("/shared"), project);
    QVERIFY(!path.isEmpty());
    m_boxes.clear();

    QVERIFY(m_pEditor->openProject(path));

    QCOMPARE(m_boxes.size(), 1);
    const QString told = m_boxes.first();
    QVERIFY2(told.contains(QLatin1String("These controls had the id of another control and were given a new one:")),
             qPrintable(told));
    QVERIFY2(told.contains(QLatin1String("Fader 1 on panel")) && told.contains(QLatin1String("Command on panel")),
             qPrintable(told));
    QVERIFY(m_pEditor->model()->isModified());
    // Each id once across the project; the first of the id keeps it.
    QSet<qint32> opened;
    QVERIFY(uniqueIds(&opened));
    QVERIFY(opened.contains(2));
    // The place holds the first control of the id on its panel, under the id
    // that control has now; the fader beside follows the first of the id in
    // the project, which has nothing to follow on the earlier panel.
    const auto reached = [this, earlier](bool followed) {
        const CControl *pPlace = m_pEditor->model()->scenes()->findByName(QStringLiteral("Fader 1"));
        const CComposite *pPanel = pPlace ? pPlace->parentComposite() : nullptr;
        const WWidget *pSite = pPlace ? pPlace->findWidget(QStringLiteral("dropsite")) : nullptr;
        const CControl *pFirst = pPanel ? pPanel->children().value(0) : nullptr;
        if (!pSite || !pFirst || (pFirst->id() == 2) == earlier || pSite->childControl() != pFirst
            || pSite->widgetId() != quint32(pFirst->id()))
            return false;
        const CControl *pBeside = pPanel->children().last();
        return !followed
               || (pBeside->transform() && pBeside->transform()->next() == (earlier ? nullptr : pFirst->transform()));
    };
    QVERIFY(reached(true));

    // Saved and opened again: the same ids, and nothing left to put right.
    QVERIFY(!savedAs(folder + QStringLiteral("/again")).isEmpty());
    m_boxes.clear();
    QVERIFY(m_pEditor->openProject(m_dir.filePath(folder + QStringLiteral("/again/show.cpz"))));
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(QLatin1Char('\n'))));
    QVERIFY(!m_pEditor->model()->isModified());
    QSet<qint32> reopened;
    QVERIFY(uniqueIds(&reopened));
    QCOMPARE(reopened, opened);
    // A link is read, never written: only the place's holding is kept by the file.
    QVERIFY(reached(false));
}

bool TestDamagedProjects::uniqueIds(QSet<qint32> *pIds) const
{
    const QList<CControl *> controls = ProjectFiles::controlsIn(m_pEditor->model()->scenes());
    for (const CControl *pControl : std::as_const(controls)) {
        if (pIds->contains(pControl->id())) {
            qWarning() << "id" << pControl->id() << "of" << pControl->name() << "is not its own";
            return false;
        }
        pIds->insert(pControl->id());
    }
    return !controls.isEmpty();
}

// A fader held by a place whose slider and value entry name no usable
// number for each other: the numbers it is given link its own widgets, not
// the place, which carries the fader's id. Saved and opened again, they
// still do, with nothing to put right.
void TestDamagedProjects::aHeldFaderNamingNoUsableNumberLinksWithinItself()
{
    QString project = placesProject();
    QVERIFY(!project.isEmpty());
    const QRegularExpression control(QStringLiteral("<Control .*?</Control>"),
                                     QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch held;
    for (auto it = control.globalMatch(project); it.hasNext() && !held.hasMatch();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured().contains(QLatin1String("<block>Lobby Gain</block>")))
            held = match;
    }
    QVERIFY(held.hasMatch());
    QString block = held.captured();
    for (const QString &number : {QStringLiteral("slider>(?:(?!</slider>).)*?<id"),
                                  QStringLiteral("textedit>(?:(?!</textedit>).)*?<link")}) {
        const QRegularExpression field(QStringLiteral("(<%1>)[^<]*<").arg(number),
                                       QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(block.count(field) == 1, qPrintable(block));
        block.replace(field, QStringLiteral("\\1-7<"));
    }
    project.replace(held.capturedStart(), held.capturedLength(), block);
    const QString name = QRegularExpression(QStringLiteral("<Control name=\"([^\"]*)\"")).match(block).captured(1);
    const auto linkedWithin = [this, &name] {
        const CControl *pPlace = m_pEditor->model()->scenes()->findByName(QStringLiteral("Fader 1"));
        const WWidget *pSite = pPlace ? pPlace->findWidget(QStringLiteral("dropsite")) : nullptr;
        const CControl *pFader = pSite ? pSite->childControl() : nullptr;
        const WWidget *pSlider = pFader ? pFader->findWidget(QStringLiteral("slider")) : nullptr;
        const WWidget *pEntry = pFader ? pFader->findWidget(QStringLiteral("textedit")) : nullptr;
        return pFader && pFader->name() == name && pSlider && pEntry && pSlider->linkedWidget() == pEntry
               && pEntry->linkedWidget() == pSlider;
    };
    m_boxes.clear();

    QVERIFY(m_pEditor->openProject(packed(QStringLiteral("held/damaged"), project)));

    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes.first().contains(QStringLiteral("%1 on panel").arg(name)), qPrintable(m_boxes.first()));
    QVERIFY(linkedWithin());
    QVERIFY(!savedAs(QStringLiteral("held/again")).isEmpty());
    m_boxes.clear();
    QVERIFY(m_pEditor->openProject(m_dir.filePath(QStringLiteral("held/again/show.cpz"))));
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(QLatin1Char('\n'))));
    QVERIFY(linkedWithin());
}

// Copies pasted beside what was copied are controls of their own: saved and
// opened again, there is no id to put right.
void TestDamagedProjects::pastedControlsTakeIdsOfTheirOwn()
{
    QVERIFY(m_pEditor->openProject(packed(QStringLiteral("paste/start"), m_sSaved)));
    QVERIFY(EditorSteps(m_pEditor.get()).run(QStringLiteral("menu &Edit Mode; select 1; menu &Copy; menu &Paste")));
    QCOMPARE(m_pEditor->panel()->childCount(), 3);
    QSet<qint32> pasted;
    QVERIFY(uniqueIds(&pasted));
    QVERIFY(!savedAs(QStringLiteral("paste/saved")).isEmpty());
    m_boxes.clear();

    QVERIFY(m_pEditor->openProject(m_dir.filePath(QStringLiteral("paste/saved/show.cpz"))));

    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(QLatin1Char('\n'))));
    QVERIFY(!m_pEditor->model()->isModified());
    QSet<qint32> reopened;
    QVERIFY(uniqueIds(&reopened));
    QCOMPARE(reopened, pasted);
}

void TestDamagedProjects::unusableSizeTakesTheDefault_data()
{
    QTest::addColumn<QString>("item"); // a graphic, or "Parent/Text" of the design's tree
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("named"); // the name the file gives it; empty: the name of the drop
    QTest::newRow("negative") << "Label" << "-200" << "-40" << "";
    QTest::newRow("absurd width") << "Label" << "999999999" << "30" << "";
    QTest::newRow("negative width") << "Label" << "-200" << "30" << "";
    QTest::newRow("negative height") << "Label" << "160" << "-40" << "";
    QTest::newRow("fader, not a number") << "Lobby Gain/Level" << "nan" << "nan" << "";
    // A button whose template is no processor's: its size is not the first button's found.
    QTest::newRow("setup button, negative") << "Setup Button" << "-60" << "-60" << "";
    // A label the user named: no template holds a control of its name, its graphic does.
    QTest::newRow("label named Title, width not a number") << "Label" << "nan" << "30" << "Title";
    QTest::newRow("label named Title, negative width") << "Label" << "-200" << "30" << "Title";
    QTest::newRow("label named Title, absurd width") << "Label" << "999999999" << "30" << "Title";
}

// A control whose size no editor writes comes back at the size a drop gives
// its type, wholly on the canvas, and is told; a label's text unbroken and
// readable.
void TestDamagedProjects::unusableSizeTakesTheDefault()
{
    QFETCH(QString, item);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, named);
    const bool label = item == QLatin1String("Label");
    const QString folder = QStringLiteral("default_")
                           + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    const DroppedItem *pItem = droppedItem(item);
    QVERIFY(pItem);
    const QSizeF dropped = pItem->size;
    const QString dropName = pItem->name;
    const QString name = named.isEmpty() ? dropName : named;
    QString project = pItem->project;
    const QString startTag = QStringLiteral("<Control name=\"%1\"");
    const qsizetype start = project.lastIndexOf(startTag.arg(dropName));
    const qsizetype end = project.indexOf(QLatin1String("</Control>"), start);
    QVERIFY(start > 0 && end > start);
    QString block = project.mid(start, end - start).replace(0, startTag.arg(dropName).size(), startTag.arg(name));
    const auto setting = [&block](const QString &element, const QString &value) {
        block.replace(QRegularExpression(QStringLiteral("<%1>[^<]*</%1>").arg(element)),
                      QStringLiteral("<%1>%2</%1>").arg(element, value));
    };
    setting(QStringLiteral("width"), width);
    setting(QStringLiteral("height"), height);
    if (label)
        setting(QStringLiteral("text"), QStringLiteral("Lobby &amp; Bar"));
    project.replace(start, end - start, block);
    const QString path = m_dir.filePath(folder + QStringLiteral("/show.cpz"));
    QVERIFY(ProjectFiles::pack(path, project));

    QVERIFY(m_pEditor->openProject(path));

    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes.first().contains(name + QStringLiteral(" on panel")), qPrintable(m_boxes.first()));
    const QList<CControl *> controls = ProjectFiles::controlsIn(m_pEditor->model()->scenes());
    // The last of its name: the one dropped here, as saved last.
    const CControl *pRepaired = nullptr;
    for (const CControl *pControl : std::as_const(controls)) {
        if (pControl->name() == name)
            pRepaired = pControl;
    }
    QVERIFY(pRepaired);
    const QRectF bounds = pRepaired->bounds();
    QCOMPARE(bounds.size(), dropped);
    const QSizeF area = m_pEditor->model()->controlAreaSize();
    QVERIFY2(QRectF(QPointF(), area).contains(bounds), qPrintable(TestSupport::rectText(bounds)));
    if (!label)
        return;
    const WWidget *pLabel = pRepaired->findWidget(QStringLiteral("label"));
    QVERIFY(pLabel && pLabel->text() == QLatin1String("Lobby & Bar"));
    const auto *pText = qobject_cast<const QQuickItem *>(pLabel->widget());
    QVERIFY(pText);
    const auto described = [pText] {
        return QStringLiteral("%1 lines, %2 wide in %3, %4 px%5")
            .arg(pText->property("lineCount").toInt())
            .arg(pText->property("contentWidth").toReal())
            .arg(pText->width())
            .arg(TestSupport::drawnPixels(pText))
            .arg(pText->property("truncated").toBool() ? QStringLiteral(", cut") : QString());
    };
    // The least size a caption is drawn at.
    constexpr int readablePixels = 7;
    QTRY_VERIFY2(pText->property("lineCount").toInt() == 1 && !pText->property("truncated").toBool()
                     && pText->property("contentWidth").toReal() <= pText->width() + 0.5
                     && TestSupport::drawnPixels(pText) >= readablePixels,
                 qPrintable(described()));
}

const TestDamagedProjects::DroppedItem *TestDamagedProjects::droppedItem(const QString &item)
{
    const auto made = m_droppedItems.constFind(item);
    if (made != m_droppedItems.cend())
        return &made.value();
    const QString folder = QStringLiteral("dropped/") + QString(item).replace(QLatin1Char('/'), QLatin1Char('_'));
    // From a panel of its own, whatever the test before left on show.
    if (!m_pEditor->openProject(packed(folder + QStringLiteral("/start"), m_sSaved)))
        return nullptr;
    const bool graphic = !item.contains(QLatin1Char('/'));
    const QPointer<CControl> pDropped =
        graphic ? m_pEditor->drop(item, 60, 60) : m_pEditor->dropFromDesign(item, 60, 60);
    if (!pDropped)
        return nullptr;
    DroppedItem dropped{QString(), pDropped->bounds().size(), pDropped->name()};
    dropped.project = savedAs(folder + QStringLiteral("/saved"));
    if (dropped.project.isEmpty())
        return nullptr;
    return &m_droppedItems.insert(item, dropped).value();
}

void TestDamagedProjects::outOfReachComesBackWhole_data()
{
    QTest::addColumn<QString>("place"); // the frame's x to height, as the file gives them
    QTest::newRow("far right, wider than the canvas")
        << "<x>100000</x>\\1<y>40</y>\\2<width>3000</width>\\3<height>60</height>";
    QTest::newRow("far below, taller than the canvas")
        << "<x>40</x>\\1<y>100000</y>\\2<width>80</width>\\3<height>3000</height>";
}

// A frame lying wholly out of reach and larger than the canvas comes back
// whole, made smaller, not only with a corner in reach: the user sees all
// of it and both of its handles.
void TestDamagedProjects::outOfReachComesBackWhole()
{
    QFETCH(QString, place);
    QString project = m_sSaved;
    const qsizetype start = project.indexOf(QLatin1String("<Control name=\"Frame\""));
    const qsizetype end = project.indexOf(QLatin1String("</Control>"), start);
    QVERIFY(start > 0 && end > start);
    QString block = project.mid(start, end - start);
    const QRegularExpression geometry(
        QStringLiteral("<x>[^<]*</x>(\\s*)<y>[^<]*</y>(\\s*)<width>[^<]*</width>(\\s*)<height>[^<]*</height>"));
    QVERIFY2(block.contains(geometry), qPrintable(block));
    block.replace(geometry, place);
    project.replace(start, end - start, block);
    const QString folder = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString path = packed(folder, project);
    QVERIFY(!path.isEmpty());

    QVERIFY(m_pEditor->openProject(path));

    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes.first().contains(QLatin1String("Frame")), qPrintable(m_boxes.first()));
    const QList<CControl *> controls = ProjectFiles::controlsIn(m_pEditor->model()->scenes());
    const CControl *pFrame = nullptr;
    for (const CControl *pControl : std::as_const(controls)) {
        if (pControl->name() == QLatin1String("Frame"))
            pFrame = pControl;
    }
    QVERIFY(pFrame);
    QTRY_VERIFY(m_pEditor->model()->qmlRootItem() && m_pEditor->model()->qmlRootItem()->width() > 100);
    const QSizeF canvas = m_pEditor->model()->controlAreaSize();
    const QRectF bounds = pFrame->bounds();
    QVERIFY2(bounds.left() > -0.01 && bounds.top() > -0.01 && bounds.right() < canvas.width() + 0.01
                 && bounds.bottom() < canvas.height() + 0.01,
             qPrintable(TestSupport::rectText(bounds) + QStringLiteral(" on ")
                        + TestSupport::rectText(QRectF(QPointF(), canvas))));
    QVERIFY(bounds.width() >= pFrame->minWidth() && bounds.height() >= pFrame->minHeight());
}

void TestDamagedProjects::aProjectThatOpensCanBeSaved_data()
{
    QTest::addColumn<int>("quotes"); // the project information's first comment, that many '"'
    QTest::addColumn<bool>("opens");
    // Written out, each '"' takes five characters ("&#34;"), two bytes each:
    // this comment alone would pass what an archive holds for a project file.
    QTest::newRow("a comment too long to be saved again") << 27'000'000 << false;
    QTest::newRow("a long comment") << 1'000'000 << true;
}

// A project opens only when it can be saved again: one whose project file
// would be larger than an archive holds is refused on open, with why, and
// the project on show stays; one that opens is saved whole.
void TestDamagedProjects::aProjectThatOpensCanBeSaved()
{
    QFETCH(int, quotes);
    QFETCH(bool, opens);
    const QString folder = QStringLiteral("long/")
                           + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString shown = packed(folder + QStringLiteral("/shown"), m_sSaved);
    QVERIFY(m_pEditor->openProject(shown));
    const QRegularExpression first(QStringLiteral("<comment1>[^<]*</comment1>"));
    QVERIFY(m_sSaved.count(first) == 1);
    const QRegularExpressionMatch comment = first.match(m_sSaved);
    // Made in place: copies of a text this long would be most of the row's time.
    QString project;
    project.reserve(m_sSaved.size() + quotes);
    project.append(QStringView(m_sSaved).left(comment.capturedStart())).append(QLatin1String("<comment1>"));
    project.resize(project.size() + quotes, QLatin1Char('"'));
    project.append(QLatin1String("</comment1>")).append(QStringView(m_sSaved).mid(comment.capturedEnd()));
    const QString path = packed(folder, project);
    QVERIFY(!path.isEmpty());
    project.clear();
    QStringList boxes;
    DialogDriver::answerBoxesWithKey(Qt::Key_Return, &boxes);

    QCOMPARE(m_pEditor->openProject(path), opens);

    MModel *pModel = m_pEditor->model();
    if (!opens) {
        QVERIFY2(boxes.size() == 1, qPrintable(boxes.join(QLatin1Char('|'))));
        QVERIFY2(boxes.first().contains(path) && boxes.first().contains(QLatin1String("was not opened"))
                     && boxes.first().contains(QLatin1String("256 MB")),
                 qPrintable(boxes.first()));
        QCOMPARE(pModel->projectPath(), shown);
        QVERIFY(!pModel->isModified());
        QCOMPARE(pModel->project()->comment(1), QString());
        return;
    }
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
    const QString again = savedAs(folder + QStringLiteral("/again"));
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
    QCOMPARE(again.count(QLatin1String("&#34;")), quotes);
}

VVB_TEST_MAIN(TestDamagedProjects)
#include "tst_damagedprojects.moc"
