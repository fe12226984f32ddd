#include "dialogs/DMessageBox.h"

#include "dialogs/DFocusReturn.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

DMessageBox::BoxResponder &boxUser()
{
    static DMessageBox::BoxResponder user;
    return user;
}

DMessageBox::BoxResponder &standingBoxUser()
{
    static DMessageBox::BoxResponder user;
    return user;
}

// What sets one box apart from another; showBox builds them all.
struct BoxShape
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowFlags flags = Qt::Dialog;
    Qt::TextFormat format = Qt::PlainText;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // Buttons of a choice, in order, in place of standard ones.
    QStringList choices;
    // The standard button, or the index in choices, that keeps what the user has.
    QMessageBox::StandardButton keep = QMessageBox::NoButton;
    int keepChoice = -1;
    // Else Return answers nothing: a box whose other answers both lose something.
    bool keepTakesReturn = true;
    // The application's icon in place of the box's.
    bool applicationIcon = false;
};

constexpr Qt::WindowFlags kFixedSize = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
constexpr Qt::WindowFlags kPlain = Qt::Dialog | Qt::CustomizeWindowHint;

// Gives a box built with the shape's icon, buttons and flags the rest of
// the shape; the buttons of the choices, in order.
QList<QAbstractButton *> shapeBox(QMessageBox &box, const BoxShape &shape)
{
    box.setTextFormat(shape.format);
    if (shape.applicationIcon) {
        const QIcon icon = box.windowIcon();
        box.setIconPixmap(icon.pixmap(icon.actualSize(QSize(64, 64))));
    }
    QList<QAbstractButton *> offered;
    for (const QString &choice : shape.choices)
        offered.append(box.addButton(choice, offered.isEmpty() ? QMessageBox::YesRole : QMessageBox::NoRole));
    QAbstractButton *pKeep = shape.choices.isEmpty() ? box.button(shape.keep) : offered.value(shape.keepChoice);
    if (shape.choices.size() > 1 && !pKeep) {
        // Qt would take the one choice of the No role for Escape and the
        // title bar's close: a choice that none of its buttons keeps is
        // closed by them without an answer.
        QAbstractButton *pNone = box.addButton(QMessageBox::Cancel);
        pNone->hide();
        box.setEscapeButton(pNone);
    }
    if (pKeep) {
        box.setEscapeButton(pKeep);
        if (shape.keepTakesReturn) {
            box.setDefaultButton(qobject_cast<QPushButton *>(pKeep));
        } else {
            // Qt makes the first Yes the default, or the first button that may
            // be one; a button that may not be one takes Return only as the default.
            for (QAbstractButton *pButton : box.buttons()) {
                if (auto *pPush = qobject_cast<QPushButton *>(pButton))
                    pPush->setAutoDefault(false);
            }
        }
        // A key meant for another window lands on the answer that loses nothing.
        pKeep->setFocus();
    }
    // Styles draw the focus only once a key moved it, and showing a window
    // forgets that; here a key answers the focused button, so it is drawn as
    // focused from the start.
    QMessageBox *pBox = &box;
    QTimer::singleShot(0, pBox, [pBox] {
        pBox->setAttribute(Qt::WA_KeyboardFocusChange);
        pBox->update();
    });
    return offered;
}

// Builds the box and runs it for the user, or for the box responder, which
// answers it in the user's place once it is on show. Returns the button
// pressed: the standard one, or the index in the choices (-1 for none).
int showBox(QWidget *parent, const QString &title, const QString &text, const BoxShape &shape)
{
    const DFocusReturn focusReturn;
    QMessageBox box(shape.icon, title, text, shape.buttons, parent, shape.flags);
    const QList<QAbstractButton *> offered = shapeBox(box, shape);
    if (const DMessageBox::BoxResponder user = boxUser()) {
        QTimer::singleShot(0, &box, [&box, user] {
            user(&box);
            if (box.isVisible())
                box.done(-1);
        });
    }
    const int answer = box.exec();
    return shape.choices.isEmpty() ? answer : int(offered.indexOf(box.clickedButton()));
}

} // namespace

QStringList DMessageBox::listed(const QStringList &lines)
{
    if (lines.size() <= MaxListedLines)
        return lines;
    QStringList shown = lines.mid(0, MaxListedLines);
    shown << tr("and %n more", nullptr, int(lines.size()) - MaxListedLines);
    return shown;
}

int DMessageBox::warning(QWidget *parent, const QString &title, const QString &text)
{
    BoxShape shape;
    shape.icon = QMessageBox::Warning;
    return showBox(parent, title, text, shape);
}

int DMessageBox::plain(QWidget *parent, const QString &title, const QString &text)
{
    BoxShape shape;
    shape.flags = kPlain;
    return showBox(parent, title, text, shape);
}

int DMessageBox::choice(QWidget *parent, const QString &title, const QString &text, const QStringList &buttons,
                        int keep)
{
    BoxShape shape;
    shape.icon = QMessageBox::Information;
    shape.buttons = QMessageBox::NoButton;
    shape.choices = buttons;
    shape.keepChoice = keep;
    return showBox(parent, title, text, shape);
}

int DMessageBox::ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton keep)
{
    BoxShape shape;
    shape.icon = icon;
    shape.flags = kFixedSize;
    shape.buttons = buttons;
    shape.keep = keep;
    return showBox(parent, title, text, shape);
}

int DMessageBox::askBeforeWriting(QWidget *parent, const QString &title, const QString &text,
                                  QMessageBox::StandardButtons buttons)
{
    const bool cancel = buttons.testFlag(QMessageBox::Cancel);
    BoxShape shape;
    shape.icon = QMessageBox::Warning;
    shape.flags = kFixedSize;
    shape.buttons = buttons;
    shape.keep = cancel ? QMessageBox::Cancel : QMessageBox::No;
    // With Cancel there, No loses what Yes would write: Return answers neither.
    shape.keepTakesReturn = !cancel;
    return showBox(parent, title, text, shape);
}

int DMessageBox::about(QWidget *parent, const QString &title, const QString &text)
{
    // As Qt's own about box: the application's icon, the text as it reads.
    BoxShape shape;
    shape.format = Qt::AutoText;
    shape.applicationIcon = true;
    showBox(parent, title, text, shape);
    return int(QMessageBox::Ok);
}

QMessageBox *DMessageBox::standing(const QString &title, const QString &text, QMessageBox::StandardButtons buttons)
{
    BoxShape shape;
    shape.flags = kPlain;
    shape.buttons = buttons;
    // The title heads the box as well: a frame without title-bar hints may show none.
    auto *pBox = new QMessageBox(shape.icon, title, title, shape.buttons, nullptr, shape.flags);
    shapeBox(*pBox, shape);
    pBox->setInformativeText(text);
    if (const BoxResponder user = standingBoxUser())
        QTimer::singleShot(0, pBox, [pBox, user] { user(pBox); });
    pBox->open();
    return pBox;
}

void DMessageBox::setBoxResponder(const BoxResponder &responder)
{
    boxUser() = responder;
}

void DMessageBox::setStandingBoxResponder(const BoxResponder &responder)
{
    standingBoxUser() = responder;
}
