#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class PxdFileSelector;

// "Text output template": asks for the template file of a text run before
// the output file. The name may be typed or chosen ("..." opens a chooser
// of existing template files); it is handed on as it stands, whether or not
// it names a file. An empty name means no text run.
class PxdTextOutputTemplateSelect : public QDialog
{
    Q_OBJECT

public:
    explicit PxdTextOutputTemplateSelect(QWidget *parent = nullptr);

    QString fileName() const;

private:
    QLineEdit *m_pFileName = nullptr;
    PxdFileSelector *m_pSelector = nullptr;
};
