#pragma once

#include <QObject>
#include <QString>

class QPlainTextEdit;

// An event filter that makes Tab (with any modifiers) insert a fixed text
// into a plain text edit instead of moving the focus. The owner installs
// it on the same edit, which is also its parent. Backtab passes through.
class PxdTextEditKeyPressEater : public QObject
{
    Q_OBJECT

public:
    PxdTextEditKeyPressEater(QPlainTextEdit *edit, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_pEdit;
    QString m_sText;
};
