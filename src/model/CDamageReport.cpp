/*
 * Records what an open had to drop or repair in a project and turns it into one text for the user.
 * Each add method files a control under its own category: a ControlRepairs list, in the order met
 * with one entry per control, or a Marks set. Both are keyed by address and guarded by QPointer,
 * so a destroyed control's address carries nothing over to a later one. The order of calls
 * matters: addUnusableId must come before addRenumberedControl to get the id-specific reason, and
 * geometry faults must come before addMovedControl to be included. text() walks the categories in
 * a fixed order and names each control by where it stands now, or by where it was read if it is
 * gone.
 */
#include "model/CDamageReport.h"

#include "dialogs/DMessageBox.h"
#include "model/CComposite.h"
#include "model/CControl.h"

#include <QRegularExpression>

#include <limits>

// The index alone is not trusted: a destroyed control's QPointer reads null, so a new control at a
// reused address fails the check and gets a fresh entry, while the old entry stays with the place
// it was read at.
CDamageReport::ControlRepair &CDamageReport::ControlRepairs::of(const CControl *pControl)
{
    const auto found = at.constFind(pControl);
    if (found != at.cend() && items.at(*found).pControl == pControl)
        return items[*found];
    // The place is captured now, while the control still exists, so itemized can name it even
    // after it is destroyed.
    at.insert(pControl, items.size());
    items.append(ControlRepair{pControl, locatedPlaceOf(pControl), {}});
    return items.last();
}

const CDamageReport::ControlRepair *CDamageReport::ControlRepairs::find(const CControl *pControl) const
{
    const auto found = at.constFind(pControl);
    // A null control, an unknown address, or a stale entry whose control is gone all give null,
    // using the same guard as of().
    if (!pControl || found == at.cend() || items.at(*found).pControl != pControl)
        return nullptr;
    return &items.at(*found);
}

// A null control is ignored, and each text is kept once per control, so repeated reports of one
// picture name add a single line.
void CDamageReport::addTold(ControlRepairs &repairs, const CControl *pControl, const QString &text)
{
    if (!pControl)
        return;
    QStringList &told = repairs.of(pControl).told;
    if (!told.contains(text))
        told << text;
}

void CDamageReport::addForeignPicture(const CControl *pControl, const QString &name)
{
    addTold(m_foreignPictures, pControl, name);
}

void CDamageReport::addUnreadablePicture(const CControl *pControl, const QString &name)
{
    addTold(m_unreadablePictures, pControl, name);
}

// Besides adding its own entry, this rewrites the stored place of the control in the other lists.
// It has no widgets, so locatedPlaceOf now gives its id rather than a position. Geometry faults
// and moves are not among the lists rewritten.
void CDamageReport::addControlWithoutWidgets(const CControl *pControl)
{
    if (!pControl)
        return;
    m_noWidgets.of(pControl);
    // Gone once told: whatever else is told of it names it as it was read.
    const QString read = locatedPlaceOf(pControl);
    for (ControlRepairs *pRepairs :
         {&m_foreignPictures, &m_unreadablePictures, &m_renumbered, &m_unusableIds, &m_lostWidgetNumbers}) {
        const auto found = pRepairs->at.constFind(pControl);
        if (found != pRepairs->at.cend() && pRepairs->items.at(*found).pControl == pControl)
            pRepairs->items[*found].place = read;
    }
}

// Only the first call per control counts. The texts start from the control's recorded geometry
// faults, and sizes and places are compared as pointText shows them, so a width read as 100.4 and
// now 100 is not told as a resize.
void CDamageReport::addMovedControl(const CControl *pControl, const QRectF &read)
{
    if (!pControl || m_moved.find(pControl))
        return;
    QStringList told;
    if (const ControlRepair *pFaults = m_geometryFaults.find(pControl))
        told = pFaults->told;
    const QRectF bounds = pControl->bounds();
    const bool resized = pointText(QPointF(bounds.width(), bounds.height()))
                         != pointText(QPointF(read.width(), read.height()));
    const bool placed = pointText(bounds.topLeft()) != pointText(read.topLeft());
    // A size the file gave unusable is told with what it was; another was
    // fitted to the canvas.
    if (resized && hasUnusableSize(pControl))
        told << tr("its size is now %1").arg(sizeText(bounds.size()));
    else if (resized)
        told << tr("resized from %1 to %2").arg(sizeText(read.size()), sizeText(bounds.size()));
    // The off-canvas wording is used only when no fault or resize was told before it.
    if (placed)
        told << (told.isEmpty() ? tr("moved from %1, which lies off the canvas") : tr("moved from %1"))
                    .arg(pointText(read.topLeft()));
    if (told.isEmpty())
        told << tr("its place or size could not be read");
    m_moved.of(pControl).told = told;
}

bool CDamageReport::isMarked(const Marks &marks, const CControl *pControl)
{
    // QHash::value yields a null QPointer for an absent or destroyed control, which never equals a
    // live address.
    return pControl && marks.value(pControl) == pControl;
}

bool CDamageReport::mark(Marks &marks, const CControl *pControl)
{
    // Inserting over a stale entry replaces it, so a new control at a dead control's address can
    // be marked afresh.
    if (!pControl || isMarked(marks, pControl))
        return false;
    marks.insert(pControl, pControl);
    return true;
}

QString CDamageReport::placeOf(const CControl *pControl)
{
    if (!pControl)
        return QString();
    const CControl *pPanel = pControl->parentComposite();
    // The panel is named only when the control has a parent composite; otherwise the bare name is
    // given.
    return pPanel ? tr("%1 on panel %2").arg(pControl->name(), pPanel->name()) : pControl->name();
}

QString CDamageReport::locatedPlaceOf(const CControl *pControl)
{
    if (!pControl)
        return QString();
    // A control without widgets has no position to show, so its id tells it apart, unless the id
    // is 0.
    if (pControl->widgets().isEmpty())
        return pControl->id() != 0 ? tr("%1, id %2").arg(placeOf(pControl), QString::number(quint32(pControl->id())))
                                   : placeOf(pControl);
    return tr("%1 at %2").arg(placeOf(pControl), pointText(pControl->bounds().topLeft()));
}

QString CDamageReport::pointText(const QPointF &point)
{
    // As the control's properties show its X and Y, or its width and height.
    return tr("%1, %2").arg(QString::number(int(float(point.x()))), QString::number(int(float(point.y()))));
}

QString CDamageReport::sizeText(const QSizeF &size)
{
    return tr("%1 \u00d7 %2")
        .arg(QString::number(int(float(size.width()))), QString::number(int(float(size.height()))));
}

QString CDamageReport::quoted(const QString &written)
{
    constexpr int longest = 24;
    // Longer than 24 characters keeps the first 24 plus an ellipsis, so a 30-character id shows 24
    // of them.
    const QString shown = written.size() > longest ? written.left(longest) + QChar(0x2026) : written;
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

void CDamageReport::addUnusableId(const CControl *pControl, const QString &written)
{
    // The mark is set once, but the written text is replaced on each call, so the last text given
    // is the one classified.
    mark(m_unusableId, pControl);
    if (pControl)
        m_unusableIdTexts.insert(pControl, written);
}

void CDamageReport::addRenumberedControl(const CControl *pControl, const CControl *pHolder)
{
    if (!pControl)
        return;
    QString reason;
    // Not marked unusable means the id clashed, and the holder's current id and place explain it.
    if (!hasUnusableId(pControl)) {
        reason = pHolder ? tr("its id %1 is that of %2")
                               .arg(QString::number(quint32(pHolder->id())), locatedPlaceOf(pHolder))
                         : tr("its id was that of another control");
        addTold(m_renumbered, pControl, reason);
        return;
    }
    // The empty case is tested first, since toLongLong fails on it too. "-5" parses and is
    // negative. A 20-digit run fails to parse, matches the digit pattern and has no minus, so it
    // is told as too large. "0" names no control. "4294967296" parses but is over the 32-bit
    // limit. "abc" is not a number.
    const QString written = m_unusableIdTexts.value(pControl).trimmed();
    bool number = false;
    const qlonglong value = written.toLongLong(&number);
    // Digits beyond 64 bits read as no number, yet are one.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    // When parsing fails, the sign comes from a leading minus, so an overlong negative run is
    // still told as negative.
    const bool negative = number ? value < 0 : written.startsWith(QLatin1Char('-'));
    if (written.isEmpty())
        reason = tr("it had no id");
    else if ((number || digits.match(written).hasMatch()) && negative)
        reason = tr("its id %1 is negative").arg(quoted(written));
    else if (number && value == 0)
        reason = tr("its id %1 names no control").arg(quoted(written));
    else if (number || digits.match(written).hasMatch())
        reason = tr("its id %1 is larger than the largest id, %2")
                     .arg(quoted(written), QString::number(std::numeric_limits<quint32>::max()));
    else
        reason = tr("its id %1 is not a number").arg(quoted(written));
    addTold(m_unusableIds, pControl, reason);
}

void CDamageReport::addLostWidgetNumbers(const CControl *pControl, const QList<WidgetNumber> &numbers)
{
    if (!pControl || numbers.isEmpty())
        return;
    QStringList told;
    for (const WidgetNumber &number : numbers) {
        const QString written = quoted(number.written);
        // A given of 0 means the number was dropped rather than replaced.
        if (number.given == 0)
            told << (number.link ? tr("the %1's link %2 was left out") : tr("the %1's id %2 was left out"))
                        .arg(number.widget, written);
        else
            told << (number.link ? tr("the %1's link %2 is now %3") : tr("the %1's id %2 is now %3"))
                        .arg(number.widget, written, QString::number(number.given));
    }
    // Unlike addTold, these texts are appended without removing duplicates, and repeated calls
    // accumulate.
    m_lostWidgetNumbers.of(pControl).told << told;
}

QString CDamageReport::itemized(const ControlRepairs &repairs, bool withId)
{
    QStringList lines;
    for (const ControlRepair &repair : repairs.items) {
        const CControl *pControl = repair.pControl.data();
        // A live control is named where it stands now; a destroyed one falls back to the place
        // stored when its entry was made.
        QString place = pControl ? locatedPlaceOf(pControl) : repair.place;
        if (withId && pControl)
            place = tr("%1, now id %2").arg(place, QString::number(quint32(pControl->id())));
        // A control of many widgets may have many settings put right: its line stays one a box can show.
        constexpr int mostTold = 4;
        // Six texts, for example, show the first four followed by "and 2 more".
        QStringList told = repair.told.mid(0, mostTold);
        if (repair.told.size() > mostTold)
            told << tr("and %n more", nullptr, int(repair.told.size()) - mostTold);
        lines << (told.isEmpty() ? place : tr("%1: %2").arg(place, told.join(QStringLiteral(", "))));
    }
    const QString indent = QStringLiteral("\n    ");
    // The leading indent puts the first line below the heading the caller prefixes.
    return indent + DMessageBox::listed(lines).join(indent);
}

// Duplicates collapse in first-seen order: ["A", "B", "A"] gives "A (2 times)" then "B". The
// repeated form is translated with the count as plural.
QString CDamageReport::listed(const QStringList &texts, const char *repeated)
{
    QStringList order;
    QHash<QString, int> counts;
    for (const QString &text : texts) {
        // The post-increment sees 0 only on the first occurrence, which fixes the order.
        if (counts[text]++ == 0)
            order << text;
    }
    QStringList lines;
    for (const QString &text : std::as_const(order)) {
        const int count = counts.value(text);
        lines << (count > 1 ? tr(repeated, nullptr, count).arg(text) : text);
    }
    const QString indent = QStringLiteral("\n    ");
    return indent + DMessageBox::listed(lines).join(indent);
}

void CDamageReport::addUnreadGeometry(const CControl *pControl, const QString &widget, const QString &setting,
                                      const QString &written)
{
    // The fault text is only stored here; it reaches the user through addMovedControl, which
    // copies it.
    mark(m_unreadGeometry, pControl);
    addTold(m_geometryFaults, pControl,
            tr("the %1's %2 %3 is not a number and was read as 0").arg(widget, setting, quoted(written)));
}

void CDamageReport::addUnusableSize(const CControl *pControl, const QString &widget, const QString &setting,
                                    const QString &written)
{
    // An unusable size counts as unread geometry too, so both marks are set.
    mark(m_unreadGeometry, pControl);
    mark(m_unusableSize, pControl);
    addTold(m_geometryFaults, pControl,
            tr("the %1's %2 %3 is not a usable size").arg(widget, setting, quoted(written)));
}

bool CDamageReport::isEmpty() const
{
    // Geometry faults and the marks are not checked: they show only through the moved list.
    return m_foreignPictures.isEmpty() && m_unreadablePictures.isEmpty() && m_noWidgets.isEmpty()
           && m_moved.isEmpty() && m_emptyCollections.isEmpty() && !m_bPanelAdded
           && !m_bReadIncompletely && !m_bCanvasRepaired && m_renumbered.isEmpty()
           && m_unusableIds.isEmpty() && m_lostWidgetNumbers.isEmpty() && m_fieldsWithMarkup.isEmpty();
}

// Sections appear only when they have content, separated by blank lines. The heading and the
// closing save line are always present, since isEmpty is not consulted here.
QString CDamageReport::text(const QString &path) const
{
    QStringList parts;
    parts << tr("The project %1 held content that could not be used as it was:").arg(path);
    if (m_bReadIncompletely)
        parts << tr("The project file could not be read to its end: what came after was left out.");
    if (m_bCanvasRepaired)
        parts << tr("The canvas had no usable size or aspect ratio and was set to the default device.");
    if (!m_foreignPictures.isEmpty())
        parts << tr("These controls name pictures that are not part of the project; the pictures were left out:")
                     + itemized(m_foreignPictures, false);
    if (!m_unreadablePictures.isEmpty())
        parts << tr("These controls name pictures packed with the project that cannot be read as pictures; the "
                    "pictures were left out:")
                     + itemized(m_unreadablePictures, false);
    if (!m_noWidgets.isEmpty())
        parts << tr("These controls have nothing to draw them and were left out:") + itemized(m_noWidgets, false);
    if (!m_moved.isEmpty())
        parts << tr("These controls had no usable place or size and were brought onto the canvas:")
                     + itemized(m_moved, false);
    if (!m_renumbered.isEmpty())
        parts << tr("These controls had the id of another control and were given a new one:")
                     + itemized(m_renumbered, true);
    if (!m_unusableIds.isEmpty())
        parts << tr("These controls had an id no control can have and were given a new one:")
                     + itemized(m_unusableIds, true);
    if (!m_lostWidgetNumbers.isEmpty())
        parts << tr("These controls had a widget id or link that no control can have; it was set to what the "
                    "control's other widgets name, or to a number of the control's own that links them again:")
                     + itemized(m_lostWidgetNumbers, false);
    if (!m_fieldsWithMarkup.isEmpty())
        parts << tr("These fields of the project information held markup, which was left out; their text was kept:")
                     + listed(m_fieldsWithMarkup, QT_TR_N_NOOP("%1 (%n times)"));
    if (!m_emptyCollections.isEmpty())
        parts << tr("These collections held no panel and were given a first one:")
                     + listed(m_emptyCollections, QT_TR_N_NOOP("%1 (%n collections)"));
    if (m_bPanelAdded)
        parts << tr("The project held no panel: a first panel was added.");
    parts << tr("Save the project to keep these changes.");
    return parts.join(QStringLiteral("\n\n"));
}
