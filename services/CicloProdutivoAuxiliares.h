#pragma once

#include <ClientDataSet.h>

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
