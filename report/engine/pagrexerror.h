#pragma once

#include <QString>

// The error of a definition's last load or run: one message, the last one set wins.
class PagrexError
{
public:
    bool hasError() const { return m_hasError; }
    bool isOk() const { return !m_hasError; }
    int code() const { return m_code; }
    QString message() const { return m_message; }

    // An empty message clears the error. The engine reports with code -1.
    Q_DECL_COLD_FUNCTION void setError(const QString &message, int code = -1);

private:
    bool m_hasError = false;
    int m_code = 0;
    QString m_message;
};
