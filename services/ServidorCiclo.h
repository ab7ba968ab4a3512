#pragma once

#include <DataPacket.h>
#include <DataProvider.h>
#include <Exceptions.h>
#include <Variant.h>

#include <QString>
#include <QStringList>

#include <memory>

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
};

// The application's server: the session's connection module and the signed-in session.
[[nodiscard]] std::shared_ptr<IServidorCiclo> ServidorDaSecao();

// A provider "classe.provedor" reached through the server's GetParams/Fetch/ApplyUpdates methods of
// that name, each call going through the given server.
[[nodiscard]] std::shared_ptr<IDataProvider> ProvedorRemoto(IServidorCiclo& servidor, const QString& classe,
                                                            const QString& provedor);

// Passes every request on to another server and counts them by method: one request is one round
// trip (benchmarks and tests read the counts).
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

private:
    void Contar(const QString& metodo)
    {
        ++Chamadas;
        Metodos << metodo;
    }
    std::shared_ptr<IServidorCiclo> m_servidor;
};
