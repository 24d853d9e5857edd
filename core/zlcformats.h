#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class FormatEntry;

// The report templates and export formats of Clients_Formats that the
// logged-in user may use (Users.Formats: a list of IDs, "0" for all, empty
// for none). The print, export, label and unit dialogs fill their lists here.
class ZlcFormats : public QObject
{
    Q_OBJECT
public:
    explicit ZlcFormats(QObject *parent = nullptr);
    ~ZlcFormats() override;

    bool load(); // always true; a failing statement leaves the list empty
    int rowCount() const { return m_nRowCount; }
    // Names of the loaded formats of that type and usage kind, by name.
    QStringList formatNames(int nType, int nUsageKind) const;
    // The definition text stored in an export format's Data; empty when
    // there is no such format.
    QString auditParamOfFormat(int nType, const QString &sFormatName) const;

private:
    enum class Permission { None, All, Listed };

    void clear();
    Permission readPermission(QStringList &lIds) const;
    void readFormats(const QString &sStatement);

    QList<FormatEntry *> m_lFormats;
    int m_nRowCount = 0;
};
