#include "model/CDamageReport.h"

void CDamageReport::addMovedControl(const QString &name)
{
    if (!m_moved.contains(name))
        m_moved << name;
}

void CDamageReport::addUnreadGeometry(const CControl *pControl)
{
    m_unreadGeometry.insert(pControl);
}

bool CDamageReport::isEmpty() const
{
    return m_foreignPictures.isEmpty() && m_unreadablePictures.isEmpty() && m_noWidgets.isEmpty()
           && m_moved.isEmpty() && m_emptyCollections.isEmpty() && !m_bPanelAdded;
}

QString CDamageReport::text(const QString &path) const
{
    const QString listed = QStringLiteral("\n    ");
    QStringList parts;
    parts << tr("The project %1 held content that could not be used as it was:").arg(path);
    if (!m_foreignPictures.isEmpty())
        parts << tr("These pictures are not part of the project and were left out:") + listed
                     + m_foreignPictures.join(listed);
    if (!m_unreadablePictures.isEmpty())
        parts << tr("These pictures packed with the project cannot be read as pictures and were left out:")
                     + listed + m_unreadablePictures.join(listed);
    if (!m_noWidgets.isEmpty())
        parts << tr("These controls have nothing to draw them and were left out:") + listed
                     + m_noWidgets.join(listed);
    if (!m_moved.isEmpty())
        parts << tr("These controls had no usable place or size and were brought onto the canvas:") + listed
                     + m_moved.join(listed);
    if (!m_emptyCollections.isEmpty())
        parts << tr("These collections held no panel and were given a first one:") + listed
                     + m_emptyCollections.join(listed);
    if (m_bPanelAdded)
        parts << tr("The project held no panel: a first panel was added.");
    parts << tr("Save the project to keep these changes.");
    return parts.join(QStringLiteral("\n\n"));
}
