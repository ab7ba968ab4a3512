#include "Consultas.h"

#include "ClassCaixasDeDialogos.h"

namespace {

// Stands in until lookups/ provides the lookup screen: every lookup says it is not there yet.
class TConsultasAusentes : public IServicoConsultas
{
public:
    void Abrir(TClassConsulta_Pai&, const TArrayParametros&, const QString&, const TMetodoResultado&) override
    {
        TCaixasDeDialogo::Erro(QStringLiteral("Não foi possível abrir a consulta!"));
    }
    void Executar(TClassConsulta_Pai&, const TArrayParametros&, const QString&, const TMetodoResultado&) override
    {
        TCaixasDeDialogo::Erro(QStringLiteral("Não foi possível executar a consulta"));
    }
};

} // namespace

std::unique_ptr<IServicoConsultas> CriarServicoConsultas(TServicos&)
{
    return std::make_unique<TConsultasAusentes>();
}
