#pragma once

#include "xml/XmlHandler.h"

#include <QHash>
#include <QString>
#include <QList>
#include <QStringList>

class CCanvas;
class CComposite;
class CDamageReport;
class CControl;
class HNode;
class MProject;

// Reads the project file and the control templates: rebuilds scenes, panels
// and controls into a composite, restores the processors' connection
// settings into the hardware tree, the canvas and the project information,
// and binds every control to its hardware node again.
class XControlHandler : public XmlHandler
{
public:
    XControlHandler();
    ~XControlHandler() override;

    // ---- targets (none owned)
    // Tree that processors are found in or added to; null for templates.
    void setHardwareRoot(HNode *pRoot) { m_pHardwareRoot = pRoot; }
    // When set, every control read is bound to this node.
    void setTemplateNode(HNode *pNode) { m_pTemplateNode = pNode; }
    // Receives the scenes or, for templates and pastes, the controls.
    void setReceiver(CComposite *pReceiver) { m_pReceiver = pReceiver; }
    // When not empty, only the controls of this name are read.
    void setControlName(const QString &name) { m_sControlName = name; }
    // Null skips the section.
    void setProject(MProject *pProject) { m_pProject = pProject; }
    void setCanvas(CCanvas *pCanvas) { m_pCanvas = pCanvas; }
    // When set, the file is one read from disk: a picture it names must be
    // built in, or packed in the archive it came in and readable as a
    // picture; any other is left out. Pictures left out and controls whose
    // geometry is not a number are added here.
    void setDamageReport(CDamageReport *pDamage) { m_pDamage = pDamage; }

    // The file version read; null when the file names none.
    const QString &fileVersion() const { return m_sFileVersion; }

    bool startDocument() override;
    bool endDocument() override;
    bool startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const QXmlAttributes &attributes) override;
    bool endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    bool characters(const QString &text) override;
    bool processingInstruction(const QString &target, const QString &data) override;
    bool fatalError(const QXmlParseException &exception) override;

    // One widget setting for the active control: the open element names the
    // setting, its parent the widget type.
    void processWidget(const QString &text);
    // A processor by its key: "Chassis|||7" by category and node ID, any
    // other text by label.
    HNode *findChassis(const QString &category, const QString &name) const;
    // The node a control written with that binding is bound to when read:
    // the processor of the connection key, there the block by category and
    // node ID, or failing those by label; a block the processor lacks is
    // made for it. Null without that processor.
    static HNode *boundNode(HNode *pRoot, const QString &connection, const QString &category, int nodeId,
                            const QString &block);

    // Keeps the spaces typed into a value, drops the line breaks and tabs
    // of the layout around it; a blank text gives an empty one.
    static QString prepareText(const QString &text);
    // Settings that name a picture: under any widget, or "path" of the two
    // picture widgets (elsewhere "path" is a link or an outline).
    static bool isImageSetting(QStringView name, QStringView widget);
    // Settings that place or size a widget.
    static bool isGeometrySetting(QStringView name);

private:
    enum class PictureVerdict { Usable, Foreign, Unreadable };

    void beginSection(const QString &name);
    PictureVerdict pictureVerdict(const QString &text);
    void endSection();
    void startControl(const QXmlAttributes &attributes);
    void startScene(const QXmlAttributes &attributes);
    void startPanel(const QXmlAttributes &attributes);
    void startConnection(const QXmlAttributes &attributes);
    HNode *addChassis(const QString &name);
    void endPanel();
    void endPropertyChild(const QString &name);
    void handleText(const QString &text);
    void handleAttributeText(const QString &element, const QString &parent, const QString &text);
    void handleControlField(const QString &element, const QString &text);
    // The element closing is the control's own id, not one of its widgets'.
    bool isOwnIdOfControl(const QString &element) const;
    // The element closing is a widget's id or link: one written empty
    // names no widget, and is put right as one that is no number.
    bool isWidgetNumber(const QString &element) const;
    // Inside a field of the project information, below the field itself.
    bool isInsideProjectField() const;
    // Called as the control ends, before its widgets are linked.
    void repairWidgetIds();
    void resolveNode(const QString &connection);
    static HNode *findChassisIn(HNode *pRoot, const QString &category, const QString &name);
    static HNode *findOrAddNode(HNode *pProcessor, const QString &category, int nodeId, const QString &block);

    HNode *m_pHardwareRoot;
    HNode *m_pTemplateNode;
    CComposite *m_pReceiver;
    CControl *m_pActiveControl;
    HNode *m_pActiveChassis;
    CComposite *m_pCurrentScene;
    CComposite *m_pCurrentPanel;
    QString m_sControlName;
    QString m_sPropertyName;
    QString m_sBlockName;
    qint32 m_nNodeId;
    QString m_sNodeCategory;
    MProject *m_pProject;
    CCanvas *m_pCanvas;
    // Depth of the element that opened the section.
    int m_nSectionDepth;
    // Text of the innermost open element, gathered until its end tag.
    QString m_sText;
    // The panel being read was given no type: it is inferred from its content.
    bool m_bInferPanelType;
    QString m_sFileVersion;
    CDamageReport *m_pDamage = nullptr;
    // Widget ids and links of the control being read that no control can
    // have, read as none: the widget's place among the control's widgets and
    // whether its link (else its id) was lost.
    struct LostWidgetNumber
    {
        int widget;
        bool link;
        QString written;
    };
    QList<LostWidgetNumber> m_lostWidgetNumbers;
    // The field of the project information being read held elements.
    bool m_bMarkupInField = false;
    // What each picture named by the file was found to be: many controls share a few pictures.
    QHash<QString, PictureVerdict> m_pictureVerdicts;
};
