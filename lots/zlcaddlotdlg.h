#pragma once

#include <QDialog>
#include <QJsonValue>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QSqlDatabase;
class QPushButton;
class QWidget;

// The lot dialog: creates a lot (LotID 0) or edits one, with its details
// (the Lots columns) and its parameters record (tests, rules and default
// values for the auditing stations). Nothing is written before Save
// succeeds; the remembered selections are written only after that.
class ZlcAddLotDlg : public QDialog
{
    Q_OBJECT

public:
    ZlcAddLotDlg(QWidget *pParent, quint32 nLotID);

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

    // The parameters record.
    QList<QWidget *> paramWidgets() const;
    QByteArray collectParams() const;
    bool applyParams(const QByteArray &baDocument);
    void applyLegacyParams(quint32 nFirst, const QByteArray &baRest);
    void applyStoredParams(const QString &sColumn);
    static void setParamWidget(QWidget *pWidget, const QJsonValue &value);

    // Remembered selections.
    void loadRememberedSelections();
    void saveRememberedSelections();

    quint32 m_nLotId;
    bool m_bNewLot;
    QString m_sLoadedNumber;
    int m_nStatus = 0;
    QString m_sNewOwner;

    QFrame *m_pFrmMain = nullptr;
    QLineEdit *m_pLneLotnum = nullptr;
    QComboBox *m_pCmbLotowner = nullptr;
    QPushButton *m_pBtnOwners = nullptr;
    QComboBox *m_pCmbCustsup = nullptr;
    QPlainTextEdit *m_pEdtDesc = nullptr;
    QComboBox *m_pCmbStatus = nullptr;
    QCheckBox *m_pChkRemeber = nullptr;
    QComboBox *m_pCmbDUser = nullptr;
    QComboBox *m_pCmbDKeyboard = nullptr;
    QComboBox *m_pCmbDOscoa = nullptr;
    QComboBox *m_pCmbDWipemtd = nullptr;
    QComboBox *m_pCmbDImgsession = nullptr;
    QPushButton *m_pBtnSave = nullptr;
    QPushButton *m_pBtnCancel = nullptr;
};
