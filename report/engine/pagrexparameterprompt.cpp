/*
 * Asks the user for parameters marked as open and writes the confirmed answers back into the
 * definition. askMarked() walks the names and hands the marked ones to ask(), which picks the
 * dialog and stores the value. The first cancelled question ends the walk with an error, while
 * answers confirmed before it stay stored.
 */
#include "report/engine/pagrexparameterprompt.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"

#include <QInputDialog>

namespace {
const char *const kGetValue = "{GET}";
constexpr int kInputMinimum = -2147483647;
constexpr int kInputMaximum = 2147483647;
}

PagrexParameterPrompt::PagrexParameterPrompt(PagrexDef *definition, QWidget *parent)
    : m_definition(definition)
    , m_parent(parent)
{
}

bool PagrexParameterPrompt::askMarked()
{
    // Names first: the values change while prompting.
    const QStringList names = m_definition->parameterNames();
    for (const QString &name : names) {
        if (m_definition->parameter(name).toString() != QLatin1String(kGetValue))
            continue;
        const QVariant defaultValue = m_definition->parameter(name + QStringLiteral("_DEFAULT"));
        bool ok = false;
        ask(name, defaultValue, tr("Get parameter"), name, &ok);
        if (!ok) {
            m_definition->error().setError(tr("Parameter %1 input is cancelled by the user.").arg(name));
            return false;
        }
    }
    return true;
}

QVariant PagrexParameterPrompt::ask(const QString &name, const QVariant &defaultValue, const QString &title,
                                    const QString &label, bool *ok)
{
    bool confirmed = false;
    QVariant value;
    const QString prompt = label + QLatin1Char(':');
    // The type of the default picks the dialog, not that of the parameter; a default of another
    // type, an invalid one included, gets the text dialog.
    switch (int(defaultValue.type())) {
    case QMetaType::Int:
        value = QInputDialog::getInt(m_parent, title, prompt, defaultValue.toInt(), kInputMinimum, kInputMaximum,
                                     1, &confirmed);
        break;
    case QMetaType::Double:
        // The 1 in this call is the number of decimals, whereas in getInt() it is the step.
        value = QInputDialog::getDouble(m_parent, title, prompt, defaultValue.toDouble(), double(kInputMinimum),
                                        double(kInputMaximum), 1, &confirmed);
        break;
    default:
        value = QInputDialog::getText(m_parent, title, prompt, QLineEdit::Normal, defaultValue.toString(),
                                      &confirmed);
        break;
    }
    if (ok)
        *ok = confirmed;
    // Leaving before addParameter() keeps the stored value, so a parameter marked for asking is
    // still marked after a cancel.
    if (!confirmed)
        return QVariant();
    m_definition->addParameter(name, value);
    return value;
}
