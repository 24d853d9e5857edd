#pragma once

#include <QCoreApplication>
#include <QString>

class QByteArray;

// The file an output writes to, the names of its per-page files and what
// went wrong while writing them; the report object fails the run with that.
class PagrexOutputFiles
{
    Q_DECLARE_TR_FUNCTIONS(PagrexOutputFiles)

public:
    QString fileName() const { return m_fileName; }
    // The output's own setFileName() comes here; call that one, since an
    // output may open its device anew for the name.
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    // "<folder>/<base name>_p<page>.<suffix>" of the output file; the base
    // name ends at its first dot.
    QString numberedFileName(int page, const QString &suffix) const;
    // Writes the whole file; one that cannot be written is recorded.
    bool writeOutputFile(const QString &name, const QByteArray &bytes);

    // Only the first failure of a run is kept.
    QString failure() const { return m_failure; }
    void clearFailure() { m_failure.clear(); }
    void recordFailure(const QString &message);
    // Records "File is not writable: <file>".
    void recordUnwritable(const QString &file);

private:
    QString m_fileName;
    QString m_failure;
};
