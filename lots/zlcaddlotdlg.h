#pragma once

#include <memory>

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QSqlDatabase;
class QWidget;
class ZlcLotParamWidgets;

// The lot dialog: creates a lot (LotID 0) or edits one, with its details
// (the Lots columns) and its parameters record (tests, rules and default
// values for the auditing stations). Nothing is written before Save
// succeeds; the remembered selections are written only after that.
class ZlcAddLotDlg : public QDialog
{
    Q_OBJECT

public:
    ZlcAddLotDlg(QWidget *pParent, quint32 nLotID);
    ~ZlcAddLotDlg() override;

    // The LotID edited, or after a successful save of a new lot its new LotID.
    quint32 lotId() const { return m_nLotId; }

    // Checks a lot number for what would not serve as a file or folder
    // name; false with the message when it fails.
    static bool validateLotNumber(const QString &sNumber, QString &sMessage);
    // The LotID a new lot gets: one above the highest of the live and the
    // binned lots, 1000 when there are none; false with the database's text.
    static bool takeNewLotId(const QSqlDatabase &db, quint32 &nLotId, QString &sError);

signals:
    void OnNotifyAddLot(quint32 nLotID);

private slots:
    void OnAccept();
    void OnCancel();
    void OnEditOwners();
    void OnNewOwner(QString sOwner);
    void OnLotStatusChange(QString sStatus);
    void OnDescriptionValidateInputLength();

private:
    struct Form;

    // Form, built in creation order: the parameters record lists the
    // check and combo boxes in that order.
    void buildForm();
    QFrame *buildLotFrame(QFrame *pParent);
    QFrame *buildTestFrame(QFrame *pParent);
    QFrame *buildRulesFrame(QFrame *pParent);
    QFrame *buildDefaultsFrame(QFrame *pParent);
    QFrame *buildButtonRow(QFrame *pParent);
    QCheckBox *addCheck(QWidget *pParent, const char *pName, const QString &sCaption);
    QComboBox *addPickList(QWidget *pParent, const char *pName);

    // Lists and the lot.
    void prepareForm();
    void fillOwners();
    void fillCustomers();
    void fillDefaultValueLists();
    void fillFromQuery(QComboBox *pCombo, const QString &sSql);
    void enableOwnersButton();
    void loadLot();
    void selectStatus(int nStatus);

    // Saving.
    bool checkForm();
    bool refuse(QWidget *pFocus, const QString &sText, bool bWarning = false);
    bool confirmDuplicateNumber(const QString &sNumber);
    bool lotNumberExists(const QString &sNumber) const;
    bool writeLot(quint32 nLotId, QString &sError);

    // The parameters record and the remembered selections.
    QByteArray collectParams() const;
    bool applyParams(const QByteArray &baDocument);
    void applyLegacyParams(quint32 nFirst, const QByteArray &baRest);
    void loadRememberedSelections();
    void saveRememberedSelections();

    std::unique_ptr<Form> m_form;
    quint32 m_nLotId;
    bool m_bNewLot;
    QString m_sLoadedNumber;
    int m_nStatus = 0;
    QString m_sNewOwner;
    // The parameters record and the remembered selections in the form's boxes.
    std::unique_ptr<ZlcLotParamWidgets> m_pParams;

};
