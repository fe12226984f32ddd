#pragma once

#include <QPointer>
#include <QQuickView>
#include <QString>
#include <QVariant>

class MModel;
class QObject;
class XmlWriter;

// The target device of the project (name, diagonal, aspect, orientation),
// the skin and accent of the panel frame, the canvas text, and the canvas
// size in pixels derived from the device and the screen showing the editor.
class CCanvas
{
public:
    static constexpr float DefaultSize = 6.0f;
    static constexpr float DefaultAspect = 16.0f / 9.0f;
    static constexpr quint32 Portrait = 1;

    // What the project file and the setup dialog set, without the view and
    // the model the canvas serves: a canvas change is undone by putting the
    // settings of before back.
    struct Settings
    {
        QString deviceName;
        float size = DefaultSize;
        float aspect = DefaultAspect;
        quint32 orientation = Portrait;
        bool horizCenter = true;
        QString skin = QStringLiteral("Light");
        QString accent = QStringLiteral("Blue");
        QString text;
        QString savedDeviceName;
        float savedSize = DefaultSize;
        float savedAspect = DefaultAspect;
        bool multiplyScaleFactor = true;
        bool listedDevice = false;
        // The same size, ratio, orientation, centring, frame and text: what
        // the panels are drawn on, whatever the device is called.
        bool sameCanvas(const Settings &other) const;
    };

    // The settings with the rows the QML root shows: what the setup dialog
    // shows and hands back.
    struct Choice
    {
        Settings settings;
        QString topRow;
        QString bottomRow;
    };

    CCanvas();
    virtual ~CCanvas();

    const Settings &settings() const { return m_settings; }
    // Takes the settings; apply puts them in force.
    void setSettings(const Settings &settings) { m_settings = settings; }

    // Default device, then the remembered one, then the canvas signals and
    // the pixel size.
    void reset();
    void resetDevice();
    // Whether the size and aspect are those of a device the canvas dialog
    // can list: finite, and within its limits.
    bool hasUsableDevice() const;
    // Puts the default device in place of one the dialog cannot list, so
    // that the canvas has a size; true when it did.
    bool repairDevice();

    // Setters of the setup dialog; each keeps the previous value as saved.
    void setSize(float inches);
    float setAspect(float aspect);
    void setDeviceName(const QString &name);
    // The named skin when the skin list holds it, else the first listed one;
    // unchanged when the list cannot be read.
    void loadSkinList(const QString &skinName);

    // Properties of the QML canvas root ("topRow", "bottomRow").
    QString qmlProperty(const QString &name) const;
    void setQmlProperty(const QString &name, const QVariant &value);

    // The "Canvas" element of the project file; false only without a writer.
    bool writeXml(XmlWriter *writer) const;
    // One setting of the "Canvas" element read back.
    void setProperty(const QString &name, const QString &text);
    // A setting element of the "Canvas" section has ended.
    void onPropertyChanged(const QString &name);

    void applySkin();
    void notifyChanged();
    // Keeps the view and loads the canvas frame into it; false for a null
    // view or a missing frame file.
    bool loadDesktop(QQuickView *view);
    // The view whose screen gives the pixel density, without loading anything.
    void setView(QQuickView *view);
    QQuickView *view() const { return m_pView; }
    // Logical DPI of the view's screen; 0 without a view, 72 without a screen.
    float logicalDpi() const;
    void emitReloadCanvas();

    // The settings and rows in force.
    Choice choice() const;
    // Takes what the setup dialog hands back: the canvas changes only where
    // it differs, and then decides the scale flag; whether anything changed.
    bool take(const Choice &choice);
    // Runs the setup dialog; when accepted, takes its choice, applies it and
    // remembers the device. changed: whether the choice changed the canvas.
    bool runSetupDialog(bool &changed);
    // Puts the settings in force: the rows, the pixel size and the skin; the
    // device is remembered for new projects.
    void apply();

    void saveSettings() const;
    void saveSetting(const QString &key, const QVariant &value) const;
    void loadSettings();

    // Recomputes width and height from the device and the DPI; returns the height.
    int computePixelSize();
    void updateScaleFlag();

    const QString &deviceName() const { return m_settings.deviceName; }
    float size() const { return m_settings.size; }
    float aspect() const { return m_settings.aspect; }
    quint32 orientation() const { return m_settings.orientation; }
    void setOrientation(quint32 orientation) { m_settings.orientation = orientation; }
    bool isPortrait() const { return m_settings.orientation == Portrait; }
    int width() const { return m_nWidth; }
    int height() const { return m_nHeight; }
    bool isHorizCenter() const { return m_settings.horizCenter; }
    void setHorizCenter(bool center) { m_settings.horizCenter = center; }
    const QString &skin() const { return m_settings.skin; }
    const QString &accent() const { return m_settings.accent; }
    void setAccent(const QString &accent) { m_settings.accent = accent; }
    const QString &text() const { return m_settings.text; }
    void setText(const QString &text) { m_settings.text = text; }
    MModel *model() const { return m_pModel; }
    void setModel(MModel *model) { m_pModel = model; }
    const QString &savedDeviceName() const { return m_settings.savedDeviceName; }
    float savedSize() const { return m_settings.savedSize; }
    float savedAspect() const { return m_settings.savedAspect; }
    bool isMultiplyScaleFactor() const { return m_settings.multiplyScaleFactor; }
    bool isListedDevice() const { return m_settings.listedDevice; }
    void setListedDevice(bool listed) { m_settings.listedDevice = listed; }

private:
    QObject *qmlRoot() const;
    void modelResetCanvas();
    void modelReloadCanvas();
    void modelApplySkin();

    Settings m_settings;
    int m_nWidth;
    int m_nHeight;
    MModel *m_pModel;
    // Guarded: the canvas controller re-creates its view.
    QPointer<QQuickView> m_pView;
};
