#pragma once

#include <QDialog>

#include <memory>

class QGroupBox;
class QJsonObject;
class ZlcLotImport;

// "Kelvaro Stalwen Data Exchange": moves a lot between two sites. Export
// writes the dialog's lot with its units, devices and defect pictures to a
// lot exchange file; import reads such a file and inserts its content as a
// new lot under a new LotID, the units keeping their UnitIDs or numbered
// from a UnitID range the user picks.
//
// The import is one transaction on a connection of its own, which never
// reconnects by itself: it commits the whole lot or nothing, and a
// connection lost half-way fails it instead of going on in a new session.
class ZlcDataExchangeDlg : public QDialog
{
    Q_OBJECT

public:
    // nLotID is the lot the export writes; 0 when no lot was focused.
    ZlcDataExchangeDlg(QWidget *pParent, quint32 nLotID);
    ~ZlcDataExchangeDlg() override;

    quint32 lotId() const { return m_nLotId; }
    // The LotID of the last import's lot; 0 until an import inserted one.
    quint32 newLotId() const;

public slots:
    void OnExportLot();
    void OnPickFile();
    void OnImport();

private:
    struct Form;

    void buildForm();
    QGroupBox *buildExportBox();
    QGroupBox *buildImportBox();
    void loadLotNumber();
    void setBusy(bool bBusy);
    void showProgress(int nDone, int nTotal);
    QString lastFolder() const;
    // Opens and checks the import file; every refusal is shown here.
    bool readImportFile(QJsonObject &root);
    void inform(const QString &sText);

    std::unique_ptr<Form> m_form;
    quint32 m_nLotId;
    bool m_bBusy = false;
    ZlcLotImport *m_pImport = nullptr;
};
