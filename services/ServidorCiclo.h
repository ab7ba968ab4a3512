#pragma once

#include "RelogioDoServidor.h"

#include <BatchCall.h>
#include <DataPacket.h>
#include <DataProvider.h>
#include <Exceptions.h>
#include <Variant.h>

#include <QHash>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <mutex>
#include <optional>

// Every server request the cycle services make, in one place: the application goes through the
// connection module (TDMConexao), tests and benchmarks may wrap it to count round trips.
class IServidorCiclo
{
public:
    virtual ~IServidorCiclo() = default;

    // Checks the session's connection and restores it; throws the connection's own message.
    virtual void VerificarConexao() = 0;
    [[nodiscard]] virtual Variant ExecuteScalar(const QString& sql) = 0;
    [[nodiscard]] virtual Variant ExecuteReader(const QString& sql) = 0; // a data packet of all rows
    [[nodiscard]] virtual TDateTime DataHoraServidor() = 0;
    [[nodiscard]] virtual int64_t ProximoCodigo(const QString& tabela) = 0;
    [[nodiscard]] virtual Variant ExecuteMethods(const QString& metodo, const TVariantArray& parametros) = 0;
    // The remote provider "provedor" of the server class "classe".
    [[nodiscard]] virtual std::shared_ptr<IDataProvider> Provedor(const QString& classe, const QString& provedor) = 0;
    // The session's company code and inactive status code.
    [[nodiscard]] virtual int32_t EmpresaAtual() = 0;
    [[nodiscard]] virtual int32_t StatusInativo() = 0;

    // The server's time now. Here a request; TServidorCicloRemoto answers from its clock.
    [[nodiscard]] virtual TDateTime HoraDoServidor() { return DataHoraServidor(); }
    // Several requests in one round trip, run in order, each result or error in its place. Here each
    // call is made on its own (servers that know only single calls: the in-memory ones of tests).
    [[nodiscard]] virtual TRespostaDeLote ExecutarLote(const TLoteDeChamadas& lote);
    // Makes sure `quantos` keys of the table come from ProximoCodigo without a request of their own:
    // when fewer are reserved, a reservation joins the batch. Here nothing.
    virtual void ReservarCodigos(TLoteDeChamadas& /*lote*/, const QString& /*tabela*/, int /*quantos*/) {}

    // The empty packet of a provider (its field lists), kept from the first module made on this server
    // so that the modules made later (one per screen) open without a request of their own.
    [[nodiscard]] virtual std::optional<TDataPacket> EstruturaDoProvedor(const QString& provedor) const;
    virtual void GuardarEstruturaDoProvedor(const QString& provedor, const TDataPacket& pacote);

private:
    mutable std::mutex m_mutexEstruturas;
    QHash<QString, TDataPacket> m_estruturas;
};

// A server reached over the wire, with the means that spare round trips:
// - the server's clock kept as an offset against a monotonic local clock, read from every answer
//   that carries the server's time (its clock method and every batch) and refreshed in the
//   background when it gets old;
// - keys reserved in blocks (ProximoCodigoAcrescimo) and handed out one by one, never twice;
// - batches of calls (TSMConexao.ExecutarLote).
// Subclasses supply the calls themselves (ExecuteMethods and the rest).
class TServidorCicloRemoto : public IServidorCiclo
{
public:
    // Keys reserved at a time: gaps of up to this many are normal, as with any sequence.
    static constexpr int TamanhoDoBloco = 50;

    TDateTime DataHoraServidor() override;
    TDateTime HoraDoServidor() override;
    int64_t ProximoCodigo(const QString& tabela) override;
    TRespostaDeLote ExecutarLote(const TLoteDeChamadas& lote) override;
    void ReservarCodigos(TLoteDeChamadas& lote, const QString& tabela, int quantos) override;
    std::shared_ptr<IDataProvider> Provedor(const QString& classe, const QString& provedor) override;

    [[nodiscard]] const TRelogioDoServidor& Relogio() const { return *m_relogio; }

protected:
    // How old the clock's reading may get before a refresh is started in the background.
    static constexpr auto IdadeParaAtualizar = std::chrono::minutes(5);
    // Starts a request of the server's time that nobody waits for and that feeds Relogio(); here
    // nothing, so the clock is refreshed by the next answer that carries the time.
    virtual void AtualizarRelogioEmSegundoPlano() {}
    [[nodiscard]] const std::shared_ptr<TRelogioDoServidor>& RelogioCompartilhado() const { return m_relogio; }

private:
    struct TFaixa
    {
        int64_t Proximo = 0;
        int64_t Ultimo = -1;
    };
    // Blocks are kept by company and table (the key of m_codigos).
    [[nodiscard]] QString ChaveDosCodigos(const QString& tabela);
    void GuardarBloco(const QString& chave, int64_t maior, int quantos);
    [[nodiscard]] int Disponiveis(const QString& chave) const;

    std::shared_ptr<TRelogioDoServidor> m_relogio = std::make_shared<TRelogioDoServidor>();
    mutable std::mutex m_mutexCodigos;
    QHash<QString, std::deque<TFaixa>> m_codigos; // key: company "." upper-case table name
};

// The application's server: the session's connection module and the signed-in session.
[[nodiscard]] std::shared_ptr<IServidorCiclo> ServidorDaSecao();

// A provider "classe.provedor" reached through the server's GetParams/Fetch/ApplyUpdates methods of
// that name, each call going through the given server.
[[nodiscard]] std::shared_ptr<IDataProvider> ProvedorRemoto(IServidorCiclo& servidor, const QString& classe,
                                                            const QString& provedor);

// Passes every request on to another server and counts them by method (tests read the counts; a
// batch counts once, as TSMConexao.ExecutarLote). Keys and the clock come from the server behind,
// which may answer them without a request: TServerConnection::RequestsSent() counts round trips.
class TServidorCicloContado : public IServidorCiclo
{
public:
    explicit TServidorCicloContado(std::shared_ptr<IServidorCiclo> servidor) : m_servidor(std::move(servidor)) {}

    int Chamadas = 0;
    QStringList Metodos;
    void Zerar()
    {
        Chamadas = 0;
        Metodos.clear();
    }

    void VerificarConexao() override { m_servidor->VerificarConexao(); }
    Variant ExecuteScalar(const QString& sql) override;
    Variant ExecuteReader(const QString& sql) override;
    TDateTime DataHoraServidor() override;
    int64_t ProximoCodigo(const QString& tabela) override;
    Variant ExecuteMethods(const QString& metodo, const TVariantArray& parametros) override;
    std::shared_ptr<IDataProvider> Provedor(const QString& classe, const QString& provedor) override;
    int32_t EmpresaAtual() override { return m_servidor->EmpresaAtual(); }
    int32_t StatusInativo() override { return m_servidor->StatusInativo(); }
    TDateTime HoraDoServidor() override { return m_servidor->HoraDoServidor(); }
    TRespostaDeLote ExecutarLote(const TLoteDeChamadas& lote) override;
    void ReservarCodigos(TLoteDeChamadas& lote, const QString& tabela, int quantos) override
    {
        m_servidor->ReservarCodigos(lote, tabela, quantos);
    }
    std::optional<TDataPacket> EstruturaDoProvedor(const QString& provedor) const override
    {
        return m_servidor->EstruturaDoProvedor(provedor);
    }
    void GuardarEstruturaDoProvedor(const QString& provedor, const TDataPacket& pacote) override
    {
        m_servidor->GuardarEstruturaDoProvedor(provedor, pacote);
    }

private:
    void Contar(const QString& metodo)
    {
        ++Chamadas;
        Metodos << metodo;
    }
    std::shared_ptr<IServidorCiclo> m_servidor;
};
