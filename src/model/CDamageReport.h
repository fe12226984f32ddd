#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>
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
    // A picture named by a control of the file that is neither built in nor packed with it.
    void addForeignPicture(const CControl *pControl, const QString &name);
    // A packed picture, named by a control, whose content is no picture.
    void addUnreadablePicture(const CControl *pControl, const QString &name);
    // A control with no widget to draw it, told before it is taken off its panel.
    void addControlWithoutWidgets(const CControl *pControl);
    // A control whose geometry was not a number, had no size, or lay wholly
    // outside the canvas, and which was put right; `read` is where the file
    // put it. Each control told once.
    void addMovedControl(const CControl *pControl, const QRectF &read);
    // A control whose geometry setting of one widget, as the file wrote it,
    // was not a number (read as 0).
    void addUnreadGeometry(const CControl *pControl, const QString &widget, const QString &setting,
                           const QString &written);
    bool hasUnreadGeometry(const CControl *pControl) const { return isMarked(m_unreadGeometry, pControl); }
    // A control whose width or height in the file was not a usable size (not
    // a number, beyond reach, or negative); also marked as unread geometry.
    void addUnusableSize(const CControl *pControl, const QString &widget, const QString &setting,
                         const QString &written);
    bool hasUnusableSize(const CControl *pControl) const { return isMarked(m_unusableSize, pControl); }
    // The file held no panel: a first one was made.
    void setPanelAdded() { m_bPanelAdded = true; }
    // The file stopped being read before its end: what came after was left out.
    void setReadIncompletely() { m_bReadIncompletely = true; }
    // A collection of the file held no panel: it was given a first one.
    void addCollectionWithoutPanel(const QString &name) { m_emptyCollections << name; }
    // The file's canvas had a size or aspect no device has: the default device took its place.
    void setCanvasRepaired() { m_bCanvasRepaired = true; }
    // A control whose id in the file (`written`) was none a control can have
    // (not a number, negative, or beyond 32 bits); it is given a new one.
    void addUnusableId(const CControl *pControl, const QString &written);
    bool hasUnusableId(const CControl *pControl) const { return isMarked(m_unusableId, pControl); }
    // A control that had the id of a control before it (`pHolder`, which
    // keeps it), or an unusable one, and was given a new one; told with the
    // reason that applies.
    void addRenumberedControl(const CControl *pControl, const CControl *pHolder);

    // A widget id or link that no control can have, as the file wrote it,
    // and what the repair made of it: 0 when it was left out.
    struct WidgetNumber
    {
        QString widget;
        bool link = false;
        QString written;
        quint32 given = 0;
    };
    // A control with such numbers; each was set to what the control's other
    // widgets name, or to a number of the control's own that keeps them linked.
    void addLostWidgetNumbers(const CControl *pControl, const QList<WidgetNumber> &numbers);
    // A text field of the project information that held elements: their
    // text was kept, the elements themselves left out. Named as the user
    // reads it in the project information.
    void addFieldWithMarkup(const QString &label) { m_fieldsWithMarkup << label; }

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
    // The same with where it stands on that panel, as its properties give it,
    // or its id when nothing draws it: tells apart controls of one name.
    static QString locatedPlaceOf(const CControl *pControl);
    // A place or size as the control's properties show it.
    static QString pointText(const QPointF &point);
    static QString sizeText(const QSizeF &size);
    // A number as the file wrote it, quoted and cut short.
    static QString quoted(const QString &written);

    // One control that was put right or left out, with what was done and
    // why. Told as it stands once the open is done; a control gone by then
    // is told by the place it was read at.
    struct ControlRepair
    {
        QPointer<const CControl> pControl;
        QString place;
        QStringList told;
    };
    // Such repairs in the order met, each control once.
    struct ControlRepairs
    {
        QList<ControlRepair> items;
        QHash<const CControl *, qsizetype> at;
        // The control's repair, a new one when it has none yet.
        ControlRepair &of(const CControl *pControl);
        // The control's repair, or null.
        const ControlRepair *find(const CControl *pControl) const;
        bool isEmpty() const { return items.isEmpty(); }
    };
    // One line per control, in the order met, with no more than a box can show.
    static QString itemized(const ControlRepairs &repairs, bool withId);
    // Each text once, with how often it came, and no more than a box can show.
    static QString listed(const QStringList &texts, const char *repeated);
    // A control's own text in a repair, once.
    static void addTold(ControlRepairs &repairs, const CControl *pControl, const QString &text);

    ControlRepairs m_foreignPictures;
    ControlRepairs m_unreadablePictures;
    ControlRepairs m_noWidgets;
    ControlRepairs m_moved;
    QStringList m_emptyCollections;
    ControlRepairs m_renumbered;
    ControlRepairs m_unusableIds;
    ControlRepairs m_lostWidgetNumbers;
    // What was wrong with each control's place or size, as the file wrote it.
    ControlRepairs m_geometryFaults;
    QStringList m_fieldsWithMarkup;
    Marks m_unreadGeometry;
    Marks m_unusableSize;
    Marks m_unusableId;
    // The id each control marked above had in the file.
    QHash<const CControl *, QString> m_unusableIdTexts;
    bool m_bPanelAdded = false;
    bool m_bReadIncompletely = false;
    bool m_bCanvasRepaired = false;
};
