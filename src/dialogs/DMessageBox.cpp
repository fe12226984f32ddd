#include "dialogs/DMessageBox.h"

#include "dialogs/DFocusReturn.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

DMessageBox::Responder &boxResponder()
{
    static DMessageBox::Responder responder;
    return responder;
}

DMessageBox::BoxResponder &boxUser()
{
    static DMessageBox::BoxResponder user;
    return user;
}

// Runs the box for the user, or for the responder that answers it in the
// user's place once it is on show.
int runBox(QMessageBox &box)
{
    if (const DMessageBox::BoxResponder user = boxUser()) {
        QTimer::singleShot(0, &box, [&box, user] {
            user(&box);
            if (box.isVisible())
                box.done(-1);
        });
    }
    return box.exec();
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
    const DFocusReturn focusReturn;
    if (const Responder &responder = boxResponder())
        return responder(title, text);
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    return runBox(box);
}

int DMessageBox::plain(QWidget *parent, const QString &title, const QString &text)
{
    const DFocusReturn focusReturn;
    if (const Responder &responder = boxResponder())
        return responder(title, text);
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent,
                    Qt::Dialog | Qt::CustomizeWindowHint);
    box.setTextFormat(Qt::PlainText);
    return runBox(box);
}

int DMessageBox::choice(QWidget *parent, const QString &title, const QString &text, const QStringList &buttons)
{
    const DFocusReturn focusReturn;
    if (const Responder &responder = boxResponder())
        return responder(title, text);
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton *> offered;
    for (const QString &button : buttons)
        offered.append(static_cast<QAbstractButton *>(
            box.addButton(button, offered.isEmpty() ? QMessageBox::YesRole : QMessageBox::NoRole)));
    runBox(box);
    return int(offered.indexOf(box.clickedButton()));
}

int DMessageBox::ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                     QMessageBox::StandardButtons buttons)
{
    const DFocusReturn focusReturn;
    if (const Responder &responder = boxResponder())
        return responder(title, text);
    QMessageBox box(icon, title, text, buttons, parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setTextFormat(Qt::PlainText);
    return runBox(box);
}

int DMessageBox::askBeforeWriting(QWidget *parent, const QString &title, const QString &text,
                                  QMessageBox::StandardButtons buttons)
{
    const DFocusReturn focusReturn;
    if (const Responder &responder = boxResponder())
        return responder(title, text);
    QMessageBox box(QMessageBox::Warning, title, text, buttons, parent,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setTextFormat(Qt::PlainText);
    const bool cancel = buttons.testFlag(QMessageBox::Cancel);
    QAbstractButton *pSafe = box.button(cancel ? QMessageBox::Cancel : QMessageBox::No);
    if (pSafe)
        box.setEscapeButton(pSafe);
    if (!cancel) {
        box.setDefaultButton(QMessageBox::No);
    } else {
        // Qt makes the first Yes the default, or the first button that may be
        // one; a button that may not be one takes Return only as the default.
        for (QAbstractButton *pButton : box.buttons()) {
            if (auto *pPush = qobject_cast<QPushButton *>(pButton))
                pPush->setAutoDefault(false);
        }
    }
    // A key meant for another window lands on the answer that loses nothing.
    if (pSafe)
        pSafe->setFocus();
    return runBox(box);
}

int DMessageBox::about(QWidget *parent, const QString &title, const QString &text)
{
    const DFocusReturn focusReturn;
    if (const Responder &responder = boxResponder())
        return responder(title, text);
    if (boxUser())
        return QMessageBox::Ok;
    QMessageBox::about(parent, title, text);
    return QMessageBox::Ok;
}

void DMessageBox::setResponder(const Responder &responder)
{
    boxResponder() = responder;
    boxUser() = BoxResponder();
}

void DMessageBox::setBoxResponder(const BoxResponder &responder)
{
    boxUser() = responder;
    boxResponder() = Responder();
}
