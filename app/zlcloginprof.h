#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The profile editor: create, change and delete connection profiles.
class ZlcLoginProf : public QWidget
{
    Q_OBJECT
public:
    explicit ZlcLoginProf(QWidget *parent = nullptr);

signals:
    void OnGotoLogin();
    void OnAppExit();

public slots:
    void OnCurrentIndexChanged(const QString &sSelectedItem);
    void OnCancel();
    void OnSave();
    void OnDelete();
    void OnExitClicked();

private:
    void buildForm();
    void resetForm();
    void reloadProfiles();
    QWidget *firstEmptyField() const;
    static void storeProfileList(const QStringList &lNames);

    QFrame *m_pFrame = nullptr;
    QComboBox *m_pCmbProfileName = nullptr;
    QLineEdit *m_pLneDBSAddress = nullptr;
    QLineEdit *m_pLneDBSPort = nullptr;
    QLineEdit *m_pLneUser = nullptr;
    QPushButton *m_pBtnSave = nullptr;
    QPushButton *m_pBtnCancel = nullptr;
    QLabel *m_pLblStatus = nullptr;
    QLabel *m_pLblDelProf = nullptr;
    QLabel *m_pLblNotice = nullptr;
};
