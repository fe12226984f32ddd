/*
 * Turns a kind name into a live control: the name is looked up in a fixed table of QML files, the
 * file is built in the stored context under the stored parent item, and the WWidget named "widget"
 * inside it is bound to that item and initialised. QML types are registered once per process, and
 * compiled components are cached per engine and file. The context and parent item must be set
 * before createWidget; until then creation logs and returns null.
 */
#include "widgets/WWidgetFactory.h"

#include "utility/LogCategories.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WActiveCombo.h"
#include "widgets/WButton.h"
#include "widgets/WCmdButton.h"
#include "widgets/WComboSelection.h"
#include "widgets/WDialer.h"
#include "widgets/WDropList.h"
#include "widgets/WDropSite.h"
#include "widgets/WFaderLayout.h"
#include "widgets/WFrame.h"
#include "widgets/WImage.h"
#include "widgets/WLabel.h"
#include "widgets/WLevelButtons.h"
#include "widgets/WMeter.h"
#include "widgets/WMeterImage.h"
#include "widgets/WPanelLink.h"
#include "widgets/WRegion.h"
#include "widgets/WRoomSelection.h"
#include "widgets/WSelectionOverlay.h"
#include "widgets/WSlider.h"
#include "widgets/WTextEdit.h"
#include "widgets/WTextFit.h"
#include "widgets/WTextLink.h"
#include "widgets/WWidget.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml>

namespace {

// Pairs a kind name, as saved, with its QML resource; lookups walk the table in order and the
// first equal name wins.
struct TypeEntry
{
    const char *type;
    const char *qmlFile;
};

// A kind joins this table when its QML file exists.
const TypeEntry TypeTable[] = {
    {"bounds", "qrc:/qmlcontrol/QmlBounds.qml"},
    {"dialer", "qrc:/qmlcontrol/QmlDialer.qml"},
    {"droplist", "qrc:/qmlcontrol/QmlDroplist.qml"},
    {"frame", "qrc:/qmlcontrol/QmlFrame.qml"},
    {"label", "qrc:/qmlcontrol/QmlLabel.qml"},
    {"panellink", "qrc:/qmlcontrol/QmlPanelLink.qml"},
    {"slider", "qrc:/qmlcontrol/QmlFader.qml"},
    {"textedit", "qrc:/qmlcontrol/QmlTextEdit.qml"},
    {"dropsite", "qrc:/qmlcontrol/QmlDropsite.qml"},
    {"region", "qrc:/qmlcontrol/QmlRegion.qml"},
    {"roomselector", "qrc:/qmlcontrol/QmlRoomSelector.qml"},
    {"activeroomcombo", "qrc:/qmlcontrol/QmlActiveRoomCombo.qml"},
    {"comboselector", "qrc:/qmlcontrol/QmlComboSelector.qml"},
    {"button", "qrc:/qmlcontrol/QmlButton.qml"},
    {"cmdbutton", "qrc:/qmlcontrol/QmlCmdButton.qml"},
    {"textlink", "qrc:/qmlcontrol/QmlTextLink.qml"},
    {"levelbutton", "qrc:/qmlcontrol/QmlLevelButtons.qml"},
    {"image", "qrc:/qmlcontrol/QmlImage.qml"},
    {"meter", "qrc:/qmlcontrol/QmlMeter.qml"},
    {"meterimage", "qrc:/qmlcontrol/QmlMeterImage.qml"},
};

// Logs each error the component holds, one line per error, prefixed with the file it came from.
void warnComponentErrors(const QQmlComponent &component, const QUrl &url)
{
    for (const QQmlError &error : component.errors())
        qCWarning(lcWidgets).noquote() << "Error loading QML at path: " + url.toString() + " Error message: "
                                    + error.toString();
}

} // namespace

WWidgetFactory::WWidgetFactory()
    : m_pModel(nullptr)
{
}

WWidgetFactory::~WWidgetFactory() = default;

// The static flag makes every call after the first do nothing. FaderLayout is registered in the
// "wslider" module, so QML uses that import for it.
void WWidgetFactory::registerQmlTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterType<MQmlInterface>("mqmlinterface", 1, 0, "MQmlInterface");
    qmlRegisterType<WWidget>("wwidget", 1, 0, "WWidget");
    qmlRegisterType<WButton>("wbutton", 1, 0, "WButton");
    qmlRegisterType<WCmdButton>("wcmdbutton", 1, 0, "WCmdButton");
    qmlRegisterType<WDialer>("wdialer", 1, 0, "WDialer");
    qmlRegisterType<WDropList>("wdroplist", 1, 0, "WDropList");
    qmlRegisterType<WDropSite>("wdropsite", 1, 0, "WDropSite");
    qmlRegisterType<WFrame>("wframe", 1, 0, "WFrame");
    qmlRegisterType<WImage>("wimage", 1, 0, "WImage");
    qmlRegisterType<WLabel>("wlabel", 1, 0, "WLabel");
    qmlRegisterType<WMeter>("wmeter", 1, 0, "WMeter");
    qmlRegisterType<WMeterImage>("wmeterimage", 1, 0, "WMeterImage");
    qmlRegisterType<WPanelLink>("wpanellink", 1, 0, "WPanelLink");
    qmlRegisterType<WSlider>("wslider", 1, 0, "WSlider");
    qmlRegisterType<WFaderLayout>("wslider", 1, 0, "FaderLayout");
    qmlRegisterType<WTextEdit>("wtextedit", 1, 0, "WTextEdit");
    qmlRegisterType<WRegion>("wregion", 1, 0, "WRegion");
    qmlRegisterType<WRoomSelection>("wroomselection", 1, 0, "WRoomSelection");
    qmlRegisterType<WActiveCombo>("wactivecombo", 1, 0, "WActiveCombo");
    qmlRegisterType<WComboSelection>("wcomboselection", 1, 0, "WComboSelection");
    qmlRegisterType<WTextLink>("wtextlink", 1, 0, "WTextLink");
    qmlRegisterType<WLevelButtons>("wlevelbuttons", 1, 0, "WLevelButtons");
    qmlRegisterType<WSelectionOverlay>("wselectionoverlay", 1, 0, "WSelectionOverlay");
    WTextFit::registerQmlTypes();
}

// The comparison is exact and case-sensitive; a name not in the table gives an empty URL, which
// createWidget takes as an unknown kind.
QUrl WWidgetFactory::qmlFile(const QString &type)
{
    for (const TypeEntry &entry : TypeTable) {
        if (type == QLatin1String(entry.type))
            return QUrl(QLatin1String(entry.qmlFile));
    }
    return QUrl();
}

// Names come back in table order.
QStringList WWidgetFactory::typeNames()
{
    QStringList names;
    for (const TypeEntry &entry : TypeTable)
        names.append(QLatin1String(entry.type));
    return names;
}

// Null for an unknown kind, a failed creation, or a file with no object named "widget" below its
// root. The widget is bound to the item before initWidget runs, so initialisation can reach the
// QML through it.
WWidget *WWidgetFactory::createWidget(const QString &type)
{
    const QUrl url = qmlFile(type);
    if (url.isEmpty())
        return nullptr;
    QQuickItem *pItem = createItem(m_pContext, url, m_pParentItem);
    WWidget *pWidget = pItem ? findWidget(pItem) : nullptr;
    if (!pWidget)
        return nullptr;
    pWidget->setWidget(pItem);
    pWidget->initWidget(pItem);
    return pWidget;
}

// Creation is split into beginCreate and completeCreate so the item can be parented in between.
// Any object made on a path that fails is deleted before null is returned, including a root that
// is not a QQuickItem.
QQuickItem *WWidgetFactory::createItem(QQmlContext *pContext, const QUrl &url, QQuickItem *pParent)
{
    if (!pContext || !pParent) {
        qCDebug(lcWidgets).noquote() << "Context and parent not ready for creation of quick item at path: " + url.toString();
        return nullptr;
    }
    QQmlEngine *pEngine = pContext->engine();
    if (!pEngine) {
        qCWarning(lcWidgets).noquote() << "QQmlEngine not available for loading of quick item at path: " + url.toString();
        return nullptr;
    }
    QQmlComponent *pComponent = component(pEngine, url);
    QObject *pObject = pComponent->isError() ? nullptr : pComponent->beginCreate(pContext);
    auto *pItem = qobject_cast<QQuickItem *>(pObject);
    if (pItem) {
        // Parents before completion, so files anchoring to their parent work.
        pItem->setParentItem(pParent);
        // QObject ownership goes to the parent as well, so the item is deleted along with the
        // parent.
        pItem->setParent(pParent);
    }
    // completeCreate is called only if beginCreate produced an object.
    if (pObject)
        pComponent->completeCreate();
    if (pComponent->isError()) {
        warnComponentErrors(*pComponent, url);
        delete pObject;
        return nullptr;
    }
    if (!pItem) {
        qCWarning(lcWidgets).noquote() << "Creation of QML component yielded null at path: " + url.toString();
        delete pObject;
        return nullptr;
    }
    return pItem;
}

// Returns the cached component for this engine and file, or a new one; a component whose load
// failed is still returned, and callers check isError.
QQmlComponent *WWidgetFactory::component(QQmlEngine *pEngine, const QUrl &url)
{
    // Loading the file again for every control (or selection overlay) costs
    // more than the item itself on a large panel. An engine that went took
    // its components along.
    static QHash<std::pair<const QQmlEngine *, QUrl>, QPointer<QQmlComponent>> s_components;
    QPointer<QQmlComponent> &pComponent = s_components[{pEngine, url}];
    if (!pComponent) {
        // The component is a child of its engine, so when the engine is deleted its QPointer turns
        // null; those entries are swept here. That sweep also removes the null entry just made by
        // the lookup above, so the reference is looked up again before use.
        s_components.removeIf([](const auto &entry) { return entry.value().isNull(); });
        QPointer<QQmlComponent> &pMade = s_components[{pEngine, url}];
        pMade = new QQmlComponent(pEngine, url, QQmlComponent::PreferSynchronous, pEngine);
        return pMade;
    }
    return pComponent;
}

// findChild searches recursively by default, so the widget may sit at any depth below the root;
// the first match is taken.
WWidget *WWidgetFactory::findWidget(QQuickItem *pItem)
{
    return pItem->findChild<WWidget *>(QStringLiteral("widget"));
}

void WWidgetFactory::setParentItem(QObject *pItem)
{
    // Anything that is not a QQuickItem leaves the parent null, which makes createItem refuse to
    // build.
    m_pParentItem = qobject_cast<QQuickItem *>(pItem);
}

QQuickItem *WWidgetFactory::parentItem() const
{
    return m_pParentItem;
}

void WWidgetFactory::setContext(QQmlContext *pContext)
{
    m_pContext = pContext;
}

QQmlContext *WWidgetFactory::context() const
{
    return m_pContext;
}

void WWidgetFactory::setModel(MModel *pModel)
{
    m_pModel = pModel;
}

MModel *WWidgetFactory::model() const
{
    return m_pModel;
}

// Logs the item and each parent item up to the root, with depth 0 for the item itself.
void WWidgetFactory::printItemParents(const QQuickItem *pItem)
{
    for (int depth = 0; pItem; ++depth, pItem = pItem->parentItem())
        qCDebug(lcWidgets) << depth << pItem;
}
