#pragma once

// Signs erasure certificates for storage devices that no station erased:
// degaussed, destroyed, power-washed or erased with an outside product. A
// user signs in with their own password to authorise the run; each device
// then gets its new Erased code and a payload merged by
// ZlcCertificateBuilder, stored in one transaction per device. Opened only
// while the program holds the cipher key.

#include <QDialog>
#include <QList>

#include "devices/zlccertificatebuilder.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class ZlcErasedDlg : public QDialog
{
    Q_OBJECT
public:
    // One ID: the device is shown and its model and serial may be typed in;
    // several: the units are listed and devices without model or serial
    // are skipped.
    ZlcErasedDlg(QWidget *parent, const QList<quint32> &deviceIds);

    // The Units_Devices IDs to sign, in the order given.
    QList<quint32> deviceIds() const { return m_lDeviceIds; }

    // The Data text for the loaded device signed with the code; empty when
    // its existing payload cannot be used.
    QByteArray buildCertificate(const QByteArray &payload, quint32 nErasedCode);
    // The record's method text for a power wash or an outside erasure.
    QString externalMethodText() const;

private slots:
    void OnUpdateCtrlStates();
    void OnLoadExtProdAndMethods();
    void OnCancelSignIn();
    void OnUserSignIn();
    void OnAccept();
    void OnCancel();

private:
    void buildForm();
    void buildDeviceFrames(QVBoxLayout *main);
    void buildModes(QVBoxLayout *main);
    void buildSignIn(QVBoxLayout *main);
    void buildButtons(QVBoxLayout *main);
    void orderTabs();
    void connectSignals();
    void loadUserNames();
    void listUnits();
    bool loadDevice(quint32 nId);
    bool storedPasswordHash(const QString &sUserName, QString &sHash) const;
    quint32 chosenCode() const;
    QString wipeMethod() const;
    QString productVersion() const;
    void reportBuildFailure(ZlcCertificateBuilder::Failure failure);
    bool storeCertificate(quint32 nId, quint32 nErasedCode, const QByteArray &certificate,
                          int nLoadedType);
    void showStoreError(const QString &sText);
    void saveProductsAndMethods();
    void acceptSingleDevice();
    void acceptSeveralDevices();
    void message(const QString &sText);

    QList<quint32> m_lDeviceIds;
    bool m_bSingleDevice = false;
    bool m_bSignedIn = false;
    bool m_bWithoutModelOrSerial = false;
    bool m_bUnusableData = false;
    ZlcCertificateBuilder::Device m_device;

    QFrame *frm_Main = nullptr;
    QFrame *frm_SingleTop = nullptr;
    QLineEdit *lne_DevModel = nullptr;
    QLineEdit *lne_DevSerial = nullptr;
    QFrame *frm_MultiTop = nullptr;
    QListWidget *lwg_Devices = nullptr;
    QLabel *label_2 = nullptr;
    QRadioButton *rbt_Degaussed = nullptr;
    QRadioButton *rbt_Destroyed = nullptr;
    QRadioButton *rbt_PowerWash = nullptr;
    QRadioButton *rbt_ErasedExt = nullptr;
    QComboBox *cmb_ErsProduct = nullptr;
    QLabel *lbl_Method = nullptr;
    QComboBox *cmb_ErsMethod = nullptr;
    QLabel *label_3 = nullptr;
    QComboBox *cmb_User = nullptr;
    QLineEdit *lne_Password = nullptr;
    QLabel *lbl_Hint = nullptr;
    QLabel *lbl_Status = nullptr;
    QPushButton *btn_Cancel = nullptr;
    QPushButton *btn_Ok = nullptr;
};
