#include "model/CDamageReport.h"

#include "dialogs/DMessageBox.h"
#include "model/CComposite.h"
#include "model/CControl.h"

void CDamageReport::addMovedControl(const CControl *pControl)
{
    if (mark(m_movedControls, pControl))
        m_moved << placeOf(pControl);
}

bool CDamageReport::isMarked(const Marks &marks, const CControl *pControl)
{
    return pControl && marks.value(pControl) == pControl;
}

bool CDamageReport::mark(Marks &marks, const CControl *pControl)
{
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
    return pPanel ? tr("%1 on panel %2").arg(pControl->name(), pPanel->name()) : pControl->name();
}

QString CDamageReport::listed(const QStringList &texts, const char *repeated)
{
    QStringList order;
    QHash<QString, int> counts;
    for (const QString &text : texts) {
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

void CDamageReport::addUnreadGeometry(const CControl *pControl)
{
    mark(m_unreadGeometry, pControl);
}

void CDamageReport::addUnusableSize(const CControl *pControl)
{
    mark(m_unreadGeometry, pControl);
    mark(m_unusableSize, pControl);
}

bool CDamageReport::isEmpty() const
{
    return m_foreignPictures.isEmpty() && m_unreadablePictures.isEmpty() && m_noWidgets.isEmpty()
           && m_moved.isEmpty() && m_emptyCollections.isEmpty() && !m_bPanelAdded
           && !m_bReadIncompletely && !m_bCanvasRepaired && m_renumbered.isEmpty()
           && m_unusableIds.isEmpty() && m_lostWidgetNumbers.isEmpty() && m_fieldsWithMarkup.isEmpty();
}

QString CDamageReport::text(const QString &path) const
{
    QStringList parts;
    parts << tr("The project %1 held content that could not be used as it was:").arg(path);
    if (m_bReadIncompletely)
        parts << tr("The project file could not be read to its end: what came after was left out.");
    if (m_bCanvasRepaired)
        parts << tr("The canvas had no usable size or aspect ratio and was set to the default device.");
    if (!m_foreignPictures.isEmpty())
        parts << tr("These pictures are not part of the project and were left out:")
                     + listed(m_foreignPictures, QT_TR_N_NOOP("%1 (named %n times)"));
    if (!m_unreadablePictures.isEmpty())
        parts << tr("These pictures packed with the project cannot be read as pictures and were left out:")
                     + listed(m_unreadablePictures, QT_TR_N_NOOP("%1 (named %n times)"));
    if (!m_noWidgets.isEmpty())
        parts << tr("These controls have nothing to draw them and were left out:")
                     + listed(m_noWidgets, QT_TR_N_NOOP("%1 (%n controls)"));
    if (!m_moved.isEmpty())
        parts << tr("These controls had no usable place or size and were brought onto the canvas:")
                     + listed(m_moved, QT_TR_N_NOOP("%1 (%n controls)"));
    if (!m_renumbered.isEmpty())
        parts << tr("These controls had the id of another control and were given a new one:")
                     + listed(m_renumbered, QT_TR_N_NOOP("%1 (%n controls)"));
    if (!m_unusableIds.isEmpty())
        parts << tr("These controls had an id no control can have and were given a new one:")
                     + listed(m_unusableIds, QT_TR_N_NOOP("%1 (%n controls)"));
    if (!m_lostWidgetNumbers.isEmpty())
        parts << tr("These controls had a widget id or link that no control can have; it was set to what the "
                    "control's other widgets name, or left out where none names one:")
                     + listed(m_lostWidgetNumbers, QT_TR_N_NOOP("%1 (%n controls)"));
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
