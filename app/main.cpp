#include <QApplication>
#include <QMainWindow>

// Minimal entry point: opens the program's window. The full start-up
// (frame, globals, login) replaces it.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kelvaro"));
    QApplication::setApplicationName(QStringLiteral("KelvaroZQM"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Stalwen Manager"));
    window.resize(1366, 768);
    window.show();
    return app.exec();
}
