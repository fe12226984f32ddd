#include "commands/BDropCommand.h"

#include "commands/BToolSelectCommand.h"
#include "dialogs/DMessageBox.h"
#include "model/CComposite.h"
#include "model/CControl.h"
#include "model/MModel.h"
#include "views/VGrid.h"
#include "widgets/MQmlInterface.h"

#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

// The place nearest to the rectangle's own where it lies inside the room,
// covers none of the others and still holds the point it was dropped at:
// at an edge of the room, of another control or of that point. A control
// that spans the panel keeps its sides and moves up or down only. False
// when there is none.
bool nearestClearPlace(const QRectF &rect, const QPointF &dropped, const QList<QRectF> &others,
                       const QSizeF &room, bool spans, QPointF *pPlace)
{
    QList<qreal> xs = {rect.x()};
    if (!spans)
        xs << 0 << room.width() - rect.width() << dropped.x() << dropped.x() - rect.width();
    QList<qreal> ys = {rect.y(), 0, room.height() - rect.height(), dropped.y(), dropped.y() - rect.height()};
    for (const QRectF &other : others) {
        if (!spans)
            xs << other.right() << other.left() - rect.width();
        ys << other.bottom() << other.top() - rect.height();
    }
    qreal best = std::numeric_limits<qreal>::max();
    for (const qreal x : std::as_const(xs)) {
        for (const qreal y : std::as_const(ys)) {
            const QRectF place(QPointF(x, y), rect.size());
            if (x < 0 || y < 0 || place.right() > room.width() || place.bottom() > room.height())
                continue;
            if ((!spans && (dropped.x() < x || dropped.x() > place.right())) || dropped.y() < y
                || dropped.y() > place.bottom())
                continue;
            const auto covers = [&place](const QRectF &other) { return place.intersects(other); };
            if (std::any_of(others.cbegin(), others.cend(), covers))
                continue;
            const QPointF by = place.topLeft() - rect.topLeft();
            const qreal distance = QPointF::dotProduct(by, by);
            if (distance < best) {
                best = distance;
                *pPlace = place.topLeft();
            }
        }
    }
    return best < std::numeric_limits<qreal>::max();
}

} // namespace

BDropCommand::BDropCommand(int mode)
    : BCommand(mode)
{
}

BDropCommand::~BDropCommand()
{
    if (state() == BCommandState::Undone)
        destroyUnlisted(m_pControl);
}

MQmlInterface *BDropCommand::bridge() const
{
    return qobject_cast<MQmlInterface *>(source());
}

QPointF BDropCommand::snappedDropPoint() const
{
    const MQmlInterface *pBridge = bridge();
    const QPointF point = pBridge ? pBridge->dropPos() : QPointF();
    return (model() ? VGrid(model()->viewScale()) : VGrid()).place(point, VGrid::DropCorner);
}

void BDropCommand::sizeControl(CControl *pControl) const
{
    QRectF rect = pControl->bounds();
    pControl->loadLayout(rect);
    pControl->setWidgetsGeometry(rect);
    if (!model())
        return;
    // Dropped where it would hang past the canvas, or larger than the canvas,
    // it would be cut by the view and saved so: it comes onto the canvas as
    // a panel's arrangement does, before the drop is filed.
    const QSizeF room = model()->controlAreaSize();
    const bool spans = pControl->spansPanel();
    QRectF dropped = pControl->bounds();
    // One that spans the panel lies between its sides wherever it is
    // dropped: moved there from the point it was dropped at.
    if (spans)
        dropped.moveLeft(snappedDropPoint().x());
    CControl::placeOnCanvas({pControl}, room, CControl::CanvasRule::WholeControl);
    const QRectF fitted = pControl->bounds();
    if (fitted == dropped)
        return;
    // Moved by the fit, it must not come over controls without a word. Those
    // it was dropped on are the user's choice; the place it goes to still
    // holds the point it was dropped at, so that it lands under the pointer.
    const CComposite *pPanel = pControl->parentComposite();
    QList<QRectF> others;
    bool covers = false;
    for (const CControl *pOther : pPanel ? pPanel->children() : QList<CControl *>()) {
        const QRectF bounds = pOther ? pOther->bounds() : QRectF();
        if (pOther == pControl || bounds.isEmpty() || dropped.intersects(bounds))
            continue;
        others << bounds;
        covers = covers || fitted.intersects(bounds);
    }
    if (!covers)
        return;
    QPointF place;
    if (nearestClearPlace(fitted, dropped.topLeft(), others, room, spans, &place))
        pControl->moveBy(place - fitted.topLeft());
    else
        DMessageBox::warning(qobject_cast<QWidget *>(model()->mainWindow()), tr("Warning"),
                             tr("The control was moved to fit on the canvas and lies over other controls: "
                                "there is no free place for it where it was dropped."));
}

void BDropCommand::selectControl(CControl *pControl) const
{
    BToolSelectCommand *pTool = model() ? model()->selectTool() : nullptr;
    if (!pTool || !pControl)
        return;
    pTool->setModifiers(0);
    pTool->select(pControl);
    pTool->run(0);
}

void BDropCommand::releaseSelection(CControl *pElement) const
{
    if (!pElement)
        return;
    if (BToolSelectCommand *pTool = model() ? model()->selectTool() : nullptr) {
        for (CControl *pSelected : pTool->selection()) {
            if (pSelected == pElement || pElement->contains(pSelected))
                pTool->deselect(pSelected);
        }
    }
    CComposite selected;
    selected.setNotOwner(true);
    pElement->collectSelected(&selected);
    selected.setMode(CControl::ModeNormal);
    selected.clear();
}

bool BDropCommand::isListed(const CControl *pElement)
{
    const CComposite *pParent = pElement ? pElement->parentComposite() : nullptr;
    return pParent && pParent->contains(pElement);
}

void BDropCommand::destroyUnlisted(CControl *pElement)
{
    if (!pElement || isListed(pElement))
        return;
    pElement->clear();
    pElement->deleteLater();
}

void BDropCommand::refuse()
{
    setMode(BCommandMode::Discard);
}

CControl *BDropCommand::control() const
{
    return m_pControl;
}
