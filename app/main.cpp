/*
 * Prepares the process, registers the report parts, shows the main window and returns the event
 * loop's exit code.
 */
#include "app/zlcmainwindow.h"
#include "app/zlcstartup.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/program/zlbprogramsources.h"
#include "widgets/zlxmainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    ZlcStartup::installSilentMessageHandler();
    ZlcStartup::applyTimeZoneSetting();
    // Qt expects high-DPI attributes before the application object exists.
    ZlcStartup::applyHighDpiSetting();
    QApplication app(argc, argv);
    ZlcStartup::configureApplication(app);
    // Report item kinds and the program's own report sources, before any
    // template is read.
    registerPagrexItems();
    registerProgramDataSources();

    int exitCode = 0;
    {
        // The inner block destroys the window while app still exists, as Qt requires of widgets.
        ZlxMainWindow window([](QMenuBar *pMenuBar, QWidget *pParent) -> QWidget * {
            return new ZlcMainWindow(pMenuBar, pParent);
        });
        window.show();
        exitCode = app.exec();
    }
    return exitCode;
}
