/*
 * Upgrades the local SQLite database and the settings file step by step and records the version
 * reached. Atualizar registers the "1.0" step and the subclass's steps on first use, then runs
 * each in registration order with the settings file open, calls GravarVersao after each one, and
 * stops after the step equal to VersaoAtual. The steps run on every start, so each checks the
 * stored versions itself and does nothing when its change is already in place. Versions are
 * compared as major.minor decimals scaled to integers.
 */
#include "ClassControladorVersao.h"

#include "ClassArquivoINI.h"
#include "ClassSenhaLembrada.h"

#include <Exceptions.h>

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

const QString SecaoApp = QStringLiteral("App");

QString ScriptControleVersao()
{
    return QStringList{
        QStringLiteral("CREATE TABLE IF NOT EXISTS CONTROLE_VERSAO_DB ("),
        QStringLiteral("  ID_CVDB INTEGER PRIMARY KEY AUTOINCREMENT,"),
        QStringLiteral("  VERSAO_CVDB TEXT UNIQUE NOT NULL,"),
        QStringLiteral("  OBSERVACOS_CVDB TEXT"),
        QStringLiteral(");"),
    }.join(QLatin1Char('\n'));
}

QString ScriptPadroesSistema()
{
    return QStringList{
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"PADROES_SISTEMA\" ("),
        QStringLiteral("  \"ID_PDSIS\" INTEGER PRIMARY KEY AUTOINCREMENT,"),
        QStringLiteral("  \"SETORCICLO_PDSIS\" INTEGER NOT NULL DEFAULT (0)"),
        QStringLiteral(");"),
    }.join(QLatin1Char('\n'));
}

QString ScriptPerfil()
{
    return QStringList{
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"PERFIL\" ("),
        QStringLiteral("  \"CODIGO_PERF\" INTEGER PRIMARY KEY,"),
        QStringLiteral("  \"DESCRICAO_PERF\" TEXT NOT NULL,"),
        QStringLiteral("  \"IP_PERF\" TEXT NOT NULL,"),
        QStringLiteral("  \"PORTA_PERF\" INTEGER,"),
        QStringLiteral("  \"EMPRESA_PERF\" INTEGER,"),
        QStringLiteral("  \"USUARIO_PADRAO_PERF\" TEXT,"),
        QStringLiteral("  \"SETOR_UNICO_APONTAMENTO_PERF\" INTEGER NOT NULL DEFAULT (0),"),
        QStringLiteral("  \"POSTO_UNICO_APONTAMENTO_PERF\" INTEGER NOT NULL DEFAULT (0),"),
        QStringLiteral("  \"FILTRAR_OP_POR_CODIGO_PERF\" INTEGER NOT NULL DEFAULT (1),"),
        QStringLiteral("  \"FILTRAR_OP_POR_LOTE_PERF\" INTEGER NOT NULL DEFAULT (0),"),
        QStringLiteral("  \"FILTRAR_OP_POR_REFERENCIA_PERF\" INTEGER NOT NULL DEFAULT (0)"),
        QStringLiteral(");"),
    }.join(QLatin1Char('\n'));
}

struct TColunaNova
{
    QString Tabela;
    QString Coluna;
    QString Alter;
};

} // namespace

TControladorVersao::TControladorVersao(LocalDatabase& conLocal) : FConexao(conLocal) {}

TControladorVersao::~TControladorVersao() = default;

void TControladorVersao::AddMetodoDeAtualizacao(const QString& Versao, TMetodoDeAtualizacao Metodo)
{
    FMetodos.push_back({Versao, std::move(Metodo)});
}

void TControladorVersao::Atualizar()
{
    // Registration happens once per object; a second Atualizar reuses the list instead of adding
    // the steps again.
    if (FMetodos.empty()) {
        AddMetodoDeAtualizacao(QStringLiteral("1.0"), [this] { Atualizar_0(); });
        CarregarMetodosDeAtualizacao();
    }
    for (const TPasso& passo : FMetodos) {
        // The file is closed on both the normal and the exception path, and only when this call
        // opened it; a step that throws ends the loop, so later steps do not run.
        const bool abriu = TArquivoINI::Abrir({}, GetNomeDoArquivo());
        try {
            passo.Metodo();
            GravarVersao(passo.Versao);
        } catch (...) {
            if (abriu)
                TArquivoINI::Fechar();
            throw;
        }
        if (abriu)
            TArquivoINI::Fechar();
        // A step registered beyond the current version is never run; "5.20" also counts as equal
        // to "5.2" here.
        if (CompararVersoes(passo.Versao, VersaoAtual()) == 0)
            break;
    }
    // Older versions kept the remembered password in clear in the settings file.
    TSenhaLembrada::MigrarSenhaDoArquivoIni();
}

QString TControladorVersao::GetVersaoDB()
{
    return FConexao.GetVersaoSchemaDBLocal();
}

QString TControladorVersao::GetVersaoIni()
{
    // A file with no recorded version reads as "0", below every real step.
    return TArquivoINI::Ler(SecaoApp, QStringLiteral("VersaoIni"), QStringLiteral("0"));
}

double TControladorVersao::ValorDaVersao(const QString& Versao)
{
    QString texto = Versao.trimmed();
    // Everything from the second dot on is dropped before parsing, so "5.2.7" becomes "5.2"; the C
    // locale keeps the dot as the decimal separator whatever the system language.
    const qsizetype primeiro = texto.indexOf(QLatin1Char('.'));
    if (primeiro >= 0) {
        const qsizetype segundo = texto.indexOf(QLatin1Char('.'), primeiro + 1);
        if (segundo >= 0)
            texto.truncate(segundo);
    }
    bool ok = false;
    // Text that does not parse, such as "abc" or an empty version, yields 0.0 and so compares
    // equal to "0".
    const double valor = QLocale::c().toDouble(texto, &ok);
    // An edited version beyond any real one ("nan", "1e300") would not survive the comparison's rounding.
    return ok && std::isfinite(valor) && std::abs(valor) < 1e9 ? valor : 0.0;
}

int TControladorVersao::CompararVersoes(const QString& A, const QString& B)
{
    // Scaling by 10000 and rounding removes floating-point noise: 5.1 and 5.2 become 51000 and
    // 52000, and "5.1" and "5.10" compare equal.
    const auto a = std::llround(ValorDaVersao(A) * 10000.0);
    const auto b = std::llround(ValorDaVersao(B) * 10000.0);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The base class records nothing; TControladorVersaoApontamento writes both the settings file and
// the database.
void TControladorVersao::GravarVersao(const QString&) {}

void TControladorVersao::Atualizar_0()
{
    // Only a file below 1.0, including one with no version at all, has the last profile and user
    // cleared.
    if (VersaoMenor(GetVersaoIni(), QStringLiteral("1.0"))) {
        TArquivoINI::Gravar(SecaoApp, QStringLiteral("CodigoUltimoPerfil"), 0);
        TArquivoINI::Gravar(SecaoApp, QStringLiteral("UltimoUsuario"), QString());
        TArquivoINI::Gravar(SecaoApp, QStringLiteral("SenhaUltimoUsuario"), QString());
    }
}

void TControladorVersaoApontamento::GravarVersao(const QString& Versao)
{
    // The settings file's version only moves forward; an older step never lowers it.
    if (VersaoMenor(GetVersaoIni(), Versao))
        TArquivoINI::Gravar(SecaoApp, QStringLiteral("VersaoIni"), Versao);

    const QString versaoDB = GetVersaoDB().trimmed();
    // With no database version yet a row is inserted; otherwise the UPDATE, having no WHERE,
    // rewrites every row, and only when the stored version is lower.
    if (versaoDB.isEmpty())
        FConexao.Execute(QStringLiteral("INSERT INTO CONTROLE_VERSAO_DB(VERSAO_CVDB) VALUES (:VERSAO)"),
                         {{QStringLiteral("VERSAO"), Versao}});
    else if (VersaoMenor(versaoDB, Versao))
        FConexao.Execute(QStringLiteral("UPDATE CONTROLE_VERSAO_DB SET VERSAO_CVDB = :VERSAO"),
                         {{QStringLiteral("VERSAO"), Versao}});
}

void TControladorVersaoApontamento::Atualizar_0()
{
    // The settings part of step 1.0 runs before the tables are checked.
    TControladorVersao::Atualizar_0();
    // Names are upper-cased because SQLite table names ignore case while QStringList::contains
    // compares exactly by default.
    QStringList tabelas;
    for (const QVariantList& linha :
         FConexao.Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")))
        tabelas.append(linha.value(0).toString().toUpper());
    // A first start interrupted between the scripts leaves some of the tables; the missing ones are
    // created then too, or every later start would fail.
    const std::pair<const char*, QString> scripts[] = {
        {"CONTROLE_VERSAO_DB", ScriptControleVersao()},
        {"PADROES_SISTEMA", ScriptPadroesSistema()},
        {"PERFIL", ScriptPerfil()},
    };
    for (const auto& [tabela, script] : scripts)
        if (!tabelas.contains(QString::fromLatin1(tabela)))
            FConexao.ExecutaScriptLocal(script);
}

void TControladorVersaoApontamento::CarregarMetodosDeAtualizacao()
{
    AddMetodoDeAtualizacao(QStringLiteral("5.1"), [this] { Atualizar_5_1(); });
    AddMetodoDeAtualizacao(QStringLiteral("5.2"), [this] { Atualizar_5_2(); });
}

QString TControladorVersaoApontamento::GetNomeDoArquivo()
{
    return {};
}

void TControladorVersaoApontamento::Atualizar_5_1()
{
    // The guard compares with 5.2, not 5.1: a file recorded at 5.1 or below gets these values, one
    // at 5.2 or later keeps its own. The section, key and value texts must match those
    // TConfiguracoes reads.
    if (!VersaoMenor(GetVersaoIni(), QStringLiteral("5.2")))
        return;
    const QString cadastro = QStringLiteral("Config.CadastroDeCiclo");
    const QString centro = QStringLiteral("Config.ConsultaCentroDeTrabalho");
    TArquivoINI::Gravar(cadastro, QStringLiteral("MostrarCampoPostoDeTrabalho"), false);
    TArquivoINI::Gravar(cadastro, QStringLiteral("TipoDeApontamentoComPosto"), "tapApontarPeloSetorDoPosto");
    TArquivoINI::Gravar(QStringLiteral("Config.ConsultaDeOP"), QStringLiteral("TipoDeConsultaDeOP"),
                        "fopCodigoEDescricao");
    TArquivoINI::Gravar(centro, QStringLiteral("CodigoDoUnicoCentroDisponivel"), 0);
    // Older files get true here, while TConfiguracoes::Carregar reads a missing key as false.
    TArquivoINI::Gravar(centro, QStringLiteral("PermitirSetorComoCentroDeDrabalho"), true);
    TArquivoINI::Gravar(centro, QStringLiteral("PermitirProcessoComoCentroDeTrabalho"), true);
}

void TControladorVersaoApontamento::Atualizar_5_2()
{
    // Checked against the database version rather than the settings file's, as the change is to
    // the PERFIL table.
    if (!VersaoMenor(GetVersaoDB(), QStringLiteral("5.2")))
        return;
    const TColunaNova colunas[] = {
        {QStringLiteral("PERFIL"), QStringLiteral("FILTRAR_OP_POR_TURNO_PERF"),
         QStringLiteral("ALTER TABLE PERFIL ADD COLUMN FILTRAR_OP_POR_TURNO_PERF INTEGER NOT NULL DEFAULT 0;")},
        {QStringLiteral("PERFIL"), QStringLiteral("TURNO_UNICO_OP_APONTAMENTO_PERF"),
         QStringLiteral("ALTER TABLE PERFIL ADD COLUMN TURNO_UNICO_OP_APONTAMENTO_PERF INTEGER NOT NULL DEFAULT -1;")},
    };
    // Each column is looked up on its own, so a run cut off after the first ALTER still adds the
    // second next time; ADD COLUMN fails on a column that already exists.
    for (const TColunaNova& coluna : colunas) {
        const QVariant quantidade =
            FConexao.Scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(:TABELA) WHERE name = :COLUNA;"),
                            {{QStringLiteral("TABELA"), coluna.Tabela.toUpper()},
                             {QStringLiteral("COLUNA"), coluna.Coluna.toUpper()}});
        if (quantidade.toLongLong() <= 0)
            FConexao.ExecutaScriptLocal(coluna.Alter);
    }
}
