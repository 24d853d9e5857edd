// A downloaded update package unpacked into a folder of its own: whatever
// the archive names, nothing may appear beside that folder, and an archive
// that is refused (too many entries, too many bytes, a name leading out)
// leaves nothing inside it either.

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
    const QString destination = folder.filePath(QStringLiteral("dest"));
    const bool bExtracted = ZlcUpdateDlg::extractArchive(destination, archive);
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (folder.entryList(all) != QStringList{QStringLiteral("dest")})
        abort();
    if (!bExtracted && !QDir(destination).entryList(all).isEmpty())
        abort();
    return 0;
}
