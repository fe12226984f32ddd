// Registered when the library loads, so that in the editor, each test and benchmark
// a plain QSettings and the cache folder are the editor's own, and widgets with
// a style sheet take fonts as the others do.
#include <QCoreApplication>

namespace {

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Harlo"));
    QCoreApplication::setApplicationName(QStringLiteral("Velmora Viviza builder ") + QStringLiteral("3.0"));
}

// Qt otherwise gives a widget with a style sheet the application's font when
// the sheet is polished again, and never passes on a later change of its
// window's font: the project tree would shrink after a change of mode.
void propagateFontsThroughStyleSheets()
{
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(setApplicationIdentity)
Q_COREAPP_STARTUP_FUNCTION(propagateFontsThroughStyleSheets)
