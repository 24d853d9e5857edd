#pragma once

// What every fuzz target shares: the entry points libFuzzer calls (the
// replay driver calls the same two), an application object for the readers
// that need one, and a quiet message handler so that warnings about damaged
// input do not slow the fuzzer down.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize);
extern "C" int LLVMFuzzerInitialize(int *pArgc, char ***pArgv);

namespace FuzzTarget {

inline QByteArray bytes(const uint8_t *pData, size_t nSize)
{
    return QByteArray(reinterpret_cast<const char *>(pData), int(nSize));
}

inline void dropMessages(QtMsgType type, const QMessageLogContext &, const QString &sMessage)
{
    if (type == QtFatalMsg) {
        fprintf(stderr, "%s\n", qPrintable(sMessage));
        abort();
    }
}

// An offscreen application, made once: fonts, items and sockets need one.
inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropMessages);
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The input as a file, for readers that open a path: one file per process,
// rewritten for every input.
inline QString inputFile(const uint8_t *pData, size_t nSize, const char *pSuffix)
{
    static const QString sPath = QDir::temp().filePath(
        QStringLiteral("stalwen-fuzz-%1%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(pSuffix)));
    QFile file(sPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(pData), qint64(nSize)) != qint64(nSize))
        abort();
    return sPath;
}

} // namespace FuzzTarget

// For targets that need nothing but the application.
#define FUZZ_TARGET_APPLICATION                                                                                        \
    extern "C" int LLVMFuzzerInitialize(int *, char ***)                                                               \
    {                                                                                                                  \
        FuzzTarget::ensureApplication();                                                                               \
        return 0;                                                                                                      \
    }
