#pragma once
// The fixture of the cycle list's and filter screen's tests: the cycle screens' fixture (a real
// erp-appserver with the demo data, a main form signed in to it, home shown) and ways to reach them.
#include "TelasCiclo.h"
#include "UFConsultaCiclosProdutivos.h"
#include "UFFiltrosCicloProdutivo.h"

using TLista = TFConsultaCiclosProdutivos;
using TFiltros = TFFiltrosCicloProdutivo;

class ListaCiclos : public TelasCiclo
{
protected:
    // A Sunday far from the demo data, so that a date criterion finds only this test's cycles.
    const TDateTime Domingo = EncodeDate(2031, 6, 1);

    int32_t CicloEm(TDM& dm, TDateTime dia)
    {
        TCicloProdutivo ciclo;
        ciclo.CentroDeTrabalho()->SetCodigo(1);
        ciclo.OrdemDeProducao()->SetCodigo(1);
        ciclo.Lote()->SetCodigo(1);
        ciclo.FormulaDeRateio()->SetCodigo(1);
        ciclo.SetDataDeExecucao(dia);
        ciclo.SetDataPrevista(dia);
        ciclo.SetQuantidadeDePessoas(2);
        ciclo.SetSequencial(dm.BuscarProximoSequencial(1, dia));
        return dm.Gravar(&ciclo);
    }

    TLista* Lista(const TFiltrosConsultaCiclos& filtros)
    {
        QPointer<TFPai> ref;
        auto* tela = principal->MostrarForm<TLista>(ref, home, filtros.ComoParametros());
        EXPECT_EQ(principal->ContadorAguarde(), 0);
        return tela;
    }

    // The filter screen as "Acessar ciclo" opens it, after Home was shown again.
    TFiltros* AbrirFiltros()
    {
        principal->MostrarForm<TFHome>(principal->Referencia<TFHome>(), nullptr);
        home->sbtnAbrirExistenteClick();
        EXPECT_EQ(principal->ContadorAguarde(), 0);
        return Aberta<TFiltros>();
    }

    // The operator types a code into a box and leaves it.
    static void Digitar(TFiltros& tela, TEditModel* edit, const QString& texto)
    {
        tela.EdtEnter(edit);
        edit->SetText(texto);
        tela.EdtExit(edit);
    }

    TConfigApontamento& Apontamento() const { return *SecaoAtual()->ConfigSistema()->ConfigApontamento(); }
};
