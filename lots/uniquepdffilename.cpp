/*
 * Frees a PDF's path by renaming the older file; with "a_1.pdf" taken, "a.pdf" becomes "a_2.pdf".
 */
#include "lots/uniquepdffilename.h"

#include <QFile>

bool uniquePdfFileName(const QString &sPath)
{
    if (!QFile::exists(sPath))
        return true;
    // Drops the four characters of ".pdf", so the path has to end in that extension.
    const QString sBase = sPath.left(sPath.size() - 4);
    QString sFree;
    for (int n = 1;; ++n) {
        sFree = QStringLiteral("%1_%2.pdf").arg(sBase).arg(n);
        if (!QFile::exists(sFree))
            break;
    }
    return QFile::rename(sPath, sFree);
}
