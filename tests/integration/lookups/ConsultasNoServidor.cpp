/*
 * Starts a demo erp-appserver and signs the client in through the connection module, then hands a
 * round-trip-counting server to the lookups and the mobile registration module. The constructor
 * builds the process-wide session and connection in order, and the destructor clears them in
 * reverse. CicloComItensPrevistos asks the server directly for a sector, order and lot that the
 * lookup tests can use.
 */
#include "ConsultasNoServidor.h"

#include <ClassArquivoINI.h>
#include <ClassSecaoAtual.h>
#include <DataPacket.h>
#include <UConsulta.h>
#include <UDMConexao.h>
#include <UDMMobileCadPCP_Apontamento.h>

#include <QFile>
#include <QPair>
#include <QSet>

#include <stdexcept>

ConsultasNoServidor::ConsultasNoServidor(const std::function<void(TestAppServer&)>& Preparar)
{
    // Sign-in records the session identifier in the settings file, which must have its section.
    QFile ini(TArquivoINI::ArquivoIni());
    // Only a missing or empty file is written; an existing one is left as it is, and a failed open
    // writes nothing.
    if (!ini.exists() || ini.size() == 0) {
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[App]\r\nGUID=\r\n");
    }
    TestAppServerOptions opcoes;
    opcoes.demo = true;
    Servidor.Start(opcoes);
    // Preparar runs before the session exists, so anything it adds is already there when the
    // client signs in and queries.
    if (Preparar)
        Preparar(Servidor);
    auto secao = std::make_unique<TSecaoAtual>();
    secao->Conexao()->SetServidor(Servidor.Host());
    secao->Conexao()->SetPorta(Servidor.Port());
    secao->Usuario()->SetNome(TestAppServer::User);
    secao->Empresa()->SetCodigo(TestAppServer::Company);
    SetSecaoAtual(std::move(secao));
    Conexao = std::make_unique<TDMConexao>();
    SetDMConexao(Conexao.get());
    const auto resultado = Conexao->ConectarServidorAplicacao(
        TCredenciais::DaSenha(TestAppServer::User, TestAppServer::Password));
    // A refused sign-in throws with the server's message instead of leaving a half-connected
    // fixture.
    if (resultado.Tipo != TDMConexao::TTipoResultadoConexao::rconSucesso)
        throw std::runtime_error("sign-in failed: " + resultado.Mensagem.toStdString());
    // One counted wrapper of the session's server is shared by TConsulta and the registration
    // module, so its count covers both.
    Contado = std::make_shared<TServidorCicloContado>(ServidorDaSecao());
    TConsulta::SetServidor(Contado);
    TDMMobileCadPCP_Apontamento::SetServidor(Contado);
}

// The lookups and the module stop using the counted server first; then the connection goes before
// the session it was built from.
ConsultasNoServidor::~ConsultasNoServidor()
{
    TConsulta::SetServidor(nullptr);
    TDMMobileCadPCP_Apontamento::SetServidor(nullptr);
    SetDMConexao(nullptr);
    Conexao.reset();
    SetSecaoAtual(nullptr);
}

ConsultasNoServidor::TCiclo ConsultasNoServidor::CicloComItensPrevistos() const
{
    // Pairs of sector and order with items other sectors plan that this one makes as their alternative...
    const auto alternativos = Servidor.Rows(QStringLiteral(
        "select A.SETOR_ITEM_SETOR_ALT S, P.OP_OPPECASETOR O from PCP_ORDEMPRODUCAO_PECA_SETOR P "
        "join ITEM_SETOR I on I.ITEM_ITEM_SETOR = P.ITEM_OPPECASETOR and I.SETOR_ITEM_SETOR = P.SETOR_OPPECASETOR "
        "join ITEM_SETOR_ALTERNATIVO A on A.PRINCIPAL_ITEM_SETOR_ALT = I.AUTOINC_ITEM_SETOR group by 1, 2"));
    // Kept as a set so each candidate in the next query is checked in constant time.
    QSet<QPair<int, int>> comAlternativos;
    for (const auto& l : alternativos)
        comAlternativos.insert({l.value("S").ToInt(), l.value("O").ToInt()});
    // ...and among them the one with the most items planned for the sector itself.
    const auto previstos = Servidor.Rows(QStringLiteral(
        "select P.SETOR_OPPECASETOR S, P.OP_OPPECASETOR O, OP.LOTE_OP L, count(*) N "
        "from PCP_ORDEMPRODUCAO_PECA_SETOR P join PCP_ORDEMPRODUCAO OP on OP.AUTOINC_OP = P.OP_OPPECASETOR "
        "join SETOR on SETOR.CODIGO_SETOR = P.SETOR_OPPECASETOR where OP.EMPRESA_OP = 1 and SETOR.TIPO_SETOR = 0 "
        "group by 1, 2, 3 order by 4 desc, 2, 1"));
    // Candidates come by most planned items, then lowest order and sector; the first also found
    // among the alternatives is returned, so a top row without alternatives is passed over for the
    // next.
    for (const auto& l : previstos) {
        const TCiclo c{l.value("S").ToInt(), l.value("O").ToInt(), l.value("L").ToInt()};
        if (comAlternativos.contains({c.Setor, c.Ordem}))
            return c;
    }
    // Reached only when no candidate has alternatives.
    throw std::runtime_error("no order with planned and alternative items in the demo");
}
