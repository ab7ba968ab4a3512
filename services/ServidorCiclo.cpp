#include "ServidorCiclo.h"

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

// The provider "Class.Provider" reached through its three server methods.
class TProvedorRemoto : public IDataProvider
{
public:
    TProvedorRemoto(IServidorCiclo& servidor, QString nome) : m_servidor(servidor), m_nome(std::move(nome)) {}

    TParams FetchParams() override
    {
        TParams params;
        const Variant lista = m_servidor.ExecuteMethods(m_nome + QStringLiteral(".GetParams"), {});
        if (lista.IsArray()) {
            for (const Variant& p : lista.ToArray()) {
                const TVariantArray par = p.ToArray();
                params.Add(par.value(0).ToString(), TipoDoParametro(par.value(1).ToString()));
            }
        }
        return params;
    }

    TDataPacket GetRecords(const TParams& params) override
    {
        return TDataPacket::FromVariant(
            m_servidor.ExecuteMethods(m_nome + QStringLiteral(".Fetch"), {Variant(params.Values())}));
    }

    TApplyResult ApplyUpdates(const TDataPacket& delta, int maxErrors) override
    {
        const Variant r =
            m_servidor.ExecuteMethods(m_nome + QStringLiteral(".ApplyUpdates"), {delta.ToVariant(), Variant(maxErrors)});
        TApplyResult result;
        const TVariantArray partes = r.ToArray();
        result.ErrorCount = partes.value(0).ToInt();
        if (partes.size() > 1 && partes[1].IsArray())
            for (const Variant& m : partes[1].ToArray())
                result.Messages << m.ToString();
        return result;
    }

private:
    static TFieldType TipoDoParametro(const QString& nome)
    {
        const QString n = nome.toUpper();
        if (n.startsWith(QLatin1String("INT64")))
            return ftLargeint;
        if (n.startsWith(QLatin1String("INT")))
            return ftInteger;
        if (n == QLatin1String("DOUBLE"))
            return ftFloat;
        if (n == QLatin1String("CURRENCY") || n == QLatin1String("BCD"))
            return ftCurrency;
        if (n == QLatin1String("BOOL"))
            return ftBoolean;
        if (n.contains(QLatin1String("DATE")) || n == QLatin1String("TIMESTAMP"))
            return ftDateTime;
        if (n.contains(QLatin1String("STRING")))
            return ftString;
        return ftUnknown;
    }

    IServidorCiclo& m_servidor;
    QString m_nome;
};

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
        return std::make_shared<TProvedorRemoto>(*this, classe + QLatin1Char('.') + provedor);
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
    return std::make_shared<TProvedorRemoto>(servidor, classe + QLatin1Char('.') + provedor);
}

std::shared_ptr<IServidorCiclo> ServidorDaSecao()
{
    RegisterDataPacketJson();
    static const auto servidor = std::make_shared<TServidorDaSecao>();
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
