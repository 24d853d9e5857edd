#pragma once

#include "report/engine/pagrexxmlwriter.h"

class PagrexGroup;

// Writes a whole report definition: options, data sources, variables,
// scripts, the single sections and the details with their items and
// groups. A detail without a data source is given the first source's id.
class PagrexXMLDefWriter : public PagrexXMLWriter
{
public:
    PagrexXMLDefWriter();
    explicit PagrexXMLDefWriter(QString *target);
    ~PagrexXMLDefWriter() override;

    QString reportName() const override;
    QString reportTypeName() const override;
    void writeOptions() override;
    void writeDataSources() override;
    void writeVariables() override;
    void writeScripts() override;
    void writePageHeader() override;
    void writePageFooter() override;
    void writeReportHeader() override;
    void writeReportFooter() override;
    void writeDetails() override;
    void writeDataSource(PagrexDataSource *source) override;
    void writeVariable(PagrexVariable *variable) override;

    virtual void writeGroups(PagrexSection *detail);

private:
    void writeSingleSection(const QString &tag, PagrexSection *section);
    void writeDetail(PagrexSection *detail);
    void writeGroup(PagrexGroup *group);
};
