/*
 * Implements the in-memory server behind the cycle module's unit tests. The constructor lays out
 * the cycle table with three nested detail datasets, one of which nests a fourth, and attaches a
 * TMemoryProvider that finds rows by company and code. Each server entry point except
 * VerificarConexao increments Chamadas, appends a method name to Metodos and records its last SQL
 * or parameters, then answers from Relogio, Escalar, Leitor, Pesos or Previstos. Provedor wraps
 * the one shared provider in TProvedorContado, so fetches and applies are counted like the other
 * calls. AdicionarCiclo seeds stored rows, and the tests call it before a module opens the cycle.
 */
#include "CicloEmMemoria.h"

#include <UDMMobileCadPCP_CicloProdutivoTempos.h>

#include <DateTime.h>

namespace {

// Defines the column set shared by the items, machine-adjustment and interruption details, so all
// three nested datasets have the same columns; the items detail gets its non-conformities child
// after this call.
void CamposApontamento(TFieldDef& def)
{
    // The names are plain C strings in an initializer list, so each one is converted with
    // fromLatin1 before it becomes a column name.
    for (const char* n : {"AUTOINC_APONT", "EMPRESA_APONT", "CICLOPRODUTIVO_APONT", "ORDEMPRODUCAO_APONT",
                          "LOTE_APONT", "SETOR_APONT", "ITEM_APONT", "VARIACAO_APONT", "COR_APONT",
                          "ACABAMENTO_APONT", "GRADE_APONT", "SETOR_NORMAL_APONT", "MOTIVO_FALHA_APTDET",
                          "TIPOINTERRUPCAO_MOTIVO"})
        def.AddChild(QString::fromLatin1(n), ftInteger);
    def.AddChild("PROCESSO_APONT", ftSmallint);
    def.AddChild("FLUXO_APONT", ftSmallint);
    def.AddChild("DATA_APONT", ftDateTime);
    def.AddChild("QUANTIDADE_APONT", ftBCD);
    def.AddChild("FATORRATEIOTEMPO_APONT", ftBCD);
    def.AddChild("VALOR_APTDET", ftBCD);
    for (const char* n : {"HORAINICIO_APONT", "HORAFIM_APONT", "TEMPOTOTAL_APONT", "TEMPO_ITEM_SETOR",
                          "TEMPOAJUSTES_ITEM_SETOR"})
        def.AddChild(QString::fromLatin1(n), ftTime);
    def.AddChild("QTDEPRODHORA_ITEM_SETOR", ftBCD);
    // String widths: 1000 for the observation, 1 for the forecast flag, 100 for each description
    // below.
    def.AddChild("OBSERVACAO_APONT", ftString, 1000);
    def.AddChild("PREVISTA_APONT", ftString, 1);
    for (const char* n : {"DESCRICAO_MOTIVO", "DESCRICAO_ITEM", "DESCRICAO_VARIACAO", "DESCRICAO_COR",
                          "DESCRICAO_ACABAMENTO", "DESCRICAO_SETOR_NORMAL"})
        def.AddChild(QString::fromLatin1(n), ftString, 100);
}

} // namespace

// Tabela is made in the initializer list so the body can fill its FieldDefs. The dataset is
// created only after every definition, nested ones included, is in place.
TServidorEmMemoria::TServidorEmMemoria() : Tabela(std::make_shared<TClientDataSet>("PCP_CICLO_PRODUTIVO"))
{
    TFieldDefs& defs = Tabela->FieldDefs();
    for (const char* n : {"CODIGO_CICLOPCP", "EMPRESA_CICLOPCP", "ORDEMPRODUCAO_CICLOPCP", "LOTEPRODUCAO_CICLOPCP",
                          "POSTODETRABALHO_CICLOPCP", "SETOR_CICLOPCP", "RESPONSAVEL_CICLOPCP",
                          "SEQUENCIAL_CICLOPCP", "QTDEPESSOASEQUIPE_CICLOPCP", "FORMULARATEIO_CICLOPCP"})
        defs.Add(QString::fromLatin1(n), ftInteger);
    defs.Add("DTEXECUCAO_CICLOPCP", ftDateTime);
    defs.Add("DTPREVISTA_CICLOPCP", ftDateTime);
    defs.Add("OBSERVACOES_CICLOPCP", ftString, 1000);
    for (const char* n : {"HORARIO_INICIO_CICLOPCP", "HORARIO_TERMINO_CICLOPCP", "TEMPO_TOTAL_CICLOPCP",
                          "TEMPOPRODUZINDO_CICLOPCP", "TEMPORETRABALHANDO_CICLOPCP", "TEMPOAJUSTESMAQ_CICLOPCP",
                          "TEMPOINTERRUPCOES_CICLOPCP", "TEMPOINTERRUPCAO_P_CICLOPCP", "TEMPOINTERRUPCAO_T_CICLOPCP",
                          "TEMPOPREVISTOPRODUCAO_CICLOPCP", "TEMPOPREVISTOAJUSTE_CICLOPCP",
                          "TEMPOPREVISTOINTERRUP_CICLOPCP", "TEMPOPADRAOAJUSTE_SETOR"})
        defs.Add(QString::fromLatin1(n), ftTime);
    defs.Add("DESCRICAO_SETOR", ftString, 100);
    // A dataset-typed field holds the items as a nested table inside each cycle row; the columns
    // are added to the returned definition by reference.
    TFieldDef& itens = defs.Add("SQLDSItensProduzidos", ftDataSet);
    CamposApontamento(itens);
    // Non-conformities sit one level deeper, nested inside each produced-item row rather than in
    // the cycle row.
    TFieldDef& nc = itens.AddChild("SQLDSNaoConformidades", ftDataSet);
    for (const char* n : {"AUTOINC_APTDET", "MOTIVO_FALHA_APTDET", "TIPO_APTDET", "SETOR_OCOR_APTDET"})
        nc.AddChild(QString::fromLatin1(n), ftInteger);
    nc.AddChild("QUANTIDADE_APTDET", ftBCD);
    nc.AddChild("VALOR_APTDET", ftBCD);
    nc.AddChild("OBSERVACAO_APTDET", ftString, 1000);
    nc.AddChild("DESCRICAO_MOTIVO", ftString, 100);
    nc.AddChild("DESCRICAO_SETOR", ftString, 100);
    // Add returns the new definition by reference, so it can be passed straight to
    // CamposApontamento; adjustments and interruptions get identical columns.
    CamposApontamento(defs.Add("SQLDSAjustesMaq", ftDataSet));
    CamposApontamento(defs.Add("SQLDSInterrupcoes", ftDataSet));
    // The structure is created here, after all definitions, because the provider flags below need
    // the created fields.
    Tabela->CreateDataSet();

    // Rows are located by the key alone, as the server's provider does.
    for (TField* f : Tabela->FieldList())
        f->SetProviderFlags(f->FieldName() == "CODIGO_CICLOPCP" ? TProviderFlags(pfInKey) | pfInWhere
                                                                 : TProviderFlags(pfInUpdate));

    // The order matters: the Selector reads the parameters by position, p[0] as company and p[1]
    // as code, so swapping these two Adds would swap the comparison.
    TParams params;
    params.Add("EMPRESA", ftInteger);
    params.Add("CODIGO", ftInteger);
    Provider = std::make_shared<TMemoryProvider>(Tabela, params);
    // A fetch returns only rows whose company and code both match. AdicionarCiclo always writes
    // company 1, so a fetch for company 1 and code 77 finds no row when only cycle 1 was seeded.
    Provider->Selector = [](const TClientDataSet& row, const TParams& p) {
        return row.FieldByName("EMPRESA_CICLOPCP")->AsInteger() == p[0].AsInteger() &&
               row.FieldByName("CODIGO_CICLOPCP")->AsInteger() == p[1].AsInteger();
    };
}

// Seeds one cycle with company 1, order 5 and a fixed execution day. Start, end, formula and
// sector come from the caller.
void TServidorEmMemoria::AdicionarCiclo(int32_t codigo, const Variant& inicio, const Variant& termino,
                                        int32_t formula, int32_t setor)
{
    Tabela->Append();
    Tabela->FieldByName("CODIGO_CICLOPCP")->SetAsInteger(codigo);
    Tabela->FieldByName("EMPRESA_CICLOPCP")->SetAsInteger(1);
    Tabela->FieldByName("ORDEMPRODUCAO_CICLOPCP")->SetAsInteger(5);
    Tabela->FieldByName("SETOR_CICLOPCP")->SetAsInteger(setor);
    Tabela->FieldByName("FORMULARATEIO_CICLOPCP")->SetAsInteger(formula);
    Tabela->FieldByName("DTEXECUCAO_CICLOPCP")->SetAsDateTime(EncodeDate(2026, 12, 13));
    // A 20-minute sector standard adjustment time; the sector-change test reads it back when no
    // forecast answers.
    Tabela->FieldByName("TEMPOPADRAOAJUSTE_SETOR")->SetAsDateTime(EncodeTime(0, 20, 0, 0));
    // An empty Variant is stored as Null, so a cycle seeded without times has a null start and
    // reads as waiting.
    Tabela->FieldByName("HORARIO_INICIO_CICLOPCP")->SetValue(inicio.IsEmpty() ? Variant::Null() : inicio);
    Tabela->FieldByName("HORARIO_TERMINO_CICLOPCP")->SetValue(termino.IsEmpty() ? Variant::Null() : termino);
    // The total is written only when both ends are set. Duracao crosses midnight once, so a start
    // of 22:00 and an end of 06:00 give 08:00.
    if (!inicio.IsNullOrEmpty() && !termino.IsNullOrEmpty())
        Tabela->FieldByName("TEMPO_TOTAL_CICLOPCP")
            ->SetAsDateTime(TTemposDoCiclo::Duracao(inicio.ToDateTime(), termino.ToDateTime()));
    // Post, then MergeChangeLog: the seeded row becomes part of the base data instead of a pending
    // insert, so a later delta sent to ApplyUpdates does not carry it again.
    Tabela->Post();
    Tabela->MergeChangeLog();
}

// Does nothing and is not counted in Chamadas or Metodos.
void TServidorEmMemoria::VerificarConexao()
{
}

// Any SQL containing current_timestamp gets Relogio. Other SQL goes to Escalar when a test has set
// it, else the answer is Null.
Variant TServidorEmMemoria::ExecuteScalar(const QString& sql)
{
    ++Chamadas;
    Metodos << "TSMConexao.ExecuteScalar";
    UltimoSQL = sql;
    if (sql.contains("current_timestamp"))
        return Variant(Relogio);
    return Escalar ? Escalar(sql) : Variant::Null();
}

// With no Leitor, the answer is an empty packet with Qtde and Tempo columns, so a caller reading
// those columns sees zero rows rather than a null.
Variant TServidorEmMemoria::ExecuteReader(const QString& sql)
{
    ++Chamadas;
    Metodos << "TSMConexao.ExecuteReader";
    UltimoSQL = sql;
    if (Leitor)
        return Leitor(sql);
    TClientDataSet vazio;
    vazio.FieldDefs().Add("Qtde", ftBCD);
    vazio.FieldDefs().Add("Tempo", ftTime);
    vazio.CreateDataSet();
    return vazio.DataAsVariant(false);
}

// Returns Relogio, which is 0 until a test sets it.
TDateTime TServidorEmMemoria::DataHoraServidor()
{
    ++Chamadas;
    Metodos << "TSMConexao.DataHora";
    return Relogio;
}

// The table name is ignored, and the post-increment returns the current value before advancing:
// 1000, then 1001. The fixture's InserirItem takes keys from the same counter, so the two never
// collide.
int64_t TServidorEmMemoria::ProximoCodigo(const QString& /*tabela*/)
{
    ++Chamadas;
    Metodos << "TSMConexao.ProximoCodigo";
    return ProximaChave++;
}

// Every call records its parameters. The apportionment call also decodes parameter 0 as a packet
// into UltimoPacoteItens and answers with Pesos.
Variant TServidorEmMemoria::ExecuteMethods(const QString& metodo, const TVariantArray& parametros)
{
    ++Chamadas;
    Metodos << metodo;
    UltimosParametros = parametros;
    if (metodo == "TSMCadPCP_CicloProdutivo.CalcularFatorRateioItens") {
        UltimoPacoteItens = TDataPacket::FromVariant(parametros.at(0));
        return Variant(Pesos);
    }
    // Matched by suffix, so GetPecasPrevistasAlternativasParaSetor does not match and gets Null,
    // like every other name.
    if (metodo.endsWith("GetPecasPrevistasParaSetor"))
        return Previstos.IsEmpty() ? Variant::Null() : Previstos;
    return Variant::Null();
}

namespace {

// Counts the provider's requests as server round trips.
class TProvedorContado : public IDataProvider
{
public:
    // Holds a reference, not ownership, so the server must outlive every provider Provedor hands
    // out.
    TProvedorContado(TServidorEmMemoria& s) : m_s(s) {}
    TParams FetchParams() override
    {
        ++m_s.Chamadas;
        m_s.Metodos << "DSPCadastro.GetParams";
        // Each request is counted and then forwarded to the single shared Provider, so every
        // wrapper reads and writes the same table.
        return m_s.Provider->FetchParams();
    }
    TDataPacket GetRecords(const TParams& params) override
    {
        ++m_s.Chamadas;
        m_s.Metodos << "DSPCadastro.Fetch";
        return m_s.Provider->GetRecords(params);
    }
    TApplyResult ApplyUpdates(const TDataPacket& delta, int maxErrors) override
    {
        ++m_s.Chamadas;
        m_s.Metodos << "DSPCadastro.ApplyUpdates";
        return m_s.Provider->ApplyUpdates(delta, maxErrors);
    }

private:
    TServidorEmMemoria& m_s;
};

} // namespace

// Class and provider names are ignored. Each call returns a new counting wrapper over the same
// table, so two modules opened on one server see the same stored rows.
std::shared_ptr<IDataProvider> TServidorEmMemoria::Provedor(const QString&, const QString&)
{
    return std::make_shared<TProvedorContado>(*this);
}
