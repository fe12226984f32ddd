#include "controllers/ActionId.h"
#include "controllers/KMainController.h"
#include "dialogs/DChooser.h"
#include "dialogs/DMessageBox.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/EditorFixture.h"
#include "support/TestMain.h"
#include "support/TestSupport.h"
#include "utility/UArchive.h"
#include "widgets/WWidget.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString s_sUnsaved = QStringLiteral("There are unsaved changes. Would you like to save?");

QString decodedProject(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf16BE);
    return decoder(bytes.mid(2));
}

QByteArray encodedProject(const QString &text)
{
    QStringEncoder encoder(QStringEncoder::Utf16BE);
    return QByteArray("\xFE\xFF", 2) + QByteArray(encoder(text));
}

// Every control of every panel, depth first.
void collectControls(const CControl *pElement, QList<CControl *> &controls)
{
    const auto *pComposite = qobject_cast<const CComposite *>(pElement);
    if (!pComposite)
        return;
    for (CControl *pChild : pComposite->children()) {
        if (pChild && pChild->kind() == QLatin1String("Control"))
            controls << pChild;
        else
            collectControls(pChild, controls);
    }
}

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
    void unusableSizeTakesTheDefault_data();
    void unusableSizeTakesTheDefault();

private:
    // Packs the project text, and a file under "image" when given, as the archive `path`.
    bool pack(const QString &path, const QString &project, const QString &imageName, const QByteArray &image);
    bool open(const QString &path);
    // The project file that saving the open project under folder/again writes; empty on failure.
    QString savedAgain(const QString &folder);

    std::unique_ptr<EditorFixture> m_pEditor;
    QTemporaryDir m_dir;
    // The project file of a panel with a frame and an image, as the editor saved it.
    QString m_sSaved;
    QStringList m_boxes;
};

void TestDamagedProjects::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    m_pEditor = std::make_unique<EditorFixture>();
    QVERIFY(m_pEditor->isReady());
    QVERIFY(m_pEditor->drop(QStringLiteral("Frame"), 40, 120));
    QVERIFY(m_pEditor->drop(QStringLiteral("Image"), 120, 200));
    const QString saved = m_dir.filePath(QStringLiteral("saved/show.cpz"));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("saved"))));
    DChooser::setResponder([saved](const DChooser::Request &) { return saved; });
    m_pEditor->main()->action(ActionId::SaveProjectAs)->trigger();
    QCOMPARE(m_pEditor->model()->projectPath(), saved);
    UArchive unpacked;
    QVERIFY(unpacked.read(saved));
    m_sSaved = decodedProject(TestSupport::readAll(unpacked.findLocalPath(QStringLiteral("/show.cpf"))));
    QVERIFY(m_sSaved.contains(QLatin1String("<Control name=\"Frame\"")));
    QVERIFY(m_sSaved.contains(QLatin1String("<Control name=\"Image\"")));
}

void TestDamagedProjects::init()
{
    m_boxes.clear();
    DMessageBox::setResponder([this](const QString &, const QString &text) {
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

bool TestDamagedProjects::pack(const QString &path, const QString &project, const QString &imageName,
                               const QByteArray &image)
{
    QTemporaryDir sources;
    const QString projectFile = sources.filePath(QStringLiteral("show.cpf"));
    if (!TestSupport::writeAll(projectFile, encodedProject(project)))
        return false;
    UArchive archive;
    archive.setPath(path);
    archive.addFile(projectFile);
    if (!imageName.isEmpty()) {
        const QString imageFile = sources.filePath(imageName);
        if (!TestSupport::writeAll(imageFile, image))
            return false;
        archive.addFile(imageFile, QStringLiteral("image"));
    }
    return archive.write();
}

bool TestDamagedProjects::open(const QString &path)
{
    DChooser::setResponder([path](const DChooser::Request &) { return path; });
    m_pEditor->main()->action(ActionId::OpenProject)->trigger();
    DChooser::setResponder({});
    return m_pEditor->model()->projectPath() == path;
}

QString TestDamagedProjects::savedAgain(const QString &folder)
{
    const QString again = m_dir.filePath(folder + QStringLiteral("/again/show.cpz"));
    UArchive unpacked;
    if (!QDir().mkpath(QFileInfo(again).path()) || !m_pEditor->model()->saveProject(again) || !unpacked.read(again))
        return QString();
    return decodedProject(TestSupport::readAll(unpacked.findLocalPath(QStringLiteral("/show.cpf"))));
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
        const qsizetype start = project.indexOf(QStringLiteral("<Control name=\"%1\"").arg(control));
        const qsizetype end = project.indexOf(QLatin1String("</Control>"), start);
        QVERIFY(start > 0 && end > start);
        QString block = project.mid(start, end - start);
        QVERIFY2(block.contains(damage), qPrintable(block));
        block.replace(damage, replacement);
        project.replace(start, end - start, block);
    }
    const QString folder = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    QVERIFY(QDir(m_dir.path()).mkpath(folder));
    const QString path = m_dir.filePath(folder + QStringLiteral("/show.cpz"));
    QVERIFY(pack(path, project, image.isNull() ? QString() : QStringLiteral("photo.png"), image));

    QVERIFY(open(path));

    MModel *pModel = m_pEditor->model();
    QCOMPARE(m_boxes.size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty())
        QVERIFY2(m_boxes.first().contains(told), qPrintable(m_boxes.first()));
    QCOMPARE(pModel->isModified(), !told.isEmpty());
    QVERIFY(m_pEditor->panel());
    // Every collection has a panel to show.
    for (const CControl *pScene : pModel->scenes()->children())
        QVERIFY2(qobject_cast<const CComposite *>(pScene)->childCount() > 0, qPrintable(pScene->name()));
    QList<CControl *> controls;
    collectControls(pModel->scenes(), controls);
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
    const QString phone = m_dir.filePath(QStringLiteral("phone/show.cpz"));
    QVERIFY(QDir().mkpath(QFileInfo(phone).path()));
    QVERIFY(pack(phone, onCanvas(m_sSaved, QStringLiteral("5"), QStringLiteral("1")), QString(), QByteArray()));
    QVERIFY(open(phone));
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
    const QString path = m_dir.filePath(QStringLiteral("tablet/show.cpz"));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(pack(path, tablet, QString(), QByteArray()));
    m_boxes.clear();
    QVERIFY(open(path));

    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join(QLatin1Char('\n'))));
    MModel *pModel = m_pEditor->model();
    QVERIFY(!pModel->isModified());
    QTRY_VERIFY(pModel->qmlRootItem()->width() > phoneWidth + 300);
    QCOMPARE(savedAgain(QStringLiteral("tablet")), tablet);
}

// Many controls of one name, or naming one picture, are told as one line
// that says where they are and how many there were.
void TestDamagedProjects::eachRepairIsNamedOnceWithItsPanel()
{
    QString project = m_sSaved;
    const auto blockOf = [&project](const QString &name) {
        const qsizetype start = project.indexOf(QStringLiteral("<Control name=\"%1\"").arg(name));
        const qsizetype end = project.indexOf(QLatin1String("</Control>"), start) + int(qstrlen("</Control>"));
        return start > 0 ? std::make_pair(start, end) : std::make_pair(qsizetype(-1), qsizetype(-1));
    };
    const auto [frameStart, frameEnd] = blockOf(QStringLiteral("Frame"));
    QVERIFY(frameStart > 0);
    QString frame = project.mid(frameStart, frameEnd - frameStart);
    frame.replace(QRegularExpression(QStringLiteral("<x>[^<]*</x>")), QStringLiteral("<x>nan</x>"));
    project.replace(frameStart, frameEnd - frameStart, frame + QLatin1Char('\n') + frame + QLatin1Char('\n') + frame);
    const auto [imageStart, imageEnd] = blockOf(QStringLiteral("Image"));
    QVERIFY(imageStart > 0);
    QString image = project.mid(imageStart, imageEnd - imageStart);
    image.replace(QRegularExpression(QStringLiteral("<path>[^<]*</path>")),
                  QStringLiteral("<path>file:///elsewhere/photo.png</path>"));
    project.replace(imageStart, imageEnd - imageStart, image + QLatin1Char('\n') + image);
    const QRegularExpressionMatch panel =
        QRegularExpression(QStringLiteral("<Panel name=\"([^\"]*)\"")).match(project);
    QVERIFY(panel.hasMatch());
    const QString path = m_dir.filePath(QStringLiteral("many/show.cpz"));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(pack(path, project, QString(), QByteArray()));

    QVERIFY(open(path));

    QCOMPARE(m_boxes.size(), 1);
    const QString told = m_boxes.first();
    QVERIFY2(told.count(QLatin1String("Frame")) == 1, qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("Frame on panel %1 (3 controls)").arg(panel.captured(1))), qPrintable(told));
    QVERIFY2(told.count(QLatin1String("photo.png")) == 1, qPrintable(told));
}

void TestDamagedProjects::unusableSizeTakesTheDefault_data()
{
    QTest::addColumn<QString>("item"); // a graphic, or "Parent/Text" of the design's tree
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::newRow("negative") << "Label" << "-200" << "-40";
    QTest::newRow("absurd width") << "Label" << "999999999" << "30";
    QTest::newRow("negative width") << "Label" << "-200" << "30";
    QTest::newRow("negative height") << "Label" << "160" << "-40";
    QTest::newRow("fader, not a number") << "Lobby Gain/Level" << "nan" << "nan";
}

// A control whose size no editor writes comes back at the size a drop gives
// its type, wholly on the canvas, and is told; a label's text unbroken and
// readable.
void TestDamagedProjects::unusableSizeTakesTheDefault()
{
    QFETCH(QString, item);
    QFETCH(QString, width);
    QFETCH(QString, height);
    const bool label = item == QLatin1String("Label");
    const QPointer<CControl> pDropped =
        label ? m_pEditor->drop(item, 60, 60) : m_pEditor->dropFromDesign(item, 60, 60);
    QVERIFY(pDropped);
    const QSizeF dropped = pDropped->bounds().size();
    const QString name = pDropped->name();
    const QString folder = QStringLiteral("default_")
                           + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString saved = m_dir.filePath(folder + QStringLiteral("/saved/show.cpz"));
    QVERIFY(QDir().mkpath(QFileInfo(saved).path()));
    DChooser::setResponder([saved](const DChooser::Request &) { return saved; });
    m_pEditor->main()->action(ActionId::SaveProjectAs)->trigger();
    DChooser::setResponder({});
    UArchive unpacked;
    QVERIFY(unpacked.read(saved));
    QString project = decodedProject(TestSupport::readAll(unpacked.findLocalPath(QStringLiteral("/show.cpf"))));
    const qsizetype start = project.lastIndexOf(QStringLiteral("<Control name=\"%1\"").arg(name));
    const qsizetype end = project.indexOf(QLatin1String("</Control>"), start);
    QVERIFY(start > 0 && end > start);
    QString block = project.mid(start, end - start);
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
    QVERIFY(pack(path, project, QString(), QByteArray()));

    QVERIFY(open(path));

    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes.first().contains(name + QStringLiteral(" on panel")), qPrintable(m_boxes.first()));
    QList<CControl *> controls;
    collectControls(m_pEditor->model()->scenes(), controls);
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
    // The least size a caption is shrunk to before it breaks into lines.
    constexpr int readablePixels = 7;
    QTRY_VERIFY2(pText->property("lineCount").toInt() == 1 && !pText->property("truncated").toBool()
                     && pText->property("contentWidth").toReal() <= pText->width() + 0.5
                     && TestSupport::drawnPixels(pText) >= readablePixels,
                 qPrintable(described()));
}

VVB_TEST_MAIN(TestDamagedProjects)
#include "tst_damagedprojects.moc"
