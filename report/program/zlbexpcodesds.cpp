#include "report/program/zlbexpcodesds.h"

#include "core/sqlerrortext.h"
#include "defects/obscodes.h"
#include "defects/ownercodetables.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const ZlbProgramDataSource::ColumnInfo kColumns[] = {
    {"UnitID", "UnitID"},
    {"exCodesDescription", "Description of the defect codes"},
    {"exCodesValue", "Value assigned to the defect codes"},
    {"exCodesValueTotal", "Sum of values"},
    {nullptr, nullptr},
};

const char kLotOwnerStatement[] = "SELECT Owner FROM Lots Where LotID = :LotID";

} // namespace

ExpCodeTables::ExpCodeTables()
    : m_tables(new OwnerCodeTables)
{
}

ExpCodeTables::~ExpCodeTables() = default;

bool ExpCodeTables::isLoaded(const QString &owner) const
{
    return m_tables->isLoaded(owner);
}

bool ExpCodeTables::loadOwnerCodes(const QString &connectionName, const QString &owner)
{
    return m_tables->load(QSqlDatabase::database(connectionName), owner);
}

QString ExpCodeTables::codeDescription(const QString &module, const QString &code, int transform,
                                       const QString &owner) const
{
    const OwnerCodeRecord *record = m_tables->find(module, code, owner);
    return record ? record->text(transform) : QString();
}

double ExpCodeTables::codeValue(const QString &module, const QString &code, const QString &owner) const
{
    const OwnerCodeRecord *record = m_tables->find(module, code, owner);
    return record ? record->value : 0.0;
}

ZLBExpCodesDs::ZLBExpCodesDs(PagrexDef *definition)
    : ZlbRowTableSource(definition)
{
}

const ZlbProgramDataSource::ColumnInfo *ZLBExpCodesDs::columnTable() const
{
    return kColumns;
}

QString ZLBExpCodesDs::emptyResultMessage() const
{
    return translated(noDataMessage());
}

bool ZLBExpCodesDs::update()
{
    return PagrexDataSource::update();
}

bool ZLBExpCodesDs::loadUnit(const UnitRow &unit, QString *error)
{
    const QString codes = auditNumber() != 0 ? unit.rObservCodes : unit.observCodes;
    const QString module = ObsCodes::moduleForUnit(unit.hwId, unit.productType);
    if (!lotOwner(unit.lotId, &m_currentOwner, error))
        return false;
    if (m_currentOwner.isEmpty())
        return true;
    // A table that cannot be read leaves the unit's codes without texts and
    // values; the owner's next unit tries again.
    if (!m_tables.isLoaded(m_currentOwner))
        m_tables.loadOwnerCodes(connectionName(), m_currentOwner);
    appendRow({unit.unitId, codeDescriptionsText(module, codes, transform()), codeValuesText(module, codes),
               codeValuesTotal(module, codes)});
    return true;
}

bool ZLBExpCodesDs::lotOwner(uint lotId, QString *owner, QString *error)
{
    owner->clear();
    QSqlQuery &query = unitQuery(kLotOwnerStatement);
    query.bindValue(QStringLiteral(":LotID"), lotId);
    if (!query.exec()) {
        *error = sqlErrorText(query.lastError());
        return false;
    }
    if (query.next())
        *owner = query.value(0).toString();
    query.finish();
    return true;
}

QString ZLBExpCodesDs::codeDescriptionsText(const QString &module, const QString &codes, int transform) const
{
    QString text;
    for (const QString &code : ObsCodes::splitCodes(codes)) {
        QString description = m_tables.codeDescription(module, code, transform, m_currentOwner);
        if (description.isEmpty())
            description = m_tables.codeDescription(QLatin1String(ObsCodes::kDetachedModule), code, transform,
                                                   m_currentOwner);
        text += QLatin1Char(' ') + description;
    }
    return text.trimmed();
}

double ZLBExpCodesDs::valueOf(const QString &module, const QString &code) const
{
    const double value = m_tables.codeValue(module, code, m_currentOwner);
    return value == 0.0 ? m_tables.codeValue(QLatin1String(ObsCodes::kDetachedModule), code, m_currentOwner)
                        : value;
}

QString ZLBExpCodesDs::codeValuesText(const QString &module, const QString &codes) const
{
    QString text;
    for (const QString &code : ObsCodes::splitCodes(codes))
        text += QLatin1Char(' ') + QString::number(valueOf(module, code), 'f', 2);
    return text.trimmed();
}

double ZLBExpCodesDs::codeValuesTotal(const QString &module, const QString &codes) const
{
    double total = 0.0;
    for (const QString &code : ObsCodes::splitCodes(codes))
        total += valueOf(module, code);
    return total;
}

// Real line breaks: a value substituted into a script is escaped, so that
// written-out escapes would print as they stand.
QVariant ZLBExpCodesDs::userFunction(const QVariant &value, const QString &function)
{
    if (function != QLatin1String(kLineBreaksFunction) || value.type() != QVariant::String)
        return QVariant();
    QString text = value.toString();
    text.replace(QLatin1String(". "), QLatin1String(".\r\n"));
    return text;
}
