/*
 * Works out, from the places and sizes of a caption, a value and a frame item, the rows and rooms
 * that a fader's two texts bind to. Each setter stores its input and runs update. take also
 * connects the item's move, resize and destroyed signals to onInputChanged, which runs update
 * again, and the value fit's destroyed signal is wired the same way. update chooses where the
 * value goes, derives every result from that choice, stores all of them and only then emits the
 * notices of those that changed. Inputs are held in QPointer, so an item or fit that is destroyed
 * reads as null at the next update.
 */
#include "widgets/WFaderLayout.h"

#include "widgets/WTextFit.h"

#include <QQuickItem>

#include <algorithm>

namespace {

// The item's box in its parent's coordinates, which the sibling items share.
QRectF boxOf(const QQuickItem *pItem)
{
    return QRectF(pItem->x(), pItem->y(), pItem->width(), pItem->height());
}

// Exactly: a notice lays out again everything bound to the result, and one
// a rounding held back would leave a text where it was.
bool sameRect(const QRectF &a, const QRectF &b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

} // namespace

WFaderLayout::WFaderLayout(QObject *pParent)
    : QObject(pParent)
{
}

WFaderLayout::~WFaderLayout() = default;

void WFaderLayout::setCaption(QQuickItem *pCaption)
{
    if (pCaption == m_pCaption)
        return;
    take(m_pCaption, pCaption);
    emit captionChanged();
}

void WFaderLayout::setValue(QQuickItem *pValue)
{
    if (pValue == m_pValue)
        return;
    take(m_pValue, pValue);
    emit valueChanged();
}

void WFaderLayout::setTurned(bool turned)
{
    if (turned == m_bTurned)
        return;
    m_bTurned = turned;
    update();
    emit turnedChanged();
}

void WFaderLayout::setValueText(const QString &text)
{
    if (text == m_valueText)
        return;
    m_valueText = text;
    update();
    emit valueTextChanged();
}

void WFaderLayout::setValueFit(WTextFit *pFit)
{
    if (pFit == m_pValueFit)
        return;
    if (m_pValueFit)
        disconnect(m_pValueFit, nullptr, this, nullptr);
    m_pValueFit = pFit;
    // Gone, the value is measured by none.
    if (pFit)
        connect(pFit, &QObject::destroyed, this, &WFaderLayout::onInputChanged);
    update();
    emit valueFitChanged();
}

void WFaderLayout::setFrame(QQuickItem *pFrame)
{
    if (pFrame == m_pFrame)
        return;
    take(m_pFrame, pFrame);
    emit frameChanged();
}

void WFaderLayout::take(QPointer<QQuickItem> &pInput, QQuickItem *pNew)
{
    // Drops every connection from the item given before, so its moves no longer run an update.
    if (pInput)
        disconnect(pInput, nullptr, this, nullptr);
    pInput = pNew;
    if (pNew) {
        connect(pNew, &QQuickItem::xChanged, this, &WFaderLayout::onInputChanged);
        connect(pNew, &QQuickItem::yChanged, this, &WFaderLayout::onInputChanged);
        connect(pNew, &QQuickItem::widthChanged, this, &WFaderLayout::onInputChanged);
        connect(pNew, &QQuickItem::heightChanged, this, &WFaderLayout::onInputChanged);
        // Gone, it is left out as if never given; the pointer is null by then.
        connect(pNew, &QObject::destroyed, this, &WFaderLayout::onInputChanged);
    }
    update();
}

void WFaderLayout::onInputChanged()
{
    update();
}

qreal WFaderLayout::captionMargin() const
{
    return WTextFit::borderInset(0, 0);
}

QRectF WFaderLayout::insideFrame(const QRectF &box) const
{
    if (!m_pFrame)
        return box;
    const qreal margin = captionMargin();
    // Only the sides are held in; top and height pass unchanged. For example, a box at x 0, width
    // 100, a frame at x 10, width 80, and margin 4 give left 14, right 86, width 72. A box wholly
    // outside the margin gets width 0.
    const qreal left = std::max(box.x(), m_pFrame->x() + margin);
    const qreal right = std::min(box.x() + box.width(), m_pFrame->x() + m_pFrame->width() - margin);
    return QRectF(left, box.y(), std::max<qreal>(0, right - left), box.height());
}

bool WFaderLayout::holdsValue(const QRectF &room) const
{
    // Without a fit nothing holds the value, so it stays in its own row.
    return m_pValueFit && m_pValueFit->holdsWhole(m_valueText, room.width(), room.height());
}

void WFaderLayout::update()
{
    QRectF captionRow;
    if (m_pCaption) {
        captionRow = boxOf(m_pCaption);
        if (m_pFrame) {
            // The row is widened about the caption's middle out to the nearer frame side, never
            // narrower than the caption. A caption at x 30, width 40 has middle 50; a frame at x
            // 0, width 120 leaves 50 and 70, so half is 50 and the row is x 0, width 100.
            const qreal middle = m_pCaption->x() + m_pCaption->width() / 2;
            const qreal half = std::max(m_pCaption->width() / 2,
                                        std::min(middle - m_pFrame->x(), m_pFrame->x() + m_pFrame->width() - middle));
            captionRow = QRectF(middle - half, m_pCaption->y(), 2 * half, m_pCaption->height());
        }
    }

    // Beside only when turned with both texts given; otherwise rowEnd stays an empty box.
    const bool beside = m_bTurned && m_pCaption && m_pValue;

    // Twice the value's own width, so that the caption's room does not follow the value's digits.
    QRectF rowEnd;
    if (beside) {
        // At most a third of the row. Value width 30 and row width 120 give min(60, 40) = 40, so
        // the end runs from x 80 to 120 before the margin is taken off.
        const qreal end = std::min(2 * m_pValue->width(), captionRow.width() / 3);
        rowEnd = insideFrame(QRectF(captionRow.x() + captionRow.width() - end, captionRow.y(), end, captionRow.height()));
    }

    Where where = Own;
    QRectF place;
    if (m_pValue) {
        const QRectF own = insideFrame(boxOf(m_pValue));
        place = own;
        // The own row wins whenever the value fits it, and there is no other place without a
        // caption.
        if (m_pCaption && !holdsValue(own)) {
            if (beside && holdsValue(rowEnd)) {
                where = RowEnd;
                place = rowEnd;
            } else {
                // Upright, the value's column runs from the caption's top down to the value's
                // bottom: caption y 0, value y 20, height 30 give height 50.
                const QRectF shared =
                    beside ? insideFrame(boxOf(m_pCaption))
                           : insideFrame(QRectF(m_pValue->x(), m_pCaption->y(), m_pValue->width(),
                                                m_pValue->y() + m_pValue->height() - m_pCaption->y()));
                if (holdsValue(shared)) {
                    where = Caption;
                    place = shared;
                }
            }
        }
    }
    // Without a value its room is an empty box.
    const QRectF valueRoom = m_pValue ? place.translated(-m_pValue->x(), -m_pValue->y()) : QRectF();

    QRectF captionRoom;
    if (m_pCaption) {
        QRectF row = captionRow;
        if (where == RowEnd) {
            // The caption is cut by the end's width on both sides so it stays centred on the row.
            // A row at x 0, width 120 with the end from x 80 is cut by 40 on each side, leaving x
            // 40, width 40.
            const qreal kept = std::max<qreal>(0, row.width() - 2 * (row.x() + row.width() - rowEnd.x()));
            row = QRectF(row.x() + (row.width() - kept) / 2, row.y(), kept, row.height());
        }
        captionRoom = row.translated(-m_pCaption->x(), -m_pCaption->y());
    }

    // All are taken before any is told, so that whoever is told reads them together.
    const bool rowMoved = !sameRect(captionRow, m_captionRow);
    const bool endMoved = !sameRect(rowEnd, m_rowEnd);
    const bool whereChanged = where != m_eValueWhere;
    // Read before m_eValueWhere is overwritten below, since captionGivesWay reads that field.
    const bool givesWayChanged = (where == Caption) != captionGivesWay();
    const bool valueMoved = !sameRect(valueRoom, m_valueRoom);
    const bool captionMoved = !sameRect(captionRoom, m_captionRoom);
    m_captionRow = captionRow;
    m_rowEnd = rowEnd;
    m_eValueWhere = where;
    m_valueRoom = valueRoom;
    m_captionRoom = captionRoom;
    if (rowMoved)
        emit captionRowChanged();
    if (endMoved)
        emit rowEndChanged();
    if (whereChanged)
        emit valueWhereChanged();
    // Apart from the place: the caption draws again at its notice, not at the value's.
    if (givesWayChanged)
        emit captionGivesWayChanged();
    if (valueMoved)
        emit valueRoomChanged();
    if (captionMoved)
        emit captionRoomChanged();
}
