#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

#include "lots/zlcownerlimit.h"

class QAbstractItemModel;
class QCloseEvent;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QSqlDatabase;
class QSqlQuery;
class QSqlQueryModel;
class QSqlTableModel;
class QStringListModel;
class Grid;
class GridTableView;
class ZlcOwnConnection;
class ZlxQtitanGridCfg;

// "Advanced Search": builds, tests and saves a stored search over the
// units, and finds the units it stands for. Opened for a new search (id 0),
// for editing a stored one, or, never shown, to run a stored one
// (interactive false). A search is assisted (lines of bracket, field,
// operator, value, bracket and connector, stored as the labels the user
// chose and translated into SQL each time) or SQL (a condition the user
// writes after WHERE).
//
// The dialog works on a connection of its own. An interactive dialog edits
// inside one transaction on it: every line edit is written at once, Save
// commits, closing without saving rolls back, so an unsaved new search
// leaves no row behind. Tests and runs see only the units of the lots the
// user may see.
class ZlcAdvSearchDlg : public QDialog
{
    Q_OBJECT

public:
    ZlcAdvSearchDlg(QWidget *pParent, quint32 nSearchId, bool bInteractive);
    ~ZlcAdvSearchDlg() override;

    quint32 searchId() const { return m_nSearchId; }
    // The Qt SQL name of the dialog's own connection.
    QString connectionName() const;

    // The run for the "Selected units" tab: after the add button the last
    // test's condition (with its dates), otherwise the stored condition
    // built anew. False, with no units, when the build is refused or the
    // statement fails.
    bool findUnits();
    QStringList foundUnitIds() const { return m_lFoundUnits; }

    // ---- the translation into SQL ----
    static QString columnForField(const QString &sLabel);
    // " = ", " LIKE " ...; empty for the empty label and "WITHIN TIME PERIOD".
    static QString sqlOperator(const QString &sLabel);
    // DATA_TYPE of the Units column, empty when unknown.
    QString columnDataType(const QString &sColumn) const;
    // "<BEG. OF MONTH>", "<END OF MONTH>", "<BEG. OF YEAR>", "<END OF YEAR>"
    // from the workstation's date; anything else unchanged.
    static QString expandDateKeyword(const QString &sValue);
    // The word check of an SQL condition: no insert, update, delete or alter
    // anywhere, also inside longer words.
    static bool sqlTextAllowed(const QString &sText);
    // The field labels the Field name cell offers (17, or 20 with double auditing).
    static QStringList fieldLabels(bool bDoubleAuditing);
    static QStringList operatorLabels();

    // Builds the condition from the lines or the SQL text, asks for the
    // date parameters it needs; false when refused (or the dates were not
    // given). The text and the values it binds, in order:
    bool buildCondition();
    QString conditionText() const { return m_sCondition; }
    QVariantList conditionValues() const { return m_lValues; }
    bool appendConditionLine(const QString &sLeft, const QString &sField, const QString &sOperator,
                             const QString &sValue, const QString &sRight, const QString &sConnector);
    bool appendAuditConditionLine(const QString &sLeft, const QString &sField, const QString &sOperator,
                                  const QString &sValue, const QString &sRight, const QString &sConnector);
    void runTest();

public slots:
    void OnToggleAssisted(bool bToggleOn);
    void OnAddConditon();
    void OnMoveUp();
    void OnMoveDown();
    void OnDelete();
    void OnSQLChanged();
    void OnTestFullCondition();
    void OnAddToSelList();
    void OnSave();
    void OnSaveAsNew();
    void OnDataChanged();

    void reject() override;

protected:
    void closeEvent(QCloseEvent *pEvent) override;

private:
    // form and state (zlcadvsearchdlg.cpp)
    void buildForm();
    void buildConditionsPane(QWidget *pPane);
    void buildResultsPane(QWidget *pPane);
    void connectControls();
    void updateModeWidgets();
    void updateButtons();
    void restoreSplitter();
    void markChanged();
    // Asks before unsaved changes are lost; true when the dialog may close.
    bool confirmDiscard();
    void commitEditedCell();
    int currentLineRow() const;
    static void inform(QWidget *pParent, const QString &sText);
    static bool ask(QWidget *pParent, const QString &sText);

    // grids (zlcadvsearchdlggrids.cpp)
    void setupGrids();
    void loadChoiceLists();
    QSqlQueryModel *storedChoiceList(const QStringList &lFixed, const char *pColumn);
    void setupConditionGrid();
    void setupResultGrid();

    // storage (zlcadvsearchdlgstore.cpp)
    QSqlDatabase database() const;
    void loadMode();
    void loadSearch();
    void selectLines();
    void createTemporarySearch();
    void appendLine();
    void deleteLine(int row);
    void swapLines(int row, int otherRow);
    void deleteAllLines();
    bool commitAndBegin();
    bool saveSqlText();
    bool updateNewSearch(const QString &sName, const QString &sOwner);
    bool copySearchAsNew(const QString &sName, const QString &sOwner);
    bool insertSqlSearch(const QString &sName, const QString &sOwner);
    void rollback();
    void beginTransaction();
    QString trimmedSqlText() const;

    // condition, test and run (zlcadvsearchdlgcondition.cpp)
    bool appendLineOfRow(int row);
    bool askDates();
    void appendPiece(const QString &sLeft, const QString &sMiddle, const QString &sRight, const QString &sConnector);
    bool structureAllowed(const QString &sLeft, const QString &sField, const QString &sOperator,
                          const QString &sRight, const QString &sConnector) const;
    bool prepareLimited(QSqlQuery &query, const QString &sSelect, const QString &sCondition,
                        const QVariantList &lValues, QString *pStatement = nullptr) const;
    void showEmptyResult();

    quint32 m_nSearchId = 0;
    bool m_bInteractive = true;
    bool m_bUnsavedChanges = false;
    bool m_bNewSearch = true;
    bool m_bAssisted = true;
    bool m_bBuildOnRun = true;
    bool m_bInitialDateNeeded = false;
    bool m_bFinalDateNeeded = false;
    bool m_bSqlCondition = false; // the condition being built is the user's text
    bool m_bTransactionOpen = false;

    std::unique_ptr<ZlcOwnConnection> m_pConnection;
    ZlcOwnerLimit m_ownerLimit;
    QString m_sCondition;
    QVariantList m_lValues;
    // What the last test ran, for the add button's run.
    QString m_sTestedCondition;
    QVariantList m_lTestedValues;
    QStringList m_lFoundUnits;

    QSqlTableModel *m_pLinesModel = nullptr;
    QSqlQueryModel *m_pResultsModel = nullptr;
    ZlxQtitanGridCfg *m_pGridCfg = nullptr;
    Grid *m_pConditionsGrid = nullptr;
    Grid *m_pResultsGrid = nullptr;
    GridTableView *m_pConditionsView = nullptr;
    GridTableView *m_pResultsView = nullptr;
    QAbstractItemModel *m_pLeftBrackets = nullptr;
    QAbstractItemModel *m_pFields = nullptr;
    QAbstractItemModel *m_pOperators = nullptr;
    QAbstractItemModel *m_pValues = nullptr;
    QAbstractItemModel *m_pRightBrackets = nullptr;
    QAbstractItemModel *m_pConnectors = nullptr;

    QSplitter *spl_Main = nullptr;
    QFrame *frm_TblConditons = nullptr;
    QFrame *frm_TblResults = nullptr;
    QLabel *lbl_Hint = nullptr;
    QLabel *lbl_ResultsVal = nullptr;
    QRadioButton *rbt_Assisted = nullptr;
    QRadioButton *rbt_SQL = nullptr;
    QPlainTextEdit *ted_SQL = nullptr;
    QPushButton *btn_AddCond = nullptr;
    QPushButton *btn_DelCondition = nullptr;
    QPushButton *btn_MoveUp = nullptr;
    QPushButton *btn_MoveDown = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_SaveAsNew = nullptr;
    QPushButton *btn_TestFullCondition = nullptr;
    QPushButton *btn_AddToSelected = nullptr;
    QPushButton *btn_Close = nullptr;
};
