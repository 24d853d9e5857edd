#pragma once

// The format exchange file (".bsfe"): one Clients_Formats row, report or
// export format, written for another installation and read back there.

#include <QByteArray>
#include <QString>

#include <functional>

class QWidget;

// The stored format a file carries.
struct ZlcFormatRecord {
    quint32 version = 3;
    QString tag = QStringLiteral("COMMON");
    quint32 type = 0; // 1 report, 2 export
    QString storedName; // read but not used: an import names the format after its file
    QByteArray params;
    QByteArray data;
};

class ZlcFormatExchange
{
public:
    // Rewrites an export format's Data so that its definition carries the
    // name; the export-format helpers supply it.
    using ExportDataRenamer = std::function<QByteArray(const QByteArray &data, const QString &name)>;

    // Boxes are shown over pParent where a box has a parent at all.
    explicit ZlcFormatExchange(QWidget *pParent);
    void setExportDataRenamer(ExportDataRenamer renamer) { m_renamer = std::move(renamer); }

    // The file text: lower-case hex of the compressed version-3 record.
    static QByteArray encodeFile(const ZlcFormatRecord &record);
    // False for anything but a complete record of version 0, 1 or 3.
    static bool decodeFile(const QByteArray &text, ZlcFormatRecord &record);
    // The export-format Data of oldData's version, tag and number holding
    // the definition text (compressed unless the version is 0); oldData
    // itself when the definition would not fit its length field.
    static QByteArray repackExportFormatData(const QByteArray &oldData, const QString &text);

    // Counts as existing when the check itself fails.
    bool formatExists(const QString &sName, quint32 nType) const;
    // Writes the stored format of that name and type, asking for the file.
    // True when a file was written.
    bool exportFormat(const QString &sFormatName, quint32 nType);
    // Asks for a file and imports it; true when the run got as far as storing.
    bool importFormat();
    bool importFile(const QString &sFileName);

private:
    bool readStoredFormat(const QString &sName, quint32 nType, ZlcFormatRecord &record) const;
    bool storeFormat(const QString &sName, const ZlcFormatRecord &record, bool bExists);
    static QString lastFolder();
    static void rememberFolderOf(const QString &sFile);

    QWidget *m_pParent;
    ExportDataRenamer m_renamer;
};
