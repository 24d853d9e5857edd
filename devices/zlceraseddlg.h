#pragma once

// Signs erasure certificates for storage devices that no station erased:
// degaussed, destroyed, power-washed or erased with an outside product. A
// user signs in with their own password to authorise the run; each device
// then gets its new Erased code and a payload merged by
// ZlcCertificateBuilder, stored in one transaction per device. Opened only
// while the program holds the cipher key.

#include <QDialog>
#include <QList>

#include <memory>

#include "devices/zlccertificatebuilder.h"

class QVBoxLayout;

class ZlcErasedDlg : public QDialog
{
    Q_OBJECT
public:
    // One ID: the device is shown and its model and serial may be typed in;
    // several: the units are listed and devices without model or serial
    // are skipped.
    ZlcErasedDlg(QWidget *parent, const QList<quint32> &deviceIds);
    ~ZlcErasedDlg() override;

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
    struct Form;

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

    std::unique_ptr<Form> m_form;
};
