/*
 * Snaps canvas coordinates to a grid of BaseSize times the view scale and gives the arrow-key
 * nudge steps; place() sends each axis through onGrid, which chooses how to round from what the
 * pointer holds.
 */
#include "views/VGrid.h"

#include <Qt>

#include <cmath>

VGrid::VGrid()
    : m_size(BaseSize)
{
}

VGrid::VGrid(float scale)
    : m_size(BaseSize * scale)
{
}

VGrid::~VGrid() = default;

QPointF VGrid::place(const QPointF &point, int held) const
{
    return QPointF(onGrid(point.x(), held), onGrid(point.y(), held));
}

double VGrid::onGrid(double value, int held) const
{
    if (!std::isfinite(value))
        return 0.0;
    const double size = m_size;
    const bool sized = std::isfinite(size) && size > 0.0;
    // With size 7.5, a corner at 10 becomes 10 - 2.5 = 7.5, which rounds to 8; a corner at -7 on
    // grid 5 becomes -5. A held point at 12 goes to round(2.4) * 5 = 10.
    if (held == DropCorner)
        return std::round(sized ? value - std::fmod(value, size) : value);
    return sized ? std::round(value / size) * size : value;
}

QPointF VGrid::nudgeVector(int key, bool useGrid) const
{
    const double step = useGrid ? double(m_size) : 1.0;
    switch (key) {
    case Qt::Key_Left:
        return QPointF(-step, 0.0);
    case Qt::Key_Up:
        return QPointF(0.0, -step);
    case Qt::Key_Right:
        return QPointF(step, 0.0);
    case Qt::Key_Down:
        return QPointF(0.0, step);
    default:
        return QPointF(0.0, 0.0);
    }
}
