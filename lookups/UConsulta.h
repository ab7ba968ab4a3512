#pragma once

#include "ClassConsulta_Pai.h"

#include <ServidorCiclo.h>

#include <functional>
#include <memory>

class TClientDataSet;
class TFConsulta;
class TFPaiPrincipal;
class TServicos;

// The caller's callback: the rows of the query, positioned on the chosen row (Abrir) or on the
// first one (Executar, possibly empty). The dataset belongs to the lookup service: copy what you keep.
using TMetodoResultado = std::function<void(TClientDataSet& DataSet)>;

// The one entry point for choosing ERP records: Abrir shows the lookup screen over the current
// screen and calls back with the row the operator tapped; Executar runs the same query without a
// screen (a record fetched by a typed or scanned code).
class TConsulta
{
public:
    using TFabricaFormConsulta = std::function<TFConsulta*(TServicos&)>;

    static void SetFormPrincipal(TFPaiPrincipal* FormPrincipal);
    [[nodiscard]] static TFPaiPrincipal* FormPrincipal();
    // The lookup screen class to create (TFConsulta when none was set).
    static void SetTipoFormConsulta(TFabricaFormConsulta Fabrica);
    template <class T>
    static void SetTipoFormConsulta()
    {
        SetTipoFormConsulta([](TServicos& s) -> TFConsulta* { return new T(s); });
    }

    static void Abrir(TClassConsulta_Pai& Consulta, const TArrayParametros& Parametros,
                      const TMetodoResultado& MetodoResultado);
    static void Abrir(TClassConsulta_Pai& Consulta, const TArrayParametros& Parametros, const QString& Condicionais,
                      const TMetodoResultado& MetodoResultado);
    static void Executar(TClassConsulta_Pai& Consulta, const TArrayParametros& Parametros,
                         const TMetodoResultado& MetodoResultado);
    static void Executar(TClassConsulta_Pai& Consulta, const TArrayParametros& Parametros,
                         const QString& Condicionais, const TMetodoResultado& MetodoResultado);

    // Runs a lookup's SQL on the server and loads every row into the dataset (which it opens).
    static void CarregarDataSet(TClientDataSet& DataSet, const QString& SQL);

    // The server the queries run on; the session's by default (tests and benchmarks count it).
    static void SetServidor(std::shared_ptr<IServidorCiclo> Servidor);
    [[nodiscard]] static std::shared_ptr<IServidorCiclo> Servidor();
};
