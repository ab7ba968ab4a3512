/*
 * Holds the single connection to the application server and the wrappers all server calls pass
 * through. ExecuteMethods shows the wait overlay and picks the connection, and it passes
 * AutenticarReConexao so a lost link can sign in again. It also prefixes failures with one fixed
 * message. Sign-in runs in a fixed order: reset and open the link, keep the credentials,
 * authenticate for a GUID, then load the session document into the current session. Its last steps
 * store the GUID in the INI file and check the single-company setting. The first module
 * constructed becomes the global one DMConexao returns, and its destructor ends the server
 * session.
 */
#include "UDMConexao.h"

#include "ClassArquivoINI.h"
#include "ClassConfigApp.h"
#include "DataPacket.h"
#include "SharedKeys.h"
#include "WireErrors.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString CR = QStringLiteral("\r");
// Matched with startsWith in ExecuteMethods, so this text must stay exactly as it is, spaces
// included.
const QString PrefixoFalha = QStringLiteral("Falha na  tentativa de consulta ao servidor");

// Set by the first module constructed, or by SetDMConexao, and cleared only by that module's
// destructor.
TDMConexao* g_dmConexao = nullptr;

// Reads typed values at dotted paths of the session document; a missing path or another type
// fails with the reader's message.
class TLeitorJson
{
public:
    explicit TLeitorJson(const QJsonObject& raiz) : m_raiz(raiz) {}

    [[nodiscard]] int Inteiro(const QString& caminho) const
    {
        const QJsonValue v = Valor(caminho);
        // Accepts only a number with no fraction: 7 passes, while for 3.5 toInteger gives its
        // default 0, which differs from 3.5, so the type error is thrown.
        if (!v.isDouble() || double(v.toInteger()) != v.toDouble())
            Tipo(caminho, "Integer");
        return int(v.toInteger());
    }
    [[nodiscard]] QString Texto(const QString& caminho) const
    {
        const QJsonValue v = Valor(caminho);
        if (!v.isString())
            Tipo(caminho, "String");
        return v.toString();
    }
    [[nodiscard]] bool Booleano(const QString& caminho) const
    {
        const QJsonValue v = Valor(caminho);
        if (!v.isBool())
            Tipo(caminho, "Boolean");
        return v.toBool();
    }

private:
    [[nodiscard]] QJsonValue Valor(const QString& caminho) const
    {
        QJsonValue atual = m_raiz;
        // Each dot starts one level down, e.g. "Usuario.fields.Codigo" reads key Usuario, then
        // fields, then Codigo; a missing key or a non-object on the way throws naming the whole
        // path.
        for (const QString& chave : caminho.split('.')) {
            if (!atual.isObject() || !atual.toObject().contains(chave))
                throw Exception("Value '" + caminho + "' not found");
            atual = atual.toObject().value(chave);
        }
        return atual;
    }
    // Marked noreturn, so the getters never reach their return with a value of the wrong type.
    [[noreturn]] static void Tipo(const QString& caminho, const char* tipo)
    {
        throw Exception("Value '" + caminho + "' is not of type " + QLatin1String(tipo));
    }

    QJsonObject m_raiz;
};

// Request lines are name=value, so a line break inside a value would forge other lines.
QString ValorDeLinha(const QString& valor)
{
    // Only CR and LF are removed, e.g. "ana\r\nToken=x" becomes "anaToken=x", a single line.
    QString v = valor;
    v.remove('\r');
    v.remove('\n');
    return v;
}

} // namespace

// Opens the overlay on construction and closes it on destruction, so a call that throws still
// closes it.
class TDMConexao::TAguardeGuard
{
public:
    explicit TAguardeGuard(IAguarde* aguarde) : m_aguarde(aguarde)
    {
        if (m_aguarde)
            m_aguarde->AbrirAguarde();
    }
    ~TAguardeGuard()
    {
        if (m_aguarde)
            m_aguarde->FecharAguarde();
    }
    TAguardeGuard(const TAguardeGuard&) = delete;
    TAguardeGuard& operator=(const TAguardeGuard&) = delete;

private:
    IAguarde* m_aguarde;
};

// A later module leaves the global pointer on the first one.
TDMConexao::TDMConexao(QObject* parent) : QObject(parent)
{
    if (!g_dmConexao)
        g_dmConexao = this;
}

TDMConexao::~TDMConexao()
{
    // Leaving ends the session on the server, so its token is of no use afterwards.
    if (FconServer.Connected() && FconServer.HasSessionToken()) {
        try {
            (void)FconServer.Call("TSMConexao.Encerrar", {}, 5);
        }
        catch (...) {
        }
    }
    FconServer.Close();
    // Clears the global only when it still points here, so removing a later module leaves the
    // first one reachable.
    if (g_dmConexao == this)
        g_dmConexao = nullptr;
}

TDMConexao* DMConexao()
{
    return g_dmConexao;
}

void SetDMConexao(TDMConexao* dm)
{
    g_dmConexao = dm;
}

Variant TDMConexao::ExecuteMethods(const QString& Metodo, const TVariantArray& Parametros,
                                   TServerConnection* ConexaoAlternativa, TExecucao Execucao)
{
    // Created before the call, so the overlay also covers any sign-in-again the call triggers.
    TAguardeGuard aguarde(FAguarde);
    TServerConnection* conexao = ConexaoAlternativa ? ConexaoAlternativa : &FconServer;
    try {
        return TFuncoesDataSnap::ExecuteMethods(
            conexao, Metodo, Parametros, Execucao, true, [this](TServerConnection& c) { AutenticarReConexao(c); },
            true, {});
    } catch (const std::exception& e) {
        // E.g. a message "x" becomes the prefix, a CR, then "x"; a message that already starts
        // with the prefix came from a nested wrapper and is rethrown untouched, so it is prefixed
        // once.
        const QString mensagem = ExceptionMessage(e);
        // A wrapper called from inside another keeps the one prefix.
        if (mensagem.startsWith(PrefixoFalha))
            throw;
        ThrowWithMessage(e, PrefixoFalha + CR + mensagem);
    }
}

Variant TDMConexao::ExecuteReader(const QString& SQL, int TamanhoPacote, bool CriarTransacao)
{
    return ExecuteMethods(QStringLiteral("TSMConexao.ExecuteReader"), {SQL, TamanhoPacote, CriarTransacao});
}

Variant TDMConexao::ExecuteScalar(const QString& SQL)
{
    TAguardeGuard aguarde(FAguarde);
    return ExecuteMethods(QStringLiteral("TSMConexao.ExecuteScalar"), {SQL, true});
}

TDateTime TDMConexao::DataHoraServidor()
{
    return ExecuteMethods(QStringLiteral("TSMConexao.DataHora"), {}).ToDateTime();
}

int64_t TDMConexao::ProximoCodigo(const QString& Tabela, int Acrescimo)
{
    // A zero increment uses ProximoCodigo; any other value goes to ProximoCodigoAcrescimo along
    // with the increment.
    if (Acrescimo == 0)
        return ExecuteMethods(QStringLiteral("TSMConexao.ProximoCodigo"), {Tabela, Variant::Int8(0)}).ToInt64();
    return ExecuteMethods(QStringLiteral("TSMConexao.ProximoCodigoAcrescimo"), {Tabela, Variant::Int8(0), Acrescimo})
        .ToInt64();
}

std::shared_ptr<IDataProvider> TDMConexao::ProvedorRemoto(const QString& Nome, TServerConnection* ConexaoAlternativa)
{
    // The lambda keeps this module and the alternative connection pointer, so both must outlive
    // the provider.
    return std::make_shared<TRemoteProvider>(Nome, [this, ConexaoAlternativa](const QString& m, const TVariantArray& a) {
        return ExecuteMethods(m, a, ConexaoAlternativa);
    });
}

QStringList TDMConexao::LinhasAutenticacao(int pQuebra, const QString& pUsuario, const QString& pSenhaCifrada,
                                           const QString& pToken)
{
    const TChavesCompartilhadas& chaves = TChavesCompartilhadas::Get();
    TDispositivo& dispositivo = ConfigApp()->Dispositivo();
    QStringList linhas;
    // The server reads these in the order written; Token appears only when one is given, and only
    // user- or device-supplied values pass through ValorDeLinha.
    linhas << "Sistema=" + QString::number(chaves.IndicePrograma);
    linhas << "Quebra=" + QString::number(pQuebra);
    linhas << "DSAuthenticationUser=" + ValorDeLinha(pUsuario);
    linhas << "DSAuthenticationPassword=" + ValorDeLinha(pSenhaCifrada);
    if (!pToken.isEmpty())
        linhas << "Token=" + ValorDeLinha(pToken);
    linhas << "Plataforma=" + TDispositivo::Plataforma();
    linhas << "IP=" + ValorDeLinha(dispositivo.IP());
    linhas << "Host=" + ValorDeLinha(dispositivo.Nome());
    linhas << "SistemaOperacional=" + ValorDeLinha(dispositivo.SistemaOperacional());
    linhas << "UsuarioSO=" + ValorDeLinha(dispositivo.Modelo() + "|" + dispositivo.Serial());
    linhas << "App=" + TDispositivo::Aplicacao();
    linhas << "Consumidor=" + chaves.IdentificadorConsumidor;
    linhas << QStringLiteral("Versao=4");
    return linhas;
}

QString TDMConexao::Autenticar(TServerConnection& Conexao, int pQuebra, const QString& pUsuario,
                               const QString& pSenhaCifrada, const QString& pToken)
{
    try {
        // The lines travel as one CRLF-joined text in a single parameter.
        const QString dados =
            LinhasAutenticacao(pQuebra, pUsuario, pSenhaCifrada, pToken).join(QStringLiteral("\r\n"));
        // Unlike ExecuteMethods, it runs synchronously and passes no sign-in-again callback, so a
        // failed sign-in cannot trigger another; the returned text is the session GUID.
        return TFuncoesDataSnap::ExecuteMethods(&Conexao, QStringLiteral("TSMConexao.Autenticar"), {dados},
                                                TExecucao::teSincrona, false, {}, true, {})
            .ToString();
    } catch (...) {
        // Any failure closes the link, so a half-authenticated connection is never left open.
        Conexao.Close();
        throw;
    }
}

void TDMConexao::AutenticarReConexao(TServerConnection& Conexao)
{
    // Signs in again with the session company's code and the credentials kept at the last sign-in,
    // without a token; the returned GUID is discarded, so the session keeps its GUID.
    TSecaoAtual* secao = SecaoAtual();
    if (!secao)
        throw Exception(QStringLiteral("Não há sessão para autenticar novamente."));
    (void)Autenticar(Conexao, secao->Empresa()->Codigo(), FCredenciais.Usuario, FCredenciais.SenhaCifrada,
                     QString());
}

void TDMConexao::CarregarDadosSecao()
{
    TSecaoAtual* secao = SecaoAtual();
    if (!secao)
        throw Exception(QStringLiteral("Não há sessão para carregar."));

    const QString texto = ExecuteMethods(QStringLiteral("TSMConexao.SecaoAtualSerializada"), {}).ToString();
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    // A text that parsed but is not an object, such as an array, has no parse error, so the
    // missing-fields message is used instead.
    if (!doc.isObject())
        throw Exception(erro.error != QJsonParseError::NoError ? erro.errorString()
                                                                : QStringLiteral("Value 'fields' not found"));
    if (!doc.object().value("fields").isObject())
        throw Exception(QStringLiteral("Value 'fields' not found"));
    const TLeitorJson json(doc.object().value("fields").toObject());

    // Everything is read before anything is stored, so a document missing one path changes nothing.
    const int sistema = json.Inteiro("Sistema");
    const QString guid = json.Texto("Guid");
    const int usuarioCodigo = json.Inteiro("Usuario.fields.Codigo");
    const QString usuarioNome = json.Texto("Usuario.fields.Nome");
    const int empresaCodigo = json.Inteiro("Empresa.fields.Codigo");
    const QString empresaNome = json.Texto("Empresa.fields.Nome");
    const QString empresaCNPJ = json.Texto("Empresa.fields.CNPJ");
    const bool variacao = json.Booleano("Parametro.fields.Variacao");
    const bool cor = json.Booleano("Parametro.fields.Cor");
    const bool acabamento = json.Booleano("Parametro.fields.Acabamento");
    const bool grade = json.Booleano("Parametro.fields.Grade");
    const QString p = QStringLiteral("Parametro.fields.");
    // Index order here must match the setter calls below one for one; adding a status means adding
    // it at the same index in both places.
    const int st[17] = {
        json.Inteiro(p + "StatusInativo"),
        json.Inteiro(p + "StatusListaNegra"),
        json.Inteiro(p + "StatusClienteEncerrado"),
        json.Inteiro(p + "StatusDocPendente"),
        json.Inteiro(p + "StatusRecepcao"),
        json.Inteiro(p + "StatusDocCanceladoParcial"),
        json.Inteiro(p + "StatusDocCancelado"),
        json.Inteiro(p + "StatusLiberado"),
        json.Inteiro(p + "StatusEmCarga"),
        json.Inteiro(p + "StatusFaturadoParcial"),
        json.Inteiro(p + "StatusFaturado"),
        json.Inteiro(p + "StatusEmTransporte"),
        json.Inteiro(p + "StatusEntregue"),
        json.Inteiro(p + "StatusEncProducao"),
        json.Inteiro(p + "StatusNfeCompartOrgao"),
        json.Inteiro(p + "StatusFaturamentoSolicitado"),
        json.Inteiro(p + "StatusFaturamentoPendente"),
    };
    const int qualificacaoExtra = json.Inteiro(p + "QualificacaoExtra");
    const bool avisaIncompativel = json.Booleano("ConfigPCP.fields.AvisarApontamentoIncompativel");

    secao->SetSistema(sistema);
    secao->Conexao()->SetGUID(guid);
    secao->Usuario()->SetCodigo(usuarioCodigo);
    secao->Usuario()->SetNomeCompleto(usuarioNome);
    secao->Empresa()->SetCodigo(empresaCodigo);
    secao->Empresa()->SetNomeEmpresa(empresaNome);
    // The company name stands in as the corporate name until the query below finds the company's
    // row.
    secao->Empresa()->SetRazaosocial(empresaNome);
    secao->Empresa()->SetCNPJ(empresaCNPJ);
    TSTrabalhaComDetalhamento* det = secao->ConfigSistema()->TrabalhaComDetalhamento();
    det->SetVariacao(variacao);
    det->SetCor(cor);
    det->SetAcabamento(acabamento);
    det->SetGrade(grade);
    TSStatus* s = secao->ConfigSistema()->Status();
    s->SetInaivo(st[0]);
    s->SetListanegra(st[1]);
    s->SetClieneEncerrado(st[2]);
    s->SetPedidoPendente(st[3]);
    s->SetPedidoRecepcao(st[4]);
    s->SetPedidoCanceladoParcialmente(st[5]);
    s->SetPedidoCancelado(st[6]);
    s->SetPedidoLiberaDeBloqueio(st[7]);
    s->SetPedidoEmCarga(st[8]);
    s->SetPedidoFaturadoParcialmente(st[9]);
    s->SetPedidoFaturado(st[10]);
    s->SetPedidoLiberadoParaTransporte(st[11]);
    s->SetPedidoEntregue(st[12]);
    s->SetPedidoEncaminhadoParaProducao(st[13]);
    s->SetPedidoNFECompatilhadaComOrgao(st[14]);
    s->SetFaturamentoSolicitado(st[15]);
    s->SetFaturamentoPendente(st[16]);
    secao->Parametro()->SetQualificacaoExtra(qualificacaoExtra);
    secao->ConfigSistema()->ConfigApontamento()->SetAvisaDetIncompativel(avisaIncompativel);

    const QStringList sql = {
        QStringLiteral("select"),
        QStringLiteral("  PESSOA.RAZAOSOCIAL_PESSOA,"),
        QStringLiteral("  PESSOA.NOMEFANTASIA_PESSOA"),
        QStringLiteral("from EMPRESA"),
        QStringLiteral("  inner join PESSOA on (EMPRESA.PESSOA_EMP = PESSOA.CODIGO_PESSOA)"),
        QStringLiteral("where"),
        QStringLiteral("  EMPRESA.CODIGO_EMP = ") + QString::number(empresaCodigo),
    };
    // -1 asks for all rows, in a transaction.
    const TDataPacket pacote = TDataPacket::FromVariant(ExecuteReader(sql.join('\n'), -1, true));
    // With no matching row, the names from the session document stay.
    if (pacote.RowCount() > 0) {
        secao->Empresa()->SetRazaosocial(pacote.Value(0, QStringLiteral("RAZAOSOCIAL_PESSOA")).ToString());
        secao->Empresa()->SetNomeFantasia(pacote.Value(0, QStringLiteral("NOMEFANTASIA_PESSOA")).ToString());
    }
}

TDMConexao::TResultadoConexao TDMConexao::ConectarServidorAplicacao(const TCredenciais& Credenciais)
{
    TResultadoConexao resultado;
    TSecaoAtual* secao = SecaoAtual();
    // Missing data returns rconFaltaCredencias before the connection is touched.
    if (!secao || secao->Conexao()->Servidor().isEmpty() || secao->Conexao()->Porta() <= 0 ||
        !Credenciais.Completas()) {
        resultado.Tipo = TTipoResultadoConexao::rconFaltaCredencias;
        resultado.Mensagem = QStringLiteral(
            "Não foram fornecidas todas credenciais necessárias para realizar uma conexão com o servidor");
        return resultado;
    }
    try {
        // Closing first lets the new host and port take effect when the link reopens.
        FconServer.Close();
        FconServer.SetParam(QStringLiteral("HostName"), secao->Conexao()->Servidor());
        FconServer.SetParam(QStringLiteral("Port"), QString::number(secao->Conexao()->Porta()));
        FconServer.Open();

        // Stored before authenticating, so a sign-in-again during CarregarDadosSecao has them;
        // they stay stored even if a later step fails.
        FCredenciais = Credenciais;
        secao->Conexao()->SetGUID(Autenticar(FconServer, secao->Empresa()->Codigo(), Credenciais.Usuario,
                                             Credenciais.SenhaCifrada, QString()));
        CarregarDadosSecao();
        TArquivoINI::Gravar(QStringLiteral("App"), QStringLiteral("GUID"), secao->Conexao()->GUID());

        // 0 allows any company; otherwise the loaded company must match, e.g. with unica 3 and
        // company 5 the link is closed and the result is rconServAplicNaoEncontrado.
        const int unica = secao->ConfigSistema()->EmpresaUnicaApp();
        if (secao->Empresa()->Codigo() == unica || unica == 0) {
            resultado.Tipo = TTipoResultadoConexao::rconSucesso;
        } else {
            FconServer.Close();
            resultado.Tipo = TTipoResultadoConexao::rconServAplicNaoEncontrado;
            resultado.Mensagem = "Não foi possível entrar com a empresa de código " + QString::number(unica) +
                                 " que está configurada como a única permitida nas configurações do perfil de "
                                 "conexão selecionado.";
        }
    } catch (const std::exception& e) {
        // A socket error or a closed link means no server answered; every other error is rconErro,
        // and both carry the exception's message.
        const bool semServidor =
            dynamic_cast<const ESocketError*>(&e) || dynamic_cast<const EConnClosedGracefully*>(&e);
        resultado.Tipo = semServidor ? TTipoResultadoConexao::rconServAplicNaoEncontrado
                                     : TTipoResultadoConexao::rconErro;
        resultado.Mensagem = ExceptionMessage(e);
    }
    return resultado;
}

bool TDMConexao::VericarConexao()
{
    // A trivial synchronous query on the main connection, allowed to sign in again; any exception
    // counts as no connection.
    try {
        (void)TFuncoesDataSnap::ExecuteMethods(
            &FconServer, QStringLiteral("TSMConexao.ExecuteScalar"),
            {QStringLiteral("select 0 from CONFIG_SISTEMA"), true}, TExecucao::teSincrona, true,
            [this](TServerConnection& c) { AutenticarReConexao(c); }, true, {});
        return true;
    } catch (...) {
        return false;
    }
}

void TDMConexao::VericiarConexaoEReconectar()
{
    if (VericarConexao())
        return;
    // Reconnects with the credentials of the last sign-in, and any result short of success becomes
    // an exception carrying its message.
    const TResultadoConexao resultado = ConectarServidorAplicacao(FCredenciais);
    if (resultado.Tipo != TTipoResultadoConexao::rconSucesso)
        throw Exception(resultado.Mensagem);
}

QString TDMConexao::GetVersaoApp(int MaximoVersoes)
{
    // Parts pass through toInt, so "2.07.1" with MaximoVersoes 2 gives "2.7"; a missing part reads
    // as "0", and MaximoVersoes of 1 or less gives only the first part.
    const QStringList partes = QStringLiteral(VARIZO_VERSION).split('.');
    auto parte = [&](int i) { return i < partes.size() ? QString::number(partes[i].toInt()) : QStringLiteral("0"); };
    QString versao = parte(0);
    if (MaximoVersoes > 1)
        versao += "." + parte(1);
    if (MaximoVersoes > 2)
        versao += "." + parte(2);
    return versao;
}
