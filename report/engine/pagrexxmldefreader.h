#pragma once

#include "report/engine/pagrexxmlreader.h"

class PagrexDataSource;
class PagrexGroup;

// Reads a report definition document into a definition in one pass:
// options, data sources, parameters, variables, scripts, the single
// sections, details with their items and groups. Everything it makes goes
// to the definition (or a section or group) at once.
class PagrexXMLDefReader : public PagrexXMLReader
{
    Q_DECLARE_TR_FUNCTIONS(PagrexXMLDefReader)

public:
    explicit PagrexXMLDefReader(PagrexDef *definition);
    ~PagrexXMLDefReader() override;

    void readParameters() override;
    void resetTarget() override;
    void readDataSources() override;
    void readDataSource() override;
    void readVariables() override;
    void readVariable() override;
    void readScripts() override;
    void readScript() override;
    void readPageHeader() override;
    void readPageFooter() override;
    void readReportHeader() override;
    void readReportFooter() override;
    void readDetails() override;
    void fieldItemCreated(PagrexItem *item) override;
    void afterItemRead(PagrexItem *item) override;
    void applyDefaultFont(QFont &font) override;

    virtual void readDetail();
    virtual void readGroups(PagrexSection *detail);
    virtual void readGroup(PagrexSection *detail);
    virtual void readGroupHeader(PagrexGroup *group);
    virtual void readGroupFooter(PagrexGroup *group);
    // A custom source for an id that is none of the program's own: the
    // definition's source of that id, else what its factory makes.
    virtual PagrexDataSource *createCustomDataSource(const QString &id);

private:
    PagrexDataSource *createDataSource(int type, const QString &id);
    void applyCommonDataSourceAttributes(PagrexDataSource *source, int sourceKind, int openRole);
    void applyDataSourceText(PagrexDataSource *source, const QString &text);
    void linkChildDataSources();
};
