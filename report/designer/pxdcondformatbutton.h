#pragma once

#include <QPushButton>
#include <QString>

// "Conditional format...": keeps an item's conditional-format code, which
// the owning dialog sets before it shows and reads back when it accepts,
// and lets the user edit it in the code editor.
class PxdCondFormatButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PxdCondFormatButton(QWidget *parent = nullptr);

    QString code() const { return m_sCode; }
    void setCode(const QString &code) { m_sCode = code; }

public slots:
    // A cancelled editor leaves the code as it was.
    void editCondFormatCode();

private:
    QString m_sCode;
};
