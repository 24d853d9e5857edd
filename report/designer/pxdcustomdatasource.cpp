/*
 * Answers each call at once from constants: moves and open() report success while size() is 0 and
 * hasNext() is false, so a loop on hasNext() ends before its first step.
 */
#include "report/designer/pxdcustomdatasource.h"
#include "report/engine/pagrexsourceorigin.h"

PxdCustomDataSource::PxdCustomDataSource(QObject *parent)
    : PagrexDataSource(CustomType, parent)
{
    origin().kind = StaticSource;
}

bool PxdCustomDataSource::open() { return true; }
bool PxdCustomDataSource::close() { return true; }
bool PxdCustomDataSource::first() { return true; }
bool PxdCustomDataSource::last() { return true; }
bool PxdCustomDataSource::next() { return true; }
bool PxdCustomDataSource::previous() { return true; }
bool PxdCustomDataSource::hasNext() { return false; }
bool PxdCustomDataSource::seek(int) { return true; }
int PxdCustomDataSource::size() { return 0; }
bool PxdCustomDataSource::isValid() { return true; }

QVariant PxdCustomDataSource::value(int, bool *found, int)
{
    // The caller may pass no flag; when it does, false tells it that the invalid value means no
    // such column.
    if (found)
        *found = false;
    return QVariant();
}

QVariant PxdCustomDataSource::value(const QString &, bool *found, int)
{
    if (found)
        *found = false;
    return QVariant();
}
