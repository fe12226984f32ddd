#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

class CControl;

// What an open had to leave out of a project file read from disk, or put
// right in it, so that every control it keeps can be seen and reached. Told
// to the user once, in one text, after the open.
class CDamageReport
{
    Q_DECLARE_TR_FUNCTIONS(CDamageReport)

public:
    // A picture named by the file that is neither built in nor packed with it.
    void addForeignPicture(const QString &name) { m_foreignPictures << name; }
    // A packed picture whose content is no picture.
    void addUnreadablePicture(const QString &name) { m_unreadablePictures << name; }
    // A control with no widget to draw it, told before it is taken off its panel.
    void addControlWithoutWidgets(const CControl *pControl) { m_noWidgets << placeOf(pControl); }
    // A control whose geometry was not a number, had no size, or lay wholly
    // outside the canvas; each control told once.
    void addMovedControl(const CControl *pControl);
    // A control whose geometry in the file was not a number (read as 0).
    void addUnreadGeometry(const CControl *pControl);
    bool hasUnreadGeometry(const CControl *pControl) const { return isMarked(m_unreadGeometry, pControl); }
    // A control whose width or height in the file was not a usable size (not
    // a number, beyond reach, or negative); also marked as unread geometry.
    void addUnusableSize(const CControl *pControl);
    bool hasUnusableSize(const CControl *pControl) const { return isMarked(m_unusableSize, pControl); }
    // The file held no panel: a first one was made.
    void setPanelAdded() { m_bPanelAdded = true; }
    // The file stopped being read before its end: what came after was left out.
    void setReadIncompletely() { m_bReadIncompletely = true; }
    // A collection of the file held no panel: it was given a first one.
    void addCollectionWithoutPanel(const QString &name) { m_emptyCollections << name; }
    // The file's canvas had a size or aspect no device has: the default device took its place.
    void setCanvasRepaired() { m_bCanvasRepaired = true; }
    // A control whose id in the file was none a control can have (not a
    // number, negative, or beyond 32 bits); it is given a new one.
    void addUnusableId(const CControl *pControl) { mark(m_unusableId, pControl); }
    bool hasUnusableId(const CControl *pControl) const { return isMarked(m_unusableId, pControl); }
    // A control that had the id of a control before it, or an unusable one,
    // and was given a new one; told with the reason that applies.
    void addRenumberedControl(const CControl *pControl)
    {
        (hasUnusableId(pControl) ? m_unusableIds : m_renumbered) << placeOf(pControl);
    }

    // A control with a widget id or link that no control can have; it was
    // set to what the control's other widgets name, where they name one.
    void addLostWidgetNumber(const CControl *pControl)
    {
        if (mark(m_lostWidgetNumber, pControl))
            m_lostWidgetNumbers << placeOf(pControl);
    }
    // A text field of the project information that held elements: their
    // text was kept, the elements themselves left out.
    void addFieldWithMarkup(const QString &name) { m_fieldsWithMarkup << name; }

    bool isEmpty() const;
    // The text told to the user about the project at `path`.
    QString text(const QString &path) const;

private:
    // Controls marked by address, each entry guarded: a control destroyed
    // in the repair reads as gone, so whatever is made later at its address
    // carries no mark. Ids cannot serve: a file may give many controls one id.
    using Marks = QHash<const CControl *, QPointer<const CControl>>;
    static bool isMarked(const Marks &marks, const CControl *pControl);
    // True when the control was not marked yet.
    static bool mark(Marks &marks, const CControl *pControl);

    // The control's name and the panel it stands on, as the user finds it.
    static QString placeOf(const CControl *pControl);
    // Each text once, with how often it came, and no more than a box can show.
    static QString listed(const QStringList &texts, const char *repeated);

    QStringList m_foreignPictures;
    QStringList m_unreadablePictures;
    QStringList m_noWidgets;
    QStringList m_moved;
    QStringList m_emptyCollections;
    QStringList m_renumbered;
    QStringList m_unusableIds;
    QStringList m_lostWidgetNumbers;
    QStringList m_fieldsWithMarkup;
    Marks m_unreadGeometry;
    Marks m_unusableSize;
    Marks m_movedControls;
    Marks m_unusableId;
    Marks m_lostWidgetNumber;
    bool m_bPanelAdded = false;
    bool m_bReadIncompletely = false;
    bool m_bCanvasRepaired = false;
};
