#pragma once

#include <QStringList>
#include <QVariantMap>

class PagrexSource;
class PagrexSourceProvider;

// The definition sources the report object loads: its own source, made on
// first use (by the provider when one is set) and deleted here, and the batch
// of definitions a run goes through one after the other in that source.
class PagrexReportSources
{
public:
    PagrexReportSources() = default;
    ~PagrexReportSources();
    PagrexReportSources(const PagrexReportSources &) = delete;
    PagrexReportSources &operator=(const PagrexReportSources &) = delete;

    // The own source, made now when there is none yet.
    PagrexSource *source();
    void setProvider(PagrexSourceProvider *provider) { m_provider = provider; }

    // The own source holds xml as its text; parameters also fill its substitution table.
    void setXml(const QString &xml, const QVariantMap &parameters);

    // Entries ending in ".xml" or ".pgx" are files, others definition text.
    const QStringList &batch() const { return m_batch; }
    void setBatch(const QStringList &entries) { m_batch = entries; }
    void clearBatch() { m_batch.clear(); }
    // Points the own source at the batch's entry index.
    void selectBatchEntry(int index);

private:
    PagrexSource *m_source = nullptr;
    PagrexSourceProvider *m_provider = nullptr;
    QStringList m_batch;
};
