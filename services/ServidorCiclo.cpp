#include "ServidorCiclo.h"

#include <RemoteProvider.h>

#include <ClassSecaoAtual.h>
#include <UDMConexao.h>

namespace {

TDMConexao& Conexao()
{
    TDMConexao* dm = DMConexao();
    if (!dm)
        throw Exception(QStringLiteral("Nenhuma conexão com o servidor de aplicação"));
    return *dm;
}

class TServidorDaSecao : public IServidorCiclo
{
public:
    void VerificarConexao() override { Conexao().VericiarConexaoEReconectar(); }
    Variant ExecuteScalar(const QString& sql) override { return Conexao().ExecuteScalar(sql); }
    Variant ExecuteReader(const QString& sql) override { return Conexao().ExecuteReader(sql, -1, true); }
    TDateTime DataHoraServidor() override { return Conexao().DataHoraServidor(); }
    int64_t ProximoCodigo(const QString& tabela) override { return Conexao().ProximoCodigo(tabela, 0); }
    Variant ExecuteMethods(const QString& metodo, const TVariantArray& parametros) override
    {
        return Conexao().ExecuteMethods(metodo, parametros);
    }
    std::shared_ptr<IDataProvider> Provedor(const QString& classe, const QString& provedor) override
    {
        return ProvedorRemoto(*this, classe, provedor);
    }
    int32_t EmpresaAtual() override
    {
        TSecaoAtual* secao = SecaoAtual();
        return secao ? secao->Empresa()->Codigo() : 0;
    }
    int32_t StatusInativo() override
    {
        TSecaoAtual* secao = SecaoAtual();
        return secao ? secao->ConfigSistema()->Status()->Inaivo() : -1;
    }
};

} // namespace

std::shared_ptr<IDataProvider> ProvedorRemoto(IServidorCiclo& servidor, const QString& classe, const QString& provedor)
{
    // The wire's provider, with every call going through this server so it is counted and reconnected.
    return std::make_shared<TRemoteProvider>(
        classe + QLatin1Char('.') + provedor,
        [&servidor](const QString& metodo, const TVariantArray& args) { return servidor.ExecuteMethods(metodo, args); });
}

std::shared_ptr<IServidorCiclo> ServidorDaSecao()
{
    // The packet codec is installed once, with the shared server.
    static const auto servidor = [] {
        RegisterDataPacketJson();
        return std::make_shared<TServidorDaSecao>();
    }();
    return servidor;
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
    return ProvedorRemoto(*this, classe, provedor);
}
