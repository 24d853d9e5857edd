#pragma once

#include "plugin/zqmplugininterface.h"

#include <QPointer>
#include <QString>
#include <QtPlugin>

class ZlbToITADDlg;

// The plug-in object of the ITAD upload library: keeps the connection data
// and run parameters the host hands over, and makes and starts the upload
// dialog for each upload.
class ZLBtoITAD : public ZqmPluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelvaro.zlbtoitad" FILE "zlbtoitad.json")
    Q_INTERFACES(ZqmPluginInterface)
public:
    explicit ZLBtoITAD(QObject *parent = nullptr);

    int type() override;
    QString name() override;
    QString version() override;
    QString description() override;
    bool setParams(const ParamList &params) override;
    bool setDatabase(QSqlDatabase db) override;
    QWidget *createWidget(QWidget *parent) override;
    bool queryFlag() override;

signals:
    void setBAData(QString sIdentifier, QByteArray baData);

public slots:
    void OnMyViewSlot(QString param);
    void OnSlotParams(int nType, QString param1, QString param2) override;
    void OnSetBAData(QString sIdentifier, QByteArray baData) override;

private:
    QString m_sMainHost;
    int m_nMainPort = 0;
    QString m_sMainDbName;
    QString m_sMainUser;
    QString m_sMainPassword;

    QString m_sMainServerId;
    quint32 m_nEntityId = 0;
    QString m_sItadHost;
    int m_nItadPort = 0;
    QString m_sItadUser;
    QString m_sItadPassword;
    QString m_sItadDbName;
    quint32 m_nLotId = 0;

    // Owned by its parent widget; the host deletes it after the upload.
    QPointer<ZlbToITADDlg> m_pDlg;
};
