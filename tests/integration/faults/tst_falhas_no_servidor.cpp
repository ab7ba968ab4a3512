// The faults of a shop floor, each met by the operator's cycle work on the real server through a relay
// that can cut the link: the server killed during a change and started again, the link cut before
// the request, after it and during the answer, the session expired, the server restarted between
// two actions. Every case checks that nothing is stored in part or twice, that the operator's
// datasets hold what the database holds, that a failure names itself, and that work goes on with
// the same program.
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <ClassArquivoINI.h>
#include <ClassSecaoAtual.h>
#include <ERP.PCP.CicloDeProducao.h>
#include <ServerConnection.h>
#include <ServidorCiclo.h>
#include <TcpProxy.h>
#include <TestAppServer.h>
#include <UDMConexao.h>
#include <UDMMobileCadPCP_CicloProdutivo.h>
#include <csignal>
#include <functional>

namespace {

using TDM = TDMMobileCadPCP_CicloProdutivo;
using Cut = TcpProxy::Cut;

// Idle seconds after which the server expires a session: short, so the expired case waits little.
constexpr int SessaoOciosa = 3;
// The request of a change (the provider's apply), as its body starts on the wire.
const std::string PedidoDeGravacao = R"(ApplyUpdates","params")";

// The server, the relay in front of it, and the program's connection module signed in through the
// relay: what a device on the shop floor has.
class Ambiente
{
public:
    Ambiente()
    {
        QFile ini(TArquivoINI::ArquivoIni());
        if (!ini.exists() || ini.size() == 0) {
            if (ini.open(QIODevice::WriteOnly))
                ini.write("[App]\r\nGUID=\r\n");
        }
        TestAppServerOptions opcoes;
        opcoes.demo = true;
        opcoes.sessionIdleSeconds = SessaoOciosa;
        Servidor.Start(opcoes);
        Rele = std::make_unique<TcpProxy>(Servidor.Port());
        auto secao = std::make_unique<TSecaoAtual>();
        secao->Conexao()->SetServidor(Servidor.Host());
        secao->Conexao()->SetPorta(Rele->Port());
        secao->Usuario()->SetNome(TestAppServer::User);
        secao->Empresa()->SetCodigo(TestAppServer::Company);
        SetSecaoAtual(std::move(secao));
        Conexao = std::make_unique<TDMConexao>();
        SetDMConexao(Conexao.get());
        const auto r = Conexao->ConectarServidorAplicacao(
            TCredenciais::DaSenha(TestAppServer::User, TestAppServer::Password));
        if (r.Tipo != TDMConexao::TTipoResultadoConexao::rconSucesso)
            throw std::runtime_error("sign-in failed: " + r.Mensagem.toStdString());
    }
    ~Ambiente()
    {
        SetDMConexao(nullptr);
        Conexao.reset();
        Rele.reset();
    }

    TestAppServer Servidor;
    std::unique_ptr<TcpProxy> Rele;
    std::unique_ptr<TDMConexao> Conexao;
};

Ambiente* ambiente = nullptr;

QString Num(int64_t v)
{
    return QString::number(v);
}

// A new waiting cycle of sector 1 on the day, stored the way the registration screen stores it.
int32_t NovoCiclo(TDM& dm, TDateTime dia)
{
    TCicloProdutivo ciclo;
    ciclo.CentroDeTrabalho()->SetCodigo(1);
    ciclo.OrdemDeProducao()->SetCodigo(1);
    ciclo.Lote()->SetCodigo(1);
    ciclo.SetDataDeExecucao(dia);
    ciclo.SetDataPrevista(dia);
    ciclo.SetQuantidadeDePessoas(2);
    ciclo.SetSequencial(dm.BuscarProximoSequencial(1, dia));
    return dm.Gravar(&ciclo);
}

// What the production screen does to log pieces of an item (posted, then sent).
void LancarProducao(TDM& dm, int item, int quantidade)
{
    TClientDataSet& C = dm.CDSCadastro;
    TClientDataSet& I = dm.CDSItensProduzidos;
    I.Append();
    I.FieldByName("AUTOINC_APONT")->SetAsLargeInt(dm.Servidor().ProximoCodigo("PCP_APONTAMENTO"));
    I.FieldByName("EMPRESA_APONT")->SetAsInteger(TestAppServer::Company);
    I.FieldByName("CICLOPRODUTIVO_APONT")->SetAsInteger(C.FieldByName("CODIGO_CICLOPCP")->AsInteger());
    I.FieldByName("ORDEMPRODUCAO_APONT")->SetAsInteger(C.FieldByName("ORDEMPRODUCAO_CICLOPCP")->AsInteger());
    I.FieldByName("LOTE_APONT")->SetAsInteger(C.FieldByName("LOTEPRODUCAO_CICLOPCP")->AsInteger());
    I.FieldByName("SETOR_APONT")->SetAsInteger(C.FieldByName("SETOR_CICLOPCP")->AsInteger());
    I.FieldByName("DATA_APONT")->SetAsDateTime(C.FieldByName("DTEXECUCAO_CICLOPCP")->AsDateTime());
    I.FieldByName("PROCESSO_APONT")->SetAsInteger(TDM::pcsProducao);
    I.FieldByName("ITEM_APONT")->SetAsInteger(item);
    for (const char* f : {"VARIACAO_APONT", "COR_APONT", "ACABAMENTO_APONT", "GRADE_APONT", "FLUXO_APONT",
                          "SETOR_NORMAL_APONT"})
        I.FieldByName(f)->SetAsInteger(0);
    I.FieldByName("QUANTIDADE_APONT")->SetAsCurrency(Currency(quantidade));
    I.Post();
    dm.AplicarAlteracoesDetalhe(I);
}

// The stored columns of the cycle and of all its records as a text, records in key order: what the
// database holds when read by a fresh module, and what the operator's module must hold too.
QString Conteudo(TDM& dm)
{
    QStringList linhas;
    auto linha = [](TClientDataSet& ds, const QString& sufixo) {
        QStringList valores;
        for (TField* f : ds.FieldList())
            if (f->FieldName().endsWith(sufixo) && f->DataType() != ftDataSet)
                valores << f->FieldName() + "=" + f->AsString();
        return valores.join(' ');
    };
    linhas << linha(dm.CDSCadastro, "_CICLOPCP");
    const std::pair<TClientDataSet*, const char*> detalhes[] = {
        {&dm.CDSItensProduzidos, "_APONT"}, {&dm.CDSInterrupcoes, "_APONT"}, {&dm.CDSAjustesMaq, "_APONT"}};
    for (const auto& [ds, sufixo] : detalhes) {
        QStringList registros;
        for (ds->First(); !ds->Eof(); ds->Next())
            registros << linha(*ds, sufixo);
        registros.sort();
        linhas << ds->Name() + ":" << registros;
    }
    return linhas.join('\n');
}

// One operator action on a cycle, told by what the operator sees when it is done.
struct TAcao
{
    const char* Nome;
    bool CicloNovo; // the action stores a new cycle (the registration screen); otherwise it works on a
                    // started one
    std::function<void(TDM&, int32_t& ciclo, TDateTime dia)> Fazer;
    std::function<bool(TDM&, int32_t ciclo)> Feita;
    // What the database must hold afterwards, once: empty when it does.
    std::function<QString(int32_t ciclo, TDateTime dia)> Conferir;
};

QString Contar(const QString& oque, int64_t achados, int64_t esperados)
{
    return achados == esperados ? QString()
                                : QString("%1: %2 (esperado %3)").arg(oque).arg(achados).arg(esperados);
}

// Through the program's own connection, which signs in again when its session expired.
int64_t Escalar(const QString& sql)
{
    return ambiente->Conexao->ExecuteScalar(sql).ToInt64();
}

const TAcao Acoes[] = {
    {"gravar ciclo novo", true,
     [](TDM& dm, int32_t& ciclo, TDateTime dia) {
         ciclo = NovoCiclo(dm, dia);
         (void)dm.AbrirRegistro(ciclo); // the cycle screen opens it
     },
     [](TDM&, int32_t ciclo) { return ciclo != 0; },
     [](int32_t, TDateTime dia) {
         return Contar("ciclos do dia",
                       Escalar("select count(*) from PCP_CICLO_PRODUTIVO where SETOR_CICLOPCP = 1 and "
                               "DTEXECUCAO_CICLOPCP = '" +
                               FormatDateTime("yyyy-mm-dd", dia) + "'"),
                       1);
     }},
    {"iniciar interrupção", false,
     [](TDM& dm, int32_t&, TDateTime) { dm.IniciarInterrupcao(6, "FALTA DE MATERIAL", false); },
     [](TDM& dm, int32_t) { return dm.EstadoDoCiclo() == TDM::ecInterrupcao; },
     [](int32_t ciclo, TDateTime) {
         // Each interruption with its reason: a record without it would be stored in part.
         return Contar("interrupções",
                       Escalar("select count(*) from PCP_APONTAMENTO where PROCESSO_APONT = 2 and "
                               "CICLOPRODUTIVO_APONT = " +
                               Num(ciclo)),
                       1) +
                Contar("motivos",
                       Escalar("select count(*) from PCP_APONTAMENTO_DET join PCP_APONTAMENTO on "
                               "AUTOINC_APONT = APONTAMENTO_APTDET where TIPO_APTDET is null and "
                               "PROCESSO_APONT = 2 and CICLOPRODUTIVO_APONT = " +
                               Num(ciclo)),
                       1);
     }},
    {"lançar produção", false, [](TDM& dm, int32_t&, TDateTime) { LancarProducao(dm, 12, 5); },
     [](TDM& dm, int32_t) { return dm.CDSItensProduzidos.Locate("ITEM_APONT", Variant(12)); },
     [](int32_t ciclo, TDateTime) {
         return Contar("peças do item 12",
                       Escalar("select coalesce(sum(QUANTIDADE_APONT), 0) from PCP_APONTAMENTO "
                               "where ITEM_APONT = 12 and CICLOPRODUTIVO_APONT = " +
                               Num(ciclo)),
                       5);
     }},
    {"finalizar ciclo", false,
     [](TDM& dm, int32_t&, TDateTime dia) { (void)dm.FinalizarCiclo(dia + EncodeTime(10, 0, 0, 0)); },
     [](TDM& dm, int32_t) { return dm.EstadoDoCiclo() == TDM::ecFinalizado; },
     [](int32_t ciclo, TDateTime) {
         return Contar("ciclos finalizados",
                       Escalar("select count(*) from PCP_CICLO_PRODUTIVO where "
                               "HORARIO_TERMINO_CICLOPCP = '10:00:00' and "
                               "TEMPO_TOTAL_CICLOPCP = 7200 and CODIGO_CICLOPCP = " +
                               Num(ciclo)),
                       1);
     }},
};

enum class TFalha
{
    CorteAntesDoPedido,
    CorteDepoisDoPedido,
    CorteDuranteAResposta,
    ServidorMortoDuranteAGravacao,
    RespostaPerdidaEServidorMorto,
    SessaoExpirada,
    ServidorReiniciadoEntreAcoes,
};

struct TCaso
{
    const char* Nome;
    TFalha Falha;
    // The call layer gets over it by itself (reconnects, signs in again, repeats): the operator
    // sees no failure. Otherwise the first try fails with a message and the operator tries again.
    bool Transparente;
};

const TCaso Casos[] = {
    {"link cortado antes do pedido", TFalha::CorteAntesDoPedido, true},
    {"link cortado depois do pedido", TFalha::CorteDepoisDoPedido, true},
    {"link cortado durante a resposta", TFalha::CorteDuranteAResposta, true},
    {"servidor morto durante a gravação", TFalha::ServidorMortoDuranteAGravacao, false},
    {"resposta perdida e servidor morto", TFalha::RespostaPerdidaEServidorMorto, false},
    {"sessão expirada", TFalha::SessaoExpirada, true},
    {"servidor reiniciado entre duas ações", TFalha::ServidorReiniciadoEntreAcoes, true},
};

class FalhasNoServidorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ambiente = new Ambiente; }
    static void TearDownTestSuite()
    {
        delete ambiente;
        ambiente = nullptr;
    }
};

TEST_F(FalhasNoServidorTest, CadaFalhaDeixaOBancoInteiroEOOperadorSegueTrabalhando)
{
    std::atomic<bool> morto = false;
    const auto matar = [&morto] {
        ::kill(pid_t(ambiente->Servidor.ProcessId()), SIGKILL);
        morto = true;
    };
    int dias = 0;
    size_t respondidasAntesDaMorte = 0;
    for (const TCaso& caso : Casos) {
        for (const TAcao& acao : Acoes) {
            SCOPED_TRACE(std::string(caso.Nome) + " / " + acao.Nome);
            // Each pair on a day of its own, so the day's cycles are this pair's.
            const TDateTime dia = EncodeDate(2027, 1, 4) + dias++;
            auto dm = std::make_unique<TDM>(ServidorDaSecao());
            int32_t ciclo = 0;
            if (!acao.CicloNovo) {
                ciclo = NovoCiclo(*dm, dia);
                ASSERT_TRUE(dm->AbrirRegistro(ciclo));
                (void)dm->IniciarCiclo(dia + EncodeTime(8, 0, 0, 0));
            }

            const int cortesAntes = ambiente->Rele->Cuts();
            switch (caso.Falha) {
            case TFalha::CorteAntesDoPedido:
                ambiente->Rele->CutNext(Cut::BeforeRequest, PedidoDeGravacao);
                break;
            case TFalha::CorteDepoisDoPedido:
                ambiente->Rele->CutNext(Cut::AfterRequest, PedidoDeGravacao);
                break;
            case TFalha::CorteDuranteAResposta:
                ambiente->Rele->CutNext(Cut::DuringAnswer, PedidoDeGravacao);
                break;
            case TFalha::ServidorMortoDuranteAGravacao:
                ambiente->Rele->CutNext(Cut::None, PedidoDeGravacao, matar);
                break;
            case TFalha::RespostaPerdidaEServidorMorto:
                ambiente->Rele->CutNext(Cut::AfterRequest, PedidoDeGravacao, matar);
                break;
            case TFalha::SessaoExpirada: QThread::msleep(SessaoOciosa * 1000 + 1500); break;
            case TFalha::ServidorReiniciadoEntreAcoes: ambiente->Servidor.Restart(); break;
            }

            // The operator: tries, reads the message, tries again until the screen shows it done.
            QStringList mensagens;
            for (int tentativa = 0; tentativa < 3 && !acao.Feita(*dm, ciclo); ++tentativa) {
                try {
                    acao.Fazer(*dm, ciclo, dia);
                } catch (const std::exception& e) {
                    mensagens << ExceptionMessage(e);
                }
                if (morto.exchange(false))
                    ambiente->Servidor.Restart(); // the technician starts it again
            }
            if (caso.Falha < TFalha::SessaoExpirada) {
                EXPECT_EQ(ambiente->Rele->Cuts(), cortesAntes + 1) << "the fault was armed but never met";
            }
            ambiente->Rele->CutNext(Cut::None, "nunca aparece"); // disarmed for what follows

            ASSERT_TRUE(acao.Feita(*dm, ciclo)) << mensagens.join("\n---\n").toStdString();
            if (caso.Transparente) {
                EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join("\n---\n").toStdString();
            } else if (caso.Falha == TFalha::ServidorMortoDuranteAGravacao && mensagens.isEmpty()) {
                // On a busy machine the server may finish the apply and answer before the kill lands:
                // a finished apply the operator rightly never hears about. Checked as stored once below.
                ++respondidasAntesDaMorte;
            } else {
                ASSERT_FALSE(mensagens.isEmpty());
                // The message says that the server could not be reached, and where.
                EXPECT_TRUE(mensagens[0].startsWith("Falha na  tentativa de consulta ao servidor"))
                    << mensagens[0].toStdString();
                EXPECT_TRUE(mensagens[0].contains(QString("127.0.0.1:%1").arg(ambiente->Rele->Port())))
                    << mensagens[0].toStdString();
            }
            // Stored once and whole.
            EXPECT_EQ(acao.Conferir(ciclo, dia).toStdString(), "");
            // What the operator sees is what the database holds.
            auto banco = std::make_unique<TDM>(ServidorDaSecao());
            ASSERT_TRUE(banco->AbrirRegistro(ciclo));
            EXPECT_EQ(Conteudo(*dm).toStdString(), Conteudo(*banco).toStdString());
            // And work goes on in the same program.
            EXPECT_NO_THROW(LancarProducao(*dm, 24, 1));
            EXPECT_EQ(Escalar("select count(*) from PCP_APONTAMENTO where ITEM_APONT = 24 and "
                              "CICLOPRODUTIVO_APONT = " +
                              Num(ciclo)),
                      1);
        }
    }
    EXPECT_LT(respondidasAntesDaMorte, std::size(Acoes)) << "the kill never met an apply in progress";
}

// Passes every request on and keeps the last apply as it went: its arguments and request id.
class TGravacoesGuardadas : public TServidorCicloContado
{
public:
    using TServidorCicloContado::TServidorCicloContado;
    Variant ExecuteMethods(const QString& metodo, const TVariantArray& parametros) override
    {
        if (metodo.endsWith(".ApplyUpdates")) {
            Metodo = metodo;
            Argumentos = parametros;
            Id = TRequestIdScope::Current();
        }
        return TServidorCicloContado::ExecuteMethods(metodo, parametros);
    }
    QString Metodo;
    TVariantArray Argumentos;
    QString Id;
};

TEST_F(FalhasNoServidorTest, UmaGravacaoRepetidaComSeuIdEGuardadaUmaSoVezMesmoAposReiniciar)
{
    auto servidor = std::make_shared<TGravacoesGuardadas>(ServidorDaSecao());
    TDM dm(servidor);
    const int32_t ciclo = NovoCiclo(dm, EncodeDate(2027, 6, 1));
    ASSERT_FALSE(servidor->Id.isEmpty());
    auto repetir = [&](const QString& id) {
        const TRequestIdScope escopo(id);
        return servidor->ExecuteMethods(servidor->Metodo, servidor->Argumentos).ToArray().value(0).ToInt();
    };
    EXPECT_EQ(repetir(servidor->Id), 0); // answered as the first one was, nothing stored again
    ambiente->Servidor.Restart();
    EXPECT_EQ(repetir(servidor->Id), 0); // remembered in the database, not in the server's memory
    // The same change under a new id is a new apply: the cycle's key is refused the second time.
    EXPECT_EQ(repetir(TRequestIdScope::NewId()), 1);
    EXPECT_EQ(Escalar("select count(*) from PCP_CICLO_PRODUTIVO where CODIGO_CICLOPCP = " + Num(ciclo)), 1);

    // An id is a short plain token; anything else is a malformed request.
    const QString token = ambiente->Servidor.SignIn();
    for (const char* id : {"\"\"", "\"a b\"", R"("linha\r\nX-Falsa: 1")", "12",
                           "\"0123456789012345678901234567890123456789012345678901234567890123456789\""}) {
        const RawResponse r = ambiente->Servidor.Post(
            "call", QByteArray(R"({"method":"TSMConexao.DataHora","params":[],"id":)") + id + "}", token);
        EXPECT_EQ(r.status, 400) << id;
    }
    EXPECT_EQ(ambiente->Servidor
                  .Post("call", R"({"method":"TSMConexao.DataHora","params":[],"id":"{8C1D-ab}"})", token)
                  .status,
              200);
}

} // namespace
