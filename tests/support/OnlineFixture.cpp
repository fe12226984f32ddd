/*
 * Builds an initialised model on the headless QML canvas with one scene "COLLECTION1" holding the
 * shown panel "Home", then adds panels, hardware nodes and controls bound to those nodes on
 * request. Each processor is a chassis in the model's root node paired in m_processors with its
 * own fake server, whose address and port the chassis carries as its "ipaddress" and "serialport"
 * properties. The destructor undoes this in a fixed order: connection off, scenes cleared,
 * deferred deletions run, then every root child removed and deleted. The servers outlive their
 * chassis and go only when m_processors is destroyed.
 */
#include "support/OnlineFixture.h"

#include "hardware/HChassis.h"
#include "hardware/HComposite.h"
#include "hardware/HRoot.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "support/FakeNodes.h"
#include "transforms/TTransform.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WDelegate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace {

// A group of blocks, as a control group or a room-combining group is.
class FakeGroup : public HComposite
{
public:
    // Only the category differs from a block; group() sets the label after construction.
    QString category() const override { return QStringLiteral("Groups"); }
};

} // namespace

// The canvas is set before init(), and the interface gets the model only when m_qml's interface
// object is an MQmlInterface.
OnlineFixture::OnlineFixture()
{
    MModel *pModel = model();
    pModel->setCanvas(&m_canvas);
    pModel->init();
    if (auto *pInterface = qobject_cast<MQmlInterface *>(m_qml.intrf()))
        pInterface->setModel(pModel);
    WDelegate::instance()->setFactory(m_qml.factory());
    // The scene must exist before addPanel(), which adds every panel to m_pScene.
    m_pScene = new CComposite;
    m_pScene->setKind(QStringLiteral("Scene"));
    m_pScene->setName(QStringLiteral("COLLECTION1"));
    pModel->scenes()->addChild(m_pScene);
    m_pPanel = addPanel(QStringLiteral("Home"));
    pModel->setCurrentPanel(m_pPanel);
}

// Offline first, then the document, then the processors with their
// transports, before the canvas and the model go.
OnlineFixture::~OnlineFixture()
{
    MModel *pModel = model();
    pModel->setConnectionEnabled(false);
    pModel->scenes()->clear();
    // Runs the deletions that clearing the scenes scheduled, before the hardware nodes they may
    // refer to are deleted.
    flushDeletes();
    HRoot *pRoot = pModel->rootNode();
    // Always takes the first child, detaching it before deleting it, until the root has none.
    while (pRoot->childCount() > 0) {
        HNode *pNode = pRoot->childAt(0);
        pRoot->removeChild(pNode);
        delete pNode;
    }
    flushDeletes();
    // Clears the delegate's pointer to m_qml's factory, which is destroyed with the fixture's
    // members after this body.
    WDelegate::instance()->setFactory(nullptr);
}

QTimer *OnlineFixture::pollTimer()
{
    // Searched by object name "polling" among the model's descendants; null when there is none.
    return model()->findChild<QTimer *>(QStringLiteral("polling"));
}

CComposite *OnlineFixture::addPanel(const QString &name)
{
    auto *pPanel = new CComposite;
    pPanel->setKind(QStringLiteral("Panel"));
    pPanel->setName(name);
    m_pScene->addChild(pPanel);
    pPanel->setContextObject(model());
    return pPanel;
}

HChassis *OnlineFixture::processor(const QString &label, bool listening, FakeProcessorServer::Mode mode)
{
    // The server must listen first to get its port; when it cannot, nothing is added and the
    // result is null.
    auto pServer = std::make_unique<FakeProcessorServer>(mode);
    if (!pServer->listen())
        return nullptr;
    // Stopping after listen() keeps the address and port known, so the chassis still points at a
    // port no one answers.
    if (!listening)
        pServer->stopListening();
    auto *pChassis = new HChassis;
    pChassis->setLabel(label);
    pChassis->setProperty(QStringLiteral("ipaddress"), pServer->address().toString());
    pChassis->setProperty(QStringLiteral("serialport"), QString::number(pServer->port()));
    model()->rootNode()->addNode(pChassis);
    // Pairs the chassis pointer with the server it owns, for server() to look up.
    m_processors.push_back({pChassis, std::move(pServer)});
    return pChassis;
}

FakeProcessorServer *OnlineFixture::server(const HChassis *pChassis) const
{
    // A linear search; null for a chassis not made by processor().
    for (const Processor &processor : m_processors) {
        if (processor.pChassis == pChassis)
            return processor.pServer.get();
    }
    return nullptr;
}

HNode *OnlineFixture::block(HNode *pParent, const QString &label)
{
    auto *pNode = new FakeNode(QStringLiteral("Blocks"), label);
    pParent->addNode(pNode);
    return pNode;
}

HNode *OnlineFixture::group(HNode *pParent, const QString &label)
{
    auto *pGroup = new FakeGroup;
    pGroup->setLabel(label);
    pParent->addNode(pGroup);
    return pGroup;
}

CControl *OnlineFixture::boundControl(const QString &name, HNode *pNode, int index1, CComposite *pPanel)
{
    auto *pControl = new CControl;
    pControl->setKind(QStringLiteral("Control"));
    pControl->setName(name);
    pControl->setType(QStringLiteral("Label"));
    pControl->setNode(pNode);
    // Form 1 ("struct" 1) asks for the node's index1 through the "text" transform.
    pControl->setAttribute(QStringLiteral("list"), QStringLiteral("struct"), QStringLiteral("1"));
    pControl->setAttribute(QStringLiteral("list"), QStringLiteral("index1"), QString::number(index1));
    pControl->setAttribute(QStringLiteral("list"), QStringLiteral("transform"), QStringLiteral("text"));
    (pPanel ? pPanel : m_pPanel)->addChild(pControl);
    pControl->setContextObject(model());
    // Initialised only once it is on its panel with the model as context object.
    pControl->initialize();
    // Only when initialize() gave the control a transform.
    if (TTransform *pTransform = pControl->transform())
        pTransform->setPollDivider(1);
    return pControl;
}

void OnlineFixture::goOnline(bool on)
{
    model()->setConnectionEnabled(on);
    model()->collectInterfaces();
}

void OnlineFixture::flushDeletes()
{
    // Each pass runs the deletions the previous one scheduled; chains deeper than three passes are
    // left pending.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
