/*
 * Turns a stored export format into a query that can be run. prepare() loads the definition by
 * name, lets the reader parse it, and then fills the audit placeholder and, through fillIds(), the
 * id placeholder in m_sQuery. Each stage that fails returns its own Status, which message() turns
 * into the text for the user. The query is complete only after Ready; after another result it may
 * still hold placeholders.
 */
#include "export/zlcexportformatquery.h"

#include <QObject>
#include <QRegularExpression>

#include "core/zlcformats.h"
#include "export/zlcexportcolumns.h"
#include "export/zlcexportxmlreader.h"

namespace {

constexpr int kExportFormatType = 2; // Clients_Formats.Type of export formats

} // namespace

ZlcExportFormatQuery::ZlcExportFormatQuery() : m_pReader(new ZlcExportXMLReader) {}

// The items are reached through the reader, so they are deleted before it. Code that needs an item
// for longer has to clone it.
ZlcExportFormatQuery::~ZlcExportFormatQuery()
{
    qDeleteAll(m_pReader->items());
    delete m_pReader;
}

// "3,4,5" passes, while an empty text, "3,", "3, 4" and "-1" fail.
bool ZlcExportFormatQuery::isIdList(const QString &sParams)
{
    // Anchored at both ends: "$" alone would let a trailing line break through.
    static const QRegularExpression ids(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+(,[0-9]+)*")));
    return ids.match(sParams).hasMatch();
}

ZlcExportFormatQuery::Status ZlcExportFormatQuery::prepare(const QString &sFormatName, kUsageType usage,
                                                           const QString &sParams, bool bDoubleAuditing,
                                                           bool bOnly2ndAudit)
{
    // The last row of that name when several share it.
    const QString sDefinition = ZlcFormats().auditParamOfFormat(kExportFormatType, sFormatName);
    if (sDefinition.isEmpty())
        return Status::NoFormat;
    m_pReader->read(nullptr, sDefinition);
    m_sQuery = m_pReader->query();
    if (m_sQuery.isEmpty())
        return Status::NoQuery;

    // The report views read the audit that @pRefurb selects; other queries
    // take it from the placeholder.
    const bool bSecondAudit = bDoubleAuditing && bOnly2ndAudit;
    // The value 1 needs both flags: without double auditing the choice of the second audit is
    // ignored and 0 goes in.
    m_sQuery.replace(QStringLiteral("$P{Refurbished}"), bSecondAudit ? QStringLiteral("1") : QStringLiteral("0"));
    m_bSelectsAudit = bDoubleAuditing && m_sQuery.contains(QLatin1String("Units_Reports"));

    // This has to precede fillIds(), whose switch has no default. The bounds rely on Lots being
    // the lowest enumerator and OptionsMenu the highest.
    if (int(usage) < int(kUsageType::Lots) || int(usage) > int(kUsageType::OptionsMenu))
        return Status::UnknownUsage;
    if (!fillIds(usage, sParams))
        return Status::BadIds;
    return Status::Ready;
}

bool ZlcExportFormatQuery::fillIds(kUsageType usage, const QString &sParams)
{
    QString sPlaceholder;
    switch (usage) {
    case kUsageType::Lots:
    case kUsageType::ErasableDevices:
        sPlaceholder = QStringLiteral("$P{LotID}");
        break;
    case kUsageType::Units:
        sPlaceholder = QStringLiteral("$P{UnitID}");
        break;
    case kUsageType::SelectedUnits:
    case kUsageType::NewUnits:
        sPlaceholder = QStringLiteral("$P{UnitIDList}");
        break;
    case kUsageType::Packages:
        sPlaceholder = QStringLiteral("$P{PackageID}");
        break;
    case kUsageType::OptionsMenu:
        // The general export has no ids; its query runs as written.
        return true;
    }
    // The text goes into the SQL as it stands, so it is checked before the replacement: with
    // "3,4", IN ($P{UnitIDList}) becomes IN (3,4).
    if (!isIdList(sParams))
        return false;
    m_sQuery.replace(sPlaceholder, sParams);
    if (usage == kUsageType::Lots || usage == kUsageType::ErasableDevices)
        m_sOwner = ZlcExportColumns::lotOwner(sParams.toUInt());
    return true;
}

QString ZlcExportFormatQuery::message(Status status, const QString &sParams)
{
    switch (status) {
    case Status::Ready:
        break;
    case Status::NoFormat:
        return QObject::tr("The format source could not be loaded from the Database.");
    case Status::NoQuery:
        return QObject::tr("The export query is missing");
    case Status::UnknownUsage:
        return QObject::tr("This usage is still not implemented");
    case Status::BadIds:
        return QObject::tr("The export was not run: \"%1\" is not a list of ids.").arg(sParams);
    }
    return QString();
}
