// A downloaded update package unpacked into a folder of its own: whatever
// the archive names, nothing may appear beside that folder.

#include "fuzztarget.h"

#include "server/zlcupdatedlg.h"

#include <QDir>
#include <QTemporaryDir>

FUZZ_TARGET_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    const QString archive = FuzzTarget::inputFile(pData, nSize, ".zip");
    QTemporaryDir base;
    if (!base.isValid())
        abort();
    QDir folder(base.path());
    if (!folder.mkdir(QStringLiteral("dest")))
        abort();
    ZlcUpdateDlg::extractArchive(folder.filePath(QStringLiteral("dest")), archive);
    if (folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) !=
        QStringList{QStringLiteral("dest")})
        abort();
    return 0;
}
