#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

class Pagrex;
class PagrexPreviewOutput;
class QSqlError;

// What a run hands the program's own data sources, and the connection its
// template is read and its audit switched on. The program takes it from its
// session, the designer from its own window.
struct ZlbRunContext
{
    QString serverId;
    // Only passed on to the run, never shown.
    QByteArray codecKey;
    QString connectionName;
    // With double auditing the report views read the audit a run selects.
    bool doubleAuditing = false;
};

// Every report the program starts runs through here: the stored template
// found by its name (the one every site finds) or a definition the caller
// chose, the audit the report views read switched on the run's connection,
// the program context and the run's parameters handed to the engine, and
// the output started. A site keeps only its own parameters, the output it
// asks for and what it shows afterwards.
class ZlbReportRunner
{
public:
    using Parameters = QVector<QPair<QString, QVariant>>;

    explicit ZlbReportRunner(const ZlbRunContext &context);

    // The template a run of that name uses (findRunTemplate): its definition
    // and its defect-description transform. False, leaving both as they
    // were, when no template has that name; a template whose definition
    // cannot be read gives an empty one.
    bool loadTemplate(const QString &name);
    // A definition the caller chose, named as its run's source is to be.
    void setDefinition(const QString &xml, const QString &name = QString())
    {
        m_definition = xml;
        m_name = name;
    }
    const QString &definition() const { return m_definition; }
    quint32 transform() const { return m_transform; }

    // Which audit's devices the report views join from now on, on the run's
    // connection: 1 the first, 2 the second, any other the latest of the
    // unit. Nothing happens without double auditing. False with the
    // database's error when the statement fails. A silent reconnect drops
    // the choice, so it is made right before each run.
    bool selectAudit(quint32 audit, quint32 unitId, QSqlError *error) const;

    // The report set for a new run of the definition, with the context and
    // the parameters in the order given.
    void prepare(Pagrex &report, const Parameters &parameters) const;

    // Each runs the prepared report. The preview's pages stay in an output
    // the caller owns, also after a failed run.
    std::unique_ptr<PagrexPreviewOutput> runToPreview(Pagrex &report) const;
    // One copy, no print dialog; an empty name is the default printer.
    void runToPrinter(Pagrex &report, const QString &printerName) const;
    void runToPdf(Pagrex &report, const QString &fileName) const;

    // The modal preview window over those pages; its own print and export
    // run the report again.
    static void showPreview(Pagrex &report, std::unique_ptr<PagrexPreviewOutput> output);

private:
    ZlbRunContext m_context;
    QString m_definition;
    QString m_name;
    quint32 m_transform = 0;
};
