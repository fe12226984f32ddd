/*
 * Holds an ordered list of child controls and passes most control operations on to them, so a
 * scene, panel or selection can be handled like a single control. Reading goes through a scratch
 * composite: an XML handler fills it, and only on success are the new elements moved here,
 * initialised and linked in two phases. m_current marks one child for path and collection lookups.
 * A set m_bNotOwner makes a listing that neither parents nor deletes what it holds. State requests
 * walk the children one per tick of a single-shot timer, resuming from m_pollIndex.
 */
#include "model/CComposite.h"

#include "hardware/HNode.h"
#include "model/CCanvas.h"
#include "model/CTransformIndex.h"
#include "model/MModel.h"
#include "utility/LogCategories.h"
#include "utility/TreeItem.h"
#include "utility/UIconCache.h"
#include "utility/UNumbers.h"
#include "widgets/WDelegate.h"
#include "widgets/WWidget.h"
#include "xml/XControlHandler.h"
#include "xml/XmlWriter.h"

#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QStandardItem>
#include <QTreeView>

#include <algorithm>
#include <optional>
#include <utility>

namespace {


// Case-insensitive match on a control's type, used to single out "Dialer" controls when looking
// for a panel's "bounds" widget.
bool isType(const CControl *pElement, const char *type)
{
    return pElement->type().compare(QLatin1String(type), Qt::CaseInsensitive) == 0;
}

// Elements read before a parse error are dropped without touching their
// nodes: a node outside the tree would go with its control, and a node of
// the tree keeps the marks the other controls gave it.
void releaseNodes(CControl *pElement)
{
    if (!pElement)
        return;
    pElement->setNode(nullptr);
    // Only composites are descended into; a plain control just has its node cleared.
    if (auto *pComposite = qobject_cast<CComposite *>(pElement)) {
        for (CControl *pChild : pComposite->children())
            releaseNodes(pChild);
    }
}

// Every widget item of the control, or of the controls a container holds.
void forEachWidget(const CControl *pElement, const std::function<void(WWidget *)> &visit)
{
    // A QPointer that has gone null, or a widget with no item behind it, is skipped, so visit
    // always gets a live widget.
    const auto visitOwn = [&visit](const CControl *pControl) {
        for (const QPointer<WWidget> &pWidget : pControl->widgets()) {
            if (pWidget && pWidget->widget())
                visit(pWidget);
        }
    };
    if (!pElement)
        return;
    visitOwn(pElement);
    // Containers are reached through forEachControl, which visits only their leaf controls; the
    // static_cast assumes isContainer is true only for a CComposite.
    if (pElement->isContainer())
        static_cast<const CComposite *>(pElement)->forEachControl(visitOwn);
}

} // namespace

// By default the composite owns its children, and m_lastRemoved starts at -1, meaning nothing has
// been removed yet.
CComposite::CComposite()
    : m_current(0)
    , m_bNotOwner(0)
    , m_panelType(PanelNone)
    , m_pollIndex(0)
    , m_bExpanded(true)
    , m_lastRemoved(-1)
{
    m_type = QStringLiteral("Composite");
    m_bPollActive = true;
    // Single-shot: each tick polls one child, and requestChildState restarts the timer only while
    // children remain, so ticks never overlap.
    m_stateTimer.setSingleShot(true);
    m_stateTimer.setInterval(StateRequestInterval);
    connect(&m_stateTimer, &QTimer::timeout, this, &CComposite::onGetStateTimerTimeout);
}

CComposite::~CComposite()
{
    // Deletes the children unless this is a non-owning listing.
    clear();
}

// ---------------------------------------------------------------- children

CControl *CComposite::childAt(int index) const
{
    // An out-of-range index gives null instead of failing; currentChildIn and reorderChildren
    // depend on this.
    return index >= 0 && index < m_children.size() ? m_children.at(index) : nullptr;
}

int CComposite::indexOf(const CControl *pElement) const
{
    // Returns -1 when the element is absent; the const_cast exists only because QList::indexOf
    // takes the non-const pointer type.
    return int(m_children.indexOf(const_cast<CControl *>(pElement)));
}

void CComposite::forEachControl(const std::function<void(CControl *)> &visit) const
{
    // Works on a copy, so a visit that adds or removes children here does not disturb the loop.
    // Containers are descended into and never visited themselves.
    const QList<CControl *> children = m_children;
    for (CControl *pChild : children) {
        if (!pChild)
            continue;
        if (pChild->isContainer())
            static_cast<const CComposite *>(pChild)->forEachControl(visit);
        else
            visit(pChild);
    }
}

void CComposite::addChild(CControl *pElement)
{
    insertChild(childCount(), pElement);
}

void CComposite::insertChild(int index, CControl *pElement)
{
    if (!pElement)
        return;
    // A non-owning listing leaves the element's parent and transform use alone, so a selection can
    // hold controls that belong to another composite.
    if (!m_bNotOwner) {
        pElement->setParentComposite(this);
        pElement->addTransformUse();
    }
    // An out-of-range index appends: with 3 children, index 7 inserts at 3.
    m_children.insert(index >= 0 && index <= childCount() ? index : childCount(), pElement);
    // Drop stays off while the control is a child; both removal paths turn it back on.
    pElement->enableDrop(false);
}

// Merges in one pass and expects placed sorted by position, with negative positions first.
// Positions refer to the final list. For [A,B,C] with (1,X),(3,Y): X waits until merged holds A, Y
// until it holds A X B, giving A X B Y C.
void CComposite::insertChildren(const QList<std::pair<int, CControl *>> &placed)
{
    QList<CControl *> merged;
    merged.reserve(m_children.size() + placed.size());
    auto next = placed.cbegin();
    // A position outside the list appends, as insertChild does.
    QList<CControl *> appended;
    // Negative positions are collected here and land after everything else.
    for (; next != placed.cend() && next->first < 0; ++next) {
        if (next->second)
            appended.append(next->second);
    }
    const auto takePlaced = [&](bool all) {
        // With all set, every remaining entry is flushed; these are positions past the end of the
        // final list.
        for (; next != placed.cend() && (all || next->first <= merged.size()); ++next) {
            if (next->second)
                merged.append(next->second);
        }
    };
    for (CControl *pChild : std::as_const(m_children)) {
        takePlaced(false);
        merged.append(pChild);
    }
    takePlaced(true);
    merged.append(appended);
    m_children = std::move(merged);
    // Same parenting and drop rules as insertChild, applied once the merged order is in place;
    // null entries were skipped in the merge too.
    for (const auto &[index, pElement] : placed) {
        if (!pElement)
            continue;
        if (!m_bNotOwner) {
            pElement->setParentComposite(this);
            pElement->addTransformUse();
        }
        pElement->enableDrop(false);
    }
}

void CComposite::removeChildren(const QList<CControl *> &elements)
{
    // Set lookup; an element listed twice is removed once.
    const QSet<const CControl *> leaving(elements.cbegin(), elements.cend());
    QList<CControl *> kept;
    kept.reserve(m_children.size());
    QList<CControl *> removed;
    // Where each stood once the others had gone: the place removeChild, one
    // after the other, leaves for the last.
    QHash<const CControl *, int> places;
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild && leaving.contains(pChild)) {
            removed.append(pChild);
            // The place is the count kept so far. For [A,B,C,D] removing B and D: B gets 1 and D
            // gets 2, the same indices removeChild(B) followed by removeChild(D) would leave.
            places.insert(pChild, int(kept.size()));
        } else {
            kept.append(pChild);
        }
    }
    // When none of the elements is a child, the list, m_current and m_lastRemoved stay as they
    // were.
    if (removed.isEmpty())
        return;
    // The last listed element that really was a child sets m_lastRemoved.
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        if (places.contains(*it)) {
            m_lastRemoved = places.value(*it);
            break;
        }
    }
    m_children = std::move(kept);
    m_current = 0;
    // Removed controls are detached, not deleted; the caller keeps them.
    for (CControl *pElement : std::as_const(removed)) {
        pElement->enableDrop(true);
        pElement->detachTransform();
    }
}

void CComposite::removeChild(CControl *pElement, bool destroy)
{
    // A null or foreign element does nothing.
    const int index = pElement ? indexOf(pElement) : -1;
    if (index < 0)
        return;
    m_children.removeAt(index);
    m_lastRemoved = index;
    m_current = 0;
    pElement->enableDrop(true);
    // With destroy set, the control loses its widgets and is deleted from the event loop, so the
    // pointer stays valid for the rest of the current call. Otherwise it is detached so it can be
    // placed elsewhere.
    if (destroy) {
        pElement->clearWidgets();
        pElement->deleteLater();
    } else {
        pElement->detachTransform();
    }
}

void CComposite::clear()
{
    // The list is emptied first, so even a non-owning listing ends up empty; it then returns
    // without touching the controls.
    const QList<CControl *> children = std::exchange(m_children, {});
    if (m_bNotOwner)
        return;
    // A shared transform index is held while the children are cleared, as initialize does while
    // they set up.
    const CTransformIndex index;
    for (CControl *pChild : children) {
        if (!pChild)
            continue;
        // Each child is cleared before it is deleted.
        pChild->clear();
        delete pChild;
    }
}

bool CComposite::setCurrentIndex(int index)
{
    // A rejected index leaves the current child unchanged.
    if (index < 0 || index >= m_children.size())
        return false;
    m_current = index;
    return true;
}

// Swaps with the child at the offset rather than shifting the ones between: moving A by 2 in
// [A,B,C] gives [C,B,A]. The current child follows the moved element.
bool CComposite::moveChild(CControl *pElement, int offset)
{
    const int from = indexOf(pElement);
    const int to = from + offset;
    if (from < 0 || to < 0 || to >= m_children.size())
        return false;
    m_children.swapItemsAt(from, to);
    m_current = to;
    return true;
}

void CComposite::moveChildrenTo(const CComposite *pSelection, int index)
{
    if (!pSelection)
        return;
    // Each element is taken out, then reinserted at the index clamped to the shortened list. For
    // [A,B,C,D] with selection [A,B] and index 2: after A it is [B,C,A,D], after B [C,A,B,D].
    // Elements not held here are skipped, and m_current is not updated.
    for (CControl *pElement : pSelection->children()) {
        const int from = indexOf(pElement);
        if (from < 0)
            continue;
        m_children.removeAt(from);
        m_children.insert(qBound(0, index, int(m_children.size())), pElement);
    }
}

bool CComposite::reorderChildren(const QList<CControl *> &order)
{
    // Only a permutation is accepted: the same size and, after sorting by pointer, the same
    // entries, duplicates included.
    if (order.size() != m_children.size())
        return false;
    QList<CControl *> sortedNew = order;
    QList<CControl *> sortedOld = m_children;
    std::sort(sortedNew.begin(), sortedNew.end());
    std::sort(sortedOld.begin(), sortedOld.end());
    if (sortedNew != sortedOld)
        return false;
    // The current child is tracked by pointer, so it stays the same control after reordering.
    CControl *pCurrent = childAt(m_current);
    m_children = order;
    if (pCurrent)
        m_current = indexOf(pCurrent);
    return true;
}

// Stored files rely on z and the order of the children together, so a file
// read back draws as saved; only what joins the panel now is lifted.
void CComposite::raiseAboveOthers(const QList<CControl *> &controls)
{
    // A paste raises many controls over many, so they are looked up in a set.
    const auto itemOf = [](WWidget *pWidget) { return qobject_cast<QQuickItem *>(pWidget->widget()); };
    // The controls being raised are excluded from the highest-z search.
    const QSet<const CControl *> raised(controls.cbegin(), controls.cend());
    std::optional<qreal> top;
    // top is the highest z among the widgets of every other child.
    for (const CControl *pChild : m_children) {
        if (raised.contains(pChild))
            continue;
        forEachWidget(pChild, [&top, &itemOf](WWidget *pWidget) {
            if (const QQuickItem *pItem = itemOf(pWidget))
                top = top ? qMax(*top, pItem->z()) : pItem->z();
        });
    }
    std::optional<qreal> low;
    // low is the lowest z among the widgets of the controls being raised.
    for (const CControl *pControl : controls) {
        forEachWidget(pControl, [&low, &itemOf](WWidget *pWidget) {
            if (const QQuickItem *pItem = itemOf(pWidget))
                low = low ? qMin(*low, pItem->z()) : pItem->z();
        });
    }
    // Nothing moves when either side has no items or the raised controls already sit at or above
    // top.
    if (!top || !low || *low >= *top)
        return;
    // Every raised item moves by the same amount, so their relative order is kept. With top 5 and
    // low 2, items at 2 and 4 go to 5 and 7; the lowest ends level with the highest other item.
    const qreal by = *top - *low;
    for (const CControl *pControl : controls) {
        forEachWidget(pControl, [by, &itemOf](WWidget *pWidget) {
            if (QQuickItem *pItem = itemOf(pWidget))
                pItem->setZ(pItem->z() + by);
        });
    }
}

void CComposite::childPositions(const CComposite *pSelection, QList<int> &positions) const
{
    // Positions follow the selection's order, with -1 for any control not held here.
    positions.clear();
    if (!pSelection)
        return;
    for (const CControl *pElement : pSelection->children())
        positions.append(indexOf(pElement));
}

void CComposite::childBounds(QList<QRectF> &rects) const
{
    rects.clear();
    // A null child gives an empty rect, so rects stays aligned index-for-index with the children.
    for (const CControl *pChild : m_children)
        rects.append(pChild ? pChild->bounds() : QRectF());
}

bool CComposite::contains(const CControl *pElement) const
{
    return pElement && indexOf(pElement) >= 0;
}

// The node bound to this composite is going: every child goes with it.
void CComposite::onRemovingNode(HNode *)
{
    // Always removes the first entry: real controls are destroyed, and null entries are dropped
    // directly so the loop ends.
    m_pNode = nullptr;
    while (!m_children.isEmpty()) {
        CControl *pFirst = m_children.first();
        if (pFirst)
            removeChild(pFirst, true);
        else
            m_children.removeFirst();
    }
}

// ---------------------------------------------------------------- state-request chain

// One child now and the next ones every few milliseconds; a pass the next
// call finds unfinished goes on from where it stands.
bool CComposite::requestState()
{
    // Returns true even when polling is off or a child refuses.
    if (!m_bPollActive)
        return true;
    // An index of 0 or past the end starts a fresh pass; one in between resumes the unfinished
    // pass.
    if (m_pollIndex < 1 || m_pollIndex >= m_children.size())
        m_pollIndex = 0;
    if (!m_children.isEmpty())
        requestChildState();
    return true;
}

void CComposite::onGetStateTimerTimeout()
{
    // When the list has shrunk below the index, the pass ends and the index resets.
    if (m_pollIndex >= m_children.size()) {
        m_pollIndex = 0;
        return;
    }
    // With polling off, the chain stops and the index is kept.
    if (m_bPollActive)
        requestChildState();
}

// A null child or a refusal ends the pass where it stands.
bool CComposite::requestChildState()
{
    CControl *pChild = childAt(m_pollIndex);
    // The index stays on a refusing child, so a later pass resumes from it.
    if (!pChild || !pChild->requestState())
        return false;
    ++m_pollIndex;
    // After the last child, m_pollIndex equals the count and the next requestState resets it.
    if (m_pollIndex < m_children.size())
        m_stateTimer.start();
    return true;
}

// ---------------------------------------------------------------- forwarding

// Each control looks for the controls it shares a transform with: the list
// is indexed once for all of them.
void CComposite::initialize()
{
    // The index exists only for the length of the loop.
    const CTransformIndex index;
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->initialize();
    }
}

// This and the forwarding methods below skip null entries and pass the call to each direct child;
// a nested composite passes it on again.
void CComposite::clearWidgets()
{
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->clearWidgets();
    }
}

void CComposite::setVisible(bool visible)
{
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->setVisible(visible);
    }
}

void CComposite::moveBy(const QPointF &offset)
{
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->moveBy(offset);
    }
}

void CComposite::linkTransform(int phase)
{
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->linkTransform(phase);
    }
}

void CComposite::setMode(ControlMode mode)
{
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->setMode(mode);
    }
}

void CComposite::replaceLinkPrefix(const QString &oldPrefix, const QString &newPrefix)
{
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->replaceLinkPrefix(oldPrefix, newPrefix);
    }
}

void CComposite::setParentItem(QQuickItem *pItem)
{
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->setParentItem(pItem);
    }
}

void CComposite::setSelected(bool selected)
{
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->setSelected(selected);
    }
}

void CComposite::reloadImages()
{
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->reloadImages();
    }
}

void CComposite::markProcessorInUse()
{
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->markProcessorInUse();
    }
}

void CComposite::setContextObject(MModel *pModel)
{
    // The model is kept here too, for centringOffset and for the scratch composite in readWith.
    m_pModel = pModel;
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->setContextObject(pModel);
    }
}

WWidget *CComposite::widgetById(quint32 id) const
{
    // Depth-first in child order; the first match wins.
    for (const CControl *pChild : m_children) {
        if (WWidget *pWidget = pChild ? pChild->widgetById(id) : nullptr)
            return pWidget;
    }
    return nullptr;
}

WWidget *CComposite::findWidget(const QString &type) const
{
    for (const CControl *pChild : m_children) {
        if (WWidget *pWidget = pChild ? pChild->findWidget(type) : nullptr)
            return pWidget;
    }
    return nullptr;
}

CControl *CComposite::findByName(const QString &name)
{
    for (CControl *pChild : std::as_const(m_children)) {
        if (CControl *pFound = pChild ? pChild->findByName(name) : nullptr)
            return pFound;
    }
    return nullptr;
}

CControl *CComposite::findById(qint32 id)
{
    for (CControl *pChild : std::as_const(m_children)) {
        if (CControl *pFound = pChild ? pChild->findById(id) : nullptr)
            return pFound;
    }
    return nullptr;
}

bool CComposite::collectSelected(CComposite *pTarget)
{
    bool added = false;
    // Every child is asked, with no early stop, so every selected control gets collected; the
    // result is true if any was added.
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild && pChild->collectSelected(pTarget))
            added = true;
    }
    return added;
}

int CComposite::boundCount() const
{
    int count = 0;
    for (const CControl *pChild : m_children) {
        if (pChild)
            count += pChild->boundCount();
    }
    return count;
}

// ---------------------------------------------------------------- single-child answers

QString CComposite::title() const
{
    // Answers only for exactly one child: a "Label" child titled "Gain" gives "Label : Gain", and
    // one with no title gives just its type.
    if (m_children.size() != 1 || !m_children.first())
        return QString();
    const CControl *pChild = m_children.first();
    const QString childTitle = pChild->title();
    return childTitle.isEmpty() ? pChild->type() : pChild->type() + QStringLiteral(" : ") + childTitle;
}

DPropDialog *CComposite::createPropertiesDialog(QWidget *pParent)
{
    // Without exactly one child there is no dialog.
    if (m_children.size() != 1 || !m_children.first())
        return nullptr;
    return m_children.first()->createPropertiesDialog(pParent);
}

// ---------------------------------------------------------------- current child and paths

CControl *CComposite::currentChildIn(const QString &collection) const
{
    // No current child, because the index is out of range, gives null.
    CControl *pCurrent = childAt(m_current);
    if (!pCurrent)
        return nullptr;
    // When this composite is the named collection, its current child is the answer; otherwise the
    // current child is asked in turn.
    return m_type == collection ? pCurrent : pCurrent->currentChildIn(collection);
}

bool CComposite::selectChild(const QString &collection, const QString &name)
{
    // In the named collection only direct children are compared, and the first with that name
    // becomes current. Otherwise the first child that manages the selection ends the search.
    if (m_type == collection) {
        for (int i = 0; i < m_children.size(); ++i) {
            if (m_children.at(i) && m_children.at(i)->name() == name) {
                m_current = i;
                return true;
            }
        }
        return false;
    }
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild && pChild->selectChild(collection, name))
            return true;
    }
    return false;
}

// Each child is offered the rest of the path; the first that matches becomes
// current. A path that is not found is left as it was.
bool CComposite::findByPath(QString &path)
{
    const QString original = path;
    // A refused step returns false at once; an empty remainder means the path ends at this
    // composite.
    if (!consumePathStep(path))
        return false;
    if (path.isEmpty())
        return true;
    for (int i = 0; i < m_children.size(); ++i) {
        // Each child works on its own copy, so a failed attempt leaves the path intact for the
        // next one.
        QString rest = path;
        if (m_children.at(i) && m_children.at(i)->findByPath(rest)) {
            m_current = i;
            path = rest;
            return true;
        }
    }
    path = original;
    return false;
}

QString CComposite::path(const CControl *pTarget) const
{
    // For a composite target, its own name ends the path.
    if (pTarget == this)
        return m_name;
    // A composite with no parent writes ".." as its step, so a composite named "Main" under the
    // root gives "..\Main".
    const QString step = m_pParent ? m_name : QStringLiteral("..");
    for (const CControl *pChild : m_children) {
        const QString childPath = pChild ? pChild->path(pTarget) : QString();
        if (!childPath.isEmpty())
            return step + QLatin1Char('\\') + childPath;
    }
    return QString();
}

bool CComposite::isNameUnique(const QString &name, const CControl *pExcept) const
{
    // Without an exception, the base check decides; with one, only the direct children here are
    // compared.
    if (!pExcept)
        return CControl::isNameUnique(name, nullptr);
    for (const CControl *pChild : m_children) {
        if (pChild && pChild != pExcept && pChild->name() == name)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- bounds, scale and centring

const WWidget *CComposite::panelBoundsWidget() const
{
    // Depth-first: nested composites are searched first, then each non-Dialer control's own
    // "bounds" widget.
    for (const CControl *pChild : m_children) {
        if (!pChild)
            continue;
        if (const auto *pComposite = qobject_cast<const CComposite *>(pChild)) {
            if (const WWidget *pBounds = pComposite->panelBoundsWidget())
                return pBounds;
        } else if (!isType(pChild, "Dialer")) {
            if (const WWidget *pBounds = pChild->findWidget(QStringLiteral("bounds")))
                return pBounds;
        }
    }
    return nullptr;
}

QRectF CComposite::bounds() const
{
    // The bounds widget's geometry wins over the union of the children.
    if (const WWidget *pBounds = panelBoundsWidget())
        return pBounds->geometry();
    QRectF rect;
    for (const CControl *pChild : m_children) {
        if (pChild)
            rect = rect.united(pChild->bounds());
    }
    return rect;
}

void CComposite::setScale(float factor, float size, bool flag)
{
    // A "Panel" computes its own factor from the screen and ignores the one passed in.
    if (m_kind == QLatin1String("Panel")) {
        scaleToScreen(size, flag);
        return;
    }
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->setScale(factor, size, flag);
    }
}

// Fits the panel's "bounds" to the given length: its width on a tall screen,
// else its height. A panel without one keeps its controls where and as large
// as they were placed; a zero length scales nothing.
void CComposite::scaleToScreen(float size, bool flag)
{
    const QScreen *pScreen = QGuiApplication::primaryScreen();
    if (!pScreen || !UNumbers::isPositive(size) || !panelBoundsWidget())
        return;
    const QRect screen = pScreen->geometry();
    // Inclusive edges, so this equals the screen width.
    const int width = screen.right() - screen.left() + 1;
    const int height = screen.bottom() - screen.top() + 1;
    if (width <= 0)
        return;
    const QRectF rect = bounds();
    // A screen at least twice as tall as wide divides by the bounds width: 1080x2400 uses width,
    // 1920x1080 uses height.
    const double divisor = double(height) / width >= 2.0 ? rect.width() : rect.height();
    // Also rejects NaN, which fails every comparison.
    if (!(divisor > 0.0))
        return;
    // For example, size 1000 with a bounds height of 500 gives a factor of 2 for each child.
    const float newFactor = float(size / divisor);
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->setScale(newFactor, size, flag);
    }
}

bool CComposite::centerHorizontally(const QString &type, float canvasWidth)
{
    // Also rejects NaN.
    if (!(canvasWidth > 0.0f))
        return false;
    // A custom panel is centred by moving its children, and only this case returns true.
    if (m_panelType == PanelCustom) {
        centerContent(canvasWidth);
        return true;
    }
    if (m_type == type) {
        // Non-zero only for a "Controls" composite, because centringOffset checks the type.
        const double offset = centringOffset(canvasWidth);
        if (offset != 0.0)
            moveBy(QPointF(offset, 0.0));
        return false;
    }
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->centerHorizontally(type, canvasWidth);
    }
    return false;
}

void CComposite::centerContent(float canvasWidth)
{
    const double offset = centringOffset(canvasWidth);
    if (offset == 0.0)
        return;
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->moveBy(QPointF(offset, 0.0));
    }
}

// Only what moves is measured: the combination controls span the panel
// whatever it is told, so measuring them would leave the rest to creep by
// half the last move on every centring.
double CComposite::centringOffset(float canvasWidth) const
{
    if (!(canvasWidth > 0.0f) || m_type != QLatin1String("Controls"))
        return 0.0;
    QRectF rect;
    // Custom panels are centred only when the canvas asks for horizontal centring, and they
    // measure their content; zero height means nothing to centre.
    if (m_panelType == PanelCustom) {
        const CCanvas *pCanvas = m_pModel ? m_pModel->canvas() : nullptr;
        if (!pCanvas || !pCanvas->isHorizCenter())
            return 0.0;
        rect = contentBounds();
        if (!(rect.height() > 0.0))
            return 0.0;
    } else if (const WWidget *pBounds = panelBoundsWidget()) {
        rect = pBounds->geometry();
    } else {
        // Without a bounds widget, the controls that span the panel are left out of the measure.
        for (const CControl *pChild : m_children) {
            if (pChild && !pChild->spansPanel())
                rect = rect.united(pChild->bounds());
        }
    }
    // Content wider than the canvas stays: centred, part of it would leave the panel.
    if (!(rect.width() > 0.0) || rect.width() > canvasWidth)
        return 0.0;
    // Half the difference between the right and left margins. For canvas 800 and a rect at x 100
    // with width 400: right margin 300, left 100, offset 100, leaving 200 on each side.
    const double offset = (canvasWidth - (rect.x() + rect.width()) - rect.x()) / 2.0;
    // A panel centred once measures a few thousandths off, and would count as
    // off centre at every later Layout OK.
    return qAbs(offset) < PlaceTolerance ? 0.0 : offset;
}

// The children's union, where a child with a "bounds" widget counts only as
// a dialer, and the combination controls add only their vertical extent.
QRectF CComposite::contentBounds() const
{
    QRectF rect;
    QList<QRectF> verticalOnly;
    for (const CControl *pChild : m_children) {
        if (!pChild)
            continue;
        // Spanning controls are set aside and added after the others.
        if (pChild->spansPanel()) {
            verticalOnly.append(pChild->bounds());
            continue;
        }
        // A child with its own "bounds" widget is left out, unless it is a dialer.
        if (pChild->findWidget(QStringLiteral("bounds")) && !isType(pChild, "Dialer"))
            continue;
        rect = rect.united(pChild->bounds());
    }
    for (const QRectF &extent : std::as_const(verticalOnly))
        rect = widenedDown(rect, extent);
    return rect;
}

// A panel drawn to its "bounds" is scaled to the canvas by its own rule
// (scaleToScreen), which would undo a fit at the next refresh.
QList<CControl::CanvasPlace> CComposite::fitPlaces(const QSizeF &canvas, const Arrangement &before) const
{
    // An empty list means nothing is moved.
    if (panelBoundsWidget())
        return {};
    QList<CControl *> arrangement;
    // Places are computed for the leaf controls, in tree order.
    forEachControl([&arrangement](CControl *pControl) { arrangement.append(pControl); });
    return canvasPlaces(arrangement, canvas, CanvasRule::WholeControl, before);
}

int CComposite::fitOntoCanvas(const QSizeF &canvas, int *pResized)
{
    const QList<CanvasPlace> places = fitPlaces(canvas);
    // Returns the number of places even when none needed resizing; the resized count goes out
    // through pResized.
    const int resized = takePlaces(places);
    if (pResized)
        *pResized = resized;
    return int(places.size());
}

// ---------------------------------------------------------------- panel types and titles

QString CComposite::panelTypeName() const
{
    switch (m_panelType) {
    case PanelComplete:
        return QStringLiteral("complete");
    case PanelTemplate:
        return QStringLiteral("template");
    case PanelCustom:
        return QStringLiteral("custom");
    // PanelNone gives an empty name, which writeXml also uses as the panel's type.
    default:
        return QString();
    }
}

// An empty text lets the panel infer its type: a drop site makes a template,
// a single child a custom panel, anything else a complete one.
void CComposite::setPanelType(const QString &text)
{
    // Only a "Controls" composite has a panel type; unknown text leaves the current type.
    if (m_type != QLatin1String("Controls"))
        return;
    if (text.isEmpty()) {
        if (findWidget(QStringLiteral("dropsite")))
            m_panelType = PanelTemplate;
        else
            m_panelType = m_children.size() == 1 ? PanelCustom : PanelComplete;
    } else if (text == QLatin1String("complete")) {
        m_panelType = PanelComplete;
    } else if (text == QLatin1String("template")) {
        m_panelType = PanelTemplate;
    } else if (text == QLatin1String("custom")) {
        m_panelType = PanelCustom;
    }
}

QString CComposite::treeIcon() const
{
    // Only scenes and panels get an icon; an empty path is returned for any other kind.
    if (m_kind == QLatin1String("Scene"))
        return QStringLiteral(":/images/Collections.png");
    if (m_kind != QLatin1String("Panel"))
        return QString();
    switch (m_panelType) {
    case PanelComplete:
        return QStringLiteral(":/images/CompletePanel.png");
    case PanelTemplate:
        return QStringLiteral(":/images/TemplatePanel.png");
    case PanelCustom:
        return QStringLiteral(":/images/CustomPanel.png");
    default:
        return QString();
    }
}

CControl *CComposite::titleLabel() const
{
    // The first direct child named "Title" of type "Label" that also has a "label" widget.
    for (CControl *pChild : m_children) {
        if (pChild && pChild->name() == QLatin1String("Title") && pChild->type() == QLatin1String("Label")
            && pChild->findWidget(QStringLiteral("label")))
            return pChild;
    }
    return nullptr;
}

QString CComposite::titleText() const
{
    const CControl *pLabel = titleLabel();
    // titleLabel only returns a control that has a "label" widget, so the lookup here finds one.
    return pLabel ? pLabel->findWidget(QStringLiteral("label"))->text() : QString();
}

void CComposite::setTitle(const QString &text)
{
    // The name changes even when there is no title label to update.
    m_name = text;
    if (const CControl *pLabel = titleLabel())
        pLabel->findWidget(QStringLiteral("label"))->setLabelText(text);
}

// ---------------------------------------------------------------- project tree

void CComposite::buildTree(QStandardItem *pItem, QTreeView *pView)
{
    // With no parent item, this composite gets no row and its children get none either; only the
    // recursion happens.
    if (!pItem) {
        for (CControl *pChild : std::as_const(m_children)) {
            if (pChild)
                pChild->buildTree(nullptr, pView);
        }
        return;
    }
    const QString text = titleText();
    // A title label's text renames the composite before its row is made.
    if (!text.isEmpty())
        m_name = text;
    auto *pNewItem = new QStandardItem(m_name);
    pNewItem->setIcon(UIconCache::icon(treeIcon()));
    pNewItem->setFlags(Qt::ItemFlags(QFlag(m_type == QLatin1String("Controls") ? TreeItem::LinkFlags : TreeItem::RowFlags)));
    // The pointer is stored as a 64-bit number so a tree item can be mapped back to this
    // composite.
    pNewItem->setData(QVariant::fromValue<quint64>(quint64(quintptr(this))), TreeItem::HandleRole);
    pItem->appendRow(pNewItem);
    // Taken after appendRow, once the item belongs to a model and its index is valid.
    m_treeIndex = pNewItem->index();
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->buildTree(pNewItem, pView);
    }
    // Expansion needs both the flag and a view.
    if (m_bExpanded && pView)
        pView->expand(pNewItem->index());
}

void CComposite::buildTreeItems(QStandardItem *pItem)
{
    // The children go straight under pItem, with no row for this composite and no view to expand
    // in.
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->buildTree(pItem, nullptr);
    }
}

// ---------------------------------------------------------------- writing and diagnostics

// The root has no kind and so writes only its child collection.
bool CComposite::writeXml(XmlWriter *pWriter)
{
    // A null writer counts as success.
    if (!pWriter)
        return true;
    // A panel also writes its panel type name.
    if (m_kind == QLatin1String("Panel"))
        pWriter->writeStartElementTyped(m_kind, m_name, panelTypeName());
    else
        pWriter->writeStartElementNamed(m_kind, m_name);
    // The type element wraps the children and is closed before the kind element, in reverse order
    // of opening.
    pWriter->writeStartElement(m_type);
    for (CControl *pChild : std::as_const(m_children)) {
        if (pChild)
            pChild->writeXml(pWriter);
    }
    pWriter->writeEndElement(m_type);
    pWriter->writeEndElement(m_kind);
    return true;
}

void CComposite::dump() const
{
    qCDebug(lcModel) << "-----------------------";
    qCDebug(lcModel) << panelTypeName();
    dumpOwn();
    for (const CControl *pChild : m_children) {
        if (pChild)
            pChild->dump();
    }
}

// ---------------------------------------------------------------- reading elements from XML

bool CComposite::readWith(XControlHandler &handler, const std::function<bool(XmlHandler *)> &parse,
                          QList<CControl *> *pAdopted)
{
    // The handler fills a scratch composite, so a failed parse leaves this one untouched; it
    // copies type, kind and model so elements are read in the same context.
    CComposite scratch;
    scratch.m_type = m_type;
    scratch.m_kind = m_kind;
    scratch.m_pModel = m_pModel;
    handler.setReceiver(&scratch);
    if (!parse(&handler)) {
        // The scratch's destructor then deletes the elements it owns.
        releaseNodes(&scratch);
        return false;
    }
    // Taken out of the scratch, so its destructor finds nothing to delete.
    const QList<CControl *> adopted = std::exchange(scratch.m_children, {});
    // The file may have set the type, and it is copied back.
    m_type = scratch.m_type;
    for (CControl *pElement : adopted) {
        // A listing composite does not parent them, and the scratch is going.
        if (m_bNotOwner && pElement && pElement->parentComposite() == &scratch)
            pElement->setParentComposite(nullptr);
        // addChild parents the element to this composite when it owns its children.
        addChild(pElement);
    }
    // Only what was read is set up and asked for its state: the elements
    // already here are, and doing them again makes each drop cost the panel.
    {
        // One control finds its transform partners in one pass; more share an index.
        std::optional<CTransformIndex> index;
        // A single element does without the shared index.
        if (adopted.size() > 1)
            index.emplace();
        for (CControl *pElement : adopted)
            pElement->initialize();
    }
    // Every element completes phase 0 before any starts phase 1.
    for (int phase = 0; phase < 2; ++phase) {
        for (CControl *pElement : adopted)
            pElement->linkTransform(phase);
    }
    if (pAdopted)
        *pAdopted = adopted;
    return true;
}

bool CComposite::readElements(HNode *pHardwareRoot, HNode *pNode, const QString &path, const QString &section,
                              MProject *pProject, CCanvas *pCanvas, QString *pFileVersion, const Replay &replay,
                              CDamageReport *pDamage)
{
    // Set before the checks, so it changes even when the read is refused.
    WDelegate::instance()->setSourceFile(path);
    // A document read before holds all there is: the file need not be there any more.
    if (!m_pModel || (!replay && !QFile::exists(path)))
        return false;
    XControlHandler handler;
    handler.setHardwareRoot(pHardwareRoot);
    handler.setTemplateNode(pNode);
    handler.setControlName(section);
    handler.setProject(pProject);
    handler.setCanvas(pCanvas);
    handler.setDamageReport(pDamage);
    const auto parse = [&](XmlHandler *pHandler) {
        // A replay takes the place of parsing the file.
        return replay ? replay(pHandler) : XmlHandler::parseFile(path, pHandler);
    };
    if (!readWith(handler, parse, nullptr))
        return false;
    // The caller's version is overwritten only when the handler found one.
    if (pFileVersion && !handler.fileVersion().isNull())
        *pFileVersion = handler.fileVersion();
    return true;
}

bool CComposite::loadFromFile(const QString &path, HNode *pHardwareRoot, HNode *pNode, MModel *pModel,
                              MProject *pProject, CCanvas *pCanvas, QString *pFileVersion, const Replay &replay,
                              CDamageReport *pDamage)
{
    // Set before reading so the scratch composite gets the model; afterwards every child gets it
    // too, even if the read failed.
    m_pModel = pModel;
    const bool read = readElements(pHardwareRoot, pNode, path, QString(), pProject, pCanvas, pFileVersion,
                                   replay, pDamage);
    setContextObject(pModel);
    return read;
}

QList<CControl *> CComposite::addControlsFromXml(HNode *pHardwareRoot, const QByteArray &xml)
{
    XControlHandler handler;
    handler.setHardwareRoot(pHardwareRoot);
    QList<CControl *> adopted;
    // A failed parse leaves the list empty, and nothing is added.
    readWith(handler, [&](XmlHandler *pHandler) { return XmlHandler::parseData(xml, pHandler); }, &adopted);
    return adopted;
}

CControl *CComposite::addFromXml(HNode *pHardwareRoot, const QByteArray &xml)
{
    const QList<CControl *> adopted = addControlsFromXml(pHardwareRoot, xml);
    // Null unless the XML held exactly one control.
    return adopted.size() == 1 ? adopted.first() : nullptr;
}

QList<CControl *> CComposite::pasteControls(HNode *pHardwareRoot, const QByteArray &xml, MModel *pModel)
{
    WDelegate *pDelegate = WDelegate::instance();
    // The delegate's scale is held at 1 while reading, then set to the model's view scale, or back
    // to the old one without a model.
    const float scale = pDelegate->scale();
    pDelegate->setScale(1.0f);
    setContextObject(pModel);
    const QList<CControl *> pasted = addControlsFromXml(pHardwareRoot, xml);
    pDelegate->setScale(pModel ? pModel->viewScale() : scale);
    for (CControl *pControl : pasted) {
        // Pasted controls come in selected and attached to the model.
        pControl->setSelected(true);
        pControl->attachModel(pModel);
    }
    return pasted;
}

// The control read last moves so that its top-left corner lands on the position.
CControl *CComposite::placeLastAdded(int countBefore, const QPointF &position)
{
    // When nothing was added there is nothing to place; otherwise the last child is taken to be
    // the one just read.
    if (childCount() <= countBefore)
        return nullptr;
    CControl *pControl = m_children.last();
    // Moves by the difference: bounds at (40,30) and position (100,100) give a move of (60,70).
    if (pControl)
        pControl->moveBy(position - pControl->bounds().topLeft());
    return pControl;
}

QString CComposite::controlTemplatePath(const HNode *pNode, QString &name)
{
    if (!pNode)
        return QString();
    // name is passed by reference and may be rewritten below.
    const QString path = pNode->parameterFilePath(name);
    QSettings settings;
    // A level control is one whose name holds the translated "Level" or, in any case, "Volume";
    // with ranges, the "Level" setting picks the twin file for "button".
    const bool level = name.contains(tr("Level")) || name.contains(QLatin1String("Volume"), Qt::CaseInsensitive);
    if (pNode->hasRanges() && level) {
        const QString choice = settings.value(tr("Level"), tr("slider")).toString();
        return choice == tr("button") ? HNode::twinFilePath(path) : path;
    }
    // With the "Meter" setting at "image", the twin file is used and "Meter" is renamed
    // "MeterImage" unless the name already holds it.
    if (name.contains(QLatin1String("Meter")) || name.contains(QLatin1String("MeterImage"), Qt::CaseInsensitive)) {
        const QString choice = settings.value(tr("Meter"), tr("bar")).toString();
        if (choice != tr("image"))
            return path;
        if (!name.contains(QLatin1String("MeterImage")))
            name.replace(QLatin1String("Meter"), QLatin1String("MeterImage"));
        return HNode::twinFilePath(path);
    }
    return path;
}

CControl *CComposite::createControlForNode(HNode *pHardwareRoot, HNode *pNode, const QString &name,
                                           const QPointF &position)
{
    // A refusal from prepareControl returns null before any file is read.
    if (!pNode || !pHardwareRoot || !pNode->prepareControl(name, m_pModel))
        return nullptr;
    // Copied because controlTemplatePath may rename the section.
    QString section = name;
    const QString path = controlTemplatePath(pNode, section);
    pNode->clearParameterList(section);
    const int before = childCount();
    readElements(pHardwareRoot, pNode, path, section);
    CControl *pControl = placeLastAdded(before, position);
    // Fills index 1 from the node, and only when it is not already set.
    if (pControl)
        pControl->attributes().setIndex1IfUnset(pNode->index());
    return pControl;
}

QString CComposite::graphicsTemplateName(const QString &displayName)
{
    // Display names are marked for translation and compared in their translated form against base
    // file names.
    static const char *const names[][2] = {
        {QT_TR_NOOP("Label"), "Label"},
        {QT_TR_NOOP("Image"), "Image"},
        {QT_TR_NOOP("Frame"), "Frame"},
        {QT_TR_NOOP("Region"), "Region"},
        {QT_TR_NOOP("Setup Button"), "SettingsButton"},
        {QT_TR_NOOP("Connection Indicator"), "ConnectionIndicator"},
    };
    for (const auto &entry : names) {
        if (displayName == tr(entry[0]))
            return QLatin1String(entry[1]);
    }
    // An unknown name gives an empty base, and createFromGraphics then returns null.
    return QString();
}

CControl *CComposite::createFromGraphics(const QString &name, const QPointF &position)
{
    const QString base = graphicsTemplateName(name);
    if (base.isEmpty())
        return nullptr;
    const int before = childCount();
    // The template is read from the application's resources, under the base name.
    readElements(nullptr, nullptr, QStringLiteral(":/data/Graphics/") + base + QStringLiteral(".xml"), base);
    return placeLastAdded(before, position);
}

CControl *CComposite::createPanelLink(CControl *pTarget, const QPointF &position)
{
    const int before = childCount();
    // The link template comes from resources; if it has a "panellink" widget, that widget is
    // pointed at the target.
    readElements(nullptr, nullptr, QStringLiteral(":/data/Velmora/Link.xml"), QString());
    CControl *pLink = placeLastAdded(before, position);
    if (WWidget *pWidget = pLink ? pLink->findWidget(QStringLiteral("panellink")) : nullptr)
        pWidget->setLinkTarget(pTarget);
    return pLink;
}
