// The settings file: any bytes on disk read without harm through every typed read, and a value
// written into such a file reads back as written (line breaks become blanks).
#include "FuzzSupport.h"

#include <AppFolders.h>
#include <ClassArquivoINI.h>
#include <Exceptions.h>
#include <IniDocument.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir* g_dir = nullptr;
const QString kArquivo = QStringLiteral("fuzz.ini");

struct Chave
{
    const char* secao;
    const char* chave;
};
// The keys the program reads, and a memo key.
const Chave kChaves[] = {
    {"App", "GUID"}, {"App", "UltimaEmpresa"}, {"App", "CodigoUltimoPerfil"}, {"App", "UltimoUsuario"},
    {"App", "VersaoIni"}, {"Config.CadastroDeCiclo", "MostrarCampoPostoDeTrabalho"},
    {"Config.CadastroDeCiclo", "TipoDeApontamentoComPosto"}, {"Config.ConsultaDeOP", "TipoDeConsultaDeOP"},
    {"Config.ConsultaCentroDeTrabalho", "CodigoDoUnicoCentroDisponivel"}, {"ConsultaCiclo", "ChkSetor.isChecked"},
    {"ConsultaCiclo", "Setor"}, {"ConsultaCiclo", "PostoDetrabalho"}, {"ConsultaCiclo", "ChkData.IsChecked"},
    {"K", "K"},
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    g_dir = new QTemporaryDir();
    AppFolders::SetExecutableFolder(g_dir->path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString caminho = QDir(g_dir->path()).filePath(kArquivo);
    {
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            fuzz::Fail("cannot write the temporary file");
    }
    // Every typed read over the file as it is.
    TArquivoINI::Abrir(g_dir->path(), kArquivo);
    for (const Chave& c : kChaves) {
        const QString s = QString::fromLatin1(c.secao), k = QString::fromLatin1(c.chave);
        (void)TArquivoINI::Ler(s, k);
        (void)TArquivoINI::Ler_Integer(s, k, 7);
        (void)TArquivoINI::Ler_Float(s, k, 1.5);
        (void)TArquivoINI::Ler_Boolean(s, k, true);
        (void)TArquivoINI::Ler_Date(s, k, TDateTime(1));
        (void)TArquivoINI::Ler_DateTime(s, k, TDateTime(1));
        (void)TArquivoINI::Ler_Time(s, k, TDateTime(0.5));
        (void)TArquivoINI::Ler_Memo(s, k);
        QStringList linhas;
        TArquivoINI::Ler_Secao(s, linhas);
    }
    TArquivoINI::Fechar();

    // A value written into that file reads back as written; the input's first line is the value.
    QString valor = QString::fromUtf8(bytes.left(bytes.indexOf('\n') < 0 ? bytes.size() : bytes.indexOf('\n')));
    try {
        TArquivoINI::Gravar(QStringLiteral("App"), QStringLiteral("UltimoUsuario"), valor, g_dir->path(), kArquivo);
    } catch (const Exception& e) {
        fuzz::Fail("writing a value failed:", e.Message());
    }
    valor.replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QString relido = TArquivoINI::Ler(QStringLiteral("App"), QStringLiteral("UltimoUsuario"), QStringLiteral("?"),
                                            g_dir->path(), kArquivo);
    if (relido != valor)
        fuzz::Fail("a value written reads back differently:", valor + QStringLiteral(" -> ") + relido);
    // And the document itself survives a second round trip unchanged.
    const QByteArray uma = IniDocument::Parse(bytes).Serialize();
    if (IniDocument::Parse(uma).Serialize() != uma)
        fuzz::Fail("the file changes on a second round trip");
    return 0;
}
