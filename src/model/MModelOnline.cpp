/*
 * Switches the hardware processors online and offline, keeps the connection indicator in step with
 * their transports, and builds the warning and information texts shown about them. processors() is
 * the one way in to the chassis: it collects them by category under the root node, and the other
 * methods walk its list. setConnectionEnabled drives each chassis and its protocol and starts or
 * stops the 250 ms poll timer. Only on the step from off to on does it report processors and
 * controls that cannot work. collectInterfaces and interfaceStatusChanged feed
 * showConnectionIndicator, which stores the chosen image in a file-level string that
 * indicatorImage hands back.
 */
#include "model/MModel.h"

#include "commands/BCommandFactory.h"
#include "commands/BCommandId.h"
#include "commands/BCommandProcessor.h"
#include "commands/BToolSelectCommand.h"
#include "controllers/ActionId.h"
#include "controllers/ControllerId.h"
#include "controllers/KComposite.h"
#include "controllers/KMainController.h"
#include "controllers/NotifyEventId.h"
#include "dialogs/DIPAddressChangeDialog.h"
#include "dialogs/DMessageBox.h"
#include "dialogs/DPanelSetupDialog.h"
#include "hardware/HChassis.h"
#include "hardware/HRoot.h"
#include "interfaces/IComposite.h"
#include "interfaces/IInterface.h"
#include "interfaces/ITcpServer.h"
#include "model/CCanvas.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MProject.h"
#include "protocols/PProtocol.h"
#include "utility/LogCategories.h"
#include "utility/SkinFiles.h"
#include "utility/UArchive.h"
#include "utility/UNumbers.h"
#include "utility/UTesselator.h"
#include "utility/UTextCodec.h"
#include "views/VModeManager.h"
#include "widgets/MQmlInterface.h"
#include "widgets/WDelegate.h"
#include "widgets/WWidget.h"
#include "widgets/WWidgetFactory.h"
#include "xml/XmlWriter.h"
#include "xml/XRecordedDocument.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkInterface>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QStandardItem>
#include <QUrl>
#include <QWidget>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace {

// Path of the last indicator image chosen by showConnectionIndicator, read back through
// indicatorImage. It is empty until the first indicator update and is shared by every model in the
// process.
QString s_sIndicatorImage;

} // namespace

// ---------------------------------------------------------------- polling and connection state

void MModel::doPolling()
{
    // Only the panel current in the "Panels" collection is asked for its state; with no such
    // panel, the flag below still switches polling on.
    if (CControl *pPanel = currentChildIn(QStringLiteral("Panels"))) {
        pPanel->requestState();
        pPanel->setPollActive(true);
    }
    m_bPollEnabled = true;
}

// Keeps the poll flag and the current panel's poll state equal. When polling stops while the timer
// runs, start() restarts the timer with its current interval.
void MModel::setPollPending(bool pending)
{
    m_bPollEnabled = pending;
    if (CControl *pPanel = currentChildIn(QStringLiteral("Panels")))
        pPanel->setPollActive(pending);
    if (!pending && m_pollTimer.isActive())
        m_pollTimer.start();
}

// Collects every node of category "Chassis" under the root and keeps only those that cast to
// HChassis. Without a root node the list is empty.
QList<HChassis *> MModel::processors() const
{
    QList<HChassis *> list;
    if (!m_pRootNode)
        return list;
    QList<HNode *> nodes;
    m_pRootNode->collectByCategory(QStringLiteral("Chassis"), &nodes);
    for (HNode *pNode : std::as_const(nodes)) {
        if (auto *pChassis = qobject_cast<HChassis *>(pNode))
            list.append(pChassis);
    }
    return list;
}

// A processor's protocol hears the new state once: through the processor's
// signal (connected once, whatever the number of switches) when the
// processor switches, else directly.
void MModel::setConnectionEnabled(bool on)
{
    if (!m_pRootNode)
        return;
    // Only a change from off to on counts, so calling with true twice reports faults once.
    const bool goingOnline = on && !m_bConnectionEnabled;
    // Controls bound deep below a processor mark it only here or on a save.
    if (on && m_pScenes)
        m_pScenes->markProcessorInUse();
    for (HChassis *pChassis : processors()) {
        PProtocol *pProtocol = pChassis->protocol();
        // Qt::UniqueConnection keeps repeated calls from connecting the same chassis and protocol
        // twice, which would deliver each switch to the protocol twice.
        if (pProtocol)
            connect(pChassis, &HChassis::onlineStateChanged, pProtocol, &PProtocol::onOnlineStateChanged,
                    Qt::UniqueConnection);
        const bool switched = pChassis->setOnline(on);
        if (!pProtocol)
            continue;
        // When setOnline returns false no signal fired, so the protocol is told here instead.
        if (!switched)
            pProtocol->onOnlineStateChanged(on);
        pProtocol->setModel(this);
    }
    // Polls every 250 ms while online.
    if (on)
        m_pollTimer.start(250);
    else
        m_pollTimer.stop();
    setPollPending(on);
    m_bConnectionEnabled = on;
    // Status connections are made again on every call, whether going online or offline.
    m_pRootNode->connectStatus(this);
    if (goingOnline)
        reportOnlineFaults();
}

void MModel::reportOnlineFaults() const
{
    // A text is empty when it has nothing to report; removeAll drops it so no empty paragraph is
    // joined, and with both empty no message box appears.
    QStringList parts{unreachableProcessorsText(), unsendableControlsText()};
    parts.removeAll(QString());
    if (!parts.isEmpty())
        DMessageBox::warning(qobject_cast<QWidget *>(m_pMainWindow.data()), tr("Go Online"),
                             parts.join(QStringLiteral("\n\n")));
}

// Such a processor connects nowhere, and the indicator alone would show it
// as one that is switched off.
QString MModel::unreachableProcessorsText() const
{
    QStringList lines;
    for (HChassis *pChassis : processors()) {
        // Processors not flagged in use are skipped, since they never connect.
        const QString fault = pChassis->hasFlags(HNode::FlagInUse) ? pChassis->addressFault() : QString();
        if (!fault.isEmpty())
            lines << tr("%1: %2").arg(UTextCodec::escapeControls(pChassis->chassisName()), fault);
    }
    if (lines.isEmpty())
        return QString();
    return tr("These processors stay offline: their IP address or port is not valid.\n\n%1\n\nCorrect them in "
              "the design and import it again, or change the IP address with Update Vazado ziv IP Addresses.")
        .arg(DMessageBox::listed(lines).join(QLatin1Char('\n')));
}

// Such a control moves and shows nothing while every indicator says online;
// the protocol refuses its commands one by one, so the user hears it here, once.
QString MModel::unsendableControlsText() const
{
    QStringList lines;
    // A control with no node, or whose node has no protocol, gives no reason and stays off the
    // list.
    m_pScenes->forEachControl([&lines](const CControl *pElement) {
        const HNode *pNode = pElement->node();
        const PProtocol *pProtocol = pNode ? pNode->protocol() : nullptr;
        const QString reason = pProtocol ? pProtocol->unsendableReason(pElement->transform()) : QString();
        if (reason.isEmpty())
            return;
        // A control with no parent composite is listed with an empty panel name.
        const CControl *pPanel = pElement->parentComposite();
        lines << tr("%1 of \"%2\" on panel %3: %4")
                     .arg(UTextCodec::escapeControls(pElement->name()), UTextCodec::escapeControls(pNode->label()),
                          UTextCodec::escapeControls(pPanel ? pPanel->name() : QString()), reason);
    });
    if (lines.isEmpty())
        return QString();
    return tr("These controls send nothing and show no values while online: the processors' "
              "protocol cannot carry their names.\n\n%1\n\nRename the blocks in the design "
              "and import it again.")
        .arg(DMessageBox::listed(lines).join(QLatin1Char('\n')));
}

// Processors that are not in use never connect: listing them would keep
// the indicator from ever showing all connected.
void MModel::collectInterfaces()
{
    if (!m_pRootNode || !m_pInterfaces)
        return;
    // The list is rebuilt from scratch, holding only the transports of in-use processors.
    m_pInterfaces->clearInterfaces(false);
    for (HChassis *pChassis : processors()) {
        if (pChassis->hasFlags(HNode::FlagInUse))
            m_pInterfaces->addInterface(pChassis->transport());
    }
    m_pRootNode->connectStatus(this);
    // With no transport listed nothing would emit a state, so the indicator is updated here
    // directly; with zero connected it shows red.
    if (m_pInterfaces->count() == 0)
        interfaceStatusChanged(false);
    else
        m_pInterfaces->emitState();
}

void MModel::updateIPAddresses()
{
    if (!m_pRootNode)
        return;
    QWidget *pParent = qobject_cast<QWidget *>(m_pMainWindow.data());
    const QString title = tr("IP Address Updater");
    // counted takes only processors that are not connected. Online ones are warned about and
    // skipped, so the closing warning also appears when every processor is online.
    int counted = 0;
    bool replaced = false;
    for (HChassis *pChassis : processors()) {
        const QString name = pChassis->chassisName();
        if (pChassis->isConnected()) {
            DMessageBox::warning(pParent, title, tr("%1 is online, so its IP address cannot be updated.").arg(name));
            continue;
        }
        qCDebug(lcModel).noquote() << "upDateIPAddresses, chassis = " + name + " IP = " + pChassis->ipAddress();
        QString address = pChassis->ipAddress();
        if (changeIpAddress(name, address)) {
            // A changed address is written to the project file.
            pChassis->setProperty(QStringLiteral("ipaddress"), address);
            // Setting the in-use flag lets collectInterfaces list the recreated transport.
            pChassis->setFlags(HNode::FlagInUse);
            qCDebug(lcModel).noquote() << "upDateIPAddresses, chassis = " + name + " IP = " + pChassis->ipAddress();
            pChassis->recreateInterface();
            replaced = true;
            markModified();
        }
        ++counted;
    }
    // The indicator must count the new transports, not the released ones.
    if (replaced)
        collectInterfaces();
    if (counted == 0)
        DMessageBox::warning(pParent, title, tr("No items with IP addresses found.  Is a Vazado Ziv loaded?"));
}

// address is read and written. It is overwritten, and true returned, only when the dialog ends
// with 1 and the entered text differs; pressing OK on an unchanged address gives false and leaves
// the project unmodified.
bool MModel::changeIpAddress(const QString &title, QString &address)
{
    DIPAddressChangeDialog dialog;
    dialog.setBlockName(title);
    dialog.setIPAddress(address);
    if (dialog.runModal() != 1)
        return false;
    const QString entered = dialog.ipAddress();
    if (entered == address)
        return false;
    address = entered;
    return true;
}

void MModel::interfaceStatusChanged(bool isConnected)
{
    if (!m_pQmlInterface || !m_pInterfaces)
        return;
    showConnectionIndicator();
    // While a receive runs, or when a transport reports it is connected, no protocol is reset.
    if (m_bReceiving || isConnected)
        return;
    // Only the transports that are down start over: a live connection keeps
    // the answer to its one subscription probe and its subscriptions, also
    // when collecting the transports announces another one's down state again.
    for (int i = 0; i < m_pInterfaces->count(); ++i) {
        IInterface *pInterface = m_pInterfaces->interfaceAt(i);
        if (pInterface && !pInterface->isConnected())
            pInterface->resetProtocol();
    }
}

void MModel::showConnectionIndicator()
{
    if (!m_pQmlInterface || !m_pInterfaces)
        return;
    const int connected = m_pInterfaces->connectedCount();
    const int count = m_pInterfaces->count();
    // Red when none is connected, green when all are, yellow otherwise; for example, 2 of 3 gives
    // yellow. With no transports both counts are 0 and the first test picks red.
    const char *image = connected == 0 ? "/indicator_red.png"
                        : connected == count ? "/indicator_grn.png"
                                             : "/indicator_ylw.png";
    // The path is relative and built from the current skin's name.
    s_sIndicatorImage = QStringLiteral("../../images/skins/") + skinName() + QLatin1String(image);
    setQmlProperty(QStringLiteral("connectInd"), s_sIndicatorImage);
    // During a receive the indicator buttons hear of it once, when the receive ends.
    if (!m_bReceiving)
        emit changedStatusIndicator();
}

QString MModel::indicatorImage()
{
    return s_sIndicatorImage;
}

bool MModel::getIsScaleMultiply() const
{
    // Without a canvas, the multiply scale mode is assumed.
    return m_pCanvas ? m_pCanvas->isMultiplyScaleFactor() : true;
}

// ---------------------------------------------------------------- information texts

QString MModel::versionText() const
{
    return tr("Version %1\n\nCopyright Harlo. All rights reserved.").arg(AppVersion);
}

QString MModel::localAddresses()
{
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    if (addresses.isEmpty())
        return QStringLiteral("No network interfaces found.");
    QString text;
    for (const QHostAddress &address : addresses) {
        const QString form = address.toString();
        // Text holding a colon is an IPv6 address, and "127.0.0" starts a loopback address. Both
        // are left out, so a machine with only those gets the "No network connection detected."
        // text.
        if (form.contains(QLatin1Char(':')) || form.startsWith(QLatin1String("127.0.0")))
            continue;
        text += form + QLatin1Char('\n');
    }
    return text.isEmpty() ? QStringLiteral("No network connection detected.") : text;
}

QString MModel::mobileIpAddressText() const
{
    return tr("Mobile IP Address:\n\n") + localAddresses();
}

QString MModel::networkReport() const
{
    QString report;
    // Each processor with a transport adds its name, the transport's state text and a blank line.
    for (HChassis *pChassis : processors()) {
        // The amplifiers of this series report no network state.
        if (pChassis->title().contains(QLatin1String("AZR"))) {
            qCDebug(lcModel).noquote() << "Skipping reporting on unsupported chassis: " + pChassis->title();
            continue;
        }
        if (IInterface *pTransport = pChassis->transport())
            report += pChassis->chassisName() + pTransport->stateText() + QStringLiteral("\n\n");
    }
    return report.isEmpty() ? tr("No network information available.") : report;
}
