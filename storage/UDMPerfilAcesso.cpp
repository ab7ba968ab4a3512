/*
 * Reads connection profiles of table PERFIL into TPerfilConexao objects and edits them through the
 * shared QryCadastro buffer, whose SqliteProvider stores changes with statements built from one
 * column list. A new row takes its defaults in OnNewRecord and its code in BeforePost.
 * AbrirCadastro reopens the buffer and recounts the highest code. GravarCadastro throws on refused
 * rows, while ApagarRegistroSelecionado puts a refused deletion back and reports it in a dialog.
 * Buscar runs its own query and leaves QryCadastro alone.
 */
#include "UDMPerfilAcesso.h"

#include <ClassCaixasDeDialogos.h>
#include <Exceptions.h>

#include <QStringList>

namespace {

// The columns of PERFIL besides the key CODIGO_PERF, in the order the insert, update and fetch
// statements list them; the update, delete and fetch statements add the key themselves. A column
// added here appears in all three at once.
const QStringList Colunas = {
    QStringLiteral("DESCRICAO_PERF"),
    QStringLiteral("IP_PERF"),
    QStringLiteral("PORTA_PERF"),
    QStringLiteral("EMPRESA_PERF"),
    QStringLiteral("USUARIO_PADRAO_PERF"),
    QStringLiteral("SETOR_UNICO_APONTAMENTO_PERF"),
    QStringLiteral("POSTO_UNICO_APONTAMENTO_PERF"),
    QStringLiteral("FILTRAR_OP_POR_CODIGO_PERF"),
    QStringLiteral("FILTRAR_OP_POR_LOTE_PERF"),
    QStringLiteral("FILTRAR_OP_POR_REFERENCIA_PERF"),
    QStringLiteral("FILTRAR_OP_POR_TURNO_PERF"),
    QStringLiteral("TURNO_UNICO_OP_APONTAMENTO_PERF"),
};

// Puts the prefix in front of each column, one a line, with a comma after every one but the last;
// with "  :NEW_" it gives "  :NEW_DESCRICAO_PERF,\n  :NEW_IP_PERF,\n…\n
// :NEW_TURNO_UNICO_OP_APONTAMENTO_PERF".
QString Prefixadas(const QString& prefixo)
{
    QStringList linhas;
    for (const QString& coluna : Colunas)
        linhas.append(prefixo + coluna);
    return linhas.join(QStringLiteral(",\n"));
}

} // namespace

TUpdateStatements TDMPerfilAcesso::ComandosDeAtualizacao()
{
    TUpdateStatements comandos;
    comandos.InsertSQL = QStringLiteral("insert into PERFIL(\n") + Prefixadas(QStringLiteral("  ")) +
                         QStringLiteral("\n)\nvalues (\n") + Prefixadas(QStringLiteral("  :NEW_")) +
                         QStringLiteral("\n)");
    QStringList update = {QStringLiteral("update PERFIL"), QStringLiteral("set"),
                          QStringLiteral("  CODIGO_PERF                  = :NEW_CODIGO_PERF, ")};
    // The comma is left off the last of the 12 assignments (i = 11) because the where line follows
    // it.
    for (qsizetype i = 0; i < Colunas.size(); ++i)
        update.append(Colunas[i] + QStringLiteral(" = :NEW_") + Colunas[i] +
                      (i + 1 < Colunas.size() ? QStringLiteral(",") : QString()));
    update.append(QStringLiteral("where CODIGO_PERF = :OLD_CODIGO_PERF"));
    comandos.ModifySQL = update.join(QLatin1Char('\n'));
    comandos.DeleteSQL = QStringLiteral("DELETE FROM PERFIL\nWHERE CODIGO_PERF = :OLD_CODIGO_PERF");
    comandos.FetchRowSQL = QStringLiteral("select\n  CODIGO_PERF,\n") + Prefixadas(QStringLiteral("  ")) +
                           QStringLiteral("\nfrom PERFIL\nwhere CODIGO_PERF = :CODIGO_PERF");
    return comandos;
}

// Lists the columns Buscar reads, which leave out USUARIO_PADRAO_PERF; a non-empty Filtro is
// appended verbatim after "where", an empty one gives the whole table.
QString TDMPerfilAcesso::SqlBuscar(const QString& Filtro)
{
    QStringList sql = {
        QStringLiteral("select"),
        QStringLiteral("  CODIGO_PERF,"),
        QStringLiteral("  DESCRICAO_PERF,"),
        QStringLiteral("  IP_PERF,"),
        QStringLiteral("  PORTA_PERF,"),
        QStringLiteral("  EMPRESA_PERF"),
        QStringLiteral(" ,SETOR_UNICO_APONTAMENTO_PERF,"),
        QStringLiteral("  POSTO_UNICO_APONTAMENTO_PERF,"),
        QStringLiteral("  FILTRAR_OP_POR_CODIGO_PERF,"),
        QStringLiteral("  FILTRAR_OP_POR_LOTE_PERF,"),
        QStringLiteral("  FILTRAR_OP_POR_REFERENCIA_PERF,"),
        QStringLiteral("  FILTRAR_OP_POR_TURNO_PERF,"),
        QStringLiteral("  TURNO_UNICO_OP_APONTAMENTO_PERF"),
        QStringLiteral("from"),
        QStringLiteral("  PERFIL"),
    };
    if (!Filtro.isEmpty())
        sql << QStringLiteral("-- filtro personalizado") << QStringLiteral("where") << Filtro;
    return sql.join(QLatin1Char('\n'));
}

TDMPerfilAcesso::TDMPerfilAcesso(LocalDatabase& conLocal)
    : QryCadastro(QStringLiteral("QryCadastro")), UDCadastro(ComandosDeAtualizacao()), FConexao(conLocal)
{
    QryCadastro.SetProvider(
        std::make_shared<SqliteProvider>(conLocal, QStringLiteral("select * from PERFIL"), UDCadastro));
    QryCadastro.BeforePost = [this](TClientDataSet& dataSet) { NumerarNovoRegistro(dataSet); };
    // The insert names every column, so the table's defaults would never apply: a new row starts
    // with them instead.
    QryCadastro.OnNewRecord = [](TClientDataSet& dataSet) {
        // Buscar reads the four FILTRAR flags as true only when they are 1, so a new profile
        // starts filtering by code alone. A column the result set lacks is skipped rather than
        // failing.
        const std::pair<const char*, int> padroes[] = {
            {"SETOR_UNICO_APONTAMENTO_PERF", 0}, {"POSTO_UNICO_APONTAMENTO_PERF", 0},
            {"FILTRAR_OP_POR_CODIGO_PERF", 1},   {"FILTRAR_OP_POR_LOTE_PERF", 0},
            {"FILTRAR_OP_POR_REFERENCIA_PERF", 0}, {"FILTRAR_OP_POR_TURNO_PERF", 0},
            {"TURNO_UNICO_OP_APONTAMENTO_PERF", -1},
        };
        for (const auto& [campo, valor] : padroes)
            if (TField* field = dataSet.FindField(QString::fromLatin1(campo)))
                field->SetAsInteger(valor);
    };
}

TDMPerfilAcesso::~TDMPerfilAcesso() = default;

void TDMPerfilAcesso::CalcularMaiorCodigo()
{
    FMaiorCodigo = FConexao.Scalar(QStringLiteral("select max(CODIGO_PERF) from PERFIL")).toInt();
}

void TDMPerfilAcesso::NumerarNovoRegistro(TClientDataSet& dataSet)
{
    TField* codigo = dataSet.FieldByName(QStringLiteral("CODIGO_PERF"));
    // A positive code means the row was numbered already or is a stored row, so posting an edit
    // never renumbers it.
    if (codigo->AsInteger() > 0)
        return;
    // Also right when a screen opened QryCadastro itself rather than through AbrirCadastro.
    const int maiorGravado = FConexao.Scalar(QStringLiteral("select max(CODIGO_PERF) from PERFIL")).toInt();
    // The larger of the two covers both cases: with FMaiorCodigo 5 and the table at 7 after
    // another screen stored rows, the new row gets 8; with the table at 5 and two rows posted
    // before ApplyUpdates, the first gets 6 and the second max(6, 5) + 1 = 7, so unsaved rows do
    // not share a code.
    FMaiorCodigo = std::max(FMaiorCodigo, maiorGravado) + 1;
    codigo->SetAsInteger(FMaiorCodigo);
}

void TDMPerfilAcesso::AbrirCadastro(int)
{
    QryCadastro.Close();
    // Closing first makes Open read the table again even when the buffer was already open; the
    // maximum is counted afterwards, from what is stored.
    QryCadastro.Open();
    CalcularMaiorCodigo();
}

void TDMPerfilAcesso::GravarCadastro()
{
    QryCadastro.CheckBrowseMode();
    // A positive ApplyUpdates result counts the rows that failed; their messages, one a line,
    // become the exception's text.
    if (QryCadastro.ApplyUpdates(0) > 0)
        throw EDatabaseError(QryCadastro.ApplyErrors().join(QLatin1Char('\n')));
}

void TDMPerfilAcesso::ApagarRegistroSelecionado()
{
    QryCadastro.Delete();
    const int erros = QryCadastro.ApplyUpdates(0);
    // The error texts are read before CancelUpdates clears them, and the user gets a dialog
    // instead of an exception; either way the buffer is reopened below.
    if (erros > 0) {
        const QString detalhe = QryCadastro.ApplyErrors().join(QLatin1Char('\n'));
        // The row stays in the table, so it comes back to the buffer too.
        QryCadastro.CancelUpdates();
        TCaixasDeDialogo::Erro(QStringLiteral("%1 erro(s) na tentativa de apagar registo de perfil de acesso").arg(erros),
                               detalhe);
    }
    AbrirCadastro(0);
}

void TDMPerfilAcesso::Buscar(TListaPerfis& Colecao, const QString& Filtro)
{
    const std::unique_ptr<TClientDataSet> tabela = FConexao.ExecuteReader_DBLocal(SqlBuscar(Filtro));
    Colecao.clear();
    const auto inteiro = [&](const char* campo) { return tabela->FieldByName(QString::fromLatin1(campo))->AsInteger(); };
    for (tabela->First(); !tabela->Eof(); tabela->Next()) {
        auto perfil = std::make_unique<TPerfilConexao>();
        perfil->SetCodigo(inteiro("CODIGO_PERF"));
        perfil->SetDescricao(tabela->FieldByName(QStringLiteral("DESCRICAO_PERF"))->AsString());
        perfil->SetServidor(tabela->FieldByName(QStringLiteral("IP_PERF"))->AsString());
        perfil->SetPorta(inteiro("PORTA_PERF"));
        perfil->SetEmpresa(inteiro("EMPRESA_PERF"));
        TConfiguracoesApontamento& config = perfil->ConfiguracoesApontamento();
        config.SetSetorUnico(inteiro("SETOR_UNICO_APONTAMENTO_PERF"));
        config.SetPostoUnico(inteiro("POSTO_UNICO_APONTAMENTO_PERF"));
        // Only the value 1 counts as true for the four flags; any other integer, including -1,
        // reads as false.
        config.SetFiltrarOpPorCodigo(inteiro("FILTRAR_OP_POR_CODIGO_PERF") == 1);
        config.SetFiltrarOpPorLote(inteiro("FILTRAR_OP_POR_LOTE_PERF") == 1);
        config.SetFiltrarOpPorReferencia(inteiro("FILTRAR_OP_POR_REFERENCIA_PERF") == 1);
        config.SetFiltrarOpPorTurno(inteiro("FILTRAR_OP_POR_TURNO_PERF") == 1);
        config.SetTurnoUnicoOp(int16_t(inteiro("TURNO_UNICO_OP_APONTAMENTO_PERF")));
        Colecao.push_back(std::move(perfil));
    }
}
