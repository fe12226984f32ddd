/*
 * One processor node of the hardware tree: it reads its connection settings from the design file
 * through parseAttributes and from the project file through setProperty, and writeXml writes them
 * back under the same names setProperty reads. The chassis owns one protocol made at construction
 * and at most one transport; createInterface, retireTransport and recreateInterface keep the two
 * linked both ways, and setOnline opens or closes the transport. Searches and collections fall
 * through to HNode for the chassis itself and to HComposite for its children, and buildModel adds
 * its group rows to the project tree.
 */
#include "hardware/HChassis.h"

#include "hardware/HDeviceModels.h"
#include "interfaces/IInterface.h"
#include "interfaces/IInterfaceFactory.h"
#include "interfaces/ITcpClient.h"
#include "protocols/PProtocol.h"
#include "protocols/PProtocolFactory.h"
#include "utility/LogCategories.h"
#include "utility/TreeItem.h"
#include "utility/UTextCodec.h"
#include "xml/XmlWriter.h"

#include <QDebug>
#include <QHostAddress>
#include <QStandardItemModel>
#include <QXmlAttributes>

// Until a file says otherwise the port text is 10055 and the platform KRX, so the protocol made
// here is the KRX one.
HChassis::HChassis()
    : m_sSerialPort(QStringLiteral("10055"))
    , m_sPlatform(QStringLiteral("KRX"))
{
    setFlags(FlagProcessor);
    m_pOwnProtocol = makeProtocol(m_sPlatform);
    m_pProtocol = m_pOwnProtocol;
}

HChassis::~HChassis()
{
    if (m_pOwnProtocol)
        m_pOwnProtocol->deleteLater();
    if (m_pTransport)
        m_pTransport->deleteLater();
    m_registry.clearRooms();
}

PProtocol *HChassis::makeProtocol(const QString &platform)
{
    return PProtocolFactory().createProtocol(platform);
}

IInterface *HChassis::makeTransport()
{
    return IInterfaceFactory().createInterface();
}

void HChassis::linkProtocol()
{
    // The transport already holds the protocol from createInterface; this gives the protocol the
    // transport, so each knows the other.
    if (m_pProtocol)
        m_pProtocol->setInterface(m_pTransport);
}

// ---------------------------------------------------------------- design file and project file

void HChassis::parseAttributes(const QXmlAttributes &attributes)
{
    // The base reads the common attributes first; each element then carries one name/value pair,
    // and names other than those below are ignored.
    HNode::parseAttributes(attributes);
    const QString name = xmlAttribute(attributes, QStringLiteral("name"));
    const QString value = xmlAttribute(attributes, QStringLiteral("value"));
    // Names are matched exactly and with case; the main-processor flag is only set, by the value
    // True, and never cleared here.
    if (name == QLatin1String("ipAddress"))
        m_sIpAddress = value;
    else if (name == QLatin1String("ipPort"))
        m_sIpPort = value;
    else if (name == QLatin1String("monitorPort"))
        m_sMonitorPort = value;
    else if (name == QLatin1String("serialPortNumber"))
        m_sSerialPort = value;
    else if (name == QLatin1String("deviceType"))
        platformFromModel(value);
    else if (name == QLatin1String("isMainKRX") && value == QLatin1String("True"))
        setFlags(FlagMainProcessor);
}

void HChassis::setProperty(const QString &name, const QString &value)
{
    // Lower-case names as writeXml writes them, so a saved project reads back into the same
    // fields; the title is set only here, not by parseAttributes.
    if (name == QLatin1String("title"))
        m_sTitle = value;
    else if (name == QLatin1String("ipaddress"))
        m_sIpAddress = value;
    else if (name == QLatin1String("ipport"))
        m_sIpPort = value;
    else if (name == QLatin1String("monitorport"))
        m_sMonitorPort = value;
    else if (name == QLatin1String("serialport"))
        m_sSerialPort = value;
    else if (name == QLatin1String("platform"))
        m_sPlatform = value;
}

void HChassis::propertyLoaded()
{
}

void HChassis::platformFromModel(const QString &modelText)
{
    // The prefix decides: a model text starting with KRX or VMP gives KRX, one starting with IN
    // gives KRX and marks an endpoint, and anything unmatched clears the platform. The endpoint
    // flag is left as it was for every prefix but IN.
    if (modelText.startsWith(QLatin1String("KRX")) || modelText.startsWith(QLatin1String("VMP"))) {
        m_sPlatform = QStringLiteral("KRX");
    } else if (modelText.startsWith(QLatin1String("IN"))) {
        m_sPlatform = QStringLiteral("KRX");
        m_bEndpoint = true;
    } else if (modelText.startsWith(QLatin1String("AQ"))) {
        m_sPlatform = QStringLiteral("AQ");
    } else if (modelText.startsWith(QLatin1String("AZ"))) {
        m_sPlatform = QStringLiteral("AZ");
    } else {
        m_sPlatform.clear();
    }
}

bool HChassis::initNode()
{
    QString title = m_sTitle;
    // The bracketed suffix is cut together with the character before it: in "Foo (Main)" the '('
    // is at 4 and left(3) gives "Foo". A '(' at position 0 leaves the title whole.
    const int open = static_cast<int>(title.lastIndexOf(QLatin1Char('(')));
    if (open > 0)
        title = title.left(open - 1);
    // The file is read from the platform's data folder, for KRX ":/data/KRX/Chassis.dict".
    const bool found = lookupTitle(QStringLiteral("Chassis.dict"), title);
    if (!found)
        qCWarning(lcHardware).noquote()
            << QStringLiteral("Failed to find the chassis title in resource file :data/Chassis.dict. This can "
                              "happen when a new device has been added to VMD but not VMR. Make sure the resurce "
                              "file has the string ")
                   + title;
    return found;
}

bool HChassis::lookupTitle(const QString &fileName, const QString &title) const
{
    QList<QByteArray> lines;
    // Each line is compared whole as UTF-8 text with no trimming, so only an identical line
    // matches; an unreadable resource counts as not found.
    if (!HDeviceModels::resourceLines(QStringLiteral(":/data/") + dataFolder() + QLatin1Char('/') + fileName, lines))
        return false;
    for (const QByteArray &line : std::as_const(lines)) {
        if (QString::fromUtf8(line) == title)
            return true;
    }
    return false;
}

bool HChassis::writeXml(XmlWriter *pWriter, QStringList &writtenAddresses)
{
    // Each address once, however many processors share it.
    if (!pWriter || !hasFlags(FlagInUse) || writtenAddresses.contains(m_sIpAddress))
        return false;
    // Recorded before writing, so every later chassis at this address is skipped and returns
    // false.
    writtenAddresses.append(m_sIpAddress);
    // One Connection element per address, holding a Property element with the six settings as text
    // elements.
    pWriter->writeStartElementIndexed(QStringLiteral("Connection"), QStringLiteral("Chassis"), m_sLabel, m_nNodeId);
    pWriter->writeStartElementNamed(QStringLiteral("Property"), QStringLiteral("attributes"));
    pWriter->writeTextElement(QStringLiteral("title"), m_sTitle);
    pWriter->writeTextElement(QStringLiteral("ipaddress"), m_sIpAddress);
    pWriter->writeTextElement(QStringLiteral("ipport"), m_sIpPort);
    pWriter->writeTextElement(QStringLiteral("monitorport"), m_sMonitorPort);
    pWriter->writeTextElement(QStringLiteral("serialport"), m_sSerialPort);
    pWriter->writeTextElement(QStringLiteral("platform"), m_sPlatform);
    pWriter->writeEndElement(QStringLiteral("Property"));
    pWriter->writeEndElement(QStringLiteral("Connection"));
    return true;
}

void HChassis::copyFrom(HNode *pOther)
{
    HNode::copyFrom(pOther);
    // Reset before anything else, so that even when pOther is no chassis this node keeps using the
    // protocol it owns.
    m_pProtocol = m_pOwnProtocol; // never another chassis's, which goes with it
    auto *pChassis = qobject_cast<HChassis *>(pOther);
    if (!pChassis)
        return;
    // A different transport alone already counts as a change.
    bool changed = pChassis->m_pTransport != m_pTransport;
    const auto take = [&changed](QString &mine, const QString &theirs) {
        if (mine != theirs) {
            mine = theirs;
            changed = true;
        }
    };
    take(m_sIpAddress, pChassis->m_sIpAddress);
    take(m_sIpPort, pChassis->m_sIpPort);
    take(m_sMonitorPort, pChassis->m_sMonitorPort);
    take(m_sSerialPort, pChassis->m_sSerialPort);
    take(m_sPlatform, pChassis->m_sPlatform);
    // The endpoint and main-processor flags are taken without counting as a change, so they alone
    // never remake the transport.
    m_bEndpoint = pChassis->m_bEndpoint;
    if (pChassis->hasFlags(FlagMainProcessor))
        setFlags(FlagMainProcessor);
    else
        clearFlags(FlagMainProcessor);
    // Only a changed address, port text, platform or transport remakes the transport; copying
    // identical settings keeps the current connection.
    if (changed)
        recreateInterface();
}

// ---------------------------------------------------------------- transport

void HChassis::createInterface()
{
    // Address and port are taken from the settings as they are now; a later change of them needs
    // recreateInterface.
    if (!m_pProtocol || m_pTransport)
        return;
    m_pTransport = makeTransport();
    if (!m_pTransport)
        return;
    m_pTransport->setProtocol(m_pProtocol);
    m_pTransport->setHostAddress(QHostAddress(m_sIpAddress));
    m_pTransport->setPort(portNumber());
    m_pTransport->setOwner(this);
    // A receiver remembered by connectStatus is linked to each new transport too; UniqueConnection
    // keeps a repeated call from doubling the link.
    if (m_pStatusReceiver)
        connect(m_pTransport, SIGNAL(interfaceStateChanged(bool)), m_pStatusReceiver,
                SLOT(interfaceStatusChanged(bool)), Qt::UniqueConnection);
    linkProtocol();
}

int HChassis::portNumber() const
{
    bool ok = false;
    // Base 10 and unsigned: "10055" gives 10055, while "-1", "abc" or "70000" give 0, as does any
    // number ITcpClient will not use.
    const uint port = m_sSerialPort.toUInt(&ok, 10);
    return ok && port <= 65535u && ITcpClient::isUsablePort(int(port)) ? int(port) : 0;
}

QString HChassis::addressFault() const
{
    // All faults are joined: no address and a port text "x" give "no IP address, port "x" is not
    // valid". Control characters are escaped before the texts are shown.
    QStringList faults;
    if (m_sIpAddress.isEmpty())
        faults << tr("no IP address");
    else if (!ITcpClient::isUsableAddress(QHostAddress(m_sIpAddress)))
        faults << tr("IP address \"%1\" is not valid").arg(UTextCodec::escapeControls(m_sIpAddress));
    if (portNumber() == 0)
        faults << tr("port \"%1\" is not valid").arg(UTextCodec::escapeControls(m_sSerialPort));
    return faults.join(QStringLiteral(", "));
}

bool HChassis::retireTransport()
{
    IInterface *pOld = m_pTransport;
    // Cleared first, so createInterface, called next by recreateInterface, makes a new transport
    // instead of returning early.
    m_pTransport = nullptr;
    if (!pOld)
        return false;
    // Counts as open while a connection is being made, not only once connected.
    const bool wasOpen = pOld->connectionState() != ConnectionState::Idle || pOld->isConnected();
    pOld->close();
    // The owner is cut before the deferred delete, so the old transport no longer refers to this
    // chassis.
    pOld->setOwner(nullptr);
    pOld->deleteLater();
    return wasOpen;
}

void HChassis::recreateInterface()
{
    const bool wasOpen = retireTransport();
    // The new transport takes the current settings; if createInterface makes none, nothing is
    // opened.
    createInterface();
    // An online processor whose old address could not even be tried opens too.
    if ((wasOpen || m_bOnline) && m_pTransport)
        m_pTransport->open();
}

bool HChassis::setOnline(bool online)
{
    // The transport is made on demand, so switching online works before anything else created one.
    if (!m_pTransport)
        createInterface();
    // Going offline closes what going online opened, even when the
    // processor has left use since (its last control deleted, then saved).
    const bool switches = hasFlags(FlagInUse) || (!online && m_bOnline);
    // Returns false with state and signal untouched when the chassis is neither in use nor going
    // offline from online, or when no transport could be made.
    if (!switches || !m_pTransport)
        return false;
    m_bOnline = online;
    emit onlineStateChanged(online);
    if (online)
        m_pTransport->open();
    else
        m_pTransport->close();
    return true;
}

bool HChassis::isConnected() const
{
    // False while there is no transport.
    return m_pTransport && m_pTransport->isConnected();
}

void HChassis::connectStatus(QObject *pReceiver)
{
    if (m_pTransport && pReceiver) {
        // Remembered only when a transport exists, so later transports made by createInterface are
        // linked too; the QPointer empties itself when the receiver is destroyed.
        m_pStatusReceiver = pReceiver;
        connect(m_pTransport, SIGNAL(interfaceStateChanged(bool)), pReceiver,
                SLOT(interfaceStatusChanged(bool)), Qt::UniqueConnection);
    }
    // Passed on to every child whether or not this chassis had a transport.
    HComposite::connectStatus(pReceiver);
}

// ---------------------------------------------------------------- tree

HNode *HChassis::findByCategory(const QString &category)
{
    // Only the chassis itself is checked, not its children, unlike the Id and attribute searches
    // below.
    return HNode::findByCategory(category);
}

HNode *HChassis::findByCategoryAndId(const QString &category, int id)
{
    // The chassis itself first, then its children in order.
    if (HNode *pFound = HNode::findByCategoryAndId(category, id))
        return pFound;
    return HComposite::findByCategoryAndId(category, id);
}

HNode *HChassis::findByCategoryAndAttribute(const QString &category, const QString &key,
                                            const QString &value)
{
    if (HNode *pFound = HNode::findByCategoryAndAttribute(category, key, value))
        return pFound;
    return HComposite::findByCategoryAndAttribute(category, key, value);
}

bool HChassis::collectByCategory(const QString &category, QList<HNode *> *pList)
{
    // A Chassis collection stops here and does not look among the children.
    if (category == QLatin1String("Chassis"))
        return HNode::collectByCategory(category, pList);
    return HComposite::collectByCategory(category, pList);
}

bool HChassis::collect(const QString &key, QList<HNode *> *pList)
{
    if (key == QLatin1String("Chassis"))
        return HNode::collectByCategory(key, pList);
    return HComposite::collect(key, pList);
}

void HChassis::dumpNode()
{
    // Flags in hex; the children are not dumped, unlike HComposite::dumpNode.
    qCDebug(lcHardware).noquote() << category() << m_sLabel << QString::number(m_nFlags, 16);
}

bool HChassis::addNode(HNode *pNode)
{
    return HComposite::addNode(pNode);
}

void HChassis::attachRoomCombiner(HNode *pNode)
{
    // Each room combiner set up here shares this chassis's one registry.
    if (pNode)
        pNode->setupRoomCombiner(&m_registry);
}

void HChassis::importRooms(HNode *pProcessor, const QString &groupText)
{
    // Only rooms of another chassis are imported; this override does not pass the call on to
    // children.
    if (auto *pTarget = qobject_cast<HChassis *>(pProcessor))
        m_registry.importRooms(pTarget->registry(), groupText);
}

void HChassis::setRCGroupName(int id, const QString &name)
{
    m_registry.setGroupName(id, name);
}

QString HChassis::dataFolder() const
{
    // The platform is the name of the resource folder lookupTitle reads from.
    return m_sPlatform;
}

HNode *HChassis::findCounterpart(HNode *pTree, bool skipSeen) const
{
    if (!pTree)
        return nullptr;
    QList<HNode *> candidates;
    pTree->collect(category(), &candidates);
    for (HNode *pNode : std::as_const(candidates)) {
        // With skipSeen, candidates already flagged seen are passed over.
        if (!pNode || (skipSeen && pNode->hasFlags(FlagSeen)))
            continue;
        // This title may carry " (Main)" where the other does not: "X (Main)" here matches "X"
        // there. Node id, index and type number must also be equal, and the first match in
        // collected order wins.
        const bool sameTitle = pNode->title() == m_sTitle
                               || pNode->title() + QStringLiteral(" (Main)") == m_sTitle;
        if (sameTitle && pNode->nodeId() == m_nNodeId && pNode->index() == m_nIndex
            && pNode->typeNum() == m_sTypeNum)
            return pNode;
    }
    return nullptr;
}

QString HChassis::category() const
{
    return QStringLiteral("Chassis");
}

// ---------------------------------------------------------------- project tree

QStringList HChassis::groupRows() const
{
    // Amplifier platforms get a single row.
    if (m_sPlatform == QLatin1String("AQ") || m_sPlatform == QLatin1String("AZ"))
        return {QStringLiteral("Amp I/O")};
    QStringList rows = {tr("Analog I/O"), tr("Digital I/O")};
    // Any platform other than KRX, an empty one included, stops at the two I/O rows.
    if (m_sPlatform != QLatin1String("KRX"))
        return rows;
    const QStringList &phones = HDeviceModels::telephoneEndpoints();
    // Telephone rows need both the endpoint flag and a title starting with the first or second
    // telephone model name.
    if (m_bEndpoint && (m_sTitle.startsWith(phones.value(0)) || m_sTitle.startsWith(phones.value(1))))
        rows << tr("PSTN I/O") << tr("VoIP I/O");
    const QStringList &usb = HDeviceModels::usbEndpoints();
    if (m_sTitle.startsWith(usb.value(0)) || m_sTitle.startsWith(usb.value(1)))
        rows << tr("USB I/O");
    // A KRX processor that is neither a telephone endpoint nor a USB model gets Analog I/O,
    // Digital I/O, Dante I/O and Blocks, in that order; Dante I/O is not translated.
    rows << QStringLiteral("Dante I/O") << tr("Blocks");
    return rows;
}

void HChassis::buildModel(QStandardItemModel *pModel)
{
    if (!pModel) {
        qCDebug(lcHardware) << "null pModel provided as arg";
        return;
    }
    // An exact, case-sensitive match on the title, unlike the range fields' check; such a chassis
    // gets no rows and is not flagged persistent.
    if (HDeviceModels::azrAmplifiers().contains(m_sTitle)) {
        qCDebug(lcHardware).noquote() << m_sTitle + QStringLiteral(" is disabled. Skipping add to tree.");
        return;
    }
    setFlags(FlagPersistent);
    auto *pRow = new QStandardItem(m_sLabel);
    pRow->setFlags(Qt::ItemFlags::fromInt(TreeItem::RowFlags));
    pModel->appendRow(pRow);
    // Each group row stores this chassis's node address under HandleRole; the children then add
    // rows of their own.
    for (const QString &group : groupRows())
        insertModelRow(this, pModel, pRow, group);
    HComposite::buildModel(pModel);
}
