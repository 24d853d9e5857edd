#pragma once

// Drives modal dialogs offscreen: each step waits for a visible top-level
// widget of its class (and title, when given) and acts on it once; steps
// run in order, so a test scripts a whole conversation before it starts.

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class DialogDriver : public QObject
{
public:
    DialogDriver()
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogDriver::poll);
        m_timer.start(20);
    }

    // fn gets the widget; it must close it (accept, reject, click).
    template <typename T> void on(std::function<void(T *)> fn, const QString &sTitle = QString())
    {
        m_steps.append(std::function<bool()>([fn, sTitle]() -> bool {
            const QWidgetList widgets = QApplication::topLevelWidgets();
            for (QWidget *pWidget : widgets) {
                T *pTyped = qobject_cast<T *>(pWidget);
                if (!pTyped || !pWidget->isVisible())
                    continue;
                if (!sTitle.isEmpty() && pWidget->windowTitle() != sTitle)
                    continue;
                fn(pTyped);
                return true;
            }
            return false;
        }));
    }

    // A file dialog: remembers what it proposed, then takes sChoice (empty: cancel).
    void fileDialog(const QString &sTitle, const QString &sChoice)
    {
        on<QFileDialog>(
            [this, sChoice](QFileDialog *pDialog) {
                proposals << pDialog->selectedFiles().value(0);
                if (sChoice.isEmpty()) {
                    pDialog->reject();
                } else {
                    // Typed, as a user would: a save dialog keeps its
                    // proposal over selectFile().
                    pDialog->setDirectory(QFileInfo(sChoice).absolutePath());
                    if (auto *pEdit = pDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                        pEdit->setText(QFileInfo(sChoice).fileName());
                    else
                        pDialog->selectFile(QFileInfo(sChoice).fileName());
                    static_cast<QDialog *>(pDialog)->accept(); // protected in QFileDialog
                }
            },
            sTitle);
    }

    bool done() const { return m_steps.isEmpty(); }
    QStringList proposals;

private:
    void poll()
    {
        // A step that opens a nested event loop must not run twice.
        if (m_bBusy || m_steps.isEmpty())
            return;
        m_bBusy = true;
        const std::function<bool()> step = m_steps.first();
        if (step())
            m_steps.removeFirst();
        m_bBusy = false;
    }

    QList<std::function<bool()>> m_steps;
    QTimer m_timer;
    bool m_bBusy = false;
};
