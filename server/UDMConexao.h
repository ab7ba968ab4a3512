#pragma once

#include "ClassCredenciais.h"
#include "ClassSecaoAtual.h"
#include "FuncoesDataSnap.h"
#include "RemoteProvider.h"
#include "ServerConnection.h"
#include "Variant.h"

#include <QObject>
#include <QString>

#include <memory>

// The wait overlay the server-call wrappers show; the main form implements it (it keeps a nesting
// count, so nested wrappers show it once).
class IAguarde
{
public:
    virtual ~IAguarde() = default;
    virtual void AbrirAguarde() = 0;
    virtual void FecharAguarde() = 0;
};

// The connection data module: the link to the application server, sign-in, the session, and the
// wrappers every server call of the program goes through.
class TDMConexao : public QObject
{
    Q_OBJECT

public:
    enum class TTipoResultadoConexao
    {
        rconSucesso,
        rconFaltaCredencias,
        rconServAplicNaoEncontrado,
        rconErro,
    };
    struct TResultadoConexao
    {
        TTipoResultadoConexao Tipo = TTipoResultadoConexao::rconErro;
        QString Mensagem;
    };

    explicit TDMConexao(QObject* parent = nullptr);
    ~TDMConexao() override;

    [[nodiscard]] TServerConnection& conServer() { return FconServer; }
    [[nodiscard]] static TSecaoAtual* SecaoAtual() { return ::SecaoAtual(); }
    // The overlay shown around server calls; null shows nothing.
    void SetAguarde(IAguarde* aguarde) { FAguarde = aguarde; }

    // Sign-in to the session's server, port and company with these credentials, which the module
    // keeps (enciphered) to sign in again after a lost connection. Never throws: every outcome is a
    // result.
    [[nodiscard]] TResultadoConexao ConectarServidorAplicacao(const TCredenciais& Credenciais);
    // pSenhaCifrada: as TCredenciais carries it.
    [[nodiscard]] QString Autenticar(TServerConnection& Conexao, int pQuebra, const QString& pUsuario,
                                     const QString& pSenhaCifrada, const QString& pToken);
    void AutenticarReConexao(TServerConnection& Conexao);
    void CarregarDadosSecao();
    [[nodiscard]] bool VericarConexao();
    void VericiarConexaoEReconectar();
    [[nodiscard]] static QString GetVersaoApp(int MaximoVersoes);
    [[nodiscard]] static QString GetPlataformaApp() { return QStringLiteral("Windows"); }

    Variant ExecuteMethods(const QString& Metodo, const TVariantArray& Parametros,
                           TServerConnection* ConexaoAlternativa = nullptr,
                           TExecucao Execucao = TExecucao::teAssincrona);
    // A data packet of the rows; TamanhoPacote -1 asks for all of them.
    Variant ExecuteReader(const QString& SQL, int TamanhoPacote = -1, bool CriarTransacao = true);
    Variant ExecuteScalar(const QString& SQL);
    [[nodiscard]] TDateTime DataHoraServidor();
    [[nodiscard]] int64_t ProximoCodigo(const QString& Tabela, int Acrescimo = 0);

    // A server provider ("Class.Provider") for a client dataset; its calls go through ExecuteMethods.
    [[nodiscard]] std::shared_ptr<IDataProvider> ProvedorRemoto(const QString& Nome,
                                                                TServerConnection* ConexaoAlternativa = nullptr);

    // The name=value lines of an authentication request, in their order.
    [[nodiscard]] static QStringList LinhasAutenticacao(int pQuebra, const QString& pUsuario,
                                                        const QString& pSenhaCifrada, const QString& pToken);

private:
    class TAguardeGuard;
    TServerConnection FconServer;
    IAguarde* FAguarde = nullptr;
    TCredenciais FCredenciais; // of the last sign-in, for signing in again
};

// The one connection data module (created by the main form); null before.
[[nodiscard]] TDMConexao* DMConexao();
void SetDMConexao(TDMConexao* dm);
