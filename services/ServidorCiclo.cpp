/*
 * Implements the server layer the cycle services use: a session server that hands each request to
 * the connection module, a remote base that keeps the server's clock and blocks of reserved keys,
 * and a wrapper that counts requests. A request runs from the caller, through
 * TServidorCicloContado when one is used, to TServidorDaSecao, which reaches TDMConexao. Each
 * batch answer and each clock request feed the shared TRelogioDoServidor. Keys come from deques of
 * ranges held per company and table under m_mutexCodigos; they are filled by a reservation added
 * to a batch or by a direct request inside ProximoCodigo. Provider structures are cached on each
 * server under a mutex of their own.
 */
#include "ServidorCiclo.h"

#include <RemoteProvider.h>

#include <ClassSecaoAtual.h>
#include <FuncoesDataSnap.h>
#include <UDMConexao.h>

#include <algorithm>

namespace {

// The module is looked up again on every call rather than kept, and its absence becomes the
// exception that callers already report, instead of a null dereference.
TDMConexao& Conexao()
{
    TDMConexao* dm = DMConexao();
    if (!dm)
        throw Exception(QStringLiteral("Nenhuma conexão com o servidor de aplicação"));
    return *dm;
}

using Steady = TRelogioMonotonico;

class TServidorDaSecao : public TServidorCicloRemoto
{
public:
    // An open, signed-in connection is taken as it is: a call that finds it lost reconnects, signs in
    // again and repeats itself (the call layer's rule), so asking the server first would only cost a
    // round trip per action.
    void VerificarConexao() override
    {
        TServerConnection& c = Conexao().conServer();
        // Reconnects only when the link is down or has no session token; in every other case no
        // request is made.
        if (!c.Connected() || !c.HasSessionToken())
            Conexao().VericiarConexaoEReconectar();
    }
    Variant ExecuteScalar(const QString& sql) override { return Conexao().ExecuteScalar(sql); }
    Variant ExecuteReader(const QString& sql) override { return Conexao().ExecuteReader(sql, -1, true); }
    Variant ExecuteMethods(const QString& metodo, const TVariantArray& parametros) override
    {
        return Conexao().ExecuteMethods(metodo, parametros);
    }
    TRespostaDeLote ExecutarLote(const TLoteDeChamadas& lote) override
    {
        // The base class sends the whole batch as one request and records the server's time; here
        // only the error texts of failed calls are reshaped. Example: an error "x" becomes the
        // fixed prefix, a carriage return, "x", then the line naming the error class.
        TRespostaDeLote resposta = TServidorCicloRemoto::ExecutarLote(lote);
        // A call of the batch fails in the words the connection module uses for a call of its own.
        for (TResultadoDeChamada& r : resposta.Resultados)
            if (!r.Sucesso)
                r.Erro = QStringLiteral("Falha na  tentativa de consulta ao servidor\r") + r.Erro +
                         QStringLiteral("\r\nClasse do Erro: EServerError");
        return resposta;
    }
    int32_t EmpresaAtual() override
    {
        TSecaoAtual* secao = SecaoAtual();
        // Gives 0 when no session is signed in, rather than throwing.
        return secao ? secao->Empresa()->Codigo() : 0;
    }
    int32_t StatusInativo() override
    {
        TSecaoAtual* secao = SecaoAtual();
        // Gives -1 when no session is signed in.
        return secao ? secao->ConfigSistema()->Status()->Inaivo() : -1;
    }

protected:
    void AtualizarRelogioEmSegundoPlano() override
    {
        TDMConexao* dm = DMConexao();
        // The exchange both tests and sets the flag, so a caller that arrives while a refresh is
        // in flight returns at once, and at most one background clock request runs at a time. A
        // missing or disconnected module returns before the flag is touched, so the flag stays
        // false.
        if (!dm || !dm->conServer().Connected() || m_atualizando.exchange(true))
            return;
        // On a worker, after whatever call holds the connection; a failure only leaves the clock as it
        // was (and reconnecting is left to the calls the operator makes).
        const auto envio = Steady::now();
        (void)TFuncoesDataSnap::ExecuteMethods(
            &dm->conServer(), QStringLiteral("TSMConexao.DataHora"), {}, TExecucao::teAssincrona, false, {}, false,
            [relogio = RelogioCompartilhado(), envio, this](bool ok, const Variant& valor) {
                // The clock is captured as a shared pointer, which keeps it alive until the reply
                // arrives; envio was taken just before the request was sent.
                if (ok)
                    relogio->Registrar(valor.ToDateTime(), envio, Steady::now());
                // Cleared whether or not the request succeeded, so a later stale read can start
                // another refresh.
                m_atualizando = false;
            });
    }

private:
    std::atomic<bool> m_atualizando = false;
};

} // namespace

// The lambda holds a reference to servidor, so the provider's calls are valid only while that
// server lives; the static instance from ServidorDaSecao lives until the program ends.
std::shared_ptr<IDataProvider> ProvedorRemoto(IServidorCiclo& servidor, const QString& classe, const QString& provedor)
{
    // The wire's provider, with every call going through this server so it is counted and reconnected.
    return std::make_shared<TRemoteProvider>(
        classe + QLatin1Char('.') + provedor,
        [&servidor](const QString& metodo, const TVariantArray& args) { return servidor.ExecuteMethods(metodo, args); });
}

std::shared_ptr<IServidorCiclo> ServidorDaSecao()
{
    // Built on the first call as a function-local static, whose initialisation C++ makes
    // thread-safe, and shared by every caller, so its clock, key blocks and cached structures
    // belong to the whole session.
    static const auto servidor = std::make_shared<TServidorDaSecao>();
    return servidor;
}

TRespostaDeLote IServidorCiclo::ExecutarLote(const TLoteDeChamadas& lote)
{
    // One call after the other, each failure kept in its place as the server's batch would.
    TVariantArray resultados;
    // Each entry of the batch argument is [method, args]. The three methods that have virtuals of
    // their own are routed to them, so a subclass's behaviour applies (for example the clock
    // reading taken by DataHoraServidor); any other method goes to ExecuteMethods.
    for (int i = 0; i < lote.Tamanho(); ++i) {
        const TVariantArray chamada = lote.Argumento().ToArray().at(i).ToArray();
        const QString metodo = chamada.at(0).ToString();
        const TVariantArray args = chamada.at(1).ToArray();
        try {
            Variant v;
            if (metodo == QLatin1String("TSMConexao.ExecuteScalar"))
                v = ExecuteScalar(args.value(0).ToString());
            else if (metodo == QLatin1String("TSMConexao.ExecuteReader"))
                v = ExecuteReader(args.value(0).ToString());
            else if (metodo == QLatin1String("TSMConexao.DataHora"))
                v = Variant(DataHoraServidor());
            else
                v = ExecuteMethods(metodo, args);
            // Each result takes the shape [true, value] or [false, message, class]. Only
            // std::exception is caught, so any other exception ends the whole batch. The leading
            // element of the array passed on is left Null.
            resultados.append(VarArrayOf({true, v}));
        } catch (const std::exception& e) {
            resultados.append(VarArrayOf({false, ExceptionMessage(e), QStringLiteral("Exception")}));
        }
    }
    return LerRespostaDeLote(lote, VarArrayOf({Variant::Null(), Variant(resultados)}));
}

std::optional<TDataPacket> IServidorCiclo::EstruturaDoProvedor(const QString& provedor) const
{
    // The packet is copied into the optional while the lock is held, so the caller never keeps a
    // reference into the hash while another thread inserts.
    std::lock_guard lock(m_mutexEstruturas);
    const auto it = m_estruturas.constFind(provedor);
    if (it == m_estruturas.constEnd())
        return std::nullopt;
    return it.value();
}

void IServidorCiclo::GuardarEstruturaDoProvedor(const QString& provedor, const TDataPacket& pacote)
{
    std::lock_guard lock(m_mutexEstruturas);
    // A second packet for the same provider replaces the first.
    m_estruturas.insert(provedor, pacote);
}

// ---------------------------------------------------------------------------------------------
// A server over the wire

TDateTime TServidorCicloRemoto::DataHoraServidor()
{
    // Taken before the request, so the round trip bounds the moment of the reading.
    const auto envio = Steady::now();
    const TDateTime hora = ExecuteMethods(QStringLiteral("TSMConexao.DataHora"), {}).ToDateTime();
    m_relogio->Registrar(hora, envio, Steady::now());
    return hora;
}

TDateTime TServidorCicloRemoto::HoraDoServidor()
{
    // With no reading yet, the caller must wait for the server. After that the answer comes from
    // the clock; a reading older than five minutes starts a refresh but is still used for this
    // answer.
    if (!m_relogio->Conhecido())
        return DataHoraServidor();
    if (m_relogio->Idade() > IdadeParaAtualizar)
        AtualizarRelogioEmSegundoPlano();
    return m_relogio->Agora();
}

TRespostaDeLote TServidorCicloRemoto::ExecutarLote(const TLoteDeChamadas& lote)
{
    // An empty batch sends nothing and leaves the clock untouched.
    if (lote.Vazio())
        return {};
    const auto envio = Steady::now();
    TRespostaDeLote resposta = LerRespostaDeLote(lote, ExecuteMethods(TLoteDeChamadas::Metodo, {lote.Argumento()}));
    // Every batch answer carries the server's time, so each batch also refreshes the clock at no
    // extra cost.
    m_relogio->Registrar(resposta.HoraDoServidor, envio, Steady::now());
    return resposta;
}

std::shared_ptr<IDataProvider> TServidorCicloRemoto::Provedor(const QString& classe, const QString& provedor)
{
    return ProvedorRemoto(*this, classe, provedor);
}

QString TServidorCicloRemoto::ChaveDosCodigos(const QString& tabela)
{
    // The server takes a key only in the company it was reserved in: each company keeps its own blocks.
    return QString::number(EmpresaAtual()) + QLatin1Char('.') + tabela.toUpper();
}

int TServidorCicloRemoto::Disponiveis(const QString& chave) const
{
    std::lock_guard lock(m_mutexCodigos);
    int64_t n = 0;
    for (const TFaixa& f : m_codigos.value(chave))
        n += f.Ultimo - f.Proximo + 1;
    // The sum is capped at 2^30 before it is narrowed to int.
    return int(std::min<int64_t>(n, 1 << 30));
}

void TServidorCicloRemoto::GuardarBloco(const QString& chave, int64_t maior, int quantos)
{
    std::lock_guard lock(m_mutexCodigos);
    // The server answers the block's highest key, so the block is the quantos keys that end at it.
    // Example: maior 150 and quantos 50 give 101..150. New blocks go to the back, so older blocks
    // are used first.
    m_codigos[chave].push_back({maior - quantos + 1, maior});
}

void TServidorCicloRemoto::ReservarCodigos(TLoteDeChamadas& lote, const QString& tabela, int quantos)
{
    const QString chave = ChaveDosCodigos(tabela);
    // Enough keys are already held, so nothing is added to the batch.
    if (Disponiveis(chave) >= quantos)
        return;
    // Reserves at least 50 keys, and more when more are asked for at once, so one reservation
    // covers the whole request.
    const int bloco = std::max(TamanhoDoBloco, quantos);
    lote.Adicionar(QStringLiteral("TSMConexao.ProximoCodigoAcrescimo"), {tabela, Variant::Int8(0), bloco},
                   [this, chave, bloco](const TResultadoDeChamada& r) {
                       // A failed reservation is left to ProximoCodigo, which asks again and reports it.
                       if (r.Sucesso)
                           GuardarBloco(chave, r.Resultado.ToInt64(), bloco);
                   });
}

int64_t TServidorCicloRemoto::ProximoCodigo(const QString& tabela)
{
    const QString chave = ChaveDosCodigos(tabela);
    for (;;) {
        {
            std::lock_guard lock(m_mutexCodigos);
            std::deque<TFaixa>& faixas = m_codigos[chave];
            // Spent ranges are dropped from the front. The post-increment hands out Proximo and
            // advances it under the lock, so two threads never receive the same key.
            while (!faixas.empty() && faixas.front().Proximo > faixas.front().Ultimo)
                faixas.pop_front();
            if (!faixas.empty())
                return faixas.front().Proximo++;
        }
        // The server answers the highest key of the block; it and the ones below are this device's.
        const int64_t maior = ExecuteMethods(QStringLiteral("TSMConexao.ProximoCodigoAcrescimo"),
                                             {tabela, Variant::Int8(0), TamanhoDoBloco})
                                  .ToInt64();
        // The loop then takes the first key of this block; if other threads have used up every
        // held key in the meantime, another block is requested.
        GuardarBloco(chave, maior, TamanhoDoBloco);
    }
}

// ---------------------------------------------------------------------------------------------
// Counting

TRespostaDeLote TServidorCicloContado::ExecutarLote(const TLoteDeChamadas& lote)
{
    Contar(TLoteDeChamadas::Metodo);
    return m_servidor->ExecutarLote(lote);
}

Variant TServidorCicloContado::ExecuteScalar(const QString& sql)
{
    Contar(QStringLiteral("TSMConexao.ExecuteScalar"));
    return m_servidor->ExecuteScalar(sql);
}

Variant TServidorCicloContado::ExecuteReader(const QString& sql)
{
    Contar(QStringLiteral("TSMConexao.ExecuteReader"));
    return m_servidor->ExecuteReader(sql);
}

TDateTime TServidorCicloContado::DataHoraServidor()
{
    Contar(QStringLiteral("TSMConexao.DataHora"));
    return m_servidor->DataHoraServidor();
}

int64_t TServidorCicloContado::ProximoCodigo(const QString& tabela)
{
    // Counted even when the server behind answers from a held block without any request.
    Contar(QStringLiteral("TSMConexao.ProximoCodigo"));
    return m_servidor->ProximoCodigo(tabela);
}

Variant TServidorCicloContado::ExecuteMethods(const QString& metodo, const TVariantArray& parametros)
{
    Contar(metodo);
    return m_servidor->ExecuteMethods(metodo, parametros);
}

std::shared_ptr<IDataProvider> TServidorCicloContado::Provedor(const QString& classe, const QString& provedor)
{
    // The provider is built over this wrapper rather than the server behind it, so its GetParams,
    // Fetch and ApplyUpdates calls go through ExecuteMethods here and are counted.
    return ProvedorRemoto(*this, classe, provedor);
}
