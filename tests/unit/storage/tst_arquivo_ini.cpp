/*
 * Tests the INI store by calling TArquivoINI's static functions against the fixture's temporary
 * folders and then checking either the values read back or the raw bytes of the file. Writes
 * either go through a file opened with Abrir, which stays open until Fechar, or open the file for
 * that one call. TearDown calls Fechar, so no open file carries over from one test to the next.
 * One test calls IniDocument directly, without the fixture, to check that parsing and serializing
 * reach a stable form.
 */
#include "PastaDeTeste.h"

#include <ClassArquivoINI.h>
#include <Exceptions.h>
#include <FormatSettings.h>
#include <IniDocument.h>

#include <QFileInfo>

// Adds nothing to the fixture; it only gives these tests their own suite name.
class ArquivoIniTest : public PastaDeTeste
{
};

TEST_F(ArquivoIniTest, FileRuleUsesTheExecutableNameAndCreatesTheFolder)
{
    // With no arguments the path is the executable folder joined with the base name "Varizo" plus
    // ".ini", both as set in SetUp.
    EXPECT_EQ(TArquivoINI::ArquivoIni(), Ini());
    const QString outra = QDir(pastaDoExecutavel).filePath(QStringLiteral("a/b"));
    EXPECT_EQ(TArquivoINI::ArquivoIni(QStringLiteral("  ") + outra + QStringLiteral("\\ "), QStringLiteral(" x.ini ")),
              QDir(outra).filePath(QStringLiteral("x.ini")));
    // Asking only for the path already creates the missing folders a and b.
    EXPECT_TRUE(QFileInfo(outra).isDir());
}

TEST_F(ArquivoIniTest, TextsRoundTrip)
{
    // Each entry has something a plain key=value line would lose: blanks at the ends, quotes,
    // separators, non-ASCII letters, a BOM character, or nothing at all. The null string must read
    // back as empty, not as the default "def".
    const QStringList textos = {
        QStringLiteral(" abc"), QStringLiteral("abc  "), QStringLiteral("\"entre aspas\""), QStringLiteral("a=b;c"),
        QStringLiteral("ÇÃO ñ"), QString(), QStringLiteral("\""), QStringLiteral("marca\uFEFF"),
    };
    for (int i = 0; i < textos.size(); ++i)
        TArquivoINI::Gravar(QStringLiteral("T"), QStringLiteral("K%1").arg(i), textos[i]);
    for (int i = 0; i < textos.size(); ++i)
        EXPECT_EQ(TArquivoINI::Ler(QStringLiteral("T"), QStringLiteral("K%1").arg(i), QStringLiteral("def")), textos[i])
            << i;
    // A leading blank makes the writer quote the value, which is how the reader keeps the blank.
    EXPECT_TRUE(ConteudoIni().contains("K0=\" abc\""));
}

TEST_F(ArquivoIniTest, ALineBreakCannotAddKeysToTheFile)
{
    TArquivoINI::Gravar(QStringLiteral("App"), QStringLiteral("UltimoUsuario"), "JOSE\n[App]\nGUID=forjado");
    // The forged GUID line must not become a key of its own.
    EXPECT_EQ(TArquivoINI::Ler(QStringLiteral("App"), QStringLiteral("GUID")), QString());
    // Each line break in the value is stored as a single space.
    EXPECT_EQ(TArquivoINI::Ler(QStringLiteral("App"), QStringLiteral("UltimoUsuario")),
              QStringLiteral("JOSE [App] GUID=forjado"));
}

TEST_F(ArquivoIniTest, SectionsAndKeysIgnoreCase)
{
    TArquivoINI::Gravar(QStringLiteral("ConsultaCiclo"), QStringLiteral("ChkData.isChecked"), true);
    EXPECT_TRUE(TArquivoINI::Ler_Boolean(QStringLiteral("CONSULTACICLO"), QStringLiteral("ChkData.IsChecked"), false));
    TArquivoINI::Gravar(QStringLiteral("consultaciclo"), QStringLiteral("CHKDATA.ISCHECKED"), false);
    // The second write replaces the existing line instead of adding one. That line keeps its first
    // spelling "ChkData", since the count here is case sensitive.
    EXPECT_EQ(ConteudoIni().count("ChkData"), 1);
    EXPECT_FALSE(TArquivoINI::Ler_Boolean(QStringLiteral("ConsultaCiclo"), QStringLiteral("ChkData.isChecked"), true));
}

TEST_F(ArquivoIniTest, TypedReadsFallBackToTheDefault)
{
    // The lines end in CRLF and use the pt-BR formats set in SetUp: decimal comma and
    // day/month/year.
    EscreverIni("[V]\r\nS=S\r\nminusculo=s\r\nsim=Sim\r\nI=12\r\nX=12x\r\nF=1,5\r\nFX=1,5a\r\nD=31/12/2023\r\n"
                "DT=31/12/2023 13:05:09\r\nH=13:05:09\r\nDX=32/12/2023\r\n");
    const QString v = QStringLiteral("V");
    EXPECT_TRUE(TArquivoINI::Ler_Boolean(v, QStringLiteral("S"), false));
    // A key that is present but not exactly "S" reads false, not the default. Only a missing key
    // gives the default.
    EXPECT_FALSE(TArquivoINI::Ler_Boolean(v, QStringLiteral("minusculo"), true)) << "only \"S\" is true";
    EXPECT_FALSE(TArquivoINI::Ler_Boolean(v, QStringLiteral("sim"), true));
    EXPECT_TRUE(TArquivoINI::Ler_Boolean(v, QStringLiteral("ausente"), true));
    EXPECT_EQ(TArquivoINI::Ler_Integer(v, QStringLiteral("I"), 7), 12);
    // "12x" is not a whole integer, so the default 7 comes back.
    EXPECT_EQ(TArquivoINI::Ler_Integer(v, QStringLiteral("X"), 7), 7);
    EXPECT_EQ(TArquivoINI::Ler_Integer(v, QStringLiteral("ausente"), -3), -3);
    EXPECT_DOUBLE_EQ(TArquivoINI::Ler_Float(v, QStringLiteral("F"), 0), 1.5);
    EXPECT_DOUBLE_EQ(TArquivoINI::Ler_Float(v, QStringLiteral("FX"), 2.25), 2.25);
    // The default is itself rounded to four decimals: 1.234567 becomes 1.2346.
    EXPECT_DOUBLE_EQ(TArquivoINI::Ler_Float(v, QStringLiteral("ausente"), 1.234567), 1.2346);
    EXPECT_DOUBLE_EQ(TArquivoINI::Ler_Date(v, QStringLiteral("D"), 0), EncodeDate(2023, 12, 31));
    // 32/12/2023 is not a valid date, so the default 5 is returned.
    EXPECT_DOUBLE_EQ(TArquivoINI::Ler_Date(v, QStringLiteral("DX"), 5), 5);
    EXPECT_DOUBLE_EQ(TArquivoINI::Ler_DateTime(v, QStringLiteral("DT"), 0), EncodeDateTime(2023, 12, 31, 13, 5, 9));
    EXPECT_DOUBLE_EQ(TArquivoINI::Ler_Time(v, QStringLiteral("H"), 0), EncodeTime(13, 5, 9, 0));
    EXPECT_DOUBLE_EQ(TArquivoINI::Ler_Time(v, QStringLiteral("ausente"), 0.5), 0.5);
}

TEST_F(ArquivoIniTest, ValuesATechnicianMistypesReadAsTheDefault)
{
    // One raw value for K, with the integer and float results expected for it.
    struct Caso
    {
        QByteArray texto;
        int inteiro;    // Ler_Integer with default 7
        double decimal; // Ler_Float with default 2.25
    };
    // The number of nines overflows int, so the integer read gives 7 while the float read accepts
    // it. Double quotes are stripped but single quotes are not. Infinite and NaN results fall back
    // to the default.
    const Caso casos[] = {
        {"", 7, 2.25},
        {"   ", 7, 2.25},
        {QByteArray(5000, '9'), 7, 2.25},
        {"doze", 7, 2.25},
        {"-12", -12, -12},
        {"99999999999", 7, 99999999999.0},
        {"\"12\"", 12, 12},
        {"'12'", 7, 2.25},
        {"1e400", 7, 2.25},
        {"nan", 7, 2.25},
        {"-inf", 7, 2.25},
    };
    TFormatSettings::SetCurrent(TFormatSettings::PtBR());
    for (const Caso& c : casos) {
        EscreverIni("[V]\nK=" + c.texto + "\n");
        const QString v = QStringLiteral("V"), k = QStringLiteral("K");
        EXPECT_EQ(TArquivoINI::Ler_Integer(v, k, 7), c.inteiro) << c.texto.left(40).constData();
        EXPECT_DOUBLE_EQ(TArquivoINI::Ler_Float(v, k, 2.25), c.decimal) << c.texto.left(40).constData();
        // No row is exactly "S", so even the empty value reads false rather than the default true.
        EXPECT_FALSE(TArquivoINI::Ler_Boolean(v, k, true)) << c.texto.left(40).constData();
        EXPECT_DOUBLE_EQ(TArquivoINI::Ler_Date(v, k, 5), 5) << c.texto.left(40).constData();
    }
    // A line count edited far beyond the lines present reads the lines there are, at once.
    EscreverIni("[M]\nK=2147483647\nK0=um\nK1=dois\n");
    // Only the first seven characters are checked. The two lines that exist are joined with '\n'.
    EXPECT_EQ(TArquivoINI::Ler_Memo(QStringLiteral("M"), QStringLiteral("K")).left(7), QStringLiteral("um\ndois"));
}

TEST_F(ArquivoIniTest, TypedWritesUseTheStoredEncodings)
{
    TFormatSettings::SetCurrent(TFormatSettings::PtBR());
    const QString s = QStringLiteral("W");
    TArquivoINI::Gravar(s, QStringLiteral("B1"), true);
    TArquivoINI::Gravar(s, QStringLiteral("B0"), false);
    TArquivoINI::Gravar(s, QStringLiteral("I"), 42);
    // The 64-bit overload stores the full 2^40 = 1099511627776 without truncation.
    TArquivoINI::Gravar(s, QStringLiteral("L"), int64_t(1) << 40);
    TArquivoINI::Gravar(s, QStringLiteral("F"), 2.5);
    TArquivoINI::Gravar(s, QStringLiteral("T"), "texto");
    TArquivoINI::Gravar_Date(s, QStringLiteral("D"), EncodeDate(2024, 2, 29));
    const QByteArray text = ConteudoIni();
    // Booleans are stored as S/N, the float with a comma and the date as dd/MM/yyyy, following the
    // pt-BR settings.
    for (const char* linha : {"B1=S", "B0=N", "I=42", "L=1099511627776", "F=2,5", "T=texto", "D=29/02/2024"})
        EXPECT_TRUE(text.contains(linha)) << linha << "\n" << text.constData();
}

TEST_F(ArquivoIniTest, EmptySectionOrKeyFailsBeforeTouchingTheFile)
{
    // Runs f and returns the message of the Exception it throws, or an empty string if it throws
    // none.
    const auto mensagem = [](auto&& f) {
        try {
            f();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    };
    QStringList sl;
    EXPECT_EQ(mensagem([] { (void)TArquivoINI::Ler({}, QStringLiteral("K")); }), QStringLiteral("Seção do ini não informado."));
    EXPECT_EQ(mensagem([&] { TArquivoINI::Ler_Secao({}, sl); }), QStringLiteral("Seção do ini não informado."));
    // An empty key has its own message, distinct from an empty section.
    EXPECT_EQ(mensagem([] { (void)TArquivoINI::Ler(QStringLiteral("S"), {}); }),
              QStringLiteral("Identificação da seção do ini não informado."));
    // Both checks fail before the default INI file is ever created.
    EXPECT_FALSE(QFile::exists(Ini()));
}

TEST_F(ArquivoIniTest, AbrirWithEmptyArgumentsKeepsTheOtherOpenFile)
{
    const QString outra = QDir(pastaDoExecutavel).filePath(QStringLiteral("outra"));
    // True means a new file was opened.
    EXPECT_TRUE(TArquivoINI::Abrir(outra, QStringLiteral("x.ini")));
    // With both arguments empty, the file that is already open is kept and false is returned.
    EXPECT_FALSE(TArquivoINI::Abrir());
    TArquivoINI::Gravar(QStringLiteral("S"), QStringLiteral("K"), "v");
    // A trailing slash and a name in another case count as the same file, so nothing is reopened.
    EXPECT_FALSE(TArquivoINI::Abrir(outra + QStringLiteral("/"), QStringLiteral("X.INI")));
    // The path keeps the spelling from the first Abrir.
    EXPECT_EQ(TArquivoINI::ArquivoAberto(), QDir(outra).filePath(QStringLiteral("x.ini")));
    TArquivoINI::Fechar();

    // The write went to the open file, not to the default one.
    EXPECT_FALSE(QFile::exists(Ini()));
    // After Fechar, a read can name a folder and file of its own.
    EXPECT_EQ(TArquivoINI::Ler(QStringLiteral("S"), QStringLiteral("K"), {}, outra, QStringLiteral("x.ini")),
              QStringLiteral("v"));
    EXPECT_TRUE(TArquivoINI::Abrir(outra, QStringLiteral("x.ini")));
    EXPECT_FALSE(TArquivoINI::Abrir());
    EXPECT_EQ(TArquivoINI::ArquivoAberto(), QDir(outra).filePath(QStringLiteral("x.ini")))
        << "both empty: reuse, whatever file is open";
    // An empty folder with a name means the executable folder.
    EXPECT_TRUE(TArquivoINI::Abrir(QString(), QStringLiteral("y.ini")));
    EXPECT_TRUE(TArquivoINI::ArquivoAberto().endsWith(QStringLiteral("bin/y.ini")));
}

TEST_F(ArquivoIniTest, WritesAreOnDiskWhileTheFileStaysOpen)
{
    ASSERT_TRUE(TArquivoINI::Abrir());
    TArquivoINI::Gravar(QStringLiteral("App"), QStringLiteral("UltimaEmpresa"), 3);
    // The value is already on disk before Fechar.
    EXPECT_TRUE(ConteudoIni().contains("UltimaEmpresa=3"));
    TArquivoINI::Fechar();
    // After Fechar no file is reported open.
    EXPECT_EQ(TArquivoINI::ArquivoAberto(), QString());
}

TEST_F(ArquivoIniTest, ListsUnderOneKey)
{
    TArquivoINI::Gravar(QStringLiteral("M"), QStringLiteral("K"),
                        QStringList{QStringLiteral("um"), QStringLiteral(" dois"), QStringLiteral("tres")});
    const QByteArray text = ConteudoIni();
    // A list is stored as a count under K and one item per K0, K1, and so on. " dois" is quoted
    // for its leading blank.
    for (const char* linha : {"K=3", "K0=um", "K1=\" dois\"", "K2=tres"})
        EXPECT_TRUE(text.contains(linha)) << linha;
    // The key is matched in lower case, and the items come back joined with '\n'.
    EXPECT_EQ(TArquivoINI::Ler_Memo(QStringLiteral("M"), QStringLiteral("k")), QStringLiteral("um\n dois\ntres"));
    TArquivoINI::Gravar(QStringLiteral("M"), QStringLiteral("K"), QStringList{});
    // Writing an empty list leaves nothing for Ler_Memo to read.
    EXPECT_EQ(TArquivoINI::Ler_Memo(QStringLiteral("M"), QStringLiteral("K")), QString());
}

TEST_F(ArquivoIniTest, WholeSectionsAndArrays)
{
    TArquivoINI::Gravar(QStringLiteral("Sec"), QStringLiteral("velha"), "x");
    TArquivoINI::Gravar(QStringLiteral("Sec"), QStringLiteral("A"), "1");
    // Writing a whole section replaces its contents: "velha" disappears and "a=2" overwrites A,
    // keeping the spelling "A".
    TArquivoINI::Gravar(QStringLiteral("Sec"), QStringList{QStringLiteral("a=2"), QStringLiteral("b= c")});
    // The list starts with an entry, which shows that Ler_Secao replaces its contents.
    QStringList sl{QStringLiteral("lixo")};
    TArquivoINI::Ler_Secao(QStringLiteral("SEC"), sl);
    // The blank after '=' in "b= c" is kept.
    EXPECT_EQ(sl, (QStringList{QStringLiteral("A=2"), QStringLiteral("b= c")}));

    // The three lists are parallel: the i-th section, key and value go together.
    TArquivoINI::Gravar(QStringList{QStringLiteral("X"), QStringLiteral("Y")}, QStringList{QStringLiteral("b"), QStringLiteral("i")},
                        TVariantArray{Variant(true), Variant(12)});
    EXPECT_TRUE(TArquivoINI::Ler_Boolean(QStringLiteral("X"), QStringLiteral("b"), false));
    EXPECT_EQ(TArquivoINI::Ler_Integer(QStringLiteral("Y"), QStringLiteral("i"), 0), 12);
}

namespace {
QByteArray Utf16(const QString& text)
{
    // Adds the FF FE byte-order mark in front of the raw UTF-16 units. Those units are in host
    // byte order, so they match that mark on little-endian machines.
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}
} // namespace

// A file written back reads and writes the same again: line ends, stray carriage returns and bytes
// that are not text included (cases the fuzzer found).
TEST(IniDocumentTest, AWrittenFileIsStableOnTheNextRoundTrip)
{
    const QByteArray casos[] = {
        QByteArray("Ap[\xFE\xE8\xFF\xFF\xFD\x10\n\nUApYp\r\r", 18),
        "[App]\nK=1\r\r\r\n",
        "[App]\r\nK=1\r\nL=2\r\r",
        "\r\r\n[App]\nK=\r",
        QByteArray(" \xEF\xBB\xBF\x0B\0\0ni=3]\r.\x01", 15),
        QByteArray("\xFF\xFE\xFF\xFE\xFF\xFE\xFF\xFE\xFF\xFE\xFF", 11),
        "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBFK=1\n",
    };
    for (const QByteArray& bytes : casos) {
        // The first pass may change the bytes. The check is only that a second pass gives back
        // exactly what the first produced.
        const QByteArray uma = IniDocument::Parse(bytes).Serialize();
        EXPECT_EQ(IniDocument::Parse(uma).Serialize(), uma) << bytes.toHex().toStdString();
    }
}

TEST_F(ArquivoIniTest, FilesFromEarlierVersionsReadTheSame)
{
    // UTF-8 with a BOM and CRLF, UTF-8 with LF and no final line end, Latin-1 (É as C9), and
    // UTF-16 with a BOM.
    const QByteArray variantes[] = {
        "\xEF\xBB\xBF[App]\r\nUltimoUsuario=JOS\xC3\x89\r\nVersaoIni=5.2\r\n",
        "[App]\nUltimoUsuario=JOS\xC3\x89\nVersaoIni=5.2",
        "[App]\r\nUltimoUsuario=JOS\xC9\r\nVersaoIni=5.2\r\n", // Latin-1
        Utf16(QStringLiteral("[App]\r\nUltimoUsuario=JOSÉ\r\nVersaoIni=5.2\r\n")),
    };
    for (const QByteArray& bytes : variantes) {
        EscreverIni(bytes);
        EXPECT_EQ(TArquivoINI::Ler(QStringLiteral("App"), QStringLiteral("UltimoUsuario")), QStringLiteral("JOSÉ"));
        EXPECT_EQ(TArquivoINI::Ler(QStringLiteral("App"), QStringLiteral("VersaoIni")), QStringLiteral("5.2"));
    }
    // A write keeps the file's own line ends, BOM and other lines.
    EscreverIni("\xEF\xBB\xBF; comentario\r\n[App]\r\nVersaoIni=5.2\r\n\r\n[Outra]\r\nK=1\r\n");
    TArquivoINI::Gravar(QStringLiteral("App"), QStringLiteral("GUID"), "g");
    // The new key goes right after the last key of [App], before the blank line, in CRLF, and the
    // BOM and comment stay in place.
    EXPECT_EQ(ConteudoIni(), QByteArray("\xEF\xBB\xBF; comentario\r\n[App]\r\nVersaoIni=5.2\r\nGUID=g\r\n\r\n[Outra]\r\nK=1\r\n"));
}

TEST_F(ArquivoIniTest, FallsBackToTheUserFolderWhenTheExecutableFolderIsReadOnly)
{
    // /proc/self cannot take a new file, so the path moves to the user's data folder.
    AppFolders::SetExecutableFolder(QStringLiteral("/proc/self"));
    EXPECT_EQ(TArquivoINI::ArquivoIni(), QDir(pastaDoUsuario).filePath(QStringLiteral("Varizo.ini")));
    TArquivoINI::Gravar(QStringLiteral("App"), QStringLiteral("GUID"), "x");
    // The write creates the file in that fallback folder.
    EXPECT_TRUE(QFile::exists(QDir(pastaDoUsuario).filePath(QStringLiteral("Varizo.ini"))));
}

TEST_F(ArquivoIniTest, RandomTextsAndNamesReadBackAsWritten)
{
    // Characters that mean something to the file format, and some that are far from ASCII.
    const QString alfabeto = QStringLiteral(" \t=;[]\"'#\\abcXYZ019çÃ€ß");
    // A fixed seed makes every run write the same sequence.
    uint32_t semente = 12345;
    const auto proximo = [&] {
        // A linear congruential step. Bits 8 to 23 are returned, giving 0 to 65535.
        semente = semente * 1103515245u + 12345u;
        return (semente >> 8) & 0xFFFF;
    };
    const auto texto = [&](int minimo) {
        QString t;
        // Lengths run from minimo to minimo + 11.
        const int tamanho = minimo + int(proximo() % 12);
        for (int i = 0; i < tamanho; ++i)
            t += alfabeto.mid(int(proximo() % alfabeto.size()), 1);
        return t;
    };
    QMap<QPair<QString, QString>, QString> esperado;
    ASSERT_TRUE(TArquivoINI::Abrir());
    // 150 writes over 5 sections and 20 keys, so many pairs are written more than once.
    for (int i = 0; i < 150; ++i) {
        // Names are what the program writes: no brackets or '=' in them, no blanks at the ends.
        QString secao = QStringLiteral("S%1").arg(proximo() % 5);
        QString chave = QStringLiteral("K%1").arg(proximo() % 20);
        const QString valor = texto(0);
        TArquivoINI::Gravar(secao, chave, valor);
        // Names are upper-cased to mirror the store's case-insensitive matching, and a repeated
        // pair keeps only its last value.
        esperado[{secao.toUpper(), chave.toUpper()}] = valor;
    }
    TArquivoINI::Fechar();
    // Each read uses a lower-case section name, which tests case-insensitive matching once more.
    for (auto it = esperado.begin(); it != esperado.end(); ++it)
        EXPECT_EQ(TArquivoINI::Ler(it.key().first.toLower(), it.key().second, QStringLiteral("<faltou>")), it.value())
            << it.key().first.toStdString() << "/" << it.key().second.toStdString();
}

TEST_F(ArquivoIniTest, FirstWriteToAMissingOrEmptyFile)
{
    // The first write must create a missing file.
    QFile::remove(Ini());
    TArquivoINI::Gravar(QStringLiteral("App"), QStringLiteral("GUID"), QStringLiteral("abc"));
    EXPECT_EQ(TArquivoINI::Ler(QStringLiteral("App"), QStringLiteral("GUID"), {}), QStringLiteral("abc"));
    // A file of zero bytes must also accept a first write.
    QFile empty(Ini());
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    empty.close();
    TArquivoINI::Gravar(QStringLiteral("App"), QStringLiteral("Token"), QStringLiteral("x"));
    EXPECT_EQ(TArquivoINI::Ler(QStringLiteral("App"), QStringLiteral("Token"), {}), QStringLiteral("x"));
}
