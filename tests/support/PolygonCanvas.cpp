/*
 * Shows the online fixture's canvas in a CanvasWindow and adds polygon and frame controls to panel
 * "Home", each widget read from settings as the project reader would. A catcher made from inline
 * QML sits under every other item and counts the presses that reach it; missedPresses() reports
 * that count, or -1 when the catcher could not be made. The command processor singleton is cleared
 * on construction and destruction, so each fixture starts and ends with an empty command history.
 */
#include "support/PolygonCanvas.h"

#include "commands/BCommandProcessor.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "widgets/WPolygon.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

// At z -100 and covering 1280 by 800, it takes only presses no item above it accepted, adding one
// per press.
const char *const CatcherQml = "import QtQuick\n"
                               "MouseArea { property int presses: 0; z: -100; width: 1280; height: 800;\n"
                               "            onPressed: presses = presses + 1 }\n";

} // namespace

PolygonCanvas::PolygonCanvas()
{
    QQuickItem *pCanvas = m_online.canvas();
    // Created only when the interface object has a QML context; otherwise m_pCatcher stays null.
    if (QQmlContext *pContext = QQmlEngine::contextForObject(intrf())) {
        QQmlComponent component(pContext->engine());
        component.setData(CatcherQml, QUrl());
        m_pCatcher = component.create(pContext);
    }
    // Visual parent and QObject parent are both the canvas, so the canvas deletes it and the
    // QPointer then reads null.
    if (auto *pCatcherItem = qobject_cast<QQuickItem *>(m_pCatcher)) {
        pCatcherItem->setParentItem(pCanvas);
        pCatcherItem->setParent(pCanvas);
    }
    // Made after the catcher is under the canvas, so the window shows it from the start.
    m_pWindow = std::make_unique<CanvasWindow>(pCanvas);
    BCommandProcessor::instance()->clear();
}

PolygonCanvas::~PolygonCanvas()
{
    BCommandProcessor::instance()->clear();
    m_pWindow.reset();
}

WPolygon *PolygonCanvas::addPolygon(const QString &type, const QString &name, const QPointF &position,
                                    const QString &vertexText, HNode *pNode)
{
    auto *pControl = new CControl;
    pControl->setKind(QStringLiteral("Control"));
    pControl->setName(name);
    // "region" makes a Region; any other type makes a RoomSelector.
    pControl->setType(type == QLatin1String("region") ? QStringLiteral("Region") : QStringLiteral("RoomSelector"));
    pControl->setContextObject(model());
    if (pNode)
        pControl->setNode(pNode);
    m_online.panel()->addChild(pControl);
    // Position and vertex text reach the widget as text, the way a project file holds them.
    const WidgetFixture::Settings settings = {{QStringLiteral("x"), QString::number(position.x())},
                                              {QStringLiteral("y"), QString::number(position.y())},
                                              {QStringLiteral("polygon"), vertexText}};
    // Null when the widget read is not a WPolygon or reading fails; the control stays on the panel
    // either way.
    auto *pWidget = qobject_cast<WPolygon *>(WidgetFixture::readWidget(pControl, type, settings));
    // Shown only after its widget exists.
    pControl->setVisible(true);
    return pWidget;
}

CControl *PolygonCanvas::addFrame(const QString &name, const QRectF &rect)
{
    auto *pControl = new CControl;
    pControl->setKind(QStringLiteral("Control"));
    pControl->setName(name);
    pControl->setType(QStringLiteral("Frame"));
    pControl->setContextObject(model());
    m_online.panel()->addChild(pControl);
    const WidgetFixture::Settings settings = {{QStringLiteral("x"), QString::number(rect.x())},
                                              {QStringLiteral("y"), QString::number(rect.y())},
                                              {QStringLiteral("width"), QString::number(rect.width())},
                                              {QStringLiteral("height"), QString::number(rect.height())},
                                              {QStringLiteral("z"), QStringLiteral("0")}};
    // On failure the result is null, but the control stays on the panel.
    if (!WidgetFixture::readWidget(pControl, QStringLiteral("frame"), settings))
        return nullptr;
    pControl->setVisible(true);
    return pControl;
}

QQuickItem *PolygonCanvas::itemOf(const WPolygon *pWidget)
{
    // Null when the widget's item is not a QQuickItem.
    return qobject_cast<QQuickItem *>(pWidget->widget());
}

QPoint PolygonCanvas::at(const WPolygon *pWidget, const QPointF &vertexPoint)
{
    // Maps a vertex-space point through the polygon's item to window pixels.
    return CanvasWindow::windowPoint(itemOf(pWidget), vertexPoint);
}

// As the editor's edit-mode action: every control on the canvas gets what
// edit mode gives it, not only the QML flag.
void PolygonCanvas::setEditMode(bool on)
{
    model()->setEditMode(on);
}

int PolygonCanvas::missedPresses() const
{
    // -1 tells a missing catcher apart from zero presses.
    return m_pCatcher ? m_pCatcher->property("presses").toInt() : -1;
}
