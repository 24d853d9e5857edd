// Test-data files as they lie in the designer's current folder: the reader
// and the registration of their tables must end on any bytes, and whatever
// they register must be readable.

#include "fuzztarget.h"

#include "report/designer/pxdtestdatafile.h"
#include "report/engine/pagrexdef.h"

#include <QAbstractItemModel>
#include <QStandardItemModel>
#include <QTemporaryFile>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzTarget::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    QTemporaryFile file;
    if (!file.open())
        return 0;
    file.write(FuzzTarget::bytes(pData, nSize));
    file.close();

    QStandardItemModel tables(0, 4);
    PxdTestDataReader reader;
    reader.setModel(&tables);
    reader.read(file.fileName());

    PagrexDef definition;
    loadTestDataSources(file.fileName(), &definition);
    const PagrexLookupTables::ItemModelTable &models = definition.lookups().itemModels();
    for (QAbstractItemModel *model : models) {
        if (model && model->rowCount() > 0 && model->columnCount() > 0)
            model->index(model->rowCount() - 1, model->columnCount() - 1).data();
    }
    return 0;
}
