/*
 * Encrypts and decrypts byte arrays with Blowfish, each 8-byte block on its own, so equal plain
 * blocks give equal cipher blocks. Both directions first pass through initialise(), which derives
 * the P-array and S-boxes from the key once and keeps them in the object. forEachBlock() then
 * feeds the two halves of each block to encipher() or decipher(), which differ only in the order
 * they take the P words.
 */
#include "net/blowfishcipher.h"

#include "net/blowfishtables_p.h"

#include <QtEndian>

#include <cstring>
#include <utility>

namespace {

constexpr int kBlock = 8;
constexpr int kRounds = 16;
constexpr int kPWords = kRounds + 2;

// Runs a block operation over every 8-byte block of the buffer, in place.
template<typename BlockOp>
void forEachBlock(QByteArray &buffer, BlockOp op)
{
    // The non-const data() detaches the array, so a buffer copied from the caller's array changes
    // without touching the original.
    uchar *data = reinterpret_cast<uchar *>(buffer.data());
    for (int at = 0; at + kBlock <= buffer.size(); at += kBlock) {
        // Big-endian reading makes the result the same on any host: bytes 01 02 03 04 become
        // 0x01020304.
        quint32 left = qFromBigEndian<quint32>(data + at);
        quint32 right = qFromBigEndian<quint32>(data + at + 4);
        op(left, right);
        qToBigEndian<quint32>(left, data + at);
        qToBigEndian<quint32>(right, data + at + 4);
    }
}

} // namespace

BlowfishCipher::BlowfishCipher(const QByteArray &key)
    : m_key(key)
{
}

QByteArray BlowfishCipher::encrypt(const QByteArray &plainText)
{
    if (plainText.isEmpty())
        return QByteArray();
    // Full blocks get padding too, so that decrypt() can find its length: 5 bytes get 3 more, 8
    // bytes get 8 more.
    const int pad = kBlock - plainText.size() % kBlock;
    QByteArray buffer = plainText + QByteArray(pad, char(pad));
    if (!initialise())
        return QByteArray();
    forEachBlock(buffer, [this](quint32 &l, quint32 &r) { encipher(l, r); });
    return buffer;
}

QByteArray BlowfishCipher::decrypt(const QByteArray &cipherText)
{
    if (cipherText.isEmpty() || cipherText.size() % kBlock != 0 || !initialise())
        return QByteArray();
    QByteArray buffer = cipherText;
    forEachBlock(buffer, [this](quint32 &l, quint32 &r) { decipher(l, r); });
    return stripPadding(buffer);
}

bool BlowfishCipher::initialise()
{
    if (m_initialised)
        return true;
    // An empty key must stop here, as mixInKey() takes a remainder by the key length.
    if (m_key.isEmpty())
        return false;
    loadInitialValues();
    mixInKey();
    fillFromEncipherments();
    m_initialised = true;
    return true;
}

void BlowfishCipher::loadInitialValues()
{
    std::memcpy(m_p, BlowfishTables::kInitialP, sizeof m_p);
    std::memcpy(m_s, BlowfishTables::kInitialS, sizeof m_s);
}

// The key, as a cyclic stream of bytes, is XORed over the P-array read as
// 72 big-endian bytes.
void BlowfishCipher::mixInKey()
{
    // The position runs on across words: a key of bytes A B C gives ABCA, then BCAB, then CABC.
    const int keyLength = m_key.size();
    int at = 0;
    for (quint32 &word : m_p) {
        quint32 keyWord = 0;
        for (int i = 0; i < 4; ++i)
            keyWord = (keyWord << 8) | uchar(m_key.at(at++ % keyLength));
        word ^= keyWord;
    }
}

// The running encipherment of an all-zero block replaces P1..P18 and then
// every S-box entry, two words at a time.
void BlowfishCipher::fillFromEncipherments()
{
    quint32 left = 0;
    quint32 right = 0;
    // Each call already uses the words replaced before it, so the order is fixed: 9 calls fill the
    // P-array and 512 the S-boxes.
    for (int i = 0; i < kPWords; i += 2) {
        encipher(left, right);
        m_p[i] = left;
        m_p[i + 1] = right;
    }
    for (auto &box : m_s) {
        for (int i = 0; i < 256; i += 2) {
            encipher(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

quint32 BlowfishCipher::f(quint32 x) const
{
    // The four bytes of x, highest first, each index one box. The sums wrap at 32 bits, as the
    // cipher requires.
    return ((m_s[0][x >> 24] + m_s[1][(x >> 16) & 0xFF]) ^ m_s[2][(x >> 8) & 0xFF])
           + m_s[3][x & 0xFF];
}

void BlowfishCipher::encipher(quint32 &left, quint32 &right) const
{
    quint32 l = left;
    quint32 r = right;
    for (int round = 0; round < kRounds; ++round) {
        l ^= m_p[round];
        r ^= f(l);
        std::swap(l, r);
    }
    // Undoes the swap of the last round before the two remaining P words are applied.
    std::swap(l, r);
    r ^= m_p[kRounds];
    l ^= m_p[kRounds + 1];
    left = l;
    right = r;
}

void BlowfishCipher::decipher(quint32 &left, quint32 &right) const
{
    quint32 l = left;
    quint32 r = right;
    // Takes the P words backwards, 17 down to 2 and then 1 and 0, which reverses encipher() with
    // the same f().
    for (int round = kRounds + 1; round > 1; --round) {
        l ^= m_p[round];
        r ^= f(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= m_p[1];
    l ^= m_p[0];
    left = l;
    right = r;
}

// A last byte 0 counts as no padding and removes nothing, as the stations
// have always read it.
QByteArray BlowfishCipher::stripPadding(const QByteArray &text)
{
    const int pad = uchar(text.at(text.size() - 1));
    // Keeps the start of the loop below from going negative.
    if (pad > text.size())
        return QByteArray();
    // Every padding byte must equal the count: 8 bytes ending in 03 03 03 leave 5, while 02 03 03
    // gives an empty array.
    for (int i = text.size() - pad; i < text.size(); ++i) {
        if (uchar(text.at(i)) != pad)
            return QByteArray();
    }
    return text.left(text.size() - pad);
}
