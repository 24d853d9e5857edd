#pragma once

// Answers the program's own save dialog while a writer runs: whichever file
// dialog shows up is given sPath and accepted, as a user typing the name
// would. Lives as long as the write.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

class BenchFileDialogAnswer
{
public:
    explicit BenchFileDialogAnswer(const QString &sPath)
    {
        QObject::connect(&m_driver, &QTimer::timeout, [sPath] {
            for (QWidget *pWidget : QApplication::topLevelWidgets()) {
                auto *pDialog = qobject_cast<QFileDialog *>(pWidget);
                if (!pDialog || !pDialog->isVisible())
                    continue;
                if (auto *pEdit = pDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    pEdit->setText(sPath);
                QMetaObject::invokeMethod(pDialog, "accept");
            }
        });
        // Often enough that the dialog's wait is a small part of a write.
        m_driver.start(5);
    }

private:
    QTimer m_driver;
};
