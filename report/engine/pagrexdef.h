#pragma once

#include "report/engine/pagrexdatasources.h"
#include "report/engine/pagrexgroupsections.h"
#include "report/engine/pagrexlookuptables.h"
#include "report/engine/pagrexprogramcontext.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class PagrexDefPrivate;
class PagrexError;
class PagrexReportOptions;
class PagrexSection;
class PagrexVariable;

// A report definition in memory: options, sections with their items, details
// with their groups, data sources, variables, parameters and scripts, the
// lookup tables items and sources use, the error record, and the values the
// program hands over. It owns its sections, variables and data sources.
class PagrexDef : public QObject
{
    Q_OBJECT

public:
    using VariableTable = QMap<QString, PagrexVariable *>;

    // Layout orders of the sections the definition makes.
    static constexpr int kPageHeaderOrder = 1;
    static constexpr int kReportHeaderOrder = 5;
    static constexpr int kFirstDetailOrder = 150;
    static constexpr int kDetailOrderStep = 100;
    static constexpr int kReportFooterOrder = 999995;
    static constexpr int kPageFooterOrder = 999999;

    explicit PagrexDef(QObject *parent = nullptr);
    ~PagrexDef() override;

    // Makes an empty section owned by the definition; the designer makes its scenes.
    virtual PagrexSection *createSection();

    PagrexReportOptions &options();
    const PagrexReportOptions &options() const;
    PagrexError &error();
    const PagrexError &error() const;

    // Page and report headers and footers: create replaces an existing one.
    PagrexSection *createPageHeader();
    PagrexSection *createPageFooter();
    PagrexSection *createReportHeader();
    PagrexSection *createReportFooter();
    void deletePageHeader();
    void deletePageFooter();
    void deleteReportHeader();
    void deleteReportFooter();
    PagrexSection *pageHeader() const;
    PagrexSection *pageFooter() const;
    PagrexSection *reportHeader() const;
    PagrexSection *reportFooter() const;

    // Details in layout order, with their groups.
    PagrexSection *addDetail();
    void appendDetail(PagrexSection *detail);
    void removeDetail(PagrexSection *detail);
    void clearDetails();
    const QList<PagrexSection *> &details() const;
    void renumberDetails();
    PagrexGroupSections &groups() { return m_groups; }
    const PagrexGroupSections &groups() const { return m_groups; }

    PagrexDataSources &sources() { return m_sources; }
    const PagrexDataSources &sources() const { return m_sources; }

    // With an id already held, the held variable takes every member of the
    // given one and false is returned: the caller keeps the given object.
    bool addVariable(PagrexVariable *variable);
    void removeVariable(PagrexVariable *variable);
    const VariableTable &variables() const;
    QStringList variableIds() const;

    void addParameter(const QString &name, const QVariant &value);
    QVariant parameter(const QString &name) const;
    const QVariantMap &parameters() const;
    QStringList parameterNames() const;
    void removeParameter(const QString &name);
    void mergeParameters(const QVariantMap &parameters, bool clearFirst);

    void addScript(const QString &id, const QString &code);
    void removeScript(const QString &id);
    QString script(const QString &id) const;
    const QMap<QString, QString> &scripts() const;

    PagrexLookupTables &lookups() { return m_lookups; }
    const PagrexLookupTables &lookups() const { return m_lookups; }

    QString defaultConnectionId() const;
    QString defaultDataSourceId() const;

    // Hands over what the program's own sources read through; the rest of the
    // context is left as it was.
    void setProgramContext(const QString &serverId, const QByteArray &codecKey,
                           const QString &connectionName);
    PagrexProgramContext &programContext() { return m_programContext; }
    const PagrexProgramContext &programContext() const { return m_programContext; }
    // The program context's fields one by one.
    QString serverId() const { return m_programContext.serverId; }
    // Only passed on to the program's own sources; never logged or stored.
    QByteArray codecKey() const { return m_programContext.codecKey; }
    QString connectionName() const { return m_programContext.connectionName; }
    int showInKind() const { return m_programContext.showInKind; }
    void setShowInKind(int kind) { m_programContext.showInKind = kind; }
    int descriptionTransform() const { return m_programContext.descriptionTransform; }
    void setDescriptionTransform(int transform) { m_programContext.descriptionTransform = transform; }
    QString contextText() const { return m_programContext.contextText; }
    void setContextText(const QString &text) { m_programContext.contextText = text; }
    QString zintPath() const { return m_programContext.zintPath; }
    void setZintPath(const QString &path) { m_programContext.zintPath = path; }

    // Drops what a load built; custom sources can be kept for the next load.
    void reset(bool clearItemRenderers, bool clearParameters, bool clearItemFunctions,
               bool clearStringLists, bool keepCustomDataSources);

signals:
    void zintNotFound();

private:
    PagrexSection *replaceSingleSection(PagrexSection *&member, int type, const QString &id, int order);
    void deleteSingleSection(PagrexSection *&member);
    void deleteSections();

    std::unique_ptr<PagrexDefPrivate> d;
    // Held here rather than behind d: items and the evaluator reach sources
    // and tables per row, and an inline accessor costs them nothing.
    PagrexGroupSections m_groups{this};
    PagrexDataSources m_sources;
    PagrexLookupTables m_lookups;
    PagrexProgramContext m_programContext;
};
