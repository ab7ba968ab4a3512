#pragma once

#include <ClassCaixasDeDialogos.h>
#include <UConsulta.h>
#include <UFCons_GenericaApontamento.h>
#include <UPaiPrincipal.h>

#include "../../integration/lookups/ConsultasNoServidor.h"

#include <gtest/gtest.h>

// The screen a lookup is opened from.
class TFChamador : public TFPai
{
    Q_OBJECT
public:
    explicit TFChamador(TServicos& s) : TFPai(s) {}
    [[nodiscard]] QString NomeView() const override { return QStringLiteral("TelaChamadora"); }
};

// A main form without views, the lookup service registered on it as at start-up, the demo server
// and the scripted dialog responder; the caller's screen is open.
class TelasDeConsulta : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { servidor = new ConsultasNoServidor; }
    static void TearDownTestSuite()
    {
        delete servidor;
        servidor = nullptr;
    }
    void SetUp() override
    {
        principal = std::make_unique<TFPaiPrincipal>();
        TConsulta::SetFormPrincipal(principal.get());
        TConsulta::SetTipoFormConsulta<TFCons_GenericaApontamento>();
        chamador = principal->MostrarForm<TFChamador>(refChamador, nullptr);
        servidor->Contado->Zerar();
    }
    void TearDown() override
    {
        TConsulta::SetFormPrincipal(nullptr);
        TConsulta::SetTipoFormConsulta(nullptr);
        principal.reset();
    }
    [[nodiscard]] TFCons_GenericaApontamento* Consulta() const
    {
        return qobject_cast<TFCons_GenericaApontamento*>(principal->Instancia<TFConsulta>());
    }

    static inline ConsultasNoServidor* servidor = nullptr;
    TRespondedorRoteirizado dialogos;
    std::unique_ptr<TFPaiPrincipal> principal;
    QPointer<TFChamador> refChamador;
    TFChamador* chamador = nullptr;
};
