/*
 * Specializes the generic lookup screen with its own title bar, search box and bottom bar. The
 * constructor creates the models. ConfigurarTela fills them from the selected lookup after the
 * base setup. The search and back handlers work through the base class and the main form.
 */
#include "UFCons_GenericaApontamento.h"

#include <UPaiPrincipal.h>

#include <QCoreApplication>

TFCons_GenericaApontamento::TFCons_GenericaApontamento(TServicos& Servicos)
    : TFConsulta(Servicos), Toolbar_Apont(new TControlModel(QStringLiteral("Toolbar_Apont"), this)),
      LblTitulo_Apont(new TLabelModel(QStringLiteral("LblTitulo_Apont"), this)),
      LblSubTitulo_Apont(new TLabelModel(QStringLiteral("LblSubTitulo_Apont"), this)),
      EditPesquisar_Apont(new TEditModel(QStringLiteral("EditPesquisar_Apont"), this)),
      BarraNav_Consulta(new TControlModel(QStringLiteral("BarraNav_Consulta"), this))
{
    // The inherited bars give way to this screen's own.
    Toolbar->SetVisible(false);
    // Holds the default colour until ConfigurarTela applies the lookup's own.
    Toolbar_Apont->SetColor(CorTexto(TClassConsulta_Pai::CorToolbarPadrao));
    EditPesquisar_Apont->SetPrompt(QStringLiteral("Pesquisa"));
    BarraNav_Consulta->SetText(QStringLiteral("Voltar"));
}

void TFCons_GenericaApontamento::ConfigurarTela()
{
    // The base runs first, and the lines after it override what it set, including hiding its bars
    // again.
    TFConsulta::ConfigurarTela();
    LblTitulo_Apont->SetText(ConsultaSelecionada->Titulo());
    LblSubTitulo_Apont->SetText(ConsultaSelecionada->SubTitulo());
    Toolbar_Apont->SetColor(CorTexto(ConsultaSelecionada->CorToolbar()));
    LbxConsulta->SetEstiloPadrao(ConsultaSelecionada->ItemStylePadrao());
    EditPesquisar_Apont->SetText(QString());
    RectBarraSubTitulo->SetVisible(false);
    Toolbar->SetVisible(false);
}

void TFCons_GenericaApontamento::AplicarFiltro()
{
    TFConsulta::AplicarFiltro();
}

void TFCons_GenericaApontamento::BtnPesquisarConsultaClick()
{
    Evento([&] {
        PesquisarComAguarde();
        if (ConsultaSelecionada)
            PesquisarERecarregar();
    });
}

void TFCons_GenericaApontamento::EditPesquisar_ApontKeyDown(int Key)
{
    Evento([&] {
        // Only Return searches; other keys do nothing here.
        if (Key == vkReturn && ConsultaSelecionada)
            PesquisarERecarregar();
    });
}

void TFCons_GenericaApontamento::BarraNav_ConsultasbtnVoltarClick()
{
    Evento([&] {
        // The search text is emptied before the screen closes, so a reused screen opens without
        // it.
        EditPesquisar_Apont->SetText(QString());
        Principal().FecharForm(this, false);
    });
}

void TFCons_GenericaApontamento::HardwareBackButtonTap()
{
    BarraNav_ConsultasbtnVoltarClick();
}

void TFCons_GenericaApontamento::FormVirtualKeyboardHidden()
{
    QCoreApplication::processEvents();
}

void TFCons_GenericaApontamento::LbxConsultaItemClick(int Indice)
{
    TFConsulta::LbxConsultaItemClick(Indice);
    // The search text is cleared after the base has handled the chosen row.
    EditPesquisar_Apont->SetText(QString());
    Toolbar->SetVisible(false);
}
