#pragma once

#include <ClientDataSet.h>
#include <BatchCall.h>

#include <QString>

// Small helpers the cycle data module's source files share.
namespace CicloAux {

// Keeps the screens from redrawing per record while a walk runs, and puts the cursor back on the
// record it was on: the screens act on the current record (its details, its non-conformities, the
// row "Editar" or "Apagar" takes), so a walk must not leave them on the last one.
class TControlesDesabilitados
{
public:
    explicit TControlesDesabilitados(TClientDataSet& ds)
        : m_ds(ds), m_posicao(ds.GetBookmark()), m_registro(ds.Active() ? ds.RecNo() : 0)
    {
        m_ds.DisableControls();
    }
    ~TControlesDesabilitados()
    {
        // A walk cut short by an error leaves a record open for the caller to cancel: moving would post it.
        if (m_ds.Active() && m_ds.State() == dsBrowse) {
            try {
                // The first change under an edited master copies its nested rows, which ends the
                // bookmarks; a walk neither adds nor removes rows, so the position is the same.
                if (m_ds.BookmarkValid(m_posicao))
                    m_ds.GotoBookmark(m_posicao);
                else if (m_registro > 0)
                    m_ds.SetRecNo(m_registro);
            } catch (...) {
            }
        }
        m_ds.EnableControls();
    }
    TControlesDesabilitados(const TControlesDesabilitados&) = delete;
    TControlesDesabilitados& operator=(const TControlesDesabilitados&) = delete;

private:
    TClientDataSet& m_ds;
    TBookmark m_posicao;
    int m_registro;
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
