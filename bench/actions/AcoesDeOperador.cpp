/*
 * Keeps the benchmark's list of operator actions, which action files fill from their static
 * initialisers and the benchmark reads back. Also gives TBancada its set-up helpers: a cycle
 * module on the session's server, and a started cycle with production records already sent.
 */
#include "AcoesDeOperador.h"

#include <ClassFuncoesData.h>

#include <vector>

namespace {
std::vector<TAcaoRegistrada>& Registro()
{
    // A function-local static is built on first use, so registering from another file's static
    // initialiser cannot reach it before it exists.
    static std::vector<TAcaoRegistrada> acoes;
    return acoes;
}
} // namespace

bool RegistrarAcao(const QString& nome, TLimitesDaAcao limites, TPreparoDaAcao preparo)
{
    // Actions keep their registration order, and a repeated name is simply added again.
    Registro().push_back({nome, limites, std::move(preparo)});
    return true;
}

const std::vector<TAcaoRegistrada>& AcoesRegistradas()
{
    return Registro();
}

void EsquecerAcoes()
{
    // Clearing destroys every preparation, and with it whatever state their lambdas captured.
    Registro().clear();
}

std::shared_ptr<TDMCiclo> TBancada::NovoModulo() const
{
    return std::make_shared<TDMCiclo>(ServidorDaSecao());
}

int32_t TBancada::CicloIniciado(TDMCiclo& dm, int itens, int32_t formula) const
{
    // The cycle is made on the bench day. It must then load into dm, or set-up fails with its
    // code.
    const int32_t codigo = Ambiente.NovoCiclo(dm, Dia, formula);
    if (!dm.AbrirRegistro(codigo))
        throw Exception(QStringLiteral("ciclo %1 não encontrado").arg(codigo));
    // From midnight, so that finishing it at the server's time never gives a negative span.
    dm.IniciarCiclo(Dia + EncodeTime(0, 0, 0, 0));
    // Record i is sent with the values 1 + (i*7) % 2400 and 1 + i % 9: i = 1 gives 8 and 2, and i
    // = 2 gives 15 and 3.
    for (int i = 1; i <= itens; ++i)
        Ambiente.InserirItem(dm, TDMCiclo::pcsProducao, 1 + (i * 7) % 2400, 1 + i % 9);
    // Changes are sent only when records were added. With zero items nothing is applied.
    if (itens > 0)
        dm.AplicarAlteracoesDetalhe(dm.CDSItensProduzidos);
    return codigo;
}
