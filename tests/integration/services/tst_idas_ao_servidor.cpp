// What the cycle services spare in round trips, checked on the real server: keys reserved in blocks
// never handed out twice, one forecast query for all of a cycle's records, the clock without requests.
#include "CicloNoServidor.h"

#include <ERP.PCP.AjusteDeMaquina.h>
#include <UDMConexao.h>

#include <QSet>

#include <gtest/gtest.h>

namespace {

using TDM = TDMMobileCadPCP_CicloProdutivo;

// Another device: its own key blocks and clock, over the same signed-in connection.
class TOutroDispositivo : public TServidorCicloRemoto
{
public:
    explicit TOutroDispositivo(TDMConexao& c) : m_c(c) {}
    void VerificarConexao() override {}
    Variant ExecuteScalar(const QString& sql) override { return m_c.ExecuteScalar(sql); }
    Variant ExecuteReader(const QString& sql) override { return m_c.ExecuteReader(sql); }
    Variant ExecuteMethods(const QString& m, const TVariantArray& p) override { return m_c.ExecuteMethods(m, p); }
    int32_t EmpresaAtual() override { return TestAppServer::Company; }
    int32_t StatusInativo() override { return 2; }

private:
    TDMConexao& m_c;
};

class IdasAoServidorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ambiente = new CicloNoServidor; }
    static void TearDownTestSuite()
    {
        delete ambiente;
        ambiente = nullptr;
    }
    static int64_t Requisicoes() { return ambiente->Conexao->conServer().RequestsSent(); }
    static inline CicloNoServidor* ambiente = nullptr;
};

TEST_F(IdasAoServidorTest, KeysReservedInBlocksAreNeverHandedOutTwice)
{
    TOutroDispositivo a(*ambiente->Conexao);
    TOutroDispositivo b(*ambiente->Conexao);
    QSet<int64_t> vistas;
    int repetidas = 0;
    auto guardar = [&](int64_t k) {
        if (vistas.contains(k))
            ++repetidas;
        vistas.insert(k);
    };
    {
        // The methods' metadata, asked once per connection, is not what is counted here.
        TOutroDispositivo aquecer(*ambiente->Conexao);
        guardar(aquecer.ProximoCodigo("PCP_APONTAMENTO"));
        TLoteDeChamadas lote;
        lote.Adicionar("TSMConexao.ProximoCodigo", {"PCP_APONTAMENTO", Variant::Int8(0)},
                       [&](const auto& r) { guardar(r.Valor().ToInt64()); });
        (void)aquecer.ExecutarLote(lote);
    }
    const int64_t antes = Requisicoes();
    // Interleaved: two devices drawing from their blocks, one of them reserving through a batch, and
    // single keys taken by the server in between.
    for (int i = 0; i < 130; ++i) {
        guardar(a.ProximoCodigo("PCP_APONTAMENTO"));
        if (i % 3 == 0) {
            TLoteDeChamadas lote;
            b.ReservarCodigos(lote, "PCP_APONTAMENTO", 1);
            lote.Adicionar("TSMConexao.ProximoCodigo", {"PCP_APONTAMENTO", Variant::Int8(0)}, [&](const auto& r) {
                guardar(r.Valor().ToInt64());
            });
            (void)b.ExecutarLote(lote);
            guardar(b.ProximoCodigo("PCP_APONTAMENTO"));
        }
    }
    EXPECT_EQ(repetidas, 0);
    EXPECT_EQ(vistas.size(), 2 + 130 + 2 * 44);
    // a: 130 keys in blocks of 50 = 3 requests; b: 44 batches, its reservation riding in one of them.
    EXPECT_EQ(Requisicoes() - antes, 3 + 44);
    // The reading channel may not touch sequences, so the generator is read as the database owner.
    const int64_t gerador = ambiente->Servidor.OwnerScalar("select gen_id(GEN_PCP_APONTAMENTO, 0) from rdb$database").ToInt64();
    for (int64_t k : vistas)
        EXPECT_LE(k, gerador);
}

TEST_F(IdasAoServidorTest, TheServerClockAnswersWithoutRequestsOnceKnown)
{
    TOutroDispositivo d(*ambiente->Conexao);
    EXPECT_FALSE(d.Relogio().Conhecido());
    TLoteDeChamadas lote;
    lote.Adicionar("TSMConexao.ExecuteScalar", {"select 1 from rdb$database", true});
    (void)d.ExecutarLote(lote); // a batch answer carries the server's time
    ASSERT_TRUE(d.Relogio().Conhecido());
    const int64_t antes = Requisicoes();
    const TDateTime hora = d.HoraDoServidor();
    EXPECT_EQ(Requisicoes(), antes);
    EXPECT_NEAR(hora, ambiente->Conexao->DataHoraServidor(), 2.0 / 86400);
}

TEST_F(IdasAoServidorTest, ASectorChangeAsksAllForecastsInOneRequestAndFindsWhatEachRecordWould)
{
    // An item of the demo made in sector S as the alternative of its normal-flow sector N.
    const QList<TestRow> alternativas = ambiente->Servidor.Rows(
        "select first 1 ITEM_SETOR.ITEM_ITEM_SETOR, ITEM_SETOR.SETOR_ITEM_SETOR, "
        "ITEM_SETOR_ALTERNATIVO.SETOR_ITEM_SETOR_ALT from ITEM_SETOR join ITEM_SETOR_ALTERNATIVO on "
        "ITEM_SETOR_ALTERNATIVO.PRINCIPAL_ITEM_SETOR_ALT = ITEM_SETOR.AUTOINC_ITEM_SETOR "
        "where ITEM_SETOR.SETOR_ITEM_SETOR <> 1 and ITEM_SETOR_ALTERNATIVO.SETOR_ITEM_SETOR_ALT <> 1 "
        "and ITEM_SETOR_ALTERNATIVO.TEMPO_ITEM_SETOR_ALT > '00:00:00'");
    ASSERT_EQ(alternativas.size(), 1);
    const int32_t itemAlt = alternativas[0].value("ITEM_ITEM_SETOR").ToInt();
    const int32_t N = alternativas[0].value("SETOR_ITEM_SETOR").ToInt();
    const int32_t S = alternativas[0].value("SETOR_ITEM_SETOR_ALT").ToInt();

    auto dm = std::make_unique<TDM>(ambiente->Contado);
    const TDateTime dia = EncodeDate(2026, 12, 21);
    const int32_t codigo = ambiente->NovoCiclo(*dm, dia, 0);
    ASSERT_TRUE(dm->AbrirRegistro(codigo));
    for (int i = 1; i <= 40; ++i)
        ambiente->InserirItem(*dm, TDM::pcsProducao, i * 3, 5);
    ambiente->InserirItem(*dm, TDM::pcsProducao, itemAlt, 5);
    dm->CDSItensProduzidos.Edit();
    dm->CDSItensProduzidos.FieldByName("SETOR_NORMAL_APONT")->SetAsInteger(N);
    dm->CDSItensProduzidos.Post();
    dm->AplicarAlteracoesDetalhe(dm->CDSItensProduzidos);
    for (int32_t item : {itemAlt, 6}) {
        TAjusteDeMaquina ajuste;
        ajuste.Item()->SetCodigo(item);
        ajuste.SetInicio(EncodeTime(9, 0, 0, 0));
        ajuste.SetFim(EncodeTime(9, 10, 0, 0));
        if (item == itemAlt)
            ajuste.SetorDeFluxoNormal()->SetCodigo(N);
        dm->GravarAjusteDeMaquina(&ajuste);
    }

    ambiente->Contado->Zerar();
    const int64_t antes = Requisicoes();
    dm->CDSCadastro.Edit();
    dm->CDSCadastro.FieldByName("SETOR_CICLOPCP")->SetAsInteger(S);
    dm->CDSCadastro.Post();
    EXPECT_EQ(Requisicoes() - antes, 1);
    EXPECT_EQ(ambiente->Contado->Metodos, QStringList{TLoteDeChamadas::Metodo});

    // Each record asking on its own finds the same forecast.
    auto valores = [](TClientDataSet& ds, const char* a, const char* b) {
        QStringList v;
        for (ds.First(); !ds.Eof(); ds.Next())
            v << ds.FieldByName(a)->AsString() + "|" + (b ? ds.FieldByName(b)->AsString() : QString());
        return v;
    };
    TClientDataSet& I = dm->CDSItensProduzidos;
    TClientDataSet& A = dm->CDSAjustesMaq;
    const QStringList itens = valores(I, "QTDEPRODHORA_ITEM_SETOR", "TEMPO_ITEM_SETOR");
    const QStringList ajustes = valores(A, "TEMPOAJUSTES_ITEM_SETOR", nullptr);
    ASSERT_TRUE(I.Locate("ITEM_APONT", Variant(itemAlt)));
    EXPECT_GT(I.FieldByName("TEMPO_ITEM_SETOR")->AsDateTime(), 0.0);
    for (I.First(); !I.Eof(); I.Next())
        dm->AtualizarProducaoPorHoraPrevista();
    for (A.First(); !A.Eof(); A.Next())
        dm->AtualizarTempoAjustePrevisto();
    EXPECT_EQ(valores(I, "QTDEPRODHORA_ITEM_SETOR", "TEMPO_ITEM_SETOR"), itens);
    EXPECT_EQ(valores(A, "TEMPOAJUSTES_ITEM_SETOR", nullptr), ajustes);
    dm->CDSCadastro.CancelUpdates();
}

} // namespace
