#pragma once

#include <ClientDataSet.h>
#include <BatchCall.h>

#include <QString>

// Small helpers the cycle data module's source files share.
namespace CicloAux {

// Keeps the screens from redrawing per record while a walk runs.
class TControlesDesabilitados
{
public:
    explicit TControlesDesabilitados(TClientDataSet& ds) : m_ds(ds) { m_ds.DisableControls(); }
    ~TControlesDesabilitados() { m_ds.EnableControls(); }
    TControlesDesabilitados(const TControlesDesabilitados&) = delete;
    TControlesDesabilitados& operator=(const TControlesDesabilitados&) = delete;

private:
    TClientDataSet& m_ds;
};

inline QString Num(int64_t v)
{
    return QString::number(v);
}

inline const QString TabelaRegistros = QStringLiteral("PCP_APONTAMENTO");
inline const QString PecasPrevistasMetodo =
    QStringLiteral("TSMCadPCP_OrdemProducaoPecaSetor.GetPecasPrevistasParaSetor");

// Adds a scalar query to a batch; the answer's place in it.
inline int Escalar(TLoteDeChamadas& lote, const QString& sql)
{
    return lote.Adicionar(QStringLiteral("TSMConexao.ExecuteScalar"), {sql, true});
}

inline bool Editando(const TClientDataSet& ds)
{
    return ds.State() == dsEdit || ds.State() == dsInsert;
}

inline void EditarSeNecessario(TClientDataSet& ds)
{
    if (!Editando(ds))
        ds.Edit();
}

} // namespace CicloAux
