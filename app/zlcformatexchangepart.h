#pragma once

#include <QObject>

class QWidget;

// "Export Formats" and "Import Formats" of the utilities menu: one stored
// format moved to another installation through a format exchange file. An
// imported export definition that is renamed on the way is written again
// under its new name. Its dialogs open over pWindow, which owns it.
class ZlcFormatExchangePart : public QObject
{
    Q_OBJECT
public:
    explicit ZlcFormatExchangePart(QWidget *pWindow);

public slots:
    void OnViewExport();
    void OnViewImport();

private:
    bool exportFormatFile();
    bool importFormatFile();

    QWidget *m_pWindow = nullptr;
};
