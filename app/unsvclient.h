#pragma once

// Tells the user why the server link failed: a network error of the link or
// the server's refusal of the connection. Shown frameless and modal.

#include <QDialog>

class QLabel;
class QPushButton;

class UNSVClient : public QDialog
{
    Q_OBJECT
public:
    explicit UNSVClient(QWidget *parent = nullptr);

    // nError as the link's OnError gives it.
    void showNetworkError(int nError);
    // The values of a connection information whose result is not 1; the
    // count is not shown.
    void showServiceError(quint32 nType, quint32 nCount, const QString &sServerId);

    // The text shown for a network error code.
    static QString networkErrorText(int nError);

public slots:
    void OnClose();

private:
    void buildForm();
    void buildBottom(QWidget *pMain);
    void showTexts(const QString &sTitle, const QString &sText);

    QLabel *m_pLblTitle = nullptr;
    QLabel *m_pLblText = nullptr;
    QPushButton *m_pBtnClose = nullptr;
};
