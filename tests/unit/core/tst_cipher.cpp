#include "ClassRorUdiruVurida.h"
#include "Exceptions.h"
#include "SharedKeys.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
QString Cod(const QString& t, const QString& k, TCryptMode m = TCryptMode::cyptSingle)
{
    return TFuncoesCriptografia::Codifica(t, k, m);
}
} // namespace

TEST(Cipher, KnownVectorsWorkedByHand)
{
    // start = 'Y' xor 'Z' = 3; 'A': (3+65) mod 255 = 68, xor 'X' = 0x1C; 'B': (28+66) = 94, xor 'Y' = 0x07.
    EXPECT_EQ(Cod("AB", "XYZ"), "1C07");
    // One-character key: start 0, every character combined with that key character.
    EXPECT_EQ(Cod("A", "X"), "19");
    // The running value is taken mod 255, not 256: 'ÿ' (255) alone with key "a" gives 0 xor 'a'.
    EXPECT_EQ(Cod(QString(QChar(255)), "a"), "61");
}

TEST(Cipher, Properties)
{
    const QString key = TChavesCompartilhadas::Get().ChaveAutenticacao;
    ASSERT_EQ(key.size(), 86);
    ASSERT_EQ(TChavesCompartilhadas::Get().ChavePadraoCifra.size(), 20);
    EXPECT_TRUE(TChavesCompartilhadas::Get().IdentificadorConsumidor.startsWith("REC-"));

    EXPECT_EQ(Cod("", key), "");
    EXPECT_EQ(Cod("", key, TCryptMode::cyptAdvanced), "");
    const QString out = Cod("senha123", key);
    EXPECT_EQ(out.size(), 16);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]+$").match(out).hasMatch());
    EXPECT_EQ(Cod("senha123", key, TCryptMode::cyptAdvanced).size(), 32);

    // The key cycles: with a 3-character key the 4th character meets the key's 1st again, so
    // two texts that differ only in their 4th character differ from the 4th pair on.
    const QString a = Cod("aaaa", "xyz"), b = Cod("aaab", "xyz");
    EXPECT_EQ(a.left(6), b.left(6));
    EXPECT_NE(a.mid(6), b.mid(6));
    // Keys differing only in the first character: same start, different output from char 1.
    EXPECT_NE(Cod("abc", "Qyz").left(2), Cod("abc", "Ryz").left(2));
    // The running value carries over: a change in the first character changes every pair.
    const QString c1 = Cod("abcd", "key"), c2 = Cod("xbcd", "key");
    for (qsizetype i = 0; i < 4; ++i)
        EXPECT_NE(c1.mid(i * 2, 2), c2.mid(i * 2, 2)) << i;
}

TEST(Cipher, EmptyKeyUsesTheDefaultKeysFirstCharacter)
{
    TRorUdiruVurida c;
    const QString& def = c.DefaultKey();
    uint32_t s = 0;
    for (int i = 1; i < def.size(); ++i)
        s ^= def[i].unicode();
    s = (s + 'A') % 255;
    s ^= def[0].unicode();
    EXPECT_EQ(c.Encrypt("A"), QString::number(s, 16).toUpper().rightJustified(2, '0'));
}

TEST(Cipher, DecryptAlwaysFailsForText)
{
    EXPECT_EQ(TFuncoesCriptografia::DeCodifica("", "k"), "");
    try {
        (void)TFuncoesCriptografia::DeCodifica("1C07", "XYZ");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith("-- ZarOzozu9 --\r"));
        EXPECT_TRUE(e.Message().endsWith(QString::fromUtf8("\rNão obedece o padrão criptográfico necessário.")));
    }
}
