/*
 * Builds a headless QML canvas on the shared engine or on one of its own. Each fixture gets its
 * own child context, publishing the interface object made from the built-in interface file as
 * "intrf". A 1280x800 canvas item sits under that context, with the widget factory and the model
 * wired to the same context and item. Engine warnings and component errors all land in one list
 * that the tests read. create() adds objects under the canvas, and the destructor takes everything
 * down before the context and any engine of its own.
 */
#include "support/QmlCanvasFixture.h"

#include "support/TestMain.h"
#include "widgets/MQmlInterface.h"

#include <QQmlComponent>
#include <QQmlContext>

namespace {

// The engine the canvases share; it goes at the end of the test program, while the
// application still runs.
QQmlEngine *sharedEngine()
{
    // A QPointer, so that once the release at the end has deleted the engine, a later call finds
    // null and builds a new one rather than returning a dangling pointer.
    static QPointer<QQmlEngine> s_pEngine;
    if (!s_pEngine) {
        s_pEngine = new QQmlEngine;
        TestMain::atEnd([] { delete s_pEngine.data(); });
    }
    return s_pEngine;
}

} // namespace

QmlCanvasFixture::QmlCanvasFixture(Engine engine)
{
    if (engine == Engine::OwnEngine)
        m_pOwnEngine = std::make_unique<QQmlEngine>();
    QQmlEngine *pEngine = m_pOwnEngine ? m_pOwnEngine.get() : sharedEngine();
    // A context per fixture keeps one canvas's context properties from showing in another canvas
    // on the shared engine.
    m_pContext = new QQmlContext(pEngine->rootContext());
    WWidgetFactory::registerQmlTypes();
    // Kept so the destructor can disconnect: the shared engine outlives the fixture and would
    // otherwise call into a destroyed object.
    m_warningsTaken = QObject::connect(pEngine, &QQmlEngine::warnings, pEngine,
                                       [this](const QList<QQmlError> &warnings) {
                                           for (const QQmlError &warning : warnings)
                                               m_warnings.append(warning.toString());
                                       });
    QQmlComponent component(pEngine, QUrl(QStringLiteral("qrc:/qml/QmlInterface.qml")));
    // On failure this is null, and the errors go to the list; "intrf" is then published as null.
    m_pInterface = component.create(m_pContext);
    for (const QQmlError &error : component.errors())
        m_warnings.append(error.toString());
    // Parented to the context, so it goes with the context if nothing deletes it first.
    if (m_pInterface)
        m_pInterface->setParent(m_pContext);
    m_pContext->setContextProperty(QStringLiteral("intrf"), m_pInterface);
    // As the view does: the interface publishes its own objects and the menus.
    if (auto *pInterface = qobject_cast<MQmlInterface *>(m_pInterface)) {
        pInterface->setContext(m_pContext);
        pInterface->loadSetupMenu(QStringLiteral("About,Project Information,Network Status"));
    }

    m_pCanvas = new QQuickItem;
    m_pCanvas->setParent(m_pContext);
    m_pCanvas->setSize(QSizeF(1280, 800));
    m_factory.setContext(m_pContext);
    m_factory.setParentItem(m_pCanvas);
    m_factory.setModel(&m_model);
    m_model.setQmlContext(m_pContext);
    m_model.setQmlInterface(qobject_cast<MQmlInterface *>(m_pInterface));
}

// The canvas and its items go first, then the interface their bindings read, then the
// context that made them.
QmlCanvasFixture::~QmlCanvasFixture()
{
    // Disconnected first, so that warnings raised during the teardown below no longer reach this
    // object.
    QObject::disconnect(m_warningsTaken);
    delete m_pCanvas.data();
    delete m_pInterface.data();
    delete m_pContext.data();
    // The own engine goes last, once nothing made in its contexts remains.
    m_pOwnEngine.reset();
}

QObject *QmlCanvasFixture::create(const QUrl &url)
{
    QQmlComponent component(engine(), url, QQmlComponent::PreferSynchronous);
    // beginCreate lets the parents be set below before completion, so the object completes already
    // inside the canvas.
    QObject *pObject = component.isError() ? nullptr : component.beginCreate(context());
    auto *pItem = qobject_cast<QQuickItem *>(pObject);
    if (pItem)
        pItem->setParentItem(m_pCanvas);
    if (pObject) {
        // The QObject parent makes the canvas delete non-visual objects too.
        pObject->setParent(m_pCanvas);
        component.completeCreate();
    }
    // Errors are collected whether or not an object was made.
    for (const QQmlError &error : component.errors())
        m_warnings.append(error.toString());
    return pObject;
}
