#pragma once
// The fixture of the cycle screens' tests: a real erp-appserver with the demo data for the suite, and
// for each test a main form signed in to it with the home screen shown.
#include "ClassCaixasDeDialogos.h"
#include "ClassSecaoAtual.h"
#include "ERP.PCP.AjusteDeMaquina.h"
#include "ERP.PCP.CicloDeProducao.h"
#include "TestAppServer.h"
#include "UDMMobileCadPCP_CicloProdutivo.h"
#include "UDMPrincipal.h"
#include "UFCicloProdutivo.h"
#include "UFCicloProdutivo_Ajuste.h"
#include "UFCicloProdutivo_Interrupcao.h"
#include "UHome.h"
#include "UPrincipal.h"
#include "../../unit/storage/PastaDeTeste.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>


using TDM = TDMMobileCadPCP_CicloProdutivo;

inline TDateTime Hr(int h, int m, int s = 0)
{
    return EncodeTime(h, m, s, 0);
}

// A time of day (TIME) or a span (seconds, as the database keeps spans) as hours:minutes:seconds.
inline QString Hms(const Variant& v)
{
    if (v.IsNullOrEmpty())
        return QStringLiteral("null");
    if (v.Type() != TVarType::DateTime)
        return FormatDateTime(QStringLiteral("hh:nn:ss"), v.ToDouble() / SecsPerDay);
    return FormatDateTime(QStringLiteral("hh:nn:ss"), v.ToDateTime());
}

// Where a cycle runs: sector, order and lot.
struct TOnde
{
    int32_t Setor = 1, Ordem = 1, Lote = 1;
};

class TelasCiclo : public PastaDeTeste
{
protected:
    static void SetUpTestSuite()
    {
        servidor = new TestAppServer();
        TestAppServerOptions opcoes;
        opcoes.demo = true;
        servidor->Start(opcoes);
    }
    static void TearDownTestSuite()
    {
        delete servidor;
        servidor = nullptr;
    }

    void SetUp() override
    {
        PastaDeTeste::SetUp();
        EscreverIni("[App]\r\nGUID=\r\n");
        principal = std::make_unique<TFPrincipal>();
        Entrar();
        home = principal->MostrarForm<TFHome>(principal->Referencia<TFHome>(), nullptr);
        dialogos.Limpar();
    }
    void TearDown() override
    {
        principal.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetSecaoAtual(nullptr);
        PastaDeTeste::TearDown();
    }

    void Entrar()
    {
        auto secao = std::make_unique<TSecaoAtual>();
        secao->Conexao()->SetServidor(servidor->Host());
        secao->Conexao()->SetPorta(servidor->Port());
        secao->Usuario()->SetNome(TestAppServer::User);
        secao->Empresa()->SetCodigo(TestAppServer::Company);
        SetSecaoAtual(std::move(secao));
        const auto resultado = principal->DMConexao().ConectarServidorAplicacao(
            TCredenciais::DaSenha(TestAppServer::User, TestAppServer::Password));
        ASSERT_EQ(resultado.Tipo, TDMConexao::TTipoResultadoConexao::rconSucesso) << resultado.Mensagem.toStdString();
    }

    // A sector and order of the demo with items planned for the sector and items other sectors plan
    // that this one makes as their alternative, so both lists of the item picker have rows.
    [[nodiscard]] static TOnde ComItensPrevistosEAlternativos()
    {
        const auto alternativos = servidor->Rows(QStringLiteral(
            "select A.SETOR_ITEM_SETOR_ALT S, P.OP_OPPECASETOR O from PCP_ORDEMPRODUCAO_PECA_SETOR P "
            "join ITEM_SETOR I on I.ITEM_ITEM_SETOR = P.ITEM_OPPECASETOR and I.SETOR_ITEM_SETOR = P.SETOR_OPPECASETOR "
            "join ITEM_SETOR_ALTERNATIVO A on A.PRINCIPAL_ITEM_SETOR_ALT = I.AUTOINC_ITEM_SETOR group by 1, 2"));
        QSet<QPair<int, int>> comAlternativos;
        for (const auto& l : alternativos)
            comAlternativos.insert({l.value("S").ToInt(), l.value("O").ToInt()});
        const auto previstos = servidor->Rows(QStringLiteral(
            "select distinct P.SETOR_OPPECASETOR S, P.OP_OPPECASETOR O, OP.LOTE_OP L "
            "from PCP_ORDEMPRODUCAO_PECA_SETOR P join PCP_ORDEMPRODUCAO OP on OP.AUTOINC_OP = P.OP_OPPECASETOR "
            "join SETOR on SETOR.CODIGO_SETOR = P.SETOR_OPPECASETOR where OP.EMPRESA_OP = 1 and SETOR.TIPO_SETOR = 0 "
            "order by 2, 1"));
        for (const auto& l : previstos)
            if (comAlternativos.contains({l.value("S").ToInt(), l.value("O").ToInt()}))
                return {l.value("S").ToInt(), l.value("O").ToInt(), l.value("L").ToInt()};
        return {};
    }

    // A waiting cycle for today (sector 1, order 1 and lot 1 unless told), as registration stores it.
    int32_t NovoCiclo(TDM& dm, TOnde onde = {})
    {
        TCicloProdutivo ciclo;
        ciclo.CentroDeTrabalho()->SetCodigo(onde.Setor);
        ciclo.OrdemDeProducao()->SetCodigo(onde.Ordem);
        ciclo.Lote()->SetCodigo(onde.Lote);
        ciclo.FormulaDeRateio()->SetCodigo(1);
        ciclo.SetDataDeExecucao(Hoje);
        ciclo.SetDataPrevista(Hoje);
        ciclo.SetQuantidadeDePessoas(2);
        ciclo.SetSequencial(dm.BuscarProximoSequencial(onde.Setor, Hoje));
        return dm.Gravar(&ciclo);
    }
    int32_t NovoCiclo(TOnde onde = {})
    {
        TDM dm;
        return NovoCiclo(dm, onde);
    }
    // A cycle of the day from 08:00 to 17:00 with an interruption from 10:00 to 10:30.
    int32_t CicloFinalizado(TOnde onde = {})
    {
        TDM dm;
        const int32_t codigo = NovoCiclo(dm, onde);
        EXPECT_TRUE(dm.AbrirRegistro(codigo));
        dm.IniciarCiclo(Hoje + Hr(8, 0));
        dm.GravarInterrupcao(0, 2, QStringLiteral("ALMOCO"), true, Hr(10, 0), Hr(10, 30));
        dm.FinalizarCiclo(Hoje + Hr(17, 0));
        return codigo;
    }

    TFCicloProdutivo* Abrir(int32_t codigo)
    {
        auto* tela = TFCicloProdutivo::AbrirCiclo(*home, principal->DMPrincipal(), 1, codigo);
        EXPECT_EQ(principal->ContadorAguarde(), 0);
        return tela;
    }
    template <class T>
    [[nodiscard]] T* Aberta() const
    {
        return qobject_cast<T*>(principal->FormAberto());
    }
    [[nodiscard]] TestRow Ciclo(int32_t codigo) const
    {
        const auto linhas = servidor->Rows("select * from PCP_CICLO_PRODUTIVO where CODIGO_CICLOPCP = " +
                                           QString::number(codigo));
        return linhas.isEmpty() ? TestRow() : linhas.first();
    }
    [[nodiscard]] QList<TestRow> Registros(int32_t codigo, int processo) const
    {
        // The reason of an interruption or adjustment lives in the record's detail row.
        return servidor->Rows(QStringLiteral("select A.*, D.MOTIVO_FALHA_APTDET from PCP_APONTAMENTO A "
                                             "left join PCP_APONTAMENTO_DET D on D.APONTAMENTO_APTDET = A.AUTOINC_APONT "
                                             "and D.TIPO_APTDET is null where A.PROCESSO_APONT = %1 and "
                                             "A.CICLOPRODUTIVO_APONT = %2 order by A.HORAINICIO_APONT")
                                  .arg(processo)
                                  .arg(codigo));
    }

    static inline TestAppServer* servidor = nullptr;
    const TDateTime Hoje = Date();
    TRespondedorRoteirizado dialogos;
    std::unique_ptr<TFPrincipal> principal;
    TFHome* home = nullptr;
};

