#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class QCloseEvent;
class QSqlQueryModel;
class QWidget;
class ZlcAdvSearchCondition;
class ZlcAdvSearchGrids;
class ZlcAdvSearchStore;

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

    quint32 searchId() const;
    // The Qt SQL name of the dialog's own connection.
    QString connectionName() const;

    // The run for the "Selected units" tab: after the add button the last
    // test's condition (with its dates), otherwise the stored condition
    // built anew. False, with no units, when the build is refused or the
    // statement fails.
    bool findUnits();
    QStringList foundUnitIds() const { return m_lFoundUnits; }

    // Builds the condition from the lines or the SQL text, asks for the
    // date parameters it needs; false when refused (or the dates were not
    // given). The text and the values it binds, in order:
    bool buildCondition();
    QString conditionText() const;
    QVariantList conditionValues() const;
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
    struct Form;

    void buildForm();
    void buildConditionsPane(QWidget *pPane);
    void buildResultsPane(QWidget *pPane);
    void connectControls();
    void loadMode();
    void loadSearch();
    void setupGrids();
    void updateModeWidgets();
    void updateButtons();
    void restoreSplitter();
    void markChanged();
    // Asks before unsaved changes are lost; true when the dialog may close.
    bool confirmDiscard();
    void commitEditedCell();
    int currentLineRow() const;
    QString trimmedSqlText() const;
    void showEmptyResult();
    static void inform(QWidget *pParent, const QString &sText);
    static bool ask(QWidget *pParent, const QString &sText);

    bool m_bInteractive = true;
    bool m_bUnsavedChanges = false;
    bool m_bNewSearch = true;
    bool m_bAssisted = true;
    bool m_bBuildOnRun = true;

    std::unique_ptr<Form> m_form;
    std::unique_ptr<ZlcAdvSearchStore> m_pStore;
    std::unique_ptr<ZlcAdvSearchCondition> m_pCondition;
    std::unique_ptr<ZlcAdvSearchGrids> m_pGrids;
    // What the last test ran, for the add button's run.
    QString m_sTestedCondition;
    QVariantList m_lTestedValues;
    QStringList m_lFoundUnits;

    QSqlQueryModel *m_pResultsModel = nullptr;
};
