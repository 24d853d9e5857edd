#pragma once

#include <QString>
#include <QStringList>

// The few desktop services the program takes from the operating system.
// Views call the static functions; tests install their own implementation
// with setImplementation() to see what would have been opened or started.
class ZlcPlatform
{
public:
    // Values above this mean success, as the shell reports it.
    static constexpr int kShellSuccessThreshold = 32;

    virtual ~ZlcPlatform();

    // Opens a file or folder with the desktop's program for it.
    // Returns a code above kShellSuccessThreshold on success.
    static int openFile(const QString &sPath);
    // Starts a program detached from this one. The program used to ask for
    // elevation here; on this platform it starts with the user's rights.
    // Returns a code above kShellSuccessThreshold on success.
    static int startDetached(const QString &sProgram, const QStringList &args = QStringList(),
                             const QString &sWorkingDir = QString());
    // The name of the system's default printer, empty when there is none.
    static QString defaultPrinterName();
    // Makes the printer the user's default (CUPS, through lpoptions -d);
    // false when that failed.
    static bool setDefaultPrinter(const QString &sPrinterName);

    // Replaces the implementation (not owned); nullptr restores the system's.
    static void setImplementation(ZlcPlatform *pImpl);

protected:
    virtual int doOpenFile(const QString &sPath);
    virtual int doStartDetached(const QString &sProgram, const QStringList &args,
                                const QString &sWorkingDir);
    virtual QString doDefaultPrinterName();
    virtual bool doSetDefaultPrinter(const QString &sPrinterName);

private:
    static ZlcPlatform *current();
};
