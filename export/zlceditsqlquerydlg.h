#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QSortFilterProxyModel;
class QSqlQueryModel;

// The editor of an export format's SQL statement: the user writes it,
// inserts the run's parameters with four buttons and tests it with sample
// ids from the database in a result table. Running the user's statement is
// the point of the test.
class ZlcEditSqlQueryDlg : public QDialog
{
    Q_OBJECT

public:
    ZlcEditSqlQueryDlg(QWidget *pParent, const QString &sQuery);
    ~ZlcEditSqlQueryDlg() override;

    // The statement as typed.
    QString query() const;
    // The statement with every parameter replaced by a sample value from the
    // database; empty, after a message, when a needed sample does not exist.
    QString substitutedQuery();

public slots:
    void OnBtnParamLotsId();
    void OnBtnParamUnitsList();
    void OnBtnParamUnitsId();
    void OnBtnParamPackage();
    void OnExecuteQuery();

private:
    struct Form;
    void buildForm();
    void insertText(const QString &sText);
    // Replaces sParameter in sText by the sample, or says sMissing and
    // returns false when there is none.
    bool substitute(QString &sText, const QString &sParameter, const QString &sSample, const QString &sMissing);
    // The first value of the statement's first column, "0" when there is none.
    static QString sampleId(const QString &sStatement);
    static QString sampleUnitIdList();
    void inform(const QString &sText);

    std::unique_ptr<Form> m_pForm;
    QString m_sQuery;
    QSqlQueryModel *m_pModel = nullptr;
    QSortFilterProxyModel *m_pProxy = nullptr;
};
