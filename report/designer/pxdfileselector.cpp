/*
 * Links a line edit and a button, either of which may be null, to a file dialog. A click runs
 * selectFile, which starts the dialog from the current text; setting the chosen name fires
 * textChanged, and that leads to fileNameChanged, so typed and chosen names take the same path.
 */
#include "pxdfileselector.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>

PxdFileSelector::PxdFileSelector(QWidget *parent, QLineEdit *lineEdit, QAbstractButton *button)
    : QObject(parent), m_pLineEdit(lineEdit), m_pButton(button), m_pDialogParent(parent)
{
    if (m_pButton)
        connect(m_pButton, SIGNAL(clicked()), this, SLOT(selectFile()));
    if (m_pLineEdit)
        connect(m_pLineEdit, SIGNAL(textChanged(QString)), this, SLOT(slotFileNameChanged(QString)));
}

QString PxdFileSelector::fileName() const
{
    return m_pLineEdit ? m_pLineEdit->text() : QString();
}

void PxdFileSelector::setReadOnly(int readOnly)
{
    if (m_pLineEdit)
        m_pLineEdit->setReadOnly(readOnly == 1);
}

void PxdFileSelector::selectFile()
{
    QString chosen;
    switch (mode) {
    case OpenFile:
        chosen = QFileDialog::getOpenFileName(m_pDialogParent, caption, fileName(), filter);
        break;
    case SaveFile:
        chosen = QFileDialog::getSaveFileName(m_pDialogParent, caption, fileName(), filter);
        break;
    default:
        return;
    }
    // A cancelled dialog returns an empty string, which leaves the text as it was.
    if (!chosen.isEmpty() && m_pLineEdit)
        m_pLineEdit->setText(chosen);
}

void PxdFileSelector::slotFileNameChanged(const QString &text)
{
    emit fileNameChanged(text);
}
