#pragma once

// Hands every modal dialog that opens while it lives to a recorder, then
// closes it, so a test can see which dialog a view ran and with what.

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>

#include <functional>

class ModalCatcher : public QObject
{
public:
    explicit ModalCatcher(std::function<void(QDialog *)> record) : m_record(std::move(record))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalCatcher::look);
        m_timer.start(10);
    }
    int caught = 0;

private:
    void look()
    {
        auto *pDialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!pDialog || !pDialog->isVisible())
            return;
        ++caught;
        m_record(pDialog);
        pDialog->reject();
    }
    std::function<void(QDialog *)> m_record;
    QTimer m_timer;
};
