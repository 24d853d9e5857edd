/*
 * Stores the last error; clearing it still stores the given code.
 */
#include "report/engine/pagrexerror.h"

void PagrexError::setError(const QString &message, int code)
{
    m_message = message;
    m_code = code;
    m_hasError = !message.isEmpty();
}
