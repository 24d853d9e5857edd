/*
 * Checks BlowfishCipher through encrypt and decrypt alone: fixed key, plain and cipher triples,
 * round trips at sizes around the 8-byte block, the padding rules, and keys or lengths that give
 * an empty result. A slot with several inputs has a _data slot that fills its table, and Qt Test
 * runs the slot once for each row. The block helper cuts the padding off a cipher text, so a test
 * can choose the last plain block itself and see how decrypt reads its final bytes.
 */
#include "net/blowfishcipher.h"

#include <QtTest>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Enciphers exactly one 8-byte block with no padding of its own: ECB lets
// the first block of a padded cipher text stand alone.
QByteArray encipheredBlock(const QByteArray &key, const QByteArray &block)
{
    // An 8-byte block enciphers to 16 bytes, since a full block of padding follows it. Without
    // that second block the given one is last, and decrypt takes its final bytes for padding.
    return BlowfishCipher(key).encrypt(block).left(8);
}

} // namespace

class tst_BlowfishCipher : public QObject
{
    Q_OBJECT
private slots:
    void publishedVectors_data();
    void publishedVectors();
    void zeroKeyGivesVectorThenPaddingBlock();
    void roundTrips_data();
    void roundTrips();
    void oneByteIsPaddedWithSevens();
    void paddingCheck_data();
    void paddingCheck();
    void emptyKeyFails();
    void badLengthsDecryptToEmpty();
    void wrongKeyDecryptsToEmpty();
    void keyCountsWithItsFirst72Bytes();
};

void tst_BlowfishCipher::publishedVectors_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");

    QTest::newRow("zero") << hex("0000000000000000") << hex("0000000000000000") << hex("4ef997456198dd78");
    QTest::newRow("ones") << hex("ffffffffffffffff") << hex("ffffffffffffffff") << hex("51866fd5b85ecb8a");
    QTest::newRow("3000") << hex("3000000000000000") << hex("1000000000000001") << hex("7d856f9a613063f2");
    QTest::newRow("1111") << hex("1111111111111111") << hex("1111111111111111") << hex("2466dd878b963c9d");
    QTest::newRow("0123") << hex("0123456789abcdef") << hex("1111111111111111") << hex("61f9c3802281b096");
    QTest::newRow("fedc") << hex("fedcba9876543210") << hex("0123456789abcdef") << hex("0aceab0fc6a0a28d");
}

void tst_BlowfishCipher::publishedVectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    QCOMPARE(encipheredBlock(key, plain).toHex(), cipher.toHex());
}

void tst_BlowfishCipher::zeroKeyGivesVectorThenPaddingBlock()
{
    BlowfishCipher cipher(QByteArray(8, '\0'));
    const QByteArray encrypted = cipher.encrypt(QByteArray(8, '\0'));
    // Exactly one block of text gives two: the cipher of the "zero" row above, then the enciphered
    // padding, which is eight bytes of value 8.
    QCOMPARE(encrypted.toHex(), QByteArray("4ef997456198dd78b0d4acb28aa5ebe3"));
    QCOMPARE(cipher.decrypt(encrypted), QByteArray(8, '\0'));
}

void tst_BlowfishCipher::roundTrips_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<int>("encryptedSize");

    // Padding adds 1 to 8 bytes, never 0: 7 bytes grow to 8, while 8 bytes grow to 16.
    QTest::newRow("1 byte") << QByteArray("k") << QByteArray("a") << 8;
    QTest::newRow("7 bytes") << QByteArray("key") << QByteArray("1234567") << 8;
    QTest::newRow("8 bytes") << QByteArray("key") << QByteArray("12345678") << 16;
    QTest::newRow("9 bytes") << QByteArray("key") << QByteArray("123456789") << 16;
    // The text itself looks like padding. 100 bytes get 4 more to make 104, and decrypt may remove
    // just those 4.
    QTest::newRow("binary") << hex("00ff10") << QByteArray(100, '\x08') << 104;
    // The explicit length 15 keeps the NUL and the text behind it, which a plain C string would
    // lose.
    QTest::newRow("long key") << QByteArray(200, 'z') << QByteArray("text \x00 with NUL", 15) << 16;
}

void tst_BlowfishCipher::roundTrips()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(int, encryptedSize);

    BlowfishCipher cipher(key);
    const QByteArray encrypted = cipher.encrypt(plain);
    QCOMPARE(encrypted.size(), encryptedSize);
    // For the one-byte row this asks that none of the 8 cipher bytes is 'a'. Key and text are
    // fixed, so the answer is the same on each run.
    QVERIFY(!encrypted.contains(plain));
    QCOMPARE(cipher.decrypt(encrypted), plain);
    // A new object must read what the first one wrote, and a second encrypt must repeat it:
    // nothing random and no state from earlier calls takes part.
    QCOMPARE(BlowfishCipher(key).decrypt(encrypted), plain);
    QCOMPARE(cipher.encrypt(plain), encrypted);
}

void tst_BlowfishCipher::oneByteIsPaddedWithSevens()
{
    const QByteArray key("secret");
    const QByteArray oneByte = BlowfishCipher(key).encrypt("a");
    QCOMPARE(oneByte.size(), 8);
    // A following block whose plain text ends in 0 carries no padding, so
    // the deciphered first block comes back whole.
    const QByteArray tail = encipheredBlock(key, QByteArray(8, '\0'));
    QCOMPARE(BlowfishCipher(key).decrypt(oneByte + tail),
             QByteArray("a\x07\x07\x07\x07\x07\x07\x07", 8) + QByteArray(8, '\0'));
}

void tst_BlowfishCipher::paddingCheck_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("last byte 0 removes nothing") << hex("4142434445464700") << hex("4142434445464700");
    QTest::newRow("one byte") << hex("4142434445464701") << hex("41424344454647");
    QTest::newRow("two bytes") << hex("4142434445460202") << hex("414243444546");
    // The last byte asks for two bytes of padding, but the one before it is 1, so the whole text
    // is refused.
    QTest::newRow("mismatch") << hex("4142434445460102") << QByteArray();
    // A count of 9 is more than the 8 bytes there are.
    QTest::newRow("longer than text") << hex("4142434445464709") << QByteArray();
    // A count of 8 is valid and takes the whole block, so the empty result here is a text of no
    // bytes.
    QTest::newRow("whole block") << hex("0808080808080808") << QByteArray();
}

void tst_BlowfishCipher::paddingCheck()
{
    QFETCH(QByteArray, block);
    QFETCH(QByteArray, expected);
    const QByteArray key("padding");
    QCOMPARE(BlowfishCipher(key).decrypt(encipheredBlock(key, block)).toHex(), expected.toHex());
}

void tst_BlowfishCipher::emptyKeyFails()
{
    BlowfishCipher cipher{QByteArray()};
    QVERIFY(cipher.encrypt("data").isNull());
    // The cipher text comes from another key, because the empty key cannot make one.
    QVERIFY(cipher.decrypt(BlowfishCipher("k").encrypt("data")).isEmpty());
}

void tst_BlowfishCipher::badLengthsDecryptToEmpty()
{
    BlowfishCipher cipher("key");
    const QByteArray sixteen = cipher.encrypt("12345678");
    QVERIFY(cipher.decrypt(sixteen.left(12)).isEmpty());
    QVERIFY(cipher.decrypt(QByteArray()).isEmpty());
    // Empty text gets no padding block; it stays empty.
    QVERIFY(cipher.encrypt(QByteArray()).isEmpty());
}

void tst_BlowfishCipher::wrongKeyDecryptsToEmpty()
{
    const QByteArray encrypted = BlowfishCipher("right key").encrypt("owner password");
    QVERIFY(!encrypted.isEmpty());
    // It is the padding check that refuses here. Roughly one wrong key in 256 leaves a last byte
    // of 1 and passes, so other keys or texts need a trial run.
    QVERIFY(BlowfishCipher("wrong key").decrypt(encrypted).isEmpty());
}

void tst_BlowfishCipher::keyCountsWithItsFirst72Bytes()
{
    QByteArray key72;
    // Values wrap at 256 (i = 71 gives 498, stored as 242), and all 72 bytes differ.
    for (int i = 0; i < 72; ++i)
        key72.append(char(i * 7 + 1));
    const QByteArray plain("plain text");
    const QByteArray encrypted = BlowfishCipher(key72).encrypt(plain);
    // The limit is tested from both sides: bytes past the 72nd change nothing, while leaving out
    // the 72nd changes the cipher text.
    QCOMPARE(BlowfishCipher(key72 + "extra").encrypt(plain), encrypted);
    QVERIFY(BlowfishCipher(key72.left(71)).encrypt(plain) != encrypted);
}

QTEST_GUILESS_MAIN(tst_BlowfishCipher)
#include "tst_blowfishcipher.moc"
