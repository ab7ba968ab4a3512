#pragma once

#include "UPaiToolBar.h"
#include "UPaiPrincipal.h"

#include <functional>

// A screen that records what the main form does to it.
class TFTelaTeste : public TFPaiToolBar
{
    Q_OBJECT
public:
    explicit TFTelaTeste(TServicos& s) : TFPaiToolBar(s) {}
    [[nodiscard]] QString NomeView() const override { return QStringLiteral("TelaTeste"); }
    void FormCreate() override
    {
        TFPaiToolBar::FormCreate();
        ++Criacoes;
        // The base creation and the counter both run before the throw, so a failed creation still
        // counts as one.
        if (FalharAoCriar)
            throw Exception(QStringLiteral("falha ao criar"));
    }
    void FormActivate() override
    {
        ++Ativacoes;
        // The counter goes up before the throw, so a failed activation is still counted.
        if (FalharAoAtivar)
            throw Exception(QStringLiteral("falha ao ativar"));
    }
    void FormShow() override { ++Exibicoes; }
    void ProcessarParametros(const TVariantArray& p) override { Parametros = p; }
    void HardwareBackButtonTap() override
    {
        ++Voltas;
        // AoVoltar is optional; when it holds no function, only the tap is counted.
        if (AoVoltar)
            AoVoltar();
    }
    void EventoAlteracaoOrientacaoDaTela(TOrientacaoDaTela o) override { Orientacao = o; }
    // These pass straight through to the base class's edit setup helpers, so a test can set up a
    // model the same way a real screen does.
    void ConfigurarNumerico(TEditModel* e, const QString& t) { ConfigurarEditNumerico(e, t); }
    void ConfigurarTexto(TEditModel* e, const QString& t) { ConfigurarEdit(e, t); }

    int Criacoes = 0, Ativacoes = 0, Exibicoes = 0, Voltas = 0;
    bool FalharAoCriar = false, FalharAoAtivar = false;
    inline static bool FalharAoAtivarProxima = false;
    TVariantArray Parametros;
    TOrientacaoDaTela Orientacao = TOrientacaoDaTela::ortRetrato;
    QString Estado;
    std::function<void()> AoVoltar;
};

// Takes its constructor from TFTelaTeste and adds nothing, so tests get a second screen class that
// behaves the same way.
class TFOutraTela : public TFTelaTeste
{
    Q_OBJECT
public:
    using TFTelaTeste::TFTelaTeste;
};
