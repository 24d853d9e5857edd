#pragma once

#include <QDialog>
#include <QList>

class QPushButton;
class QTableWidget;
class ZqmPluginInterface;

// Lists the loaded plug-ins: name, kind, version and description.
class ZlcAboutPlgnsDlg : public QDialog
{
    Q_OBJECT
public:
    ZlcAboutPlgnsDlg(const QList<ZqmPluginInterface *> &lPlugins, QWidget *parent = nullptr);

    // The About box's text of a plug-in kind.
    static QString kindText(int nKind);

public slots:
    void OnAccept();

private:
    void buildForm();
    void fillTable();

    QList<ZqmPluginInterface *> m_lPlugins;
    QTableWidget *m_pTblPlugins = nullptr;
    QPushButton *m_pBtnOk = nullptr;
};
