#pragma once

// The one way the program parses JSON that came from outside. A parsed
// JSON tree costs far more than its text: a cap on the bytes read does not
// bound it. The text is therefore scanned first, without building anything,
// and refused when it nests deeper, holds more values or more string bytes
// than the document's limits allow; only then is the tree built, and a
// failed allocation while building it is a refusal too, never an exception.

#include <QByteArray>
#include <QJsonDocument>

struct JsonLimits {
    // Objects and arrays inside one another.
    int nMaxDepth;
    // Values of every kind; an object's keys count as values too.
    qint64 nMaxValues;
    // Bytes of all strings (keys included) once their escapes are decoded,
    // in UTF-8.
    qint64 nMaxStringBytes;
    // The text's other bytes: white space, numbers, literals, punctuation
    // (a string's opening quote among them). A tree never holds them, but
    // the text is held whole while it is parsed.
    qint64 nMaxOtherBytes;
};

namespace JsonCap {
// A lot exchange document: 1,000 units of 15 devices and 3 pictures hold
// some 600,000 values, 70 MiB of strings and 20 MiB of indentation.
constexpr JsonLimits kLotExchange{32, 8 * 1000 * 1000, qint64(256) * 1024 * 1024, 128 * 1024 * 1024};
// A lot's parameters: a few dozen named settings.
constexpr JsonLimits kLotParams{16, 100 * 1000, 8 * 1024 * 1024, 8 * 1024 * 1024};
// A device's envelope, certificate or erasure report: a few records and
// drive logs, never more than the device data they were unpacked from.
constexpr JsonLimits kDeviceData{32, 1000 * 1000, 64 * 1024 * 1024, 64 * 1024 * 1024};
// An answer of a web service: one page of search results.
constexpr JsonLimits kWebAnswer{32, 100 * 1000, 8 * 1024 * 1024, 8 * 1024 * 1024};
} // namespace JsonCap

enum class JsonRead {
    Read,
    NotJson,   // the text does not parse
    OverBounds // deeper, larger or costlier than the limits, or out of memory
};

// Counts what a JSON text would cost as a tree, fed piece by piece, so that
// a document can be checked while it is read and before it is held whole.
// Whether the text is valid JSON is the parser's to say: text that is not is
// merely walked over.
class JsonBoundsScanner
{
public:
    explicit JsonBoundsScanner(const JsonLimits &limits) : m_limits(limits) {}

    // False, now and for every later piece, once the text passed a limit.
    bool feed(const char *pData, qint64 nSize);
    bool isWithinBounds() const { return m_bWithin; }

private:
    enum class State { Between, InString, AfterBackslash, InEscape, InScalar };

    JsonLimits m_limits;
    State m_state = State::Between;
    int m_depth = 0;
    int m_nEscapeDigits = 0;
    int m_escapeCode = 0;
    qint64 m_nValues = 0;
    qint64 m_nStringBytes = 0;
    qint64 m_nOtherBytes = 0;
    bool m_bWithin = true;
};

// What the scan found: Read when the text stays inside the limits (it may
// still fail to parse), OverBounds otherwise.
JsonRead scanJsonBounds(const QByteArray &json, const JsonLimits &limits);

// The document of json, or a null document with *pResult saying why.
QJsonDocument readBoundedJson(const QByteArray &json, const JsonLimits &limits, JsonRead *pResult = nullptr);
