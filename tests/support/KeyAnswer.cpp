#include "support/KeyAnswer.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QTest>

namespace {

// What the widget itself draws, over nothing: a window would fill its
// background and a child would not.
QImage drawn(QWidget *pWidget)
{
    const qreal ratio = pWidget->devicePixelRatioF();
    QImage image(pWidget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    pWidget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// The button as a plain one of its text, icon and size would be drawn: not
// the default, without the focus.
bool drawnPlain(QPushButton *pButton)
{
    QPushButton twin(pButton->text());
    twin.setIcon(pButton->icon());
    twin.setIconSize(pButton->iconSize());
    twin.setFont(pButton->font());
    twin.setPalette(pButton->palette());
    twin.setAutoDefault(false);
    twin.resize(pButton->size());
    return drawn(&twin) == drawn(pButton);
}

} // namespace

KeyAnswer KeyAnswer::type(QDialog *pDialog, int key)
{
    KeyAnswer answer;
    // The key comes once the dialog has the keyboard, as the user's does. A
    // window manager gives a modal dialog the keyboard when it maps it; the
    // headless platform's activation on show can lose to a request of the
    // main window's still queued, so it is asked for again, as a manager would.
    const auto hasKeyboard = [pDialog] {
        return QApplication::focusWidget() && QApplication::focusWidget()->window() == pDialog;
    };
    if (!QTest::qWaitFor(hasKeyboard, 1000) && pDialog->isVisible())
        pDialog->activateWindow();
    answer.active = QTest::qWaitForWindowActive(pDialog) && QTest::qWaitFor(hasKeyboard);
    if (!answer.active) {
        answer.leftOpen = pDialog->isVisible();
        return answer;
    }
    const QList<QPushButton *> buttons = pDialog->findChildren<QPushButton *>();
    QList<QMetaObject::Connection> links;
    for (QPushButton *pButton : buttons) {
        if (!pButton->isVisible())
            continue;
        if (!drawnPlain(pButton))
            answer.marked << pButton->text();
        links << QObject::connect(pButton, &QAbstractButton::clicked, pButton,
                                  [&answer, pButton] { answer.pressed = pButton->text(); });
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    for (const QMetaObject::Connection &link : std::as_const(links))
        QObject::disconnect(link);
    answer.leftOpen = pDialog->isVisible();
    return answer;
}

QString KeyAnswer::misdrawn() const
{
    if (!active)
        return QStringLiteral("the dialog never became active");
    if (marked.size() == 1 && (pressed.isEmpty() || pressed == marked.first()))
        return QString();
    return QStringLiteral("drawn marked: [%1]; the key pressed: %2").arg(marked.join(QStringLiteral(", ")), pressed);
}
