#pragma once

#include <memory>

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include "lots/zlcunitidrange.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QSqlQuery;
class Pagrex;
class ZlcFormats;

// "Add blank units": creates empty, not yet audited units with consecutive
// UnitIDs in one lot, inside the chosen UnitID range when the site has
// ranges, and previews their labels. The range and label operations are
// shared with the predefined-values dialog, which derives from this one and
// builds its own form.
class ZlcAddUnitDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ZlcAddUnitDlg(QWidget *pParent);
    ~ZlcAddUnitDlg() override;

    // Shows the lot and, 10 ms later, runs the OnCalculateRangeStart() of
    // the dialog it is called on.
    void setLotId(quint32 nLotID);
    // True when the UnitIDRanges row exists; the range list is then replaced.
    bool loadUnitIdRanges();
    void decodeUnitIdRanges(QByteArray record);
    bool isUnitIdBlockFree(quint32 nStart, int nCount) const;
    void proposeStartNumber(bool bDefaultRange);
    // True when the chosen label template yields a definition text.
    bool loadLabelFormat();
    // False when no label format is chosen (no labels wanted).
    bool previewNewUnitLabels(const QStringList &lUnitIds);

    QList<ZlcUnitIdRange> unitIdRanges() const { return m_lRanges; }

public slots:
    void OnSelectRange();
    void OnCalcLastNumber();
    void OnCalculateRangeStart();
    void OnCancel();
    // The predefined-values dialog creates its units its own way.
    virtual void OnAccept();

protected:
    // How a creation run ended.
    enum class RunEnd { AllCreated, OutOfUnitIds, Failed };

    // For a dialog that builds its own form: members only, no widgets.
    ZlcAddUnitDlg(QWidget *pParent, bool bBuildForm);

    // The form's pieces both dialogs have: the framed grid of controls, the
    // rows from "Selected Lot:" to "Print Labels:" (answers the next free
    // grid row) and the button row.
    QGridLayout *buildControlsFrame(const char *pName, const QString &sTitle);
    int addBlockRows(QGridLayout *pGrid, const char *pRangeButtonName = "btn_SelRange");
    void addButtonRow();
    // The frame that holds the rows of controls, their parent.
    QWidget *controlsFrame() const;
    // The start state of the shared rows: sUnits in "Units to add:" when
    // given, no message, nothing to accept yet.
    void initBlockControls(const QString &sUnits = QString());
    // The shared rows and the buttons answered by the dialog's slots.
    void connectBlockControls();
    void fillFormats();
    // An editable choice box whose text can only be picked from its list.
    static QComboBox *newChoiceBox(QWidget *pParent, const char *pName);
    static QLabel *newFormLabel(QWidget *pParent, const char *pName, const QString &sText);

    // The start and count checks, each refusal with its focus.
    bool checkStartAndCount(quint32 &nStart, int &nCount);
    // The question above ten units and the check that the block is free.
    bool confirmBlock(quint32 nStart, int nCount);
    // The last UnitID a run may take: the chosen range's end while ranges
    // are in force, else the highest UnitID there is.
    quint32 lastAllowedUnitId() const;
    // Inserts nCount units from nStart on, skipping UnitIDs another station
    // took, never past nLastAllowed; one prepared insert for the whole run.
    // A run that reaches nLastAllowed says so and keeps what it made.
    RunEnd createUnits(quint32 nStart, int nCount, quint32 nLastAllowed, QStringList &lCreated);
    // The values of every unit of a run, bound once after the prepare: the
    // blank unit's; a derived dialog binds its own over them.
    virtual void bindRunValues(QSqlQuery &query) const;
    // The values that change from unit to unit, UnitID aside.
    virtual void bindUnitValues(QSqlQuery &query);
    void refuse(const QString &sText, QWidget *pFocus);

    quint32 m_nLotId = 0;
    QString m_sUser;
    QList<ZlcUnitIdRange> m_lRanges;
    ZlcUnitIdRange m_chosenRange;
    bool m_bRangesInForce = false;
    ZlcFormats *m_pFormats = nullptr;
    QString m_sTemplateText;
    Pagrex *m_pReport = nullptr;

private:
    // The shared operations use lbl_SelectedLotIDInfo, lne_StartNumber and cmb_Formats.
    struct Form;

    void buildForm();
    bool insertUnit(QSqlQuery &query, quint32 nUnitID, QString &sError, bool &bDuplicate);

    std::unique_ptr<Form> m_form;
};
