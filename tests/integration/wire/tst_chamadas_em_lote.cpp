// The batch call against the real server: order, each answer or error in its place, the session and
// the lost-connection rule taken for the batch as a whole.
#include "TcpProxy.h"
#include "SharedAppServerTest.h"
#include "SignedIn.h"

#include "BatchCall.h"
#include "ClassArquivoINI.h"
#include "DataPacket.h"
#include "UDMConexao.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Same setup as the single-call suite: the shared server, plus clearing the current section
// SignedIn installs.
class BatchCallTest : public SharedAppServerTest
{
protected:
    static void TearDownTestSuite()
    {
        SharedAppServerTest::TearDownTestSuite();
        SetSecaoAtual(nullptr);
    }
    // Counting sessions as owner restarts the shared server on the same port.
    static int Sessions() { return server->OwnerScalar("select count(*) from APPSERVER_SESSAO").ToInt(); }
};

TEST_F(BatchCallTest, CallsRunInOrderInOneRequestEachAnswerOrErrorInItsPlace)
{
    SignedIn s(server->Port());
    // A warm-up batch, so the request count measured below sees only the batch itself.
    TLoteDeChamadas aquecer;
    aquecer.Adicionar("TSMConexao.DataHora", {});
    (void)s.Executar(aquecer); // the batch method's metadata, once per connection

    TLoteDeChamadas lote;
    // Adicionar returns the call's index in the batch, used to find its answer in r.
    const int sete = lote.Adicionar("TSMConexao.ExecuteScalar", {"select 7 from rdb$database", true});
    const int escrita = lote.Adicionar("TSMConexao.ExecuteScalar", {"delete from EMPRESA", true});
    const int desconhecido = lote.Adicionar("TSMConexao.NaoExiste", {});
    // Reserves a block of 5 codes; the next call must take the code right after it.
    const int bloco = lote.Adicionar("TSMConexao.ProximoCodigoAcrescimo", {"EMPRESA", Variant::Int8(0), 5});
    const int seguinte = lote.Adicionar("TSMConexao.ProximoCodigo", {"EMPRESA", Variant::Int8(0)});
    // Sign-in and a nested batch are refused inside a batch; each fails only in its own slot.
    const int entrar = lote.Adicionar("TSMConexao.Autenticar", {"Sistema=25"});
    const int aninhado = lote.Adicionar(TLoteDeChamadas::Metodo, {Variant(TVariantArray{})});
    const int argumentos = lote.Adicionar("TSMConexao.DataHora", {1});
    const int leitor = lote.Adicionar("TSMConexao.ExecuteReader",
                                      {"select CODIGO_EMP from EMPRESA order by CODIGO_EMP", "-1", true});
    // A delta of exactly 1 shows all nine calls, failures included, travelled in one HTTP request.
    const int64_t antes = s.dm.conServer().RequestsSent();
    const TRespostaDeLote r = s.Executar(lote);
    EXPECT_EQ(s.dm.conServer().RequestsSent() - antes, 1);

    // One result per call, in the order added, whether it succeeded or failed.
    ASSERT_EQ(r.Resultados.size(), lote.Tamanho());
    EXPECT_NEAR(r.HoraDoServidor, Now(), 5.0 / 86400);
    EXPECT_EQ(r.Valor(sete).ToInt(), 7);
    // Run in order: the single key comes right after the block the call before reserved.
    EXPECT_EQ(r.Valor(seguinte).ToInt64(), r.Valor(bloco).ToInt64() + 1);
    EXPECT_EQ(r.Valor(bloco).Type(), TVarType::Int64); // converted to the declared return type
    EXPECT_EQ(TDataPacket::FromVariant(r.Valor(leitor)).RowCount(), 1); // "-1" read as the INT32 it is

    // Each failing call's index with the exact message expected in its slot.
    struct Falha
    {
        int indice;
        const char* mensagem;
    } falhas[] = {
        {escrita, "Somente consultas (select) podem ser executadas por este método."},
        {desconhecido, "Método \"TSMConexao.NaoExiste\" não encontrado no servidor"},
        {entrar, "O método \"TSMConexao.Autenticar\" não pode ser executado em lote."},
        {aninhado, "O método \"TSMConexao.ExecutarLote\" não pode ser executado em lote."},
        {argumentos, "Numero de parâmetros inválidos para a chamada do metodos \"TSMConexao.DataHora\", esperado 0 "
                     "encontrado 1"},
    };
    for (const Falha& f : falhas) {
        const TResultadoDeChamada& c = r.Resultados[f.indice];
        EXPECT_FALSE(c.Sucesso) << f.indice;
        EXPECT_EQ(c.Mensagem, QString::fromUtf8(f.mensagem)) << f.indice;
        // Reading a failed result throws EServerError, whose message appends "\r\n\r\nExecução do
        // método: " and that call's method name.
        try {
            (void)c.Valor();
            ADD_FAILURE() << "no failure for " << f.indice;
        } catch (const EServerError& e) {
            EXPECT_EQ(e.Message(), c.Mensagem + "\r\n\r\nExecução do método: " + lote.MetodoDe(f.indice));
        }
    }
    // The refused delete in the batch left EMPRESA unchanged.
    EXPECT_EQ(server->Scalar("select count(*) from EMPRESA").ToInt(), 1);
}

TEST_F(BatchCallTest, TheSessionAndTheBatchShapeAreCheckedForTheWholeBatch)
{
    TLoteDeChamadas lote;
    lote.Adicionar("TSMConexao.ExecuteScalar", {"select 1 from rdb$database", true});
    // Without a token, the whole batch is refused with 401 before any call runs.
    const RawResponse semSessao = server->Call(TLoteDeChamadas::Metodo, {lote.Argumento()});
    EXPECT_EQ(semSessao.status, 401);
    EXPECT_EQ(semSessao.errorMessage(), "Conexão não autenticada");

    const QString token = server->SignIn();
    // An argument that is not a list still answers 200, with the error in the body.
    const RawResponse naoLista = server->Call(TLoteDeChamadas::Metodo, {"select 1"}, token);
    EXPECT_EQ(naoLista.status, 200);
    EXPECT_TRUE(naoLista.errorMessage().contains("deve ser uma lista")) << naoLista.errorMessage().toStdString();

    // A malformed entry fails in its place; the others still run.
    const RawResponse r = server->Call(
        TLoteDeChamadas::Metodo, {VarArrayOf({Variant(42), VarArrayOf({"TSMConexao.ExecuteScalar",
                                                                       VarArrayOf({"select 3 from rdb$database", true})})})},
        token);
    ASSERT_TRUE(r.ok()) << r.errorMessage().toStdString();
    // A batch of the same size, so LerRespostaDeLote reads two answers; "?" only fills the first
    // slot.
    TLoteDeChamadas dois;
    dois.Adicionar("?", {});
    dois.Adicionar("TSMConexao.ExecuteScalar", {});
    const TRespostaDeLote resposta = LerRespostaDeLote(dois, r.value());
    EXPECT_FALSE(resposta.Resultados[0].Sucesso);
    EXPECT_EQ(resposta.Valor(1).ToInt(), 3);
}

TEST_F(BatchCallTest, ALostConnectionRepeatsTheWholeBatchOnceAfterSigningInAgain)
{
    TcpProxy proxy(server->Port());
    SignedIn s(proxy.Port());
    const int sessoes = Sessions();
    TLoteDeChamadas lote;
    lote.Adicionar("TSMConexao.ExecuteScalar", {"select 1 from rdb$database", true});
    lote.Adicionar("TSMConexao.ExecuteScalar", {"select 2 from rdb$database", true});
    // The first attempt is dropped. The whole batch is sent again after one new sign-in, and both
    // values arrive.
    proxy.DropNextRequest();
    const TRespostaDeLote r = s.Executar(lote);
    EXPECT_EQ(proxy.Dropped(), 1);
    EXPECT_EQ(Sessions(), sessoes + 1);
    EXPECT_EQ(r.Valor(0).ToInt(), 1);
    EXPECT_EQ(r.Valor(1).ToInt(), 2);
}

} // namespace
