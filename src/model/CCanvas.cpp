/*
 * Keeps a project's target-device settings and turns them into a canvas size in pixels. The
 * diagonal in inches and the aspect ratio, combined with the logical DPI of the view's screen,
 * give the short and long sides, and the orientation assigns these to width and height. Settings
 * arrive from the project file through setProperty or from the setup dialog through take. apply
 * then reloads the model's canvas, recomputes the size, reapplies the skin and stores the device
 * in QSettings, where loadSettings finds it at the next reset. The top and bottom rows exist only
 * as properties of the QML canvas root.
 */
#include "model/CCanvas.h"

#include "dialogs/DCanvasDialog.h"
#include "model/MModel.h"
#include "utility/LogCategories.h"
#include "utility/SkinFiles.h"
#include "utility/UNumbers.h"
#include "views/VModeManager.h"
#include "xml/XmlWriter.h"

#include <QDebug>
#include <QFile>
#include <QQuickView>
#include <QScreen>
#include <QSettings>
#include <QStringList>
#include <QUrl>

#include <cmath>

namespace {

const char *const DesktopFile = ":/qml/QmlDesktop.qml";
const char *const SkinListFile = ":/skins/SkinList.txt";


// Truncates towards zero; anything that is not a usable pixel count gives 0.
int toPixels(float value)
{
    // NaN, infinity, negatives and values that would overflow int all give 0; 1079.9 becomes 1079.
    if (!qIsFinite(value) || value < 0.0f || double(value) >= 2147483647.0)
        return 0;
    return int(value);
}

float settingFloat(const QSettings &settings, const QString &key, float fallback)
{
    // Only a missing key takes the fallback; a stored value is always parsed, however it reads.
    const QVariant value = settings.value(key);
    return value.isValid() ? UNumbers::finiteFloat(value.toString()) : fallback;
}

} // namespace

bool CCanvas::Settings::sameCanvas(const Settings &other) const
{
    // deviceName, the saved values and the two flags are left out, so two differently named
    // devices with equal dimensions compare equal; take checks the name separately.
    return size == other.size && aspect == other.aspect && orientation == other.orientation
           && horizCenter == other.horizCenter && skin == other.skin && accent == other.accent && text == other.text;
}

// The 200 by 300 size holds until computePixelSize first runs, and notifications are dropped until
// setModel is called.
CCanvas::CCanvas()
    : m_nWidth(200)
    , m_nHeight(300)
    , m_pModel(nullptr)
{
}

CCanvas::~CCanvas() = default;

void CCanvas::reset()
{
    // resetDevice clears the fields loadSettings does not read (centring, saved name, scale and
    // listed flags). loadSettings then overwrites size, aspect, orientation and name, and the
    // pixel size is computed last so that it uses those values.
    resetDevice();
    loadSettings();
    modelResetCanvas();
    modelReloadCanvas();
    computePixelSize();
}

void CCanvas::resetDevice()
{
    m_settings.size = DefaultSize;
    m_settings.aspect = DefaultAspect;
    m_settings.orientation = Portrait;
    m_settings.horizCenter = true;
    m_settings.deviceName.clear();
    m_settings.multiplyScaleFactor = true;
    m_settings.savedDeviceName.clear();
    m_settings.listedDevice = false;
}

bool CCanvas::hasUsableDevice() const
{
    // A value that is not a number fails both comparisons.
    const auto within = [](float value, double least, double most) {
        return double(value) >= least && double(value) <= most;
    };
    // The limits are the setup dialog's own, so any value accepted here is one the dialog can
    // show.
    return within(m_settings.size, DCanvasDialog::MinDiagonal, DCanvasDialog::MaxDiagonal)
           && within(m_settings.aspect, DCanvasDialog::MinAspect, DCanvasDialog::MaxAspect);
}

// The orientation, skin and rows stay as the project chose them.
bool CCanvas::repairDevice()
{
    // A usable device is left alone and false is returned. Otherwise the pixel size is recomputed
    // at once, so width and height stop reflecting the bad values.
    if (hasUsableDevice())
        return false;
    m_settings.deviceName.clear();
    m_settings.size = DefaultSize;
    m_settings.aspect = DefaultAspect;
    m_settings.listedDevice = false;
    computePixelSize();
    return true;
}

void CCanvas::setSize(float inches)
{
    // The saved copies are what updateScaleFlag compares against, so each setter moves the current
    // value into its saved field before replacing it.
    m_settings.savedSize = m_settings.size;
    m_settings.size = inches;
}

float CCanvas::setAspect(float aspect)
{
    const float previous = m_settings.aspect;
    m_settings.savedAspect = m_settings.aspect;
    m_settings.aspect = aspect;
    return previous;
}

void CCanvas::setDeviceName(const QString &name)
{
    m_settings.savedDeviceName = m_settings.deviceName;
    m_settings.deviceName = name;
}

void CCanvas::loadSkinList(const QString &skinName)
{
    QStringList skins;
    // The skin list is read from the resources on every call, and an unreadable or empty list
    // leaves the skin as it was. A name not in the list, such as a misspelt one, falls back to the
    // first listed skin.
    if (!SkinFiles::readLines(QString::fromLatin1(SkinListFile), &skins) || skins.isEmpty())
        return;
    m_settings.skin = skins.contains(skinName) ? skinName : skins.first();
}

QString CCanvas::qmlProperty(const QString &name) const
{
    QObject *root = qmlRoot();
    // Without a registered root this gives an empty string, which writeXml then saves as empty
    // rows.
    return root ? root->property(name.toLatin1().constData()).toString() : QString();
}

void CCanvas::setQmlProperty(const QString &name, const QVariant &value)
{
    if (QObject *root = qmlRoot())
        root->setProperty(name.toLatin1().constData(), value);
}

bool CCanvas::writeXml(XmlWriter *writer) const
{
    if (!writer)
        return false;
    writer->writeStartElement(QStringLiteral("Canvas"));
    // Each value is its own child element: orientation as the raw number, 1 being portrait, and
    // the two flags as 1 or 0.
    writer->writeStartElementNamed(QStringLiteral("Property"), QStringLiteral("attributes"));
    writer->writeTextElement(QStringLiteral("device"), m_settings.deviceName);
    writer->writeTextElement(QStringLiteral("skin"), m_settings.skin);
    writer->writeTextElement(QStringLiteral("accent"), m_settings.accent);
    writer->writeFloatElement(QStringLiteral("size"), m_settings.size);
    writer->writeFloatElement(QStringLiteral("aspect"), m_settings.aspect);
    writer->writeTextElement(QStringLiteral("topRow"), qmlProperty(QStringLiteral("topRow")));
    writer->writeTextElement(QStringLiteral("bottomRow"), qmlProperty(QStringLiteral("bottomRow")));
    writer->writeIntElement(QStringLiteral("orientation"), qint32(m_settings.orientation));
    writer->writeTextElement(QStringLiteral("text"), m_settings.text);
    writer->writeIntElement(QStringLiteral("horizcenter"), m_settings.horizCenter ? 1 : 0);
    writer->writeIntElement(QStringLiteral("multiplyScaleFactor"), m_settings.multiplyScaleFactor ? 1 : 0);
    writer->writeEndElement(QStringLiteral("Property"));
    writer->writeEndElement(QStringLiteral("Canvas"));
    return true;
}

void CCanvas::setProperty(const QString &name, const QString &text)
{
    // Names not listed are ignored. An orientation that fails to parse becomes 0 and so reads as
    // not portrait; an unreadable horizcenter becomes false.
    if (name == QLatin1String("size")) {
        m_settings.size = UNumbers::finiteFloat(text);
    } else if (name == QLatin1String("device")) {
        // A skin and accent later in the file override these.
        m_settings.deviceName = text;
        loadSkinList(QStringLiteral("Light"));
        m_settings.accent = QStringLiteral("Blue");
    } else if (name == QLatin1String("skin")) {
        loadSkinList(text);
    } else if (name == QLatin1String("accent")) {
        m_settings.accent = text;
    } else if (name == QLatin1String("aspect")) {
        m_settings.aspect = UNumbers::finiteFloat(text);
    } else if (name == QLatin1String("orientation")) {
        bool ok = false;
        const int orientation = text.toInt(&ok, 10);
        m_settings.orientation = ok ? quint32(orientation) : 0;
    } else if (name == QLatin1String("text")) {
        m_settings.text = text;
    } else if (name == QLatin1String("horizcenter")) {
        bool ok = false;
        m_settings.horizCenter = text.toInt(&ok, 10) != 0 && ok;
    } else if (name == QLatin1String("topRow") || name == QLatin1String("bottomRow")) {
        // Rows go straight to the QML root and are lost if no root is registered yet.
        setQmlProperty(name, text);
    } else if (name == QLatin1String("multiplyScaleFactor")) {
        // Its presence alone sets the flag.
        m_settings.multiplyScaleFactor = true;
    }
}

void CCanvas::onPropertyChanged(const QString &name)
{
    // Only orientation swaps width and height and affects the frame, so the other settings need no
    // redraw here.
    if (name != QLatin1String("orientation"))
        return;
    applySkin();
    modelReloadCanvas();
    computePixelSize();
}

void CCanvas::applySkin()
{
    modelApplySkin();
}

void CCanvas::notifyChanged()
{
}

bool CCanvas::loadDesktop(QQuickView *view)
{
    if (!view)
        return false;
    // The view is kept, and the pixel size recomputed for its screen, even when the frame file
    // turns out to be missing.
    setView(view);
    const QString path = QString::fromLatin1(DesktopFile);
    if (!QFile::exists(path)) {
        qCDebug(lcModel) << QStringLiteral("File at ") + path + QStringLiteral(" does not exist.");
        return false;
    }
    // The resource path already starts with ":", so prefixing "qrc" gives the URL
    // "qrc:/qml/QmlDesktop.qml".
    view->setSource(QUrl(QStringLiteral("qrc") + path));
    return true;
}

void CCanvas::setView(QQuickView *view)
{
    m_pView = view;
    computePixelSize();
}

float CCanvas::logicalDpi() const
{
    // Zero DPI makes computePixelSize give a 0 by 0 canvas; a view without a screen falls back to
    // 72.
    if (!m_pView)
        return 0.0f;
    const QScreen *screen = m_pView->screen();
    return screen ? float(screen->logicalDotsPerInch()) : 72.0f;
}

void CCanvas::emitReloadCanvas()
{
    modelReloadCanvas();
}

CCanvas::Choice CCanvas::choice() const
{
    return {m_settings, qmlProperty(QStringLiteral("topRow")), qmlProperty(QStringLiteral("bottomRow"))};
}

bool CCanvas::take(const Choice &choice)
{
    // The current rows are read from the QML root, so a change of rows alone also counts as a
    // change.
    const Choice now = this->choice();
    const Settings &chosen = choice.settings;
    if (chosen.sameCanvas(now.settings) && chosen.deviceName == now.settings.deviceName
        && choice.topRow == now.topRow && choice.bottomRow == now.bottomRow)
        return false;
    // The setters keep what they replace: the scale flag compares with it.
    setSize(chosen.size);
    setAspect(chosen.aspect);
    setDeviceName(chosen.deviceName);
    m_settings.orientation = chosen.orientation;
    m_settings.horizCenter = chosen.horizCenter;
    // The skin list is read again only when the skin name differs; accent and text are copied
    // regardless.
    if (chosen.skin != m_settings.skin)
        loadSkinList(chosen.skin);
    m_settings.accent = chosen.accent;
    m_settings.text = chosen.text;
    if (choice.topRow != now.topRow)
        setQmlProperty(QStringLiteral("topRow"), choice.topRow);
    if (choice.bottomRow != now.bottomRow)
        setQmlProperty(QStringLiteral("bottomRow"), choice.bottomRow);
    // Must run after the setters, which have just filled the saved fields with the values from
    // before this call.
    updateScaleFlag();
    return true;
}

bool CCanvas::runSetupDialog(bool &changed)
{
    // changed is cleared first so that a cancelled dialog reports no change.
    changed = false;
    DCanvasDialog dialog;
    dialog.setCanvas(this);
    dialog.initialize();
    if (!dialog.runModal())
        return false;
    changed = take(dialog.choice());
    // apply runs even when take found nothing different, so the device is stored in QSettings
    // after every accepted dialog.
    apply();
    return true;
}

void CCanvas::apply()
{
    // The model reloads its canvas before the pixel size and skin are refreshed, and the device is
    // saved last.
    modelReloadCanvas();
    computePixelSize();
    applySkin();
    saveSettings();
}

void CCanvas::saveSettings() const
{
    saveSetting(QStringLiteral("Canvas/size"), m_settings.size);
    saveSetting(QStringLiteral("Canvas/aspect"), m_settings.aspect);
    saveSetting(QStringLiteral("Canvas/orientation"), m_settings.orientation);
    saveSetting(QStringLiteral("Canvas/device"), m_settings.deviceName);
}

void CCanvas::saveSetting(const QString &key, const QVariant &value) const
{
    // Each key gets its own QSettings object and is stored as text that loadSettings parses back;
    // orientation 1, for example, is stored as "1" and read with toUInt.
    QSettings settings;
    settings.setValue(key, value.toString());
}

void CCanvas::loadSettings()
{
    QSettings settings;
    m_settings.size = settingFloat(settings, QStringLiteral("Canvas/size"), DefaultSize);
    m_settings.aspect = settingFloat(settings, QStringLiteral("Canvas/aspect"), DefaultAspect);
    // Missing keys give the defaults: 6 inches, 16/9, portrait and the name "User Defined".
    m_settings.orientation = settings.value(QStringLiteral("Canvas/orientation"), Portrait).toUInt();
    m_settings.deviceName = settings.value(QStringLiteral("Canvas/device"), QStringLiteral("User Defined")).toString();
    // A damaged or hand-edited setting would give an empty canvas and a collapsed window.
    repairDevice();
}

int CCanvas::computePixelSize()
{
    int shortPixels = 0;
    int longPixels = 0;
    // A zero, negative or non-finite size or aspect gives an empty canvas.
    if (UNumbers::isPositive(m_settings.size) && UNumbers::isPositive(m_settings.aspect)) {
        const double dpi = logicalDpi();
        const float sizeSquared = m_settings.size * m_settings.size;
        const float aspectSquared = m_settings.aspect * m_settings.aspect;
        // With 6 inches, 16/9 and 96 DPI: 36 / (3.1605 + 1) = 8.6528, whose square root 2.9416
        // times 96 gives a short side of 282.39. That times 1.7778 gives 502.03, so a portrait
        // canvas is 282 by 502.
        const float shortSide = float(std::sqrt(sizeSquared / (aspectSquared + 1.0)) * dpi);
        const float longSide = m_settings.aspect * shortSide;
        shortPixels = toPixels(shortSide);
        longPixels = toPixels(longSide);
    }
    // Any orientation other than Portrait (1) counts as landscape and puts the long side across.
    if (isPortrait()) {
        m_nWidth = shortPixels;
        m_nHeight = longPixels;
    } else {
        m_nWidth = longPixels;
        m_nHeight = shortPixels;
    }
    return m_nHeight;
}

void CCanvas::updateScaleFlag()
{
    // With the same device name, the flag is set only when size or aspect moved, for example from
    // 6 to 7 inches. A new name takes the flag from listedDevice, whatever the dimensions.
    if (m_settings.savedDeviceName == m_settings.deviceName)
        m_settings.multiplyScaleFactor
            = m_settings.savedSize != m_settings.size || m_settings.savedAspect != m_settings.aspect;
    else
        m_settings.multiplyScaleFactor = m_settings.listedDevice;
}

// ---- Links to the application model and the QML canvas root.
// The root is the object the desktop QML registered as "QmlCanvas".

QObject *CCanvas::qmlRoot() const
{
    return VModeManager::instance()->canvasRoot();
}

void CCanvas::modelResetCanvas()
{
    // Without a model the notification is skipped; the reload and skin helpers do the same.
    if (m_pModel)
        emit m_pModel->resetCanvas();
}

void CCanvas::modelReloadCanvas()
{
    if (m_pModel)
        emit m_pModel->reloadCanvas();
}

void CCanvas::modelApplySkin()
{
    if (!m_pModel)
        return;
    // Skin and accent both go through applySkin, skin first, and images are reloaded once after
    // both.
    m_pModel->applySkin(m_settings.skin);
    m_pModel->applySkin(m_settings.accent);
    m_pModel->reloadImages();
}
