#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The login page: pick a connection profile, type the password, log in.
class ZlcLoginView : public QWidget
{
    Q_OBJECT
public:
    explicit ZlcLoginView(QWidget *parent = nullptr);

    // Fills the profile list anew, after the profiles were edited.
    void refreshProfiles();

signals:
    void OnGotoProf();
    void OnFinished();
    void OnAppExit();

public slots:
    void OnProfileChanged();
    void OnLogin();
    void OnExitClicked();
    void OnFocus();

private:
    void buildForm();
    void updateServerLabels();
    void showStatus(const QString &sText);

    QFrame *m_pFrame = nullptr;
    QLabel *m_pLblProfileName = nullptr;
    QComboBox *m_pCmbProfileName = nullptr;
    QLabel *m_pLblPassword = nullptr;
    QLineEdit *m_pLnePassWord = nullptr;
    QPushButton *m_pBtnLogin = nullptr;
    QLabel *m_pLblProfiles = nullptr;
    QLabel *m_pLblStatus = nullptr;
    QLabel *m_pLblServerIP = nullptr;
    QLabel *m_pLblUser = nullptr;
    QLabel *m_pLblLogo = nullptr;
};
