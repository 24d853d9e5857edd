#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <QWidget>

#include "plugin/zqmplugininterface.h"

// Runs a plug-in's widget the way every plug-in run of the program does.
// While it lasts the host's OnSendToPlugin reaches the plug-in's
// OnSlotParams, and the plug-in's decipher requests (OnGetBAData) reach the
// host, whose OnSetBAData answers them. A widget that is a dialog is told
// "Execute" with nKind and sName (a plug-in starts its work on its own kind
// and name), runs modally over pParent and is deleted afterwards; any other
// widget is neither shown nor deleted. The three connections are gone when
// it returns. True when the widget was a dialog.
//
// Host is the view or window that relays: it has the signals
// OnSendToPlugin(int, QString, QString) and OnSetBAData(QString, QByteArray)
// and the slot OnGetBAData(const QString &, const QByteArray &).
template <class Host>
bool runPluginWidget(Host *pHost, QWidget *pParent, ZqmPluginInterface *pPlugin, int nKind, const QString &sName)
{
    const QMetaObject::Connection toPlugin =
        QObject::connect(pHost, &Host::OnSendToPlugin, pPlugin, &ZqmPluginInterface::OnSlotParams);
    const QMetaObject::Connection request =
        QObject::connect(pPlugin, &ZqmPluginInterface::OnGetBAData, pHost, &Host::OnGetBAData);
    const QMetaObject::Connection answer =
        QObject::connect(pHost, &Host::OnSetBAData, pPlugin, &ZqmPluginInterface::OnSetBAData);

    bool bDialog = false;
    if (auto *pDialog = qobject_cast<QDialog *>(pPlugin->createWidget(pParent))) {
        bDialog = true;
        emit pHost->OnSendToPlugin(nKind, sName, QStringLiteral("Execute"));
        pDialog->exec();
        pDialog->deleteLater();
    }
    QObject::disconnect(toPlugin);
    QObject::disconnect(request);
    QObject::disconnect(answer);
    return bDialog;
}
