#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Answers every file or folder picker that opens while it lives with the
// target in the folder given, and keeps the picker's caption and filters.
// It accepts on every tick while a picker stays open: in folder mode a
// first accept may only enter the selected folder.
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
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget *pWidget : widgets) {
            auto *pPicker = qobject_cast<QFileDialog *>(pWidget);
            if (!pPicker || !pPicker->isVisible())
                continue;
            caption = pPicker->windowTitle();
            filters = pPicker->nameFilters();
            pPicker->setDirectory(m_sFolder);
            pPicker->selectFile(m_sTarget);
            QMetaObject::invokeMethod(pPicker, "accept", Qt::QueuedConnection);
        }
    }

    QString m_sFolder;
    QString m_sTarget;
    QTimer m_timer;
};
