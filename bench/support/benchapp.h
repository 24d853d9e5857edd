#pragma once

#include <QApplication>

#include <functional>

// The benchmarks draw on the offscreen platform unless the caller chose
// another, so they run alike on a desktop and on the build machine.
inline void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The main() of a benchmark with widgets: fRun under a QApplication on the
// preferred platform; its result is the exit code.
inline int runWidgetsBench(int argc, char *argv[], const std::function<int()> &fRun)
{
    preferOffscreen();
    QApplication app(argc, argv);
    return fRun();
}
