/*
 * Runs lookups for the whole program from one shared state holding the main form, the screen
 * factory and an optional server. Abrir needs the main form to be registered first; it shows or
 * reuses the lookup screen through the main form and hands it the query, parameters, conditions
 * and callback. Executar needs no screen: it builds the query, loads every row into a local
 * dataset and calls back on the first row. The overloads without conditions pass an empty string.
 */
#include "UConsulta.h"

#include "UFConsulta.h"

#include <ClassCaixasDeDialogos.h>
#include <ClientDataSet.h>
#include <UPaiPrincipal.h>

#include <QPointer>

namespace {

struct TEstado
{
    // A QPointer turns null when the form is destroyed, so a destroyed main form reads as unset.
    QPointer<TFPaiPrincipal> FormPrincipal;
    TConsulta::TFabricaFormConsulta Fabrica;
    std::shared_ptr<IServidorCiclo> Servidor;
};

TEstado& Estado()
{
    // Created on first use and shared by every call.
    static TEstado estado;
    return estado;
}

QString MensagemDe(const std::exception& e)
{
    // Prefers the program's own Exception message. Other exceptions fall back to what(), decoded
    // in the local 8-bit encoding.
    if (const auto* ex = dynamic_cast<const Exception*>(&e))
        return ex->Message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

void TConsulta::SetFormPrincipal(TFPaiPrincipal* FormPrincipal)
{
    Estado().FormPrincipal = FormPrincipal;
}

TFPaiPrincipal* TConsulta::FormPrincipal()
{
    return Estado().FormPrincipal;
}

void TConsulta::SetTipoFormConsulta(TFabricaFormConsulta Fabrica)
{
    Estado().Fabrica = std::move(Fabrica);
}

void TConsulta::SetServidor(std::shared_ptr<IServidorCiclo> Servidor)
{
    Estado().Servidor = std::move(Servidor);
}

std::shared_ptr<IServidorCiclo> TConsulta::Servidor()
{
    // A server that was set wins; otherwise the session's server is asked for on every call.
    return Estado().Servidor ? Estado().Servidor : ServidorDaSecao();
}

void TConsulta::CarregarDataSet(TClientDataSet& DataSet, const QString& SQL)
{
    Variant resposta = Servidor()->ExecuteReader(SQL);
    TDataPacket pacote = TDataPacket::FromVariant(resposta);
    // Once the answer lets go of the packet, the dataset takes its rows over instead of copying them.
    resposta = Variant();
    DataSet.SetData(std::move(pacote));
}

void TConsulta::Abrir(TClassConsulta_Pai& Consulta, const TArrayParametros& Parametros,
                      const TMetodoResultado& MetodoResultado)
{
    Abrir(Consulta, Parametros, QString(), MetodoResultado);
}

void TConsulta::Abrir(TClassConsulta_Pai& Consulta, const TArrayParametros& Parametros, const QString& Condicionais,
                      const TMetodoResultado& MetodoResultado)
{
    TFPaiPrincipal* principal = Estado().FormPrincipal;
    if (!principal)
        throw EDozEvuridException(QStringLiteral(
            "O formulário principal deve ser informado através do método \"TConsulta.SetFomrPrincipal\"."));

    // The main form keeps one slot per screen type. It is read here and filled by the creator
    // below.
    QPointer<TFPai>& referencia = principal->Referencia<TFConsulta>();
    TFPai* origem = principal->FormAberto();
    // When the lookup screen is itself the open form, the new lookup takes that screen's own
    // origin instead.
    if (origem && origem == referencia.data())
        origem = origem->FormOrigem();
    const TFabricaFormConsulta fabrica =
        Estado().Fabrica ? Estado().Fabrica : [](TServicos& s) -> TFConsulta* { return new TFConsulta(s); };
    TFPaiPrincipal::TReferenciaForm ref{[&referencia]() -> TFPai* { return referencia.data(); },
                                        [&referencia, fabrica](TServicos& s) -> TFPai* {
                                            TFConsulta* f = fabrica(s);
                                            referencia = f;
                                            return f;
                                        }};
    // Null when the main form returns nothing or a form that isn't a TFConsulta.
    auto* form = qobject_cast<TFConsulta*>(principal->MostrarFormGenerico(ref, origem, nullptr, false));
    if (!form)
        throw EDozEvuridException(QStringLiteral("Não foi possível abrir a consulta!"));
    try {
        // Set before CarregarFormulario so that a reused screen loads this call's lookup and not
        // the previous one's.
        form->ConsultaSelecionada = &Consulta;
        form->ParametrosDaConsulta = Parametros;
        form->Condicionais = Condicionais;
        form->OnResultado = MetodoResultado;
        form->CarregarFormulario();
    } catch (const std::exception& e) {
        principal->FecharForm(form, false);
        TCaixasDeDialogo::Erro(QStringLiteral("Não foi possível abrir a consulta!"), MensagemDe(e));
    }
}

void TConsulta::Executar(TClassConsulta_Pai& Consulta, const TArrayParametros& Parametros,
                         const TMetodoResultado& MetodoResultado)
{
    Executar(Consulta, Parametros, QString(), MetodoResultado);
}

void TConsulta::Executar(TClassConsulta_Pai& Consulta, const TArrayParametros& Parametros,
                         const QString& Condicionais, const TMetodoResultado& MetodoResultado)
{
    TClientDataSet dataSet(QStringLiteral("CDSConsulta"));
    try {
        CarregarDataSet(dataSet, Consulta.MontarConsulta(Parametros, Condicionais));
        // The callback still runs when no row came back, on an empty dataset.
        dataSet.First();
        if (MetodoResultado)
            MetodoResultado(dataSet);
    } catch (const std::exception& e) {
        TCaixasDeDialogo::Erro(QStringLiteral("Não foi possível executar a consulta"), MensagemDe(e));
    }
}
