#pragma once

#include <Servicos.h>

// The program's lookup service: TConsulta with the main form registered on it and the lookup
// screen the system shows (TFCons_GenericaApontamento). The composition root creates one.
class TServicoConsultas : public IServicoConsultas
{
public:
    explicit TServicoConsultas(TServicos& Servicos);
    ~TServicoConsultas() override;

    void Abrir(TClassConsulta_Pai& Consulta, const TArrayParametros& Parametros, const QString& Condicionais,
               const TMetodoResultado& MetodoResultado) override;
    void Executar(TClassConsulta_Pai& Consulta, const TArrayParametros& Parametros, const QString& Condicionais,
                  const TMetodoResultado& MetodoResultado) override;
};
