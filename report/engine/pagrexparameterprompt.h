#pragma once

#include <QCoreApplication>
#include <QVariant>

class QWidget;
class PagrexDef;

// Asks the user for the values of a definition's parameters and stores what
// is confirmed as the parameter.
class PagrexParameterPrompt
{
    // Its texts were the report object's and keep that translation context.
    Q_DECLARE_TR_FUNCTIONS(Pagrex)

public:
    PagrexParameterPrompt(PagrexDef *definition, QWidget *parent);

    // Asks for every parameter whose value is "{GET}", offering the one of
    // "<name>_DEFAULT". A cancelled question stops and is the definition's error.
    bool askMarked();

    // Asks for one value in the dialog that fits the default's type and, when
    // confirmed, stores it as the parameter.
    QVariant ask(const QString &name, const QVariant &defaultValue, const QString &title, const QString &label,
                 bool *ok);

private:
    PagrexDef *m_definition;
    QWidget *m_parent;
};
