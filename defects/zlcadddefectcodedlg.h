#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;
class QSqlQueryModel;
class QStandardItemModel;

// "Add defect code": a new grade for an area and type that a client kind
// already uses, in the common code table or in an owner's own one. The next
// grade is proposed as one more than the largest of that client kind, area
// and type; the code is saved with the typed description.
class ZlcAddDefectCodeDlg : public QDialog
{
    Q_OBJECT

public:
    // An empty owner names the common table Clients_Errors; otherwise the
    // owner's Clients_Errors_<owner>, which is used only for a valid owner
    // name (an invalid one offers nothing to choose).
    ZlcAddDefectCodeDlg(QWidget *parent, const QString &sOwner);
    ~ZlcAddDefectCodeDlg() override;

public slots:
    void OnLoadAreaCombo();
    void OnLoadTypeCombo();
    void OnLoadGradeCombo();
    void OnCreateDefectCode();
    void OnSave();
    void OnCancel();

private:
    struct Form;
    void buildForm();
    void init();
    void loadClients();
    // Runs the list statement (the target table in place of %1) with its
    // bound values into the list; a failing statement leaves it empty.
    void loadList(QSqlQueryModel *pList, const QString &sStatement, const QVariantList &values);
    // Column of the chosen row, empty while the blank first row is chosen.
    static QString chosen(const QComboBox *pCombo, int column);

    QStandardItemModel *m_pClients = nullptr;
    QSqlQueryModel *m_pAreas = nullptr;
    QSqlQueryModel *m_pTypes = nullptr;
    QSqlQueryModel *m_pGrades = nullptr;
    QString m_sTable; // quoted; empty for an unusable owner name
    QString m_sClient;
    QString m_sArea;
    QString m_sAreaName;
    QString m_sType;
    QString m_sTypeName;
    QString m_sGrade;

    std::unique_ptr<Form> m_pForm;
};
