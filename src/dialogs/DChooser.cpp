/*
 * Routes each file or colour request either to an installed responder or to the standard Qt
 * dialogs. One responder, kept in a function-local static, serves all three choosers; setResponder
 * swaps it, and an empty one sends requests back to QFileDialog and QColorDialog. Each chooser
 * holds a DFocusReturn for the whole call, whichever path answers.
 */
#include "dialogs/DChooser.h"

#include "dialogs/DFocusReturn.h"

#include <QColorDialog>
#include <QFileDialog>

namespace {

DChooser::Responder &chooserResponder()
{
    // Built on first use, so setResponder may run before any chooser without depending on the
    // order in which globals are initialised.
    static DChooser::Responder responder;
    return responder;
}

} // namespace

QString DChooser::openFile(QWidget *pParent, const QString &title, const QString &start, const QString &filter)
{
    const DFocusReturn focusReturn;
    // A std::function tests true only when it holds a target; here the request keeps
    // confirmOverwrite at its default of true.
    if (const Responder &responder = chooserResponder())
        return responder({OpenFile, pParent, title, start, filter, QColor()}).toString();
    return QFileDialog::getOpenFileName(pParent, title, start, filter);
}

QString DChooser::saveFile(QWidget *pParent, const QString &title, const QString &start, const QString &filter,
                           bool confirmOverwrite)
{
    const DFocusReturn focusReturn;
    if (const Responder &responder = chooserResponder())
        return responder({SaveFile, pParent, title, start, filter, QColor(), confirmOverwrite}).toString();
    // With confirmOverwrite off, DontConfirmOverwrite stops the Qt dialog from asking before an
    // existing file is picked.
    return QFileDialog::getSaveFileName(pParent, title, start, filter, nullptr,
                                        confirmOverwrite ? QFileDialog::Options()
                                                         : QFileDialog::DontConfirmOverwrite);
}

QColor DChooser::colour(QWidget *pParent, const QColor &initial, const QString &title)
{
    const DFocusReturn focusReturn;
    if (const Responder &responder = chooserResponder())
        return responder({Colour, pParent, title, QString(), QString(), initial}).value<QColor>();
    return QColorDialog::getColor(initial, pParent, title,
                                  QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
}

void DChooser::setResponder(const Responder &responder)
{
    chooserResponder() = responder;
}
