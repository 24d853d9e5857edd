#pragma once

// The stored form of a report template: a Clients_Formats row of Type 1
// whose Params and Data hold two blobs as hexadecimal text. Everything that
// stores or loads a template goes through these calls.

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

struct ReportTemplateParams
{
    quint32 showInKind = 0;           // the usage the template is offered for, 0 to 5
    quint32 descriptionTransform = 0; // 0 Description, 1 to 10 Transform1 to Transform10
};

// The 12-byte parameter blob.
QByteArray encodeReportParams(quint32 showInKind, quint32 descriptionTransform);
// Kind and transform 0 for a blob shorter than 12 bytes.
ReportTemplateParams decodeReportParams(const QByteArray &blob);

// The definition blob in the layout written today.
QByteArray encodeReportDefinition(const QString &definitionXml);
// The definition text of any of the three stored layouts; empty for an
// unknown layout or a blob shorter than its own lengths announce.
QString decodeReportDefinition(const QByteArray &blob);
// The same definition as the stored UTF-8 bytes.
QByteArray reportDefinitionBytes(const QByteArray &blob);

// The IDs of the report templates named exactly so (letter case counts).
// False with the database's text in *error when the lookup fails.
bool findReportTemplates(const QString &connectionName, const QString &name, QVariantList *ids,
                         QString *error = nullptr);

// A stored report template as a run reads it: its row's ID and the Params
// and Data blobs, already decoded from hexadecimal text.
struct StoredReportTemplate
{
    int id = 0;
    QByteArray params;
    QByteArray data;
};

// The template that a run of that name uses, wherever it is started: of
// the rows the name matches (the database compares names without regard to
// letter case, so "Cert" also finds "cert"), read in the order they were
// stored, the last one. False when none matches, or when the lookup fails
// (with the database's text in *error).
bool findRunTemplate(const QString &connectionName, const QString &name, StoredReportTemplate *found,
                     QString *error = nullptr);

// Saves a template: an existing row of exactly that name gets the new Data
// and keeps its Params; otherwise a new row is inserted. Names differing
// only in letter case are different templates. False with the database's
// text in *error when a statement fails.
bool storeReportTemplate(const QString &connectionName, const QString &name, quint32 showInKind,
                         quint32 descriptionTransform, const QString &definitionXml,
                         QString *error = nullptr);
