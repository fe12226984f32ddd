#include "xml/XControlHandler.h"

#include "hardware/HBlock.h"
#include "hardware/HChassis.h"
#include "model/CCanvas.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/CDamageReport.h"
#include "model/MProject.h"
#include "utility/LogCategories.h"
#include "utility/UArchive.h"
#include "utility/UNumbers.h"
#include "widgets/WWidget.h"

#include <QDebug>
#include <QImageReader>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

const QString kControl = QStringLiteral("Control");
const QString kControls = QStringLiteral("Controls");
const QString kVersion = QStringLiteral("Version");
const QString kScene = QStringLiteral("Scene");
const QString kScenes = QStringLiteral("Scenes");
const QString kPanel = QStringLiteral("Panel");
const QString kPanels = QStringLiteral("Panels");
const QString kConnection = QStringLiteral("Connection");
const QString kConnections = QStringLiteral("Connections");
const QString kProject = QStringLiteral("Project");
const QString kCanvas = QStringLiteral("Canvas");
const QString kProperty = QStringLiteral("Property");
const QString kWidget = QStringLiteral("widget");
const QString kAttributes = QStringLiteral("attributes");
const QString kChassis = QStringLiteral("Chassis");
const QString kKeySeparator = QStringLiteral("|||");
// A link up to this names a widget of the same control.
constexpr quint32 kOwnLinkLast = 0x7FFF;
// Project, its Property, a group, then the field: its depth below the section's element.
constexpr int kProjectFieldLevel = 3;

bool isLayoutSpace(QChar c)
{
    return c.isSpace() && c != QLatin1Char(' ');
}

} // namespace

XControlHandler::XControlHandler()
    : m_pHardwareRoot(nullptr)
    , m_pTemplateNode(nullptr)
    , m_pReceiver(nullptr)
    , m_pActiveControl(nullptr)
    , m_pActiveChassis(nullptr)
    , m_pCurrentScene(nullptr)
    , m_pCurrentPanel(nullptr)
    , m_sBlockName(QStringLiteral("uninitialized"))
    , m_nNodeId(-1)
    , m_pProject(nullptr)
    , m_pCanvas(nullptr)
    , m_nSectionDepth(-1)
    , m_bInferPanelType(false)
{
}

XControlHandler::~XControlHandler() = default;

// ---------------------------------------------------------------- document

bool XControlHandler::startDocument()
{
    m_pCurrentScene = m_pReceiver;
    m_pCurrentPanel = m_pReceiver;
    m_bInSection = false;
    m_nDepth = 0;
    m_nSectionDepth = -1;
    m_pActiveControl = nullptr;
    m_pActiveChassis = nullptr;
    m_sPropertyName.clear();
    m_sText.clear();
    m_bInferPanelType = false;
    m_lostWidgetNumbers.clear();
    m_bMarkupInField = false;
    return true;
}

bool XControlHandler::endDocument()
{
    return true;
}

bool XControlHandler::processingInstruction(const QString &, const QString &)
{
    return true;
}

bool XControlHandler::fatalError(const QXmlParseException &exception)
{
    reportFatalError(exception);
    return false;
}

// ---------------------------------------------------------------- sections

void XControlHandler::beginSection(const QString &name)
{
    m_bInSection = true;
    m_sSection = name;
    m_nSectionDepth = m_nDepth;
}

void XControlHandler::endSection()
{
    m_bInSection = false;
    m_sSection.clear();
    m_sPropertyName.clear();
    m_nSectionDepth = -1;
    m_pActiveControl = nullptr;
    m_pActiveChassis = nullptr;
}

// ---------------------------------------------------------------- start tags

bool XControlHandler::startElement(const QString &, const QString &localName, const QString &,
                                   const QXmlAttributes &attributes)
{
    pushElement(localName);
    // Markup inside a field of the project information: its text stays the field's.
    if (isInsideProjectField()) {
        m_bMarkupInField = true;
        return true;
    }
    // Text before a child element belongs to no value.
    m_sText.clear();
    const QString parent = parentElement();
    if (localName == kControl) {
        if (parent == kControls)
            startControl(attributes);
    } else if (localName == kVersion) {
        beginSection(kVersion);
    } else if (localName == kScene) {
        if (parent == kScenes)
            startScene(attributes);
    } else if (localName == kPanel) {
        if (parent == kPanels)
            startPanel(attributes);
    } else if (localName == kConnection) {
        if (parent == kConnections)
            startConnection(attributes);
    } else if (localName == kProject) {
        beginSection(kProject);
    } else if (localName == kCanvas) {
        beginSection(kCanvas);
        if (m_pCanvas)
            m_pCanvas->resetDevice();
    } else if (localName == kProperty && m_bInSection) {
        m_sPropertyName = attributeValue(attributes, QStringLiteral("name"));
    }
    return true;
}

// Controls of other names are skipped with all their content.
void XControlHandler::startControl(const QXmlAttributes &attributes)
{
    const QString name = attributeValue(attributes, QStringLiteral("name"));
    if (!m_sControlName.isEmpty() && name != m_sControlName)
        return;
    if (!m_pCurrentPanel)
        return;
    beginSection(kControl);
    auto *pControl = new CControl;
    pControl->setContextObject(m_pReceiver ? m_pReceiver->model() : nullptr);
    pControl->setKind(kControl);
    pControl->setName(name);
    pControl->setType(attributeValue(attributes, QStringLiteral("type")));
    if (m_pTemplateNode) {
        pControl->setNode(m_pTemplateNode);
        pControl->attributes().setTemplateRange(true);
    }
    m_pCurrentPanel->addChild(pControl);
    m_pActiveControl = pControl;
}

void XControlHandler::startScene(const QXmlAttributes &attributes)
{
    if (!m_pReceiver)
        return;
    m_pReceiver->setType(kScenes);
    auto *pScene = new CComposite;
    pScene->setContextObject(m_pReceiver->model());
    pScene->setKind(kScene);
    pScene->setName(attributeValue(attributes, QStringLiteral("name")));
    m_pReceiver->addChild(pScene);
    m_pCurrentScene = pScene;
}

void XControlHandler::startPanel(const QXmlAttributes &attributes)
{
    if (!m_pCurrentScene)
        return;
    auto *pPanel = new CComposite;
    pPanel->setContextObject(m_pCurrentScene->model());
    pPanel->setKind(kPanel);
    pPanel->setName(attributeValue(attributes, QStringLiteral("name")));
    const QString type = attributeValue(attributes, QStringLiteral("type"));
    // An untyped panel is classified by its controls, which are not read yet.
    m_bInferPanelType = type.isEmpty();
    if (!m_bInferPanelType)
        pPanel->setPanelType(type);
    m_pCurrentScene->addChild(pPanel);
    m_pCurrentPanel = pPanel;
}

void XControlHandler::startConnection(const QXmlAttributes &attributes)
{
    beginSection(kConnection);
    if (!m_pHardwareRoot)
        return;
    const QString name = attributeValue(attributes, QStringLiteral("name"));
    HNode *pChassis = findChassis(kChassis, name);
    m_pActiveChassis = pChassis ? pChassis : addChassis(name);
}

// A processor the tree does not hold. One named by its node ID keeps that ID,
// so that the controls naming it find it and are written with it again.
HNode *XControlHandler::addChassis(const QString &name)
{
    auto *pChassis = new HChassis;
    pChassis->setLabel(name);
    const QStringList parts = name.split(kKeySeparator);
    if (parts.size() == 2 && parts.first() == kChassis)
        pChassis->setNodeId(parts.last().toInt());
    if (m_pHardwareRoot->addNode(pChassis))
        return pChassis;
    delete pChassis;
    return nullptr;
}

HNode *XControlHandler::findChassis(const QString &category, const QString &name) const
{
    return findChassisIn(m_pHardwareRoot, category, name);
}

HNode *XControlHandler::findChassisIn(HNode *pRoot, const QString &category, const QString &name)
{
    if (!pRoot)
        return nullptr;
    const QStringList parts = name.split(kKeySeparator);
    if (parts.size() == 2 && parts.first() == category)
        return pRoot->findByCategoryAndId(category, parts.last().toInt());
    return pRoot->findByCategoryAndAttribute(category, QStringLiteral("label"), name);
}

// ---------------------------------------------------------------- text

bool XControlHandler::characters(const QString &text)
{
    if (m_bInSection)
        m_sText += text;
    return true;
}

QString XControlHandler::prepareText(const QString &text)
{
    if (!text.contains(QLatin1Char(' ')) || text.trimmed().isEmpty())
        return text.simplified();
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isLayoutSpace(text.at(first)))
        ++first;
    while (last > first && isLayoutSpace(text.at(last - 1)))
        --last;
    QString prepared;
    prepared.reserve(last - first);
    bool inRun = false;
    for (qsizetype i = first; i < last; ++i) {
        const QChar c = text.at(i);
        if (isLayoutSpace(c)) {
            if (!inRun)
                prepared += QLatin1Char(' ');
            inRun = true;
        } else {
            prepared += c;
            inRun = false;
        }
    }
    return prepared;
}

// The open element holds the text, the one below it is its parent.
void XControlHandler::handleText(const QString &text)
{
    const QString element = currentElement();
    const QString parent = parentElement();
    if (m_sPropertyName == kWidget) {
        processWidget(text);
    } else if (m_sPropertyName == kAttributes) {
        handleAttributeText(element, parent, text);
    } else if (m_sSection == kVersion) {
        if (element == QLatin1String("fileVersion"))
            m_sFileVersion = text;
    } else {
        handleControlField(element, text);
    }
}

void XControlHandler::handleAttributeText(const QString &element, const QString &parent, const QString &text)
{
    if (m_sSection == kControl) {
        if (m_pActiveControl)
            m_pActiveControl->setAttribute(parent, element, text);
    } else if (m_sSection == kConnection) {
        if (m_pActiveChassis)
            m_pActiveChassis->setProperty(element, text);
    } else if (m_sSection == kCanvas) {
        if (m_pCanvas)
            m_pCanvas->setProperty(element, text);
    } else if (m_sSection == kProject) {
        if (m_pProject)
            m_pProject->characters(parent, element, text);
    } else if (m_sSection == kVersion) {
        if (element == QLatin1String("fileVersion"))
            m_sFileVersion = text;
    }
}

void XControlHandler::handleControlField(const QString &element, const QString &text)
{
    if (element == QLatin1String("block")) {
        m_sBlockName = text;
        m_nNodeId = -1;
        m_sNodeCategory.clear();
    } else if (element == QLatin1String("nodeID")) {
        m_nNodeId = text.toInt();
    } else if (element == QLatin1String("nodeCategory")) {
        m_sNodeCategory = text;
    } else if (element == QLatin1String("id")) {
        // Written unsigned: a sign, a number beyond 32 bits, 0 (which names
        // nothing) or none at all names no control; the open gives such a
        // control an id of its own.
        bool ok = false;
        const quint32 id = text.toUInt(&ok);
        if (m_pActiveControl)
            m_pActiveControl->setId(ok ? qint32(id) : 0);
        if (m_pActiveControl && m_pDamage && (!ok || id == 0))
            m_pDamage->addUnusableId(m_pActiveControl, text);
    } else if (element == QLatin1String("connection")) {
        resolveNode(text);
    }
}

void XControlHandler::processWidget(const QString &text)
{
    if (!m_pActiveControl) {
        qCDebug(lcXml).noquote() << QStringLiteral("m_pActiveControl not defined while trying to processWidget( ") + text
                                  + QLatin1Char(')');
        return;
    }
    const QString widget = parentElement();
    const QString name = currentElement();
    if (m_pDamage && isImageSetting(name, widget)) {
        switch (pictureVerdict(text)) {
        case PictureVerdict::Foreign:
            m_pDamage->addForeignPicture(m_pActiveControl, text);
            return;
        case PictureVerdict::Unreadable:
            m_pDamage->addUnreadablePicture(m_pActiveControl, text);
            return;
        case PictureVerdict::Usable:
            break;
        }
    }
    // Not a number, or one no editor writes: read as 0, which keeps the
    // control where it can be seen and reached; the user is told. A size
    // that is no size, negative too, is read as the least size and the
    // control later takes its default size: a label's text laid out in a box
    // of no height keeps that layout once the box is made right.
    if (m_pDamage && isGeometrySetting(name) && !text.isEmpty()) {
        bool ok = false;
        const float value = UNumbers::finiteFloat(text, &ok);
        const bool size = name == u"width" || name == u"height";
        if (size && (!ok || !CControl::isUsableGeometry(value) || value < 0.0f)) {
            m_pDamage->addUnusableSize(m_pActiveControl, widget, name, text);
            m_pActiveControl->createPrototype(widget, name, QString::number(CControl::DefaultMinimumSize));
            return;
        }
        if (!ok || !CControl::isUsableGeometry(value)) {
            m_pDamage->addUnreadGeometry(m_pActiveControl, widget, name, text);
            m_pActiveControl->createPrototype(widget, name, QStringLiteral("0"));
            return;
        }
    }
    // A widget id or link no control can have is read as none, and put right
    // once the control's other widgets are read.
    const bool number = name == u"id" || name == u"link";
    bool usable = true;
    if (number)
        text.toUInt(&usable);
    const int position = int(m_pActiveControl->widgets().size());
    if (m_pActiveControl->createPrototype(widget, name, text) && !usable && m_pDamage)
        m_lostWidgetNumbers.append({position, name == u"link", text});
}

XControlHandler::PictureVerdict XControlHandler::pictureVerdict(const QString &text)
{
    const auto found = m_pictureVerdicts.constFind(text);
    if (found != m_pictureVerdicts.cend())
        return *found;
    const UArchive *pArchive = UArchive::instance();
    PictureVerdict verdict = PictureVerdict::Usable;
    if (!pArchive->acceptsProjectImage(text)) {
        verdict = PictureVerdict::Foreign;
    } else {
        // Drawn as nothing, and packed again by every save.
        const QString packed = pArchive->packedImagePath(text);
        if (!packed.isEmpty() && !QImageReader(packed).canRead())
            verdict = PictureVerdict::Unreadable;
    }
    m_pictureVerdicts.insert(text, verdict);
    return verdict;
}

bool XControlHandler::isGeometrySetting(QStringView name)
{
    return name == u"x" || name == u"y" || name == u"width" || name == u"height";
}

bool XControlHandler::isImageSetting(QStringView name, QStringView widget)
{
    if (name == u"onimage" || name == u"offimage" || name == u"partialImage" || name == u"imagepath")
        return true;
    return name == u"path" && (widget == u"image" || widget == u"meterimage");
}

// A control names its node by processor, node ID and category, or failing
// those by the block's label.
void XControlHandler::resolveNode(const QString &connection)
{
    if (!m_pActiveControl || !m_pHardwareRoot)
        return;
    HNode *pNode = boundNode(m_pHardwareRoot, connection, m_sNodeCategory, m_nNodeId, m_sBlockName);
    if (!pNode)
        return;
    // A selector group found by its ID keeps the design's name, even when an
    // older save wrote its target's name as the block.
    m_pActiveControl->setNode(pNode);
    pNode->setChecked(true);
    pNode->initNode();
}

HNode *XControlHandler::boundNode(HNode *pRoot, const QString &connection, const QString &category, int nodeId,
                                  const QString &block)
{
    HNode *pProcessor = findChassisIn(pRoot, kChassis, connection);
    return pProcessor ? findOrAddNode(pProcessor, category, nodeId, block) : nullptr;
}

// A block the processor lacks is made for the control, with the ID it was
// written with, so that the next save writes the control's binding unchanged.
HNode *XControlHandler::findOrAddNode(HNode *pProcessor, const QString &category, int nodeId, const QString &block)
{
    HNode *pNode = nullptr;
    if (nodeId > 0 && !category.isEmpty())
        pNode = pProcessor->findByCategoryAndId(category, nodeId);
    if (!pNode)
        pNode = pProcessor->findByAttribute(QStringLiteral("label"), block);
    if (pNode)
        return pNode;
    auto *pBlock = new HBlock;
    pBlock->setLabel(block);
    if (nodeId > 0)
        pBlock->setNodeId(nodeId);
    if (pProcessor->addNode(pBlock))
        return pBlock;
    delete pBlock;
    return nullptr;
}

// ---------------------------------------------------------------- end tags

bool XControlHandler::endElement(const QString &, const QString &localName, const QString &)
{
    if (isInsideProjectField()) {
        popElement();
        return true;
    }
    if (m_bMarkupInField) {
        m_bMarkupInField = false;
        if (m_pDamage)
            m_pDamage->addFieldWithMarkup(MProject::fieldLabel(parentElement(), localName));
    }
    if (m_bInSection) {
        const QString text = prepareText(m_sText);
        if (!text.isEmpty())
            handleText(text);
        else if (isOwnIdOfControl(localName))
            handleControlField(localName, text);
        else if (isWidgetNumber(localName))
            processWidget(text);
    }
    m_sText.clear();
    const bool endsSection = m_bInSection && m_nDepth == m_nSectionDepth;
    popElement();
    if (localName == kScene && currentElement() == kScenes) {
        m_pCurrentScene = m_pReceiver;
    } else if (localName == kPanel && currentElement() == kPanels) {
        endPanel();
    } else if (endsSection) {
        if (m_sSection == kControl)
            repairWidgetIds();
        endSection();
    } else if (m_bInSection && currentElement() == kProperty) {
        endPropertyChild(localName);
    }
    return true;
}

bool XControlHandler::isOwnIdOfControl(const QString &element) const
{
    return m_bInSection && m_sSection == kControl && m_nDepth == m_nSectionDepth + 1
           && element == QLatin1String("id");
}

// Control, its Property, the widget, then the setting.
bool XControlHandler::isWidgetNumber(const QString &element) const
{
    return m_bInSection && m_sSection == kControl && m_sPropertyName == kWidget
           && m_nDepth == m_nSectionDepth + 3 && (element == u"id" || element == u"link");
}

bool XControlHandler::isInsideProjectField() const
{
    return m_bInSection && m_sSection == kProject && m_nDepth > m_nSectionDepth + kProjectFieldLevel;
}

// The widgets of a control name each other: a widget whose id was lost
// takes the one a partner links to and no widget has (or the control's own,
// which its widgets may carry); one whose link was lost links to the partner
// that links to it. Where no widget names a usable number, a widget that
// links, or was linked from, takes a number of the control's own that no
// widget of it uses, and the links are found again with it; two widgets
// whose links were both lost, with nothing else to go by, link to each
// other, as a fader and its value entry do. A number of the control's own
// links within it wherever the control stands; the control's id would be
// looked for among the widgets of the whole panel, where a place holding
// the control carries it too.
void XControlHandler::repairWidgetIds()
{
    const QList<LostWidgetNumber> lost = std::exchange(m_lostWidgetNumbers, {});
    if (lost.isEmpty() || !m_pActiveControl)
        return;
    const QList<QPointer<WWidget>> &widgets = m_pActiveControl->widgets();
    const auto widgetOf = [&widgets](const LostWidgetNumber &number) {
        return number.widget < widgets.size() ? widgets.at(number.widget).data() : nullptr;
    };
    const auto isWidgetId = [&widgets](quint32 id) {
        return std::any_of(widgets.cbegin(), widgets.cend(),
                           [id](const QPointer<WWidget> &pWidget) { return pWidget && pWidget->widgetId() == id; });
    };
    // A widget set since the number was lost (a place's held control) keeps what it was set to.
    const auto stillLost = [](const WWidget *pWidget, bool link) {
        return pWidget && (link ? pWidget->link() : pWidget->widgetId()) == 0;
    };
    // Of a widget without a link: the partners with an id that link to it.
    const auto partnersOf = [&widgets](const WWidget *pWidget) {
        QList<quint32> partners;
        for (const QPointer<WWidget> &pOther : widgets) {
            if (pOther && pOther != pWidget && pWidget->widgetId() != 0 && pOther->link() == pWidget->widgetId()
                && pOther->widgetId() != 0)
                partners << pOther->widgetId();
        }
        return partners;
    };
    const quint32 ownId = quint32(m_pActiveControl->id());
    for (const LostWidgetNumber &number : lost) {
        WWidget *pWidget = widgetOf(number);
        if (number.link || !stillLost(pWidget, false))
            continue;
        QList<quint32> named;
        for (const QPointer<WWidget> &pOther : widgets) {
            if (pOther && pOther != pWidget && pOther->link() != 0 && !isWidgetId(pOther->link())
                && (pOther->link() <= kOwnLinkLast || pOther->link() == ownId))
                named << pOther->link();
        }
        if (named.size() == 1)
            pWidget->setId(named.first());
    }
    const auto isLostLink = [&lost, &widgetOf, &stillLost](const WWidget *pWidget) {
        return std::any_of(lost.cbegin(), lost.cend(), [&](const LostWidgetNumber &number) {
            return number.link && widgetOf(number) == pWidget && stillLost(pWidget, true);
        });
    };
    for (const LostWidgetNumber &number : lost) {
        WWidget *pWidget = widgetOf(number);
        if (number.link || !stillLost(pWidget, false) || (pWidget->link() == 0 && !isLostLink(pWidget)))
            continue;
        quint32 fresh = 1;
        while (std::any_of(widgets.cbegin(), widgets.cend(), [fresh](const QPointer<WWidget> &pOther) {
            return pOther && (pOther->widgetId() == fresh || pOther->link() == fresh);
        }))
            ++fresh;
        if (fresh <= kOwnLinkLast)
            pWidget->setId(fresh);
    }
    QList<WWidget *> unpartnered;
    for (const LostWidgetNumber &number : lost) {
        WWidget *pWidget = widgetOf(number);
        if (!number.link || !stillLost(pWidget, true) || pWidget->widgetId() == 0)
            continue;
        const QList<quint32> partners = partnersOf(pWidget);
        if (partners.size() == 1)
            pWidget->setLink(partners.first());
        else if (partners.isEmpty())
            unpartnered << pWidget;
    }
    if (unpartnered.size() == 2 && unpartnered.first() != unpartnered.last()) {
        unpartnered.first()->setLink(unpartnered.last()->widgetId());
        unpartnered.last()->setLink(unpartnered.first()->widgetId());
    }
    if (!m_pDamage)
        return;
    QList<CDamageReport::WidgetNumber> told;
    for (const LostWidgetNumber &number : lost) {
        const WWidget *pWidget = widgetOf(number);
        if (pWidget)
            told << CDamageReport::WidgetNumber{pWidget->typeName(), number.link, number.written,
                                                number.link ? pWidget->link() : pWidget->widgetId()};
    }
    m_pDamage->addLostWidgetNumbers(m_pActiveControl, told);
}

void XControlHandler::endPanel()
{
    auto *pPanel = m_pCurrentPanel;
    if (pPanel && pPanel != m_pCurrentScene && m_bInferPanelType)
        pPanel->setPanelType(QString());
    m_bInferPanelType = false;
    m_pCurrentPanel = m_pCurrentScene;
}

// A widget, a binding record or one connection or canvas setting is complete.
void XControlHandler::endPropertyChild(const QString &name)
{
    if (m_sPropertyName == kWidget) {
        if (m_pActiveControl)
            m_pActiveControl->finishWidget(name);
    } else if (m_sPropertyName == kAttributes) {
        if (m_sSection == kControl) {
            if (m_pActiveControl)
                m_pActiveControl->updateFractionDigits();
        } else if (m_sSection == kConnection) {
            if (m_pActiveChassis)
                m_pActiveChassis->propertyLoaded();
        } else if (m_sSection == kCanvas) {
            if (m_pCanvas)
                m_pCanvas->onPropertyChanged(name);
        }
    }
}
