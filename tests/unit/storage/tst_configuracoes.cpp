/*
 * Tests for TConfiguracoes and for the system-defaults row that TDMPrincipal keeps. The first two
 * tests set the static option groups in memory. They write them to the settings file with Gravar
 * and read them back with Carregar, checking that a missing or unrecognised value loads as the
 * expected default. The last two tests open a LocalDatabase, with or without the schema upgrade.
 * They check that SetPadraoSistema keeps a single PADROES_SISTEMA row and that a failed write
 * raises EDozEvuridException with a descriptive message.
 */
#include "PastaDeTeste.h"

#include <ClassCaixasDeDialogos.h>
#include <ClassConfiguracoes.h>
#include <ClassControladorVersao.h>
#include <LocalDatabase.h>
#include <UDMPrincipal.h>

class ConfiguracoesTest : public PastaDeTeste
{
};

TEST_F(ConfiguracoesTest, WithoutASettingsFileEverythingLoadsAsTheFirstValue)
{
    // These are set to non-default values first, so the assertions below prove that Carregar
    // overwrote them rather than leaving what was already in memory.
    TConfiguracoes::CadastroDeCiclo().MostrarCampoPostoDeTrabalho = true;
    TConfiguracoes::ConsultaOP().TipoDeFiltragem = TConfiguracoes::fopCodigoDoLote;
    TConfiguracoes::ConsultaCentroDeTrabalho().PermitirSetorComoCentroDeTrabalho = true;
    // With no settings file in the test folder, each option falls back: flags to false, the centre
    // code to zero, and the enumerations to the values asserted.
    TConfiguracoes::Carregar();
    EXPECT_FALSE(TConfiguracoes::CadastroDeCiclo().MostrarCampoPostoDeTrabalho);
    EXPECT_EQ(TConfiguracoes::CadastroDeCiclo().TipoDeApontamentoComPosto, TConfiguracoes::tapApontarPeloSetorDoPosto);
    EXPECT_EQ(TConfiguracoes::ConsultaOP().TipoDeFiltragem, TConfiguracoes::fopCodigoEDescricao);
    EXPECT_EQ(TConfiguracoes::ConsultaCentroDeTrabalho().CodigoDoUnicoCentroDisponivel, 0);
    EXPECT_FALSE(TConfiguracoes::ConsultaCentroDeTrabalho().PermitirSetorComoCentroDeTrabalho);
    EXPECT_FALSE(TConfiguracoes::ConsultaCentroDeTrabalho().PermitirProcessoComoCentroDeTrabalho);
}

TEST_F(ConfiguracoesTest, GravarAndCarregarRoundTripAndUnknownNamesReadAsTheFirstValue)
{
    // The aggregate fills MostrarCampoPostoDeTrabalho and then TipoDeApontamentoComPosto, matching
    // the "=S" and enumerator lines expected in the file.
    TConfiguracoes::CadastroDeCiclo() = {true, TConfiguracoes::tapApontaPorProcessoDoSetorDoPosto};
    TConfiguracoes::ConsultaOP().TipoDeFiltragem = TConfiguracoes::fopReferenciaDoLote;
    // {12, true, false} fills CodigoDoUnicoCentroDisponivel, PermitirSetorComoCentroDeTrabalho and
    // PermitirProcessoComoCentroDeTrabalho in that order, giving the "=12", "=S" and "=N" lines
    // checked below.
    TConfiguracoes::ConsultaCentroDeTrabalho() = {12, true, false};
    TConfiguracoes::Gravar();
    const QByteArray texto = ConteudoIni();
    // Flags are written as S or N and enumerations by the enumerator's name, so each expected line
    // is matched as plain text in the raw file.
    for (const char* linha : {"TipoDeApontamentoComPosto=tapApontaPorProcessoDoSetorDoPosto",
                              "TipoDeConsultaDeOP=fopReferenciaDoLote", "PermitirSetorComoCentroDeDrabalho=S",
                              "PermitirProcessoComoCentroDeTrabalho=N", "MostrarCampoPostoDeTrabalho=S",
                              "CodigoDoUnicoCentroDisponivel=12"})
        EXPECT_TRUE(texto.contains(linha)) << linha;
    // Clearing the group in memory means the values asserted next can only have come from the
    // file.
    TConfiguracoes::ConsultaCentroDeTrabalho() = {};
    TConfiguracoes::Carregar();
    EXPECT_EQ(TConfiguracoes::CadastroDeCiclo().TipoDeApontamentoComPosto,
              TConfiguracoes::tapApontaPorProcessoDoSetorDoPosto);
    EXPECT_EQ(TConfiguracoes::ConsultaCentroDeTrabalho().CodigoDoUnicoCentroDisponivel, 12);
    EXPECT_TRUE(TConfiguracoes::ConsultaCentroDeTrabalho().PermitirSetorComoCentroDeTrabalho);

    // An unknown enumerator name and an empty value are written directly through TArquivoINI, so
    // Carregar must fall back rather than fail or keep the previous value.
    TArquivoINI::Gravar(QStringLiteral("Config.ConsultaDeOP"), QStringLiteral("TipoDeConsultaDeOP"), "fopQualquer");
    TArquivoINI::Gravar(QStringLiteral("Config.CadastroDeCiclo"), QStringLiteral("TipoDeApontamentoComPosto"), "");
    TConfiguracoes::Carregar();
    EXPECT_EQ(TConfiguracoes::ConsultaOP().TipoDeFiltragem, TConfiguracoes::fopCodigoEDescricao);
    EXPECT_EQ(TConfiguracoes::CadastroDeCiclo().TipoDeApontamentoComPosto, TConfiguracoes::tapApontarPeloSetorDoPosto);
}

TEST_F(ConfiguracoesTest, PadraoSistemaCreatesTheRowOnceAndThenReplacesIt)
{
    LocalDatabase db;
    // The upgrade creates PADROES_SISTEMA; the last test relies on the table being absent without
    // it.
    TControladorVersaoApontamento(db).Atualizar();
    TDMPrincipal principal(db);
    // Before any write there is no row, and the default reads as 0.
    EXPECT_EQ(principal.GetPadraoSistema(TDMPrincipal::psSetorCiclo).ToInt(), 0);
    principal.SetPadraoSistema(TDMPrincipal::psSetorCiclo, 7);
    EXPECT_EQ(principal.GetPadraoSistema(TDMPrincipal::psSetorCiclo).ToInt(), 7);
    // The string "9" is accepted and reads back as the integer 9.
    principal.SetPadraoSistema(TDMPrincipal::psSetorCiclo, Variant(QStringLiteral("9")));
    EXPECT_EQ(principal.GetPadraoSistema(TDMPrincipal::psSetorCiclo).ToInt(), 9);
    // Two writes leave one row, so the second write replaces the first instead of inserting again.
    EXPECT_EQ(db.Scalar(QStringLiteral("select count(*) from PADROES_SISTEMA")).toInt(), 1);
    EXPECT_EQ(db.Scalar(QStringLiteral("select SETORCICLO_PDSIS from PADROES_SISTEMA")).toInt(), 9);

    // A fresh TDMPrincipal on the same database reads 9, so the value comes from the table and not
    // from state held by the first instance.
    TDMPrincipal outroInicio(db);
    EXPECT_EQ(outroInicio.GetPadraoSistema(TDMPrincipal::psSetorCiclo).ToInt(), 9);
}

TEST_F(ConfiguracoesTest, PadraoSistemaFailureIsReportedWithItsMessage)
{
    LocalDatabase db; // no tables: the upgrade never ran
    TDMPrincipal principal(db);
    try {
        // The write must throw; reaching the next line means no error surfaced.
        principal.SetPadraoSistema(TDMPrincipal::psSetorCiclo, 3);
        FAIL() << "no failure";
    } catch (const EDozEvuridException& e) {
        // The message starts with a fixed prefix and also names the missing table.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Erro na gravação de um padrão do sistema"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("PADROES_SISTEMA"))) << e.Message().toStdString();
    }
}
