#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Answers every file or folder picker that opens while it lives with the
// target, typed as an absolute path into the picker's name field, and keeps
// the picker's caption and filters. The path does not depend on what the
// picker's folder model has loaded yet. A warning the picker raises (a name
// it cannot find) is closed, so the next tick tries again.
class FilePickerAnswerer : public QObject
{
public:
    FilePickerAnswerer(const QString &sFolder, const QString &sTarget)
        : m_sFolder(sFolder), m_sTarget(sTarget)
    {
        connect(&m_timer, &QTimer::timeout, this, &FilePickerAnswerer::answer);
        m_timer.start(20);
    }

    QString caption;
    QStringList filters;

private:
    void answer()
    {
        if (auto *pBox = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            if (qobject_cast<QFileDialog *>(pBox->parentWidget())) {
                pBox->reject();
                return;
            }
        }
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget *pWidget : widgets) {
            auto *pPicker = qobject_cast<QFileDialog *>(pWidget);
            if (!pPicker || !pPicker->isVisible())
                continue;
            caption = pPicker->windowTitle();
            filters = pPicker->nameFilters();
            auto *pName = pPicker->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!pName)
                continue;
            pPicker->setDirectory(m_sFolder);
            pName->setText(m_sTarget);
            QMetaObject::invokeMethod(pPicker, "accept", Qt::QueuedConnection);
        }
    }

    QString m_sFolder;
    QString m_sTarget;
    QTimer m_timer;
};
