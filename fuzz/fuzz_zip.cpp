// An archive opened for reading: its directory and every entry in it.

#include "fuzztarget.h"

#include "zip/ziparchive.h"

#include <QStringList>

FUZZ_TARGET_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    ZipArchive archive;
    // Input that does not open as an archive is an ordinary outcome, not a failure.
    if (!archive.open(FuzzTarget::inputFile(pData, nSize, ".zip"), ZipArchive::ReadOnly))
        return 0;
    const QStringList names = archive.entryNames();
    for (const QString &sName : names) {
        bool bOk = false;
        const QByteArray entry = archive.readEntry(sName, &bOk);
        // The size limit must hold for failed reads as well, so bOk is not consulted.
        if (entry.size() > archive.maxEntrySize())
            abort();
    }
    archive.discard();
    return 0;
}
