#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class QWidget;

// The identifier a library's plug-in object must answer to; the host and every
// plug-in (the ITAD upload one included) take it from here.
#define ZqmPluginInterface_iid "com.kelvaro.ZQM.ZqmPluginInterface/2.0.0"

// What the program asks of a plug-in library. The kind decides where the
// program offers it: 1 export, 2 import, 3 upload, 4 tool; other values are
// shown as unknown (kind 5 is offered by "Run export").
class ZqmPluginInterface : public QObject
{
    Q_OBJECT
public:
    using ParamList = QList<QPair<QString, QVariant>>;

    explicit ZqmPluginInterface(QObject *parent = nullptr) : QObject(parent) {}
    ~ZqmPluginInterface() override = default;

    virtual int type() = 0;
    virtual QString name() = 0;
    virtual QString version() = 0;
    virtual QString description() = 0;
    virtual bool setParams(const ParamList &params) = 0;
    virtual bool setDatabase(QSqlDatabase db) = 0;
    virtual QWidget *createWidget(QWidget *parent) = 0;
    virtual bool queryFlag() = 0;

public slots:
    virtual void OnSlotParams(int nType, QString param1, QString param2) = 0;
    virtual void OnSetBAData(QString sIdentifier, QByteArray baData) = 0;

signals:
    void OnSignalParams(int nType, QString param1, QString param2);
    void OnGetBAData(QString sIdentifier, QByteArray baData);
};

Q_DECLARE_INTERFACE(ZqmPluginInterface, ZqmPluginInterface_iid)
