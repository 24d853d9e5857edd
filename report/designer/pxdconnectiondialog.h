#pragma once

#include "report/designer/pxdsqlconnection.h"

#include <QDialog>
#include <QModelIndex>
#include <QStringList>

#include <memory>

class QComboBox;
class QDataWidgetMapper;
class QStandardItemModel;
class PxdMainWindow;

// "Database connections": lists the designer's named SQL connections, edits,
// adds and removes them and tries them with "Connect". The rows are a copy;
// only applyChanges (after OK) writes them back into the window's table,
// asking once for each connection that existed before and was removed.
// Connections opened or closed here stay so, whatever the outcome.
class PxdConnectionDialog : public QDialog
{
    Q_OBJECT

public:
    // Row model columns.
    enum Column {
        NameColumn,
        DriverColumn,
        HostColumn,
        UserColumn,
        PasswordColumn,
        DatabaseColumn,
        PortColumn,
        ConnectedColumn,
        NewRecordColumn,
        OptionsColumn,
        ColumnCount
    };

    PxdConnectionDialog(PxdMainWindow *window, QWidget *parent = nullptr);
    ~PxdConnectionDialog() override;

    void applyChanges();
    void fillRow(const PxdSqlConnection &record, int row, bool newRecord);
    QComboBox *driverCombo() const;

    // Opens the Qt connection a record describes, replacing one of that
    // name; on failure the error text is the driver's missing-driver
    // message or the database's own text.
    static bool openSqlConnection(const PxdSqlConnection &record, QString *error);
    static bool closeSqlConnection(const QString &name);
    static QString connectedText();
    static QString disconnectedText();

public slots:
    void add();
    void remove();
    void slotItemChanged(const QModelIndex &current, const QModelIndex &previous);
    bool connectDB(bool on);

private:
    struct Form;
    void setupForm();
    QWidget *createListSide();
    QWidget *createPropertiesSide();
    PxdSqlConnection recordFromWidgets() const;
    PxdSqlConnection recordFromRow(int row) const;

    PxdMainWindow *m_pWindow;
    QStandardItemModel *m_pModel = nullptr;
    QDataWidgetMapper *m_pMapper = nullptr;
    QStringList m_removedNames;
    std::unique_ptr<Form> m_form;
};
