#pragma once

#include <QString>
#include <QStringList>

#include "defects/zlcobscodesdlgbase.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// The observation codes of a detached device that has no unit yet, known
// only by its hardware id: codes chosen from the "HWX-DET" codes of the lot
// owner's table or typed in, a comment or the statement that the device has
// no defects, and pictures per code captured with a phone into pending
// picture rows (UnitID 0, keyed by the hardware id). Nothing but those rows
// is written: the caller reads codes(), comments() and noObservations()
// after Accepted and stores them with the audit. Cancel drops the pending
// rows this run created and keeps those an earlier accepted run left.
class ZlcObsCodesDetachedDlg : public ZlcObsCodesDlgBase
{
    Q_OBJECT
public:
    static constexpr int kErrorShown = 3000;

    ZlcObsCodesDetachedDlg(QWidget *pParent, const QString &sHwId, quint32 nLotID, const QString &sCodes,
                           const QString &sComments);
    ~ZlcObsCodesDetachedDlg() override;

    // Valid after Accepted: the codes sorted and joined by single spaces,
    // the trimmed comment, and the no-defects choice.
    QString codes() const { return m_sResultCodes; }
    QString comments() const { return m_sResultComments; }
    bool noObservations() const { return m_bNoObservations; }

public slots:
    void reject() override;
    void OnNoObservationsToggle(bool bToggleOn);
    void OnManualCodeEdited(const QString &sValue);
    void OnManualCodeEnterPressed();
    void OnHideErrorLbl();
    void OnSave();

protected:
    // Picture rows are found by the hardware id alone, and only in the 1st
    // audit.
    QString pictureRowsCondition() const override;
    void bindPictureRows(QSqlQuery &query) const override;
    QString removedRowsCondition(const QString &sCodePlaceholders) const override;
    void bindRemovedRows(QSqlQuery &query) const override;
    bool isSecondAudit() const override { return false; }
    bool picturesOpen() const override;
    bool codesOpen() const override;
    void pictureRowCreated(const QString &sCode) override;
    void updateControls() override;

private:
    void buildForm();
    void buildCodesPart(QWidget *pParent);
    void buildPicturesPart(QWidget *pParent);
    void connectSignals();
    void init();
    void loadOwnerTable();
    void loadInitialValues();
    void discardPending();

    quint32 m_nLotId;
    QString m_sInitialCodes;
    QString m_sInitialComments;
    QString m_sResultCodes;
    QString m_sResultComments;
    bool m_bNoObservations = false;
    // Codes whose pending row this run inserted: what Cancel takes back.
    QStringList m_lCreatedRows;

    QCheckBox *cbx_NoObservations = nullptr;
    QLineEdit *lne_ManObsCode = nullptr;
    QLabel *lbl_ManObsCodeError = nullptr;
    QLineEdit *lne_Comments = nullptr;
};
