/*
 * Walks JSON text byte by byte as a small state machine, and lets Qt's parser build the tree only
 * if no count passed its limit. State, counts and verdict live in the scanner, so a text may be
 * cut between two feeds at any byte, even inside an escape. readBoundedJson scans the whole text
 * through scanJsonBounds before it parses.
 */
#include "bounded/boundedjson.h"

#include <QJsonParseError>

#include <new>

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A surrogate counts as three bytes, so a pair counts a little more than
// the four it decodes to.
int utf8Length(int code)
{
    return code < 0x80 ? 1 : code < 0x800 ? 2 : 3;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Opening quotes and brackets end a scalar too, so that in malformed text such as 12[ the bracket
// still counts as a value and a level.
bool endsScalar(char c)
{
    return isSpace(c) || c == ',' || c == ']' || c == '}' || c == ':' || c == '"' || c == '[' || c == '{';
}

} // namespace

// For example {"a":1} counts three values (object, key, number), one string byte and five other
// bytes: a closing quote adds to no count.
bool JsonBoundsScanner::feed(const char *pData, qint64 nSize)
{
    const char *p = pData;
    const char *const pEnd = pData + nSize;
    while (m_bWithin && p < pEnd) {
        const char c = *p++;
        switch (m_state) {
        case State::InString:
            if (c == '"')
                m_state = State::Between;
            else if (c == '\\')
                m_state = State::AfterBackslash;
            else
                ++m_nStringBytes;
            break;
        case State::AfterBackslash:
            if (c == 'u') {
                m_state = State::InEscape;
                m_nEscapeDigits = 0;
                m_escapeCode = 0;
            } else {
                ++m_nStringBytes;
                m_state = State::InString;
            }
            break;
        case State::InEscape: {
            const int digit = hexDigit(c);
            m_escapeCode = m_escapeCode * 16 + (digit < 0 ? 0 : digit);
            if (++m_nEscapeDigits == 4 || digit < 0) {
                m_nStringBytes += utf8Length(m_escapeCode);
                m_state = State::InString;
            }
            break;
        }
        case State::InScalar:
            if (!endsScalar(c)) {
                ++m_nOtherBytes;
                break;
            }
            m_state = State::Between;
            // Steps back so that Between reads the ending byte again: in 12] the bracket must
            // still lower the depth, and it is counted there, once.
            --p;
            break;
        case State::Between:
            ++m_nOtherBytes;
            if (c == '"') {
                ++m_nValues;
                m_state = State::InString;
            } else if (c == '{' || c == '[') {
                ++m_nValues;
                // With a limit of 32, the 32nd level still passes and the 33rd stops the scan.
                if (++m_depth > m_limits.nMaxDepth)
                    m_bWithin = false;
            } else if (c == '}' || c == ']') {
                --m_depth;
            } else if (c != ',' && c != ':' && !isSpace(c)) {
                // A number or a literal: one value, however long its text.
                ++m_nValues;
                m_state = State::InScalar;
            }
            break;
        }
        // Checked after each byte, so the scan stops soon after a limit is passed; a count equal
        // to its limit is still within.
        if (m_nValues > m_limits.nMaxValues || m_nStringBytes > m_limits.nMaxStringBytes
            || m_nOtherBytes > m_limits.nMaxOtherBytes)
            m_bWithin = false;
    }
    return m_bWithin;
}

JsonRead scanJsonBounds(const QByteArray &json, const JsonLimits &limits)
{
    JsonBoundsScanner scanner(limits);
    return scanner.feed(json.constData(), json.size()) ? JsonRead::Read : JsonRead::OverBounds;
}

QJsonDocument readBoundedJson(const QByteArray &json, const JsonLimits &limits, JsonRead *pResult)
{
    JsonRead result = scanJsonBounds(json, limits);
    QJsonDocument document;
    if (result == JsonRead::Read) {
        try {
            QJsonParseError error;
            document = QJsonDocument::fromJson(json, &error);
            if (error.error != QJsonParseError::NoError)
                result = JsonRead::NotJson;
        } catch (const std::bad_alloc &) {
            document = QJsonDocument();
            result = JsonRead::OverBounds;
        }
    }
    // Without pResult a caller learns of a refusal only from the null document.
    if (pResult)
        *pResult = result;
    return document;
}
