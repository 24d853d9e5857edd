// The plug-in installer: the manager starts it and quits; it copies the
// chosen plug-ins and starts the manager again.

#include "installer/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationVersion(QStringLiteral("1.0.1.0"));
    MainWindow window;
    window.show();
    return app.exec();
}
