#pragma once

#include <QObject>
#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;

// Turns a line edit and a button that a form already holds into a file
// chooser: the button opens a file dialog (parented to the widget given at
// construction, which also owns the selector), a chosen name replaces the
// line edit's text, and every change of that text, typed, chosen or set from
// code, is announced as fileNameChanged. The selector owns neither the line
// edit nor the button. Users set mode, caption and filter right after
// construction.
class PxdFileSelector : public QObject
{
    Q_OBJECT

public:
    enum Mode { OpenFile = 0, SaveFile = 1 };

    PxdFileSelector(QWidget *parent, QLineEdit *lineEdit, QAbstractButton *button);

    QString fileName() const;
    // Read-only exactly when the value is 1; any other value makes the line
    // edit editable.
    void setReadOnly(int readOnly);

    // 0 chooses an existing file to open, 1 a file to save; any other value
    // makes the button open nothing.
    int mode = OpenFile;
    QString caption;
    QString filter;

public slots:
    void selectFile();
    void slotFileNameChanged(const QString &text);

signals:
    void fileNameChanged(const QString &text);

private:
    QLineEdit *m_pLineEdit;
    QAbstractButton *m_pButton;
    QWidget *m_pDialogParent;
};
